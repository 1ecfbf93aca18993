// A file layer that passes every operation on to another one, counts and logs them, and
// makes a chosen one fail, or every write beyond a byte budget (a full disk).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/file_layer.h"

namespace tally::test {

// Counted operations: read, createTemporary, rewrite, and write, flush and close of the
// opened files, rename and remove. inspect(), resolve() and regularFilesBeside() are
// questions and syncFolderOf() cannot fail; they are not counted. A failed operation is not
// passed on: nothing is opened, written, renamed or removed; a failed read is a read error
// (EIO), a failed rename fails with EIO. The log names a temporary
// file without its tag ("checkreg.tmp"), so that it reads the same in every run.
class FaultyFileLayer final : public FileLayer {
 public:
  explicit FaultyFileLayer(FileLayer& inner) : inner_(inner) {}

  // Operation number `n` (counted from 1) fails; 0 fails none.
  void failOperation(int n) {
    failAt_ = n;
    failAfter_ = false;
  }
  // Operation number `n` and every one after it fail.
  void failFromOperation(int n) {
    failAt_ = n;
    failAfter_ = true;
  }
  // Every rename onto a name that contains `text` fails with `error` (an immutable file, a
  // read-only folder), counted as any rename; an empty text stands for every name.
  void refuseRenamesOnto(std::string text, int error) {
    renameRefusal_ = std::move(text);
    renameError_ = error;
  }
  void allowRenames() { renameRefusal_.reset(); }
  // Writes of more than `bytes` in total, over all files, fail; the part that fits is
  // written first, as a full disk does.
  void setDiskSpace(std::size_t bytes) { spaceLeft_ = bytes; }

  int operationCount() const { return count_; }
  int failureCount() const { return failures_; }
  // One entry per counted operation, "create checkreg.tmp", with " FAILED" added to failed ones.
  const std::vector<std::string>& log() const { return log_; }

  FileRead read(const std::string& name) override;
  FileStatus rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  FileInfo inspect(const std::string& name) override { return inner_.inspect(name); }
  std::string resolve(const std::string& name) override { return inner_.resolve(name); }
  std::optional<TemporaryFile> createTemporary(const std::string& name) override;
  std::unique_ptr<OutputFile> rewrite(const std::string& name) override;
  std::vector<std::string> regularFilesBeside(const std::string& name) override {
    return inner_.regularFilesBeside(name);
  }
  void syncFolderOf(const std::string& name) override { inner_.syncFolderOf(name); }

 private:
  friend class FaultyOutputFile;
  // Counts and logs one operation; false when it is the one to fail.
  bool proceed(const std::string& what);
  // Takes up to `wanted` bytes of the disk space; returns how many may be written.
  std::size_t takeSpace(std::size_t wanted);

  FileLayer& inner_;
  int count_ = 0;
  int failures_ = 0;
  int failAt_ = 0;
  bool failAfter_ = false;
  std::size_t spaceLeft_ = std::numeric_limits<std::size_t>::max();
  std::vector<std::string> log_;
  std::optional<std::string> renameRefusal_;
  int renameError_ = 0;
};

// The log of a save of balance and checkreg that nothing stops: both files written whole,
// named by the commit marker, and only then put in place.
inline const std::vector<std::string> RegisterSaveLog = {
    "create balance.tmp",
    "write balance.tmp",
    "flush balance.tmp",
    "close balance.tmp",
    "create checkreg.tmp",
    "write checkreg.tmp",
    "flush checkreg.tmp",
    "close checkreg.tmp",
    "create tallymate.commit.tmp",
    "write tallymate.commit.tmp",
    "flush tallymate.commit.tmp",
    "close tallymate.commit.tmp",
    "rename tallymate.commit.tmp tallymate.commit",
    "rename balance.tmp balance",
    "rename checkreg.tmp checkreg",
    "remove tallymate.commit",
};

}  // namespace tally::test
