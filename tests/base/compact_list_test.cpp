// The one-word list of the statement records: empty without a block, a copy of its own, and
// usable wherever a contiguous list is.
#include "base/compact_list.h"

#include <gtest/gtest.h>

#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace tally {
namespace {

TEST(CompactList, IsOneWordAndEmptyHoldsNothing) {
  static_assert(sizeof(CompactList<float>) == sizeof(void*));
  const CompactList<float> empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(empty.begin(), empty.end());
  EXPECT_EQ(empty, std::vector<float>{});
  // Copying an empty list makes no block either.
  const CompactList<float> copy = empty;
  EXPECT_EQ(copy.data(), nullptr);
}

TEST(CompactList, GrowsInOrderAndReadsAsASpan) {
  CompactList<float> list;
  std::vector<float> expected(100);
  std::iota(expected.begin(), expected.end(), 1.0f);
  for (const float value : expected) {
    list.push_back(value);
  }
  EXPECT_EQ(list.size(), 100u);
  EXPECT_EQ(list.front(), 1.0f);
  EXPECT_EQ(list.back(), 100.0f);
  EXPECT_EQ(list[41], 42.0f);
  const std::span<const float> seen = list;
  EXPECT_EQ(std::vector<float>(seen.begin(), seen.end()), expected);
  EXPECT_EQ(list, expected);
  EXPECT_FALSE(list == std::vector<float>(expected.begin(), expected.end() - 1));
}

// A copy shares nothing with what it was copied from; a move leaves an empty list.
TEST(CompactList, CopiesAreTheirOwnAndMovesLeaveNothing) {
  CompactList<std::string> original = {"CHK0324.ACV", "CHK0224.ACV"};
  CompactList<std::string> copy = original;
  copy[0] = "changed";
  copy.push_back("third");
  EXPECT_EQ(original, (std::vector<std::string>{"CHK0324.ACV", "CHK0224.ACV"}));
  EXPECT_EQ(copy, (std::vector<std::string>{"changed", "CHK0224.ACV", "third"}));
  original = copy;
  EXPECT_EQ(original, copy);
  EXPECT_NE(original.data(), copy.data());

  CompactList<std::string> moved = std::move(copy);
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved list is empty
  moved.clear();
  EXPECT_EQ(moved.data(), nullptr);
}

}  // namespace
}  // namespace tally
