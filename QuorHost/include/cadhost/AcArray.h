#pragma once
// The host's growable array: indexes are int, as the plug-ins use them.
#include <algorithm>
#include <vector>

template <class T>
class AcArray {
 public:
  AcArray() = default;
  explicit AcArray(int reserve) { m_items.reserve(reserve > 0 ? reserve : 0); }
  int length() const { return static_cast<int>(m_items.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_items.empty(); }
  T& operator[](int i) { return m_items[i]; }
  const T& operator[](int i) const { return m_items[i]; }
  T& at(int i) { return m_items.at(i); }
  const T& at(int i) const { return m_items.at(i); }
  T& first() { return m_items.front(); }
  T& last() { return m_items.back(); }
  const T& first() const { return m_items.front(); }
  const T& last() const { return m_items.back(); }
  int append(const T& v) { m_items.push_back(v); return length() - 1; }
  AcArray& append(const AcArray& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    return *this;
  }
  AcArray& insertAt(int i, const T& v) { m_items.insert(m_items.begin() + i, v); return *this; }
  AcArray& removeAt(int i) { m_items.erase(m_items.begin() + i); return *this; }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() { m_items.pop_back(); return *this; }
  AcArray& removeAll() { m_items.clear(); return *this; }
  AcArray& setLogicalLength(int n) { m_items.resize(n > 0 ? n : 0); return *this; }
  AcArray& setAt(int i, const T& v) { m_items[i] = v; return *this; }
  bool remove(const T& v, int start = 0) {
    int i = -1;
    if (!find(v, i, start)) return false;
    removeAt(i);
    return true;
  }
  bool contains(const T& v, int start = 0) const { int i; return find(v, i, start); }
  bool find(const T& v, int& index, int start = 0) const {
    for (int i = start; i < length(); ++i)
      if (m_items[i] == v) { index = i; return true; }
    return false;
  }
  int find(const T& v) const { int i = -1; return find(v, i) ? i : -1; }
  AcArray& reverse() { std::reverse(m_items.begin(), m_items.end()); return *this; }
  T* asArrayPtr() { return m_items.data(); }
  const T* asArrayPtr() const { return m_items.data(); }
  typename std::vector<T>::iterator begin() { return m_items.begin(); }
  typename std::vector<T>::iterator end() { return m_items.end(); }
  typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_items.end(); }
  bool operator==(const AcArray& o) const { return m_items == o.m_items; }

 private:
  std::vector<T> m_items;
};

class AcGePoint3d;
class AcGePoint2d;
class AcGeVector3d;
class AcDbObjectId;
typedef AcArray<AcGePoint3d> AcGePoint3dArray;
typedef AcArray<AcGePoint2d> AcGePoint2dArray;
typedef AcArray<AcGeVector3d> AcGeVector3dArray;
typedef AcArray<double> AcGeDoubleArray;
typedef AcArray<int> AcGeIntArray;
typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
typedef AcArray<void*> AcDbVoidPtrArray;
typedef AcArray<int> AcDbIntArray;
