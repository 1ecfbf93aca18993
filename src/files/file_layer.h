// File access of the working folder, behind an interface so that tests can use memory and
// make any single operation fail. Every answer says what was found, so that no caller has to
// ask twice, and nothing needs to know which layer it talks to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// Larger files are refused by read(): no data file of the program comes near this size.
inline constexpr std::size_t MaxReadableMegabytes = 16;
inline constexpr std::size_t MaxReadableFileSize = MaxReadableMegabytes * 1024 * 1024;

// Why a file that is there could not be read.
enum class FileTrouble {
  ReadError,  // the system refused a look at it, its opening or its reading (`error` tells how)
  PermissionDenied,
  IsAFolder,
  NotARegularFile,  // a FIFO, a device, a socket
  TooLarge,         // over MaxReadableFileSize
  TooManyEntries,   // a register file of more records than the register holds (the register
                    // reader's finding, never a layer's)
  NoRegisterLine,   // a register file that holds something, but not one line that reads as
                    // a register line (the register reader's finding, never a layer's)
};

// The words for a trouble: "permission denied", "a read error (Input/output error)".
// `error` is the system's error number, 0 when there is none to tell.
std::string troubleText(FileTrouble trouble, int error = 0);

// What reading a file whole found: its contents; that it is missing (only "no such file"
// means missing); or that it is there and could not be read, and why.
class FileRead {
 public:
  enum class Kind { Contents, Missing, Trouble };

  static FileRead of(std::string contents) { return FileRead(Kind::Contents, std::move(contents)); }
  static FileRead missing() { return FileRead(Kind::Missing, {}); }
  static FileRead refused(FileTrouble trouble, int error = 0) {
    FileRead read(Kind::Trouble, {});
    read.trouble_ = trouble;
    read.error_ = error;
    return read;
  }
  // The answer to a failed system call: ENOENT is a missing file, every other error trouble.
  static FileRead failedWith(int error);

  Kind kind() const { return kind_; }
  bool found() const { return kind_ == Kind::Contents; }
  bool isMissing() const { return kind_ == Kind::Missing; }
  bool troubled() const { return kind_ == Kind::Trouble; }
  // Empty unless found.
  const std::string& contents() const& { return contents_; }
  std::string&& contents() && { return std::move(contents_); }
  // The contents when found; nothing for a missing file and for trouble alike, for the
  // callers to which both mean "nothing to show".
  std::optional<std::string> contentsIfFound() const {
    return found() ? std::optional<std::string>(contents_) : std::nullopt;
  }
  // With Trouble only.
  FileTrouble trouble() const { return trouble_; }
  int error() const { return error_; }
  std::string reason() const { return troubleText(trouble_, error_); }

 private:
  FileRead(Kind kind, std::string contents) : kind_(kind), contents_(std::move(contents)) {}

  Kind kind_;
  std::string contents_;
  FileTrouble trouble_ = FileTrouble::ReadError;
  int error_ = 0;
};

// The outcome of an operation that changes the folder: done, or the system's error number of
// its failure (EIO where a layer cannot tell more).
class [[nodiscard]] FileStatus {
 public:
  static FileStatus done() { return FileStatus(0); }
  static FileStatus failed(int error) { return FileStatus(error == 0 ? -1 : error); }

  bool ok() const { return error_ == 0; }
  explicit operator bool() const { return ok(); }
  int error() const { return error_ < 0 ? 0 : error_; }
  // "operation not permitted"; empty when done.
  std::string reason() const;

 private:
  explicit FileStatus(int error) : error_(error) {}
  int error_;
};

// What a name of the folder is, as it stands (a link is not followed).
struct FileInfo {
  enum class Kind {
    Missing,
    Regular,
    Other,    // a link, a folder, a FIFO, a device, a socket
    Unknown,  // it could not be looked at (`error` tells why); it may well be there
  };
  Kind kind = Kind::Missing;
  int links = 0;             // the names (hard links) of a regular file
  std::uint32_t owner = 0;   // the user it belongs to
  bool ownedByUser = false;  // owned by the user the program runs as
  std::int64_t size = 0;
  std::int64_t modified = 0;  // the time of its last change, in nanoseconds
  std::uint64_t inode = 0;    // which file it is in its file system; 0 where a layer cannot tell
  int error = 0;              // with Unknown
};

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
  // The whole contents of a regular file, or that it is missing, or the trouble that kept it
  // from being read.
  virtual FileRead read(const std::string& name) = 0;
  // Replaces `to` by `from` in one step; a link at `to` is replaced, not followed.
  virtual FileStatus rename(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& name) = 0;
  // What `name` is, without following a link.
  virtual FileInfo inspect(const std::string& name) = 0;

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
  // The regular files of the folder that holds `name`, each named as `name` names its folder.
  virtual std::vector<std::string> regularFilesBeside(const std::string& name) = 0;
  // Pushes the renames and removals in the folder of `name` through to the disk, as far as
  // it can: a folder that cannot be flushed undoes nothing.
  virtual void syncFolderOf(const std::string& name) = 0;
};

}  // namespace tally
