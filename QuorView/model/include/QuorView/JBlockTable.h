#pragma once
// A block definition: a named group of entities with a base point, kept in the same
// entity list as the references (JBlock) that place it. The definition owns its
// entities; references copy them afresh whenever they draw, render or explode.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JBlockTable : public JImage {
  PLAT_DECLARE_SERIAL(JBlockTable)

 public:
  JBlockTable();
  JBlockTable(const JBlockTable& other);
  ~JBlockTable() override;
  // Base part, a deep copy of the entities, m_nCurrent, base point, name, extra text
  // and bytes.
  JBlockTable& operator=(const JBlockTable& other);

  static std::string desc() { return "DEFBLOCK"; }
  // Deepest nesting of definitions and references that is read or expanded.
  static constexpr int kMaxNesting = 32;
  static void RxInit();

  JImage* clone() const override;
  std::string IsA() const override;
  // Base record, version 1, base point, entity list, m_nCurrent, name, extra text,
  // bytes. Reading refuses definitions nested deeper than kMaxNesting.
  int ESerialize(plat::CArchive& ar) override;
  // DEFBLOCK=|=base point=|=name=|=prefix number. The entities are not part of it.
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  // A definition is not placed anywhere itself: moving it changes nothing.
  // The parts belong to the definition's drawing too: a copy moved into another
  // drawing (or out of every drawing) must not keep pointing into the old one.
  void SetDatabase(JDatabase* db) override;

  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;

  int m_nCurrent = 1;  // 1: a reference that finds this definition looks no further
  JImageArray m_images;
  JPoint3d m_ptBase;
  std::string m_sBlockName;
  std::string m_sExtra;
  std::vector<std::uint8_t> m_byteData;
};
