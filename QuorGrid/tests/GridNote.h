#pragma once
// A grid notification as the recording owners of the model tests keep it.

namespace gridtest {

struct Note {
  int code, row, col;
  bool operator==(const Note& o) const { return code == o.code && row == o.row && col == o.col; }
};

}  // namespace gridtest
