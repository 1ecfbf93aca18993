// A whole program in memory whose files pass through a FaultyFileLayer, so that a test can
// make any file operation fail or the disk run full.
#pragma once

#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"
#include "support/session_fixture.h"

namespace tally::test {

namespace detail {
struct FaultyMemoryFiles {
  // The folder as it is on the disk, and the layer the session goes through.
  MemoryFileLayer disk;
  FaultyFileLayer files{disk};
};
}  // namespace detail

struct FaultySessionFixture : detail::FaultyMemoryFiles, SessionParts {
  FaultySessionFixture() : SessionParts(files) {}
};

}  // namespace tally::test
