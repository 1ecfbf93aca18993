// File access of the working folder, behind an interface so that tests can use memory and
// make any single operation fail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// A file opened for writing. Every operation reports whether it succeeded.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  [[nodiscard]] virtual bool write(std::string_view bytes) = 0;
  // Pushes what was written through to the disk (fsync for a real file).
  [[nodiscard]] virtual bool flush() = 0;
  [[nodiscard]] virtual bool close() = 0;
};

// A new file made to take the place of another one: its name, and the file open for writing.
struct TemporaryFile {
  std::string name;
  std::unique_ptr<OutputFile> file;
};

// What stands between the name of a file and the unique tag of one of its temporary files.
inline constexpr std::string_view TemporaryMark = ".tmp-";
inline constexpr std::size_t TemporaryTagLength = 6;

// `name` + TemporaryMark + `tag`.
std::string temporaryName(std::string_view name, std::string_view tag);
// Whether `candidate` is the name of a temporary file of `name`: TemporaryMark and a tag of
// TemporaryTagLength letters and digits after it.
bool isTemporaryOf(std::string_view candidate, std::string_view name);

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // The whole contents of a file, or nothing when it cannot be opened or read.
  virtual std::optional<std::string> read(const std::string& name) = 0;
  // Replaces `to` by `from` in one step; a link at `to` is replaced, not followed.
  [[nodiscard]] virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;

  // The file that `name` finally stands for: a symbolic link is followed to its target, and
  // that one on. A name that is no link stands for itself, a missing one too. The name given
  // back may lie in another folder.
  virtual std::string resolve(const std::string& name) = 0;
  // Creates a new, empty file in the folder of `name`, named by temporaryName with a tag no
  // file had. It is only ever a new regular file: nothing that stood there is opened, and no
  // link is followed. It takes the mode, owner and group of `name` when that is a regular
  // file, and is private to the user (0600) otherwise. Nothing when it cannot be made.
  virtual std::optional<TemporaryFile> createTemporary(const std::string& name) = 0;
  // Opens the existing regular file `name`, not a link, for writing from its start, emptied.
  // Null when it is missing, no regular file, or cannot be opened.
  virtual std::unique_ptr<OutputFile> rewrite(const std::string& name) = 0;
  // The number of names (hard links) of the regular file `name`; 0 when it is missing or no
  // regular file.
  virtual int linkCount(const std::string& name) = 0;
  // The regular files of the folder that holds `name`, each named as `name` names its folder.
  virtual std::vector<std::string> regularFilesBeside(const std::string& name) = 0;
  // Pushes the renames and removals in the folder of `name` through to the disk, as far as
  // it can: a folder that cannot be flushed undoes nothing.
  virtual void syncFolderOf(const std::string& name) = 0;
};

}  // namespace tally
