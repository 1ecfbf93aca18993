#include "support/memory_file_layer.h"

#include <algorithm>
#include <cerrno>

namespace tally::test {

class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileLayer& layer, std::string name)
      : layer_(layer), name_(std::move(name)) {}

  bool write(std::string_view bytes) override {
    if (closed_) {
      return false;
    }
    layer_.files_[name_] += bytes;
    layer_.touch(name_);
    return true;
  }
  bool flush() override { return !closed_; }
  bool close() override {
    const bool wasOpen = !closed_;
    closed_ = true;
    return wasOpen;
  }

 private:
  MemoryFileLayer& layer_;
  std::string name_;
  bool closed_ = false;
};

FileRead MemoryFileLayer::read(const std::string& name) {
  const auto refused = refusals_.find(name);
  if (refused != refusals_.end() && refused->second.call == Call::Open) {
    return FileRead::failedWith(refused->second.error);
  }
  const auto found = files_.find(name);
  if (found == files_.end()) {
    return FileRead::missing();
  }
  if (refused != refusals_.end()) {
    return FileRead::refused(FileTrouble::ReadError, refused->second.error);
  }
  if (found->second.size() > MaxReadableFileSize) {
    return FileRead::refused(FileTrouble::TooLarge);
  }
  return FileRead::of(found->second);
}

FileInfo MemoryFileLayer::inspect(const std::string& name) {
  FileInfo info;
  const auto refused = refusals_.find(name);
  if (refused != refusals_.end() && refused->second.call == Call::Stat) {
    info.kind = FileInfo::Kind::Unknown;
    info.error = refused->second.error;
    return info;
  }
  const auto found = files_.find(name);
  if (found == files_.end()) {
    return info;
  }
  info.kind = FileInfo::Kind::Regular;
  const auto links = links_.find(name);
  info.links = links == links_.end() ? 1 : links->second;
  info.ownedByUser = !strangers_.contains(name);
  info.owner = info.ownedByUser ? 1000 : 1001;
  info.size = static_cast<std::int64_t>(found->second.size());
  const auto modified = modified_.find(name);
  info.modified = modified == modified_.end() ? 0 : modified->second;
  return info;
}

std::optional<TemporaryFile> MemoryFileLayer::createTemporary(const std::string& name) {
  std::string temporary;
  do {
    std::string tag = std::to_string(++temporaryCount_);
    tag.insert(0, TemporaryTagLength - std::min(tag.size(), TemporaryTagLength), '0');
    temporary = temporaryName(name, tag);
  } while (files_.contains(temporary));
  files_[temporary];
  touch(temporary);
  return TemporaryFile{temporary, std::make_unique<MemoryOutputFile>(*this, temporary)};
}

std::unique_ptr<OutputFile> MemoryFileLayer::rewrite(const std::string& name) {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    return nullptr;
  }
  found->second.clear();
  touch(name);
  return std::make_unique<MemoryOutputFile>(*this, name);
}

std::vector<std::string> MemoryFileLayer::regularFilesBeside(const std::string&) {
  return names();
}

FileStatus MemoryFileLayer::rename(const std::string& from, const std::string& to) {
  auto found = files_.find(from);
  if (found == files_.end()) {
    return FileStatus::failed(ENOENT);
  }
  std::string contents = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(contents);
  modified_[to] = modified_[from];
  modified_.erase(from);
  return FileStatus::done();
}

bool MemoryFileLayer::remove(const std::string& name) {
  modified_.erase(name);
  return files_.erase(name) == 1;
}

void MemoryFileLayer::put(const std::string& name, std::string contents) {
  files_[name] = std::move(contents);
  touch(name);
}

std::string MemoryFileLayer::contents(const std::string& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? std::string("<missing>") : found->second;
}

std::vector<std::string> MemoryFileLayer::names() const {
  std::vector<std::string> result;
  for (const auto& [name, contents] : files_) {
    result.push_back(name);
  }
  return result;
}

}  // namespace tally::test
