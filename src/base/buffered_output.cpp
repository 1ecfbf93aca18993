// Text written block by block.
#include "base/buffered_output.h"

#include "base/write_all.h"

namespace tally {

bool DescriptorWriter::write(std::string_view bytes) {
  return writeAll(fd_, bytes);
}

BufferedOutput::BufferedOutput(ByteWriter& writer)
    : writer_(writer), block_(std::make_unique<char[]>(BlockSize)) {}

void BufferedOutput::appendPastTheBlock(std::string_view text) {
  writeBlock();
  if (text.size() >= BlockSize) {
    // A text as long as a block goes out as it is, not copied piece by piece.
    given_ += text.size();
    writeOut(text);
    return;
  }
  text.copy(block_.get(), text.size());
  used_ = text.size();
}

void BufferedOutput::appendPastTheBlock(std::size_t count, char c) {
  while (count > 0) {
    if (used_ == BlockSize) {
      writeBlock();
    }
    const std::size_t part = std::min(count, BlockSize - used_);
    std::fill_n(block_.get() + used_, part, c);
    used_ += part;
    count -= part;
  }
}

bool BufferedOutput::flush() {
  writeBlock();
  return !failed_;
}

void BufferedOutput::writeBlock() {
  given_ += used_;
  writeOut({block_.get(), used_});
  used_ = 0;
}

void BufferedOutput::writeOut(std::string_view bytes) {
  // After a failure nothing more is tried: the reader is gone or the disk is full.
  if (!failed_ && !bytes.empty()) {
    failed_ = !writer_.write(bytes);
  }
}

std::string textOf(const std::function<void(BufferedOutput&)>& write) {
  std::string text;
  StringWriter writer(text);
  BufferedOutput out(writer);
  write(out);
  // A string takes every write.
  static_cast<void>(out.flush());
  return text;
}

}  // namespace tally
