#pragma once
// Address of one table cell; (-1, -1) marks no cell.
#include <string>

#include "QuorGrid/QuorGridExport.h"
#include "platform/CArray.h"

namespace plat {
class CArchive;
}

class QUORGRID_EXPORT CCellID {
 public:
  CCellID() = default;
  CCellID(int nRow, int nCol) : row(nRow), col(nCol) {}

  bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
  bool operator!=(const CCellID& other) const { return !(*this == other); }
  bool IsValid() const { return row >= 0 && col >= 0; }

  // "row<sep>col".
  std::string Get(const std::string& sSep) const;
  // Reads integers separated by sSep: the first is the row, the second the column;
  // a part that is missing leaves its field unchanged.
  void Set(const std::string& sText, const std::string& sSep);

  // Schema 0, row, column. Loading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);

  int row = -1;
  int col = -1;
};

// A list of cell addresses (the cells a formula uses, or the cells that use one).
class QUORGRID_EXPORT CellIDArray : public plat::CArray<CCellID> {
 public:
  CellIDArray() = default;
  CellIDArray(const CellIDArray&) = default;
  CellIDArray& operator=(const CellIDArray&) = default;
  ~CellIDArray() override = default;

  void Reset() { RemoveAll(); }
  // Addresses written "row,col", joined by sSep.
  std::string Get(const std::string& sSep) const;
  // Replaces the list by the pieces of sText (each "row,col"), duplicates included.
  void Set(const std::string& sText, const std::string& sSep);
  // Appends the address unless it is already there.
  void AddID(const CCellID& id);
  void AppendID(const CellIDArray& other);
  // Removes the first equal address.
  void DelID(const CCellID& id);
  int HasID(const CCellID& id) const;

  // Schema 0, count, each address. Loading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);
};
