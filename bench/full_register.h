// The register the statement benchmarks match against: MaxEntries documents whose amounts the
// benchmarks' statement rows share.
#pragma once

#include <chrono>
#include <vector>

#include "core/calendar.h"
#include "core/register_model.h"

namespace tally::bench {

inline std::chrono::year_month_day dayOfYear(int index) {
  using namespace std::chrono;
  return year_month_day{sys_days{2026y / January / 1} + days{index % 365}};
}

// Checks 1 to 80, a $20 withdrawal on each of 60 days, and 60 deposits of 500.
inline std::vector<RegisterEntry> fullRegister() {
  std::vector<RegisterEntry> entries;
  for (int check = 1; check <= 80; ++check) {
    entries.push_back({static_cast<float>(check), 5, static_cast<float>(check) + 0.25f, "PAYEE"});
  }
  for (int day = 0; day < 60; ++day) {
    entries.push_back({withdrawalNumber(dayOfYear(day * 6)), 49, 20, "W"});
  }
  for (int deposit = 0; deposit < 60; ++deposit) {
    entries.push_back({DepositBase + static_cast<float>(entries.size() + 1), 50, 500, "D"});
  }
  return entries;
}

}  // namespace tally::bench
