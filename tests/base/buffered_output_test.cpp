// A text written block by block: every byte arrives once and in order, however the pieces fall
// on the blocks, and after a failed write nothing more is tried.
#include "base/buffered_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tally {
namespace {

constexpr std::size_t Block = BufferedOutput::BlockSize;

// Keeps each write it is given; from write number `failFrom` on (1 for the first) it fails.
class RecordingWriter final : public ByteWriter {
 public:
  explicit RecordingWriter(std::size_t failFrom = 0) : failFrom_(failFrom) {}
  bool write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return failFrom_ == 0 || writes.size() < failFrom_;
  }
  std::string all() const {
    std::string text;
    for (const std::string& write : writes) {
      text += write;
    }
    return text;
  }
  std::vector<std::string> writes;

 private:
  std::size_t failFrom_;
};

// The pieces a writer is given, laid on the blocks in several ways.
TEST(BufferedOutput, EveryByteArrivesOnceInOrderAndNoWriteIsLargerThanABlockUnlessGivenSo) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    // The sizes of the writes the writer sees.
    std::vector<std::size_t> writes;
  };
  const std::string fill(Block - 3, 'a');
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"a short text", {"abc"}, {3}},
      {"a block exactly", {std::string(Block, 'b')}, {Block}},
      {"a piece over the block's end starts the next", {fill, "12345"}, {Block - 3, 5}},
      {"a piece that fills the block's end", {fill, "123"}, {Block}},
      {"a text longer than a block goes whole",
       {"x", std::string(Block + 10, 'c'), "y"},
       {1, Block + 10, 1}},
  };
  for (const Case& c : cases) {
    RecordingWriter writer;
    BufferedOutput out(writer);
    std::string expected;
    for (const std::string& piece : c.pieces) {
      out += piece;
      expected += piece;
    }
    EXPECT_EQ(out.size(), expected.size()) << c.name;
    EXPECT_TRUE(out.flush()) << c.name;
    EXPECT_EQ(writer.all(), expected) << c.name;
    std::vector<std::size_t> sizes;
    for (const std::string& write : writer.writes) {
      sizes.push_back(write.size());
    }
    EXPECT_EQ(sizes, c.writes) << c.name;
  }
}

TEST(BufferedOutput, RepeatedCharactersAndSingleOnesCrossTheBlocks) {
  RecordingWriter writer;
  BufferedOutput out(writer);
  out += std::string(Block - 1, 'a');
  out.append(Block + 5, ' ');
  out += 'z';
  out += 'y';
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(writer.all(), std::string(Block - 1, 'a') + std::string(Block + 5, ' ') + "zy");
  for (const std::string& write : writer.writes) {
    EXPECT_LE(write.size(), Block);
  }
}

// A reader that went away, or a full disk: the first failure is kept, the writer is not tried
// again, and the bytes given after it are dropped.
TEST(BufferedOutput, AfterAFailedWriteNothingMoreIsTried) {
  RecordingWriter writer(2);
  BufferedOutput out(writer);
  for (int block = 0; block < 5; ++block) {
    out += std::string(Block, 'a');
  }
  out += "the end";
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.flush()) << "a failure stays";
  EXPECT_EQ(writer.writes.size(), 2u);
  EXPECT_EQ(out.size(), 5 * Block + 7);
}

TEST(BufferedOutput, NothingIsWrittenBeforeABlockIsFullOrTheTextFlushed) {
  RecordingWriter writer;
  {
    BufferedOutput out(writer);
    out += "held";
  }
  EXPECT_TRUE(writer.writes.empty());
  EXPECT_EQ(textOf([](BufferedOutput& out) {
              out += "a";
              out.append(3, '-');
              out += 'b';
            }),
            "a---b");
}

}  // namespace
}  // namespace tally
