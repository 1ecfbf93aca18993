// A list of values in one block on the heap, for records kept by the ten thousand where most
// lists stay empty: the empty list allocates nothing and the whole object is two words, where a
// std::vector takes three.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <utility>

namespace tally {

template <typename T>
class CompactList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  CompactList() = default;
  CompactList(std::initializer_list<T> values) {
    reserve(values.size());
    for (const T& value : values) {
      push_back(value);
    }
  }
  CompactList(const CompactList& other) {
    reserve(other.size());
    for (const T& value : other) {
      push_back(value);
    }
  }
  CompactList(CompactList&& other) noexcept
      : items_(std::move(other.items_)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  CompactList& operator=(CompactList other) noexcept {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~CompactList() = default;

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  T* data() { return items_.get(); }
  const T* data() const { return items_.get(); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }

  T& operator[](std::size_t at) { return items_[at]; }
  const T& operator[](std::size_t at) const { return items_[at]; }
  T& front() { return items_[0]; }
  const T& front() const { return items_[0]; }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }

  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) {
      return;
    }
    if (wanted > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("CompactList");
    }
    auto grown = std::make_unique<T[]>(wanted);
    std::move(begin(), end(), grown.get());
    items_ = std::move(grown);
    capacity_ = static_cast<std::uint32_t>(wanted);
  }

  void push_back(T value) {
    if (size_ == capacity_) {
      reserve(capacity_ == 0 ? 1 : std::size_t{capacity_} * 2);
    }
    items_[size_++] = std::move(value);
  }

  void clear() { *this = CompactList(); }

  friend bool operator==(const CompactList& one, const CompactList& other) {
    return std::ranges::equal(one, other);
  }
  // Equal to any list of the same values in the same order, such as a std::vector.
  template <std::ranges::input_range Other>
  requires(!std::same_as<std::remove_cvref_t<Other>, CompactList>) friend bool operator==(
      const CompactList& one, const Other& other) {
    return std::ranges::equal(one, other);
  }

 private:
  std::unique_ptr<T[]> items_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace tally
