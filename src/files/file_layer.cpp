#include "files/file_layer.h"

#include <algorithm>

#include "base/ascii.h"

namespace tally {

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
