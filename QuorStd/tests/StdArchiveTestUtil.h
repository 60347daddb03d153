#pragma once
// The archive tests of this folder store and load records under short names.
#include <string>

#include "QuorArchiveTest.h"

namespace stdtest {

template <class T>
std::string Store(T& value) {
  return quortest::StoreRecord(value);
}
template <class T>
int Load(T& value, const std::string& bytes) {
  return quortest::LoadRecord(value, bytes);
}

}  // namespace stdtest
