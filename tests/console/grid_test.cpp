#include "console/grid.h"

#include <gtest/gtest.h>

TEST(Grid, StartsBlankInNormalColours) {
  tally::Grid grid;
  EXPECT_EQ(grid.rowText(1), std::string(80, ' '));
  EXPECT_EQ(grid.at(25, 80), tally::Cell{});
}
