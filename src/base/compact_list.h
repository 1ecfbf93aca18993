// A list for records kept by the ten thousand where most lists stay empty: a std::vector held
// through one pointer, so that the list is one word and the empty list allocates nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace tally {

template <typename T>
class CompactList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  CompactList() = default;
  CompactList(std::initializer_list<T> values) {
    if (values.size() > 0) {
      items_ = std::make_unique<std::vector<T>>(values);
    }
  }
  CompactList(const CompactList& other) {
    if (!other.empty()) {
      items_ = std::make_unique<std::vector<T>>(*other.items_);
    }
  }
  CompactList(CompactList&&) noexcept = default;
  CompactList& operator=(const CompactList& other) {
    CompactList copy(other);
    items_ = std::move(copy.items_);
    return *this;
  }
  CompactList& operator=(CompactList&&) noexcept = default;
  ~CompactList() = default;

  std::size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  std::size_t capacity() const { return items_ ? items_->capacity() : 0; }

  T* data() { return items_ ? items_->data() : nullptr; }
  const T* data() const { return items_ ? items_->data() : nullptr; }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }

  T& operator[](std::size_t at) { return (*items_)[at]; }
  const T& operator[](std::size_t at) const { return (*items_)[at]; }
  T& front() { return items_->front(); }
  const T& front() const { return items_->front(); }
  T& back() { return items_->back(); }
  const T& back() const { return items_->back(); }

  void reserve(std::size_t wanted) {
    if (wanted > 0) {
      made().reserve(wanted);
    }
  }
  void push_back(T value) { made().push_back(std::move(value)); }
  void clear() { items_.reset(); }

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
  std::vector<T>& made() {
    if (!items_) {
      items_ = std::make_unique<std::vector<T>>();
    }
    return *items_;
  }

  std::unique_ptr<std::vector<T>> items_;
};

}  // namespace tally
