// Text written in small blocks to where it goes (the standard output, a string), so that a long
// report is never held whole: a failed write is kept, and what comes after it is dropped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tally {

// Where a BufferedOutput's blocks go.
class ByteWriter {
 public:
  virtual ~ByteWriter() = default;
  // False when the bytes could not all be written.
  [[nodiscard]] virtual bool write(std::string_view bytes) = 0;
};

// Writes to a file descriptor, going on after partial and interrupted writes.
class DescriptorWriter final : public ByteWriter {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  [[nodiscard]] bool write(std::string_view bytes) override;

 private:
  int fd_;
};

// Adds to a string.
class StringWriter final : public ByteWriter {
 public:
  explicit StringWriter(std::string& text) : text_(text) {}
  [[nodiscard]] bool write(std::string_view bytes) override {
    text_ += bytes;
    return true;
  }

 private:
  std::string& text_;
};

// Text given piece by piece, held in one block and handed to its writer a block at a time.
// The first failed write is kept: nothing more is written, and flush() says so.
class BufferedOutput {
 public:
  static constexpr std::size_t BlockSize = 32 * 1024;

  explicit BufferedOutput(ByteWriter& writer);
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;
  // What is held and not yet flushed is dropped: flush() says whether all was written.
  ~BufferedOutput() = default;

  // The short texts of a line are copied in place; only a full block goes on to the writer.
  void append(std::string_view text) {
    if (text.size() <= BlockSize - used_) {
      text.copy(block_.get() + used_, text.size());
      used_ += text.size();
    } else {
      appendPastTheBlock(text);
    }
  }
  void append(std::size_t count, char c) {
    if (count <= BlockSize - used_) {
      std::fill_n(block_.get() + used_, count, c);
      used_ += count;
    } else {
      appendPastTheBlock(count, c);
    }
  }
  BufferedOutput& operator+=(std::string_view text) {
    append(text);
    return *this;
  }
  BufferedOutput& operator+=(char c) {
    if (used_ == BlockSize) {
      writeBlock();
    }
    block_[used_++] = c;
    return *this;
  }

  // Writes what is held; false once any write has failed.
  [[nodiscard]] bool flush();
  // Every byte given so far, written or still held (also those a failure dropped).
  std::size_t size() const { return given_ + used_; }

 private:
  void appendPastTheBlock(std::string_view text);
  void appendPastTheBlock(std::size_t count, char c);
  void writeBlock();
  void writeOut(std::string_view bytes);

  ByteWriter& writer_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  std::size_t given_ = 0;
  bool failed_ = false;
};

// What `write` writes to its output, as a string: for a text short enough to hold whole.
std::string textOf(const std::function<void(BufferedOutput&)>& write);

}  // namespace tally
