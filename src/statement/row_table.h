// A table that finds the rows (of a statement, of the applied rows) that say the same thing
// without a copy of what they say: open addressing over at least twice as many slots as rows,
// each slot a row's index, and nothing allocated a row.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace tally::statement {

class RowTable {
 public:
  static constexpr std::uint32_t NoRow = std::numeric_limits<std::uint32_t>::max();

  explicit RowTable(std::size_t rows)
      : slots_(std::bit_ceil(2 * checkedCount(rows) + 1), NoRow), mask_(slots_.size() - 1) {}

  // The slot of the row that `same` finds like the one looked for, or the empty slot (NoRow)
  // where that one is to go. A slot keeps its place once filled.
  template <typename Same>
  std::size_t find(std::size_t hash, Same same) const {
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      if (slots_[at] == NoRow || same(slots_[at])) {
        return at;
      }
    }
  }

  std::uint32_t& operator[](std::size_t slot) { return slots_[slot]; }
  std::uint32_t operator[](std::size_t slot) const { return slots_[slot]; }
  std::size_t slotCount() const { return slots_.size(); }

 private:
  static std::size_t checkedCount(std::size_t rows) {
    if (rows >= NoRow / 2) {
      throw std::length_error("more rows than a row table holds");
    }
    return rows;
  }

  std::vector<std::uint32_t> slots_;
  std::size_t mask_;
};

}  // namespace tally::statement
