#include "support/memory_file_layer.h"

#include <algorithm>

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

std::optional<std::string> MemoryFileLayer::read(const std::string& name) {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::optional<TemporaryFile> MemoryFileLayer::createTemporary(const std::string& name) {
  std::string temporary;
  do {
    std::string tag = std::to_string(++temporaryCount_);
    tag.insert(0, TemporaryTagLength - std::min(tag.size(), TemporaryTagLength), '0');
    temporary = temporaryName(name, tag);
  } while (files_.contains(temporary));
  files_[temporary];
  return TemporaryFile{temporary, std::make_unique<MemoryOutputFile>(*this, temporary)};
}

std::unique_ptr<OutputFile> MemoryFileLayer::rewrite(const std::string& name) {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    return nullptr;
  }
  found->second.clear();
  return std::make_unique<MemoryOutputFile>(*this, name);
}

int MemoryFileLayer::linkCount(const std::string& name) {
  if (!exists(name)) {
    return 0;
  }
  const auto found = links_.find(name);
  return found == links_.end() ? 1 : found->second;
}

std::vector<std::string> MemoryFileLayer::regularFilesBeside(const std::string&) {
  return names();
}

bool MemoryFileLayer::rename(const std::string& from, const std::string& to) {
  auto found = files_.find(from);
  if (found == files_.end()) {
    return false;
  }
  std::string contents = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(contents);
  return true;
}

bool MemoryFileLayer::remove(const std::string& name) {
  return files_.erase(name) == 1;
}

bool MemoryFileLayer::exists(const std::string& name) {
  return files_.contains(name);
}

void MemoryFileLayer::put(const std::string& name, std::string contents) {
  files_[name] = std::move(contents);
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
