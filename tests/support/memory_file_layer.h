// A working folder in memory: file name to contents.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/file_layer.h"

namespace tally::test {

// Writes go straight into the stored contents; rewrite() empties a file at once, as a real
// one is. There are no links and no folders: every file has one name, and resolves to it.
// Temporary files are tagged 000001, 000002 and on. Every change of a file moves its time on.
// Files opened for writing must not outlive the layer.
class MemoryFileLayer final : public FileLayer {
 public:
  // The system calls of a read that refuse() can make fail, as the disk layer makes them.
  enum class Call { Stat, Open, Read };

  FileRead read(const std::string& name) override;
  FileStatus rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  FileInfo inspect(const std::string& name) override;
  std::string resolve(const std::string& name) override { return name; }
  std::optional<TemporaryFile> createTemporary(const std::string& name) override;
  std::unique_ptr<OutputFile> rewrite(const std::string& name) override;
  std::vector<std::string> regularFilesBeside(const std::string& name) override;
  void syncFolderOf(const std::string&) override {}

  // Makes a file count as one with `links` names (hard links), which the layer does not keep.
  void setLinkCount(const std::string& name, int links) { links_[name] = links; }
  // Makes a file belong to another user than the one the program runs as.
  void setOwnedByAnother(const std::string& name) { strangers_[name] = true; }
  // From now on `call` fails with `error` for `name`: a look at it (inspect, and the fstat
  // of a read), its opening for a read, or the reading.
  void refuse(const std::string& name, Call call, int error) { refusals_[name] = {call, error}; }
  // Sets the contents of a file, creating it.
  void put(const std::string& name, std::string contents);
  // The contents of a file, or "<missing>" when there is none (for readable assertions).
  std::string contents(const std::string& name) const;
  // All file names, in order.
  std::vector<std::string> names() const;

 private:
  friend class MemoryOutputFile;
  struct Refusal {
    Call call;
    int error;
  };
  void touch(const std::string& name) { modified_[name] = ++clock_; }

  std::map<std::string, std::string> files_;
  std::map<std::string, int> links_;
  std::map<std::string, bool> strangers_;
  std::map<std::string, std::int64_t> modified_;
  std::map<std::string, Refusal> refusals_;
  std::int64_t clock_ = 0;
  int temporaryCount_ = 0;
};

}  // namespace tally::test
