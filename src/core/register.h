// The register: up to MaxEntries entries, numbered 1 to entryCount in register order.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "core/register_model.h"

namespace tally {

class Register {
 public:
  int entryCount() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ >= MaxEntries; }

  // Entries 1 to entryCount, entry 1 first.
  std::span<const RegisterEntry> entries() const { return std::span(slots_).first(size()); }
  std::span<RegisterEntry> entries() { return std::span(slots_).first(size()); }

  // Entry `number`, 1 to MaxEntries; past entryCount, what that place last held.
  const RegisterEntry& operator[](int number) const;
  RegisterEntry& operator[](int number);

  // Adds an entry at entryCount + 1 and returns it. The caller has refused the entry when
  // the register is full.
  RegisterEntry& append(RegisterEntry entry);
  // Adds a deposit, a service charge or an automatic deposit, numbered by its kind's base
  // plus its own number.
  RegisterEntry& appendNumbered(DocumentKind kind, float accountCode, float amount,
                                std::string_view payee);

  // The entry being typed on an entry screen counts from its first question on: it is the
  // last entry, blank at first, and the account help screen writes its code into it. A
  // question left without an entry gives it back.
  RegisterEntry& beginTyped();
  RegisterEntry& typed();
  void giveBackTyped();

  // The register becomes `entries`, entry 1 first (at most MaxEntries of them); the places
  // past them keep what they held.
  void assign(std::span<const RegisterEntry> entries);
  // Removes every entry for which `leaves` is true; the rest keep their order, and the places
  // they free are blank.
  void removeIf(const std::function<bool(const RegisterEntry&)>& leaves);

  // Every place, 1 to MaxEntries, with what it last held, also past entryCount: a register
  // file read over the register keeps these for the fields a truncated last record lacks.
  std::span<const RegisterEntry> places() const { return slots_; }

  friend bool operator==(const Register&, const Register&) = default;

 private:
  std::size_t size() const { return static_cast<std::size_t>(count_); }

  std::array<RegisterEntry, MaxEntries> slots_{};
  int count_ = 0;
};

}  // namespace tally
