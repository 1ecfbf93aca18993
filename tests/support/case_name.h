// Names for the cases of a parameterised test, taken from each case's `name`.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tally::test {

// The case name as a test name: letters and digits, the rest as underscores.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) {
        ch = '_';
      }
    }
    return name;
  }
};

}  // namespace tally::test
