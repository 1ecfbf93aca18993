#include "core/register.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tally {

const RegisterEntry& Register::operator[](int number) const {
  return slots_.at(static_cast<std::size_t>(number - 1));
}

RegisterEntry& Register::operator[](int number) {
  return slots_.at(static_cast<std::size_t>(number - 1));
}

RegisterEntry& Register::append(RegisterEntry entry) {
  if (full()) {
    throw std::length_error("the register is full");
  }
  RegisterEntry& added = slots_[size()];
  added = std::move(entry);
  ++count_;
  return added;
}

RegisterEntry& Register::appendNumbered(DocumentKind kind, float accountCode, float amount,
                                        std::string_view payee) {
  return append(
      RegisterEntry{numberedDocument(kind, count_ + 1), accountCode, amount, std::string(payee)});
}

RegisterEntry& Register::beginTyped() {
  return append(RegisterEntry{});
}

RegisterEntry& Register::typed() {
  return (*this)[count_];
}

void Register::giveBackTyped() {
  if (count_ > 0) {
    --count_;
  }
}

void Register::assign(std::span<const RegisterEntry> entries) {
  const std::size_t count = std::min(entries.size(), slots_.size());
  std::copy_n(entries.begin(), count, slots_.begin());
  count_ = static_cast<int>(count);
}

void Register::removeIf(const std::function<bool(const RegisterEntry&)>& leaves) {
  const auto inUse = entries();
  const auto kept = std::remove_if(inUse.begin(), inUse.end(), leaves);
  std::fill(kept, inUse.end(), RegisterEntry{});
  count_ = static_cast<int>(kept - inUse.begin());
}

}  // namespace tally
