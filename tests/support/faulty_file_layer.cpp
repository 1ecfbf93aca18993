#include "support/faulty_file_layer.h"

#include <algorithm>
#include <cerrno>

namespace tally::test {

namespace {

// "checkreg.tmp-000001" is logged as "checkreg.tmp".
std::string untagged(const std::string& name) {
  const std::size_t suffix = TemporaryMark.size() + TemporaryTagLength;
  if (name.size() > suffix && isTemporaryOf(name, name.substr(0, name.size() - suffix))) {
    return name.substr(0, name.size() - TemporaryTagLength - 1);
  }
  return name;
}

}  // namespace

class FaultyOutputFile final : public OutputFile {
 public:
  FaultyOutputFile(FaultyFileLayer& layer, std::unique_ptr<OutputFile> inner, std::string name)
      : layer_(layer), inner_(std::move(inner)), name_(std::move(name)) {}

  bool write(std::string_view bytes) override {
    if (!layer_.proceed("write " + name_)) {
      return false;
    }
    const std::size_t room = layer_.takeSpace(bytes.size());
    const bool written = inner_->write(bytes.substr(0, room));
    return written && room == bytes.size();
  }
  bool flush() override { return layer_.proceed("flush " + name_) && inner_->flush(); }
  bool close() override { return layer_.proceed("close " + name_) && inner_->close(); }

 private:
  FaultyFileLayer& layer_;
  std::unique_ptr<OutputFile> inner_;
  std::string name_;
};

bool FaultyFileLayer::proceed(const std::string& what) {
  ++count_;
  const bool fails = failAt_ > 0 && (count_ == failAt_ || (failAfter_ && count_ > failAt_));
  if (fails) {
    ++failures_;
  }
  log_.push_back(fails ? what + " FAILED" : what);
  return !fails;
}

std::size_t FaultyFileLayer::takeSpace(std::size_t wanted) {
  const std::size_t granted = std::min(wanted, spaceLeft_);
  spaceLeft_ -= granted;
  return granted;
}

FileRead FaultyFileLayer::read(const std::string& name) {
  if (!proceed("read " + name)) {
    return FileRead::refused(FileTrouble::ReadError, EIO);
  }
  return inner_.read(name);
}

std::optional<TemporaryFile> FaultyFileLayer::createTemporary(const std::string& name) {
  if (!proceed("create " + name + ".tmp")) {
    return std::nullopt;
  }
  std::optional<TemporaryFile> temporary = inner_.createTemporary(name);
  if (temporary) {
    temporary->file = std::make_unique<FaultyOutputFile>(*this, std::move(temporary->file),
                                                         untagged(temporary->name));
  }
  return temporary;
}

std::unique_ptr<OutputFile> FaultyFileLayer::rewrite(const std::string& name) {
  if (!proceed("rewrite " + name)) {
    return nullptr;
  }
  auto file = inner_.rewrite(name);
  return file ? std::make_unique<FaultyOutputFile>(*this, std::move(file), name) : nullptr;
}

FileStatus FaultyFileLayer::rename(const std::string& from, const std::string& to) {
  if (!proceed("rename " + untagged(from) + " " + to)) {
    return FileStatus::failed(EIO);
  }
  if (renameRefusal_ && to.find(*renameRefusal_) != std::string::npos) {
    log_.back() += " REFUSED";
    return FileStatus::failed(renameError_);
  }
  return inner_.rename(from, to);
}

bool FaultyFileLayer::remove(const std::string& name) {
  return proceed("remove " + untagged(name)) && inner_.remove(name);
}

}  // namespace tally::test
