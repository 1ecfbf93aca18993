// Today's date, from the system clock or, in tests, a fixed one.
#pragma once

#include "core/calendar.h"

namespace tally {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate today() const = 0;
};

class SystemClock final : public Clock {
 public:
  CalendarDate today() const override;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(CalendarDate date) : date_(date) {}
  CalendarDate today() const override { return date_; }
  void set(CalendarDate date) { date_ = date; }

 private:
  CalendarDate date_;
};

}  // namespace tally
