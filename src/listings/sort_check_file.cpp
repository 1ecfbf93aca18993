#include <set>
#include <string>

#include "devices/shell.h"
#include "files/file_layer.h"
#include "files/register_files.h"
#include "listings/listing_screens.h"

namespace tally {

namespace {

// Passes every operation on and notes the names of the files that could not be read.
class ReadWatchingFileLayer final : public FileLayer {
 public:
  explicit ReadWatchingFileLayer(FileLayer& inner) : inner_(inner) {}

  bool couldRead(const std::string& name) const { return !unreadable_.contains(name); }

  std::optional<std::string> read(const std::string& name) override {
    auto contents = inner_.read(name);
    if (!contents) {
      unreadable_.insert(name);
    }
    return contents;
  }
  std::unique_ptr<OutputFile> create(const std::string& name) override {
    return inner_.create(name);
  }
  std::unique_ptr<OutputFile> append(const std::string& name) override {
    return inner_.append(name);
  }
  bool rename(const std::string& from, const std::string& to) override {
    return inner_.rename(from, to);
  }
  bool remove(const std::string& name) override { return inner_.remove(name); }
  bool exists(const std::string& name) override { return inner_.exists(name); }

 private:
  FileLayer& inner_;
  std::set<std::string> unreadable_;
};

// Reads the register and the balance back as the load operation does, but into a copy that
// is taken only when the register file could be read: a register file that cannot be read
// would otherwise empty the register, and the next save would write that empty register.
void reloadRegister(Session& session) {
  ReadWatchingFileLayer files(session.files);
  Session reloaded(files, session.printer, session.clock);
  reloaded.Register = session.Register;
  reloaded.balance = session.balance;
  reloaded.entryCount = 0;
  loadRegisterFiles(reloaded);
  if (!files.couldRead(std::string(RegisterFileName))) {
    return;
  }
  session.Register = reloaded.Register;
  session.entryCount = reloaded.entryCount;
  session.balance = reloaded.balance;
}

}  // namespace

Screen sortCheckFile(Session& session, Console& console) {
  console.clear();
  // The register in memory stays as it is unless the sorted file is in place: reading back
  // an unsorted or old file would lose what the save could not write.
  if (saveRegisterFiles(session) && sortFileLines(session.files, std::string(RegisterFileName))) {
    reloadRegister(session);
  }
  return session.returnContext == 3 ? Screen::RectifyMenu : Screen::MainMenu;
}

}  // namespace tally
