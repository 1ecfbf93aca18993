// The least a terminal needs to show a frame from a cleared screen: a clear, each non-blank
// cell once, one colour change per run of equal colours, and one cursor move per row.
#pragma once

#include <cstddef>

#include "console/grid.h"

namespace tally::bench {

std::size_t leastBytesForFrame(const Grid& grid);

}  // namespace tally::bench
