/*
 * A list of point lists with a text form in three levels: sSep between lists, ":" between points
 * and "," between coordinates. Writing and reading pass each list to JPoint3dArray, and reading
 * replaces the old contents. Copying a table copies the points of its lists but not their indexes.
 */
#include "QuorView/JPoint3dTable.h"

#include <vector>

#include "QuorStd/CStringOpr.h"

JPoint3dTable::JPoint3dTable() = default;

JPoint3dTable::JPoint3dTable(const JPoint3dTable& other) : JArray<JPoint3dArray, JPoint3dArray>() {
  *this = other;
}

JPoint3dTable::~JPoint3dTable() = default;

JPoint3dTable& JPoint3dTable::operator=(const JPoint3dTable& other) {
  if (this != &other) data_ = other.data_;
  return *this;
}

void JPoint3dTable::Reset() { RemoveAll(); }

std::string JPoint3dTable::GetDataToString(const std::string& sSep, const std::string& sFormat) const {
  std::string out;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    if (i) out += sSep;
    out += data_[i].GetDataToString(":", sFormat);
  }
  return out;
}

// sSep must be neither ":" nor ",". With ";" the text "0,0,0:1,0,0;2,0,0" gives one list of two
// points and one of a single point.
int JPoint3dTable::SetDataByString(const std::string& text, const std::string& sSep) {
  RemoveAll();
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, sSep, parts);
  data_.reserve(parts.size());
  for (const auto& part : parts) {
    JPoint3dArray list;
    list.SetDataByString(part, ":");
    data_.push_back(std::move(list));
  }
  return 1;
}
