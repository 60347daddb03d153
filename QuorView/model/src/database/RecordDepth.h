#pragma once
// Bounds how deep records that may hold one another (a database in a preview item in a
// table cell in a database ...) nest while one thread reads or writes them, so a hostile
// file cannot exhaust the stack.
#include "QuorView/JDatabase.h"

namespace quorview {

class RecordDepth {
 public:
  static constexpr int kMax = JDatabase::kMaxRecordDepth;
  RecordDepth() { ++Depth(); }
  ~RecordDepth() { --Depth(); }
  RecordDepth(const RecordDepth&) = delete;
  RecordDepth& operator=(const RecordDepth&) = delete;
  bool TooDeep() const { return Depth() > kMax; }

 private:
  static int& Depth() {
    thread_local int depth = 0;
    return depth;
  }
};

}  // namespace quorview
