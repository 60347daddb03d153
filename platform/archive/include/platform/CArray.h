#pragma once
// The class library's growable array of values, over std::vector: positions are
// ints, Add returns the new element's index and SetAtGrow extends with default
// elements. ARG is the element argument type of the original template; it only
// decides how elements are passed.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/RuntimeClass.h"

namespace plat {

template <typename T, typename ARG = const T&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = default;
  CArray(CArray&&) noexcept = default;
  CArray& operator=(const CArray&) = default;
  CArray& operator=(CArray&&) noexcept = default;
  ~CArray() override = default;

  int GetSize() const { return static_cast<int>(data_.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return data_.empty(); }
  int GetUpperBound() const { return GetSize() - 1; }
  // growBy is accepted for the original signature; growth is the vector's.
  void SetSize(int newSize, int growBy = -1) {
    (void)growBy;
    data_.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0);
  }
  void RemoveAll() { data_.clear(); }
  void FreeExtra() { data_.shrink_to_fit(); }

  const T& GetAt(int i) const { return data_[static_cast<std::size_t>(i)]; }
  T& GetAt(int i) { return data_[static_cast<std::size_t>(i)]; }
  T& ElementAt(int i) { return data_[static_cast<std::size_t>(i)]; }
  const T& ElementAt(int i) const { return data_[static_cast<std::size_t>(i)]; }
  void SetAt(int i, ARG value) { data_[static_cast<std::size_t>(i)] = value; }
  const T& operator[](int i) const { return data_[static_cast<std::size_t>(i)]; }
  T& operator[](int i) { return data_[static_cast<std::size_t>(i)]; }
  T* GetData() { return data_.data(); }
  const T* GetData() const { return data_.data(); }

  void SetAtGrow(int i, ARG value) {
    if (i < 0) return;
    if (static_cast<std::size_t>(i) >= data_.size()) data_.resize(static_cast<std::size_t>(i) + 1);
    data_[static_cast<std::size_t>(i)] = value;
  }
  int Add(ARG value) {
    // A by-value parameter is this call's own copy: it moves in.
    if constexpr (std::is_reference_v<ARG>)
      data_.push_back(value);
    else
      data_.push_back(std::move(value));
    return GetSize() - 1;
  }
  // Appends the other array; returns the index of its first element here.
  int Append(const CArray& other) {
    const int old = GetSize();
    if (&other == this) {
      std::vector<T> copy(other.data_);
      data_.insert(data_.end(), copy.begin(), copy.end());
    } else {
      data_.insert(data_.end(), other.data_.begin(), other.data_.end());
    }
    return old;
  }
  void Copy(const CArray& other) {
    if (&other != this) data_ = other.data_;
  }
  // Inserts count copies at i; a position past the end grows the array first.
  void InsertAt(int i, ARG value, int count = 1) {
    if (i < 0 || count <= 0) return;
    if (static_cast<std::size_t>(i) > data_.size()) data_.resize(static_cast<std::size_t>(i));
    T copy(value);
    data_.insert(data_.begin() + i, static_cast<std::size_t>(count), copy);
  }
  void InsertAt(int i, const CArray* other) {
    if (!other || i < 0) return;
    std::vector<T> copy(other->data_);
    if (static_cast<std::size_t>(i) > data_.size()) data_.resize(static_cast<std::size_t>(i));
    data_.insert(data_.begin() + i, copy.begin(), copy.end());
  }
  // Out-of-range positions and counts are clipped rather than trusted.
  void RemoveAt(int i, int count = 1) {
    if (i < 0 || count <= 0 || static_cast<std::size_t>(i) >= data_.size()) return;
    const std::size_t end = std::min(data_.size(), static_cast<std::size_t>(i) + static_cast<std::size_t>(count));
    data_.erase(data_.begin() + i, data_.begin() + static_cast<std::ptrdiff_t>(end));
  }

  // Range access for algorithms and range-for.
  typename std::vector<T>::iterator begin() { return data_.begin(); }
  typename std::vector<T>::iterator end() { return data_.end(); }
  typename std::vector<T>::const_iterator begin() const { return data_.begin(); }
  typename std::vector<T>::const_iterator end() const { return data_.end(); }
  std::vector<T>& Vector() { return data_; }
  const std::vector<T>& Vector() const { return data_; }
  void Reserve(int n) {
    if (n > 0) data_.reserve(static_cast<std::size_t>(n));
  }

 protected:
  std::vector<T> data_;
};

}  // namespace plat
