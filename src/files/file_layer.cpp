#include "files/file_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"

namespace tally {

namespace {

// The system's text for an error, as a phrase: "Input/output error" for EIO.
std::string errorText(int error) {
  return error == 0 ? std::string("unknown error") : std::string(std::strerror(error));
}

}  // namespace

std::string troubleText(FileTrouble trouble, int error) {
  switch (trouble) {
    case FileTrouble::PermissionDenied:
      return "permission denied";
    case FileTrouble::IsAFolder:
      return "it is a folder";
    case FileTrouble::NotARegularFile:
      return "not a regular file";
    case FileTrouble::TooLarge:
      return "larger than " + std::to_string(MaxReadableMegabytes) + " MB";
    case FileTrouble::TooManyEntries:
      return "too many entries";
    case FileTrouble::NoRegisterLine:
      return "not one of its lines is a register line";
    case FileTrouble::ReadError:
      break;
  }
  return error == 0 ? std::string("a read error") : "a read error (" + errorText(error) + ")";
}

FileRead FileRead::failedWith(int error) {
  switch (error) {
    case ENOENT:
      return missing();
    case EACCES:
    case EPERM:
      return refused(FileTrouble::PermissionDenied, error);
    case EISDIR:
      return refused(FileTrouble::IsAFolder, error);
    default:
      return refused(FileTrouble::ReadError, error);
  }
}

std::string FileStatus::reason() const {
  if (ok()) {
    return {};
  }
  std::string text = error_ < 0 ? std::string("an error") : errorText(error_);
  if (!text.empty()) {
    text[0] = ascii::toLower(text[0]);
  }
  return text;
}

std::string temporaryName(std::string_view name, std::string_view tag) {
  std::string result(name);
  result += TemporaryMark;
  result += tag;
  return result;
}

bool isTemporaryOf(std::string_view candidate, std::string_view name) {
  if (candidate.size() != name.size() + TemporaryMark.size() + TemporaryTagLength ||
      !candidate.starts_with(name) ||
      candidate.substr(name.size(), TemporaryMark.size()) != TemporaryMark) {
    return false;
  }
  const std::string_view tag = candidate.substr(name.size() + TemporaryMark.size());
  return std::all_of(tag.begin(), tag.end(), ascii::isLetterOrDigit);
}

}  // namespace tally
