// A working folder in memory: file name to contents.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/file_layer.h"

namespace tally::test {

// Writes go straight into the stored contents; rewrite() empties a file at once, as a real
// one is. There are no links and no folders: every file has one name, and resolves to it.
// Temporary files are tagged 000001, 000002 and on. Files opened for writing must not outlive
// the layer.
class MemoryFileLayer final : public FileLayer {
 public:
  std::optional<std::string> read(const std::string& name) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  bool exists(const std::string& name) override;
  std::string resolve(const std::string& name) override { return name; }
  std::optional<TemporaryFile> createTemporary(const std::string& name) override;
  std::unique_ptr<OutputFile> rewrite(const std::string& name) override;
  int linkCount(const std::string& name) override;
  std::vector<std::string> regularFilesBeside(const std::string& name) override;
  void syncFolderOf(const std::string&) override {}

  // Makes a file count as one with `links` names (hard links), which the layer does not keep.
  void setLinkCount(const std::string& name, int links) { links_[name] = links; }
  // Sets the contents of a file, creating it.
  void put(const std::string& name, std::string contents);
  // The contents of a file, or "<missing>" when there is none (for readable assertions).
  std::string contents(const std::string& name) const;
  // All file names, in order.
  std::vector<std::string> names() const;

 private:
  friend class MemoryOutputFile;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> links_;
  int temporaryCount_ = 0;
};

}  // namespace tally::test
