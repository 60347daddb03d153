/*
 * Chooses the dimension styles of the export and writes them as the DIMSTYLE table.
 * DimStyleRecords gathers the records first, since the table states their number before the first
 * one. DimStyleRecordName serves both as the key against duplicates and as the written name, and
 * dimension entities must refer to their style through the same function.
 */
#include "DxfDimStyle.h"

#include <set>

#include "DxfCommon.h"
#include "DxfOut.h"
#include "QuorView/JDatabase.h"

namespace quordxf {

namespace {
constexpr unsigned long kTableHandle = 0xA;
constexpr unsigned long kStandardHandle = 0x27;

bool IsStandard(const JDimScale& s) { return NameKey(s.m_sStyleName) == "standard"; }
}  // namespace

std::string DimStyleRecordName(const JDimScale& scale) {
  return TableName(EncodeText(IsStandard(scale) ? scale.m_sStyleName : scale.GetDimStyleName()));
}

void DimStyleRecords(const JDatabase& db, const std::vector<JDimScale>& used,
                     std::vector<JDimScale>& records) {
  std::set<std::string> seen;
  auto note = [&](const JDimScale& s) {
    // The first scale of a name wins, compared without regard to case, so the database's scales go
    // before those of the dimensions.
    if (seen.insert(NameKey(DimStyleRecordName(s))).second) records.push_back(s);
  };
  JDimScale first;
  first = db.m_DimStyle;
  note(first);
  for (int i = 0; i < db.m_DimScaleArray.GetSize(); ++i) {
    JDimScale s = db.m_DimScaleArray[i];
    // Assigning the database's style replaces the style settings and leaves the scale's own
    // factors, which is what makes the records differ.
    s = db.m_DimStyle;
    note(s);
  }
  for (const JDimScale& s : used) note(s);
}

int WriteDimStyleTable(const DxfOut& w, std::vector<JDimScale>& records,
                       unsigned long textStyleHandle, unsigned long arrowBlockHandle) {
  const int n = static_cast<int>(records.size());
  w.dxfString(0, "TABLE");
  w.dxfString(2, "DIMSTYLE");
  w.Handle(5, kTableHandle);
  w.dxfString(100, "AcDbSymbolTable");
  w.dxfInt(70, n);
  w.dxfString(100, "AcDbDimStyleTable");
  w.dxfInt(71, n);
  int written = 0;
  for (JDimScale& s : records) written += WriteDimStyleRecord(w, s, textStyleHandle, arrowBlockHandle);
  w.dxfString(0, "ENDTAB");
  return written;
}

int WriteDimStyleRecord(const DxfOut& w, JDimScale& s, unsigned long textStyleHandle,
                        unsigned long arrowBlockHandle) {
  // Sizes are multiplied by this factor, as the record holds drawn sizes: a text height of 2.5
  // with a factor of 0.5 is written as 1.25. Flags, counts and ratios are written without it.
  const double m = s.m_dScaleB;
  w.dxfString(0, "DIMSTYLE");
  // Standard has a fixed handle and takes none from the counter; the other records give one fresh
  // handle in both groups.
  if (IsStandard(s)) {
    w.Handle(105, kStandardHandle);
  } else {
    const unsigned long h = w.Take();
    w.Handle(5, h);
    w.Handle(105, h);
  }
  w.dxfString(100, "AcDbSymbolTableRecord");
  w.dxfString(100, "AcDbDimStyleTableRecord");
  w.dxfString(2, DimStyleRecordName(s));
  w.dxfInt(70, 0);
  w.dxfReal(41, s.m_dAsz * m);
  w.dxfReal(42, s.m_dExo * m);
  w.dxfReal(43, 3.75 * m);
  w.dxfReal(44, s.m_dExe * m);
  w.dxfReal(45, 0.0);
  w.dxfReal(46, s.m_dDle * m);
  w.dxfReal(47, 0.0);
  w.dxfReal(48, 0.0);
  w.dxfInt(71, 0);
  w.dxfInt(72, 0);
  w.dxfInt(73, s.m_nTih);
  w.dxfInt(74, s.m_nToh);
  w.dxfInt(75, 0);
  w.dxfInt(76, 0);
  w.dxfInt(77, s.m_nTad);
  w.dxfInt(78, s.m_nZin);
  w.dxfReal(140, s.m_dTxt * m);
  w.dxfReal(141, 2.5 * m);
  w.dxfReal(142, s.m_dTsz * m);
  w.dxfReal(143, 0.03937007874016);
  w.dxfReal(144, s.GetDimScale() * s.m_dLfac);
  w.dxfReal(145, s.m_dTvp);
  w.dxfReal(146, 1.0);
  w.dxfReal(147, s.m_dGap * m);
  w.dxfInt(170, 0);
  w.dxfInt(171, 3);
  w.dxfInt(172, s.m_nTofl);
  w.dxfInt(173, 0);
  w.dxfInt(174, s.m_nTix);
  w.dxfInt(175, s.m_nOxd);
  w.dxfInt(176, 0);
  w.dxfInt(177, 0);
  // The record has only an index for its text colour: a true colour goes as its nearest.
  int textIndex = 0, textTrue = -1;
  ColourToDxf(s.m_nColor, textIndex, textTrue);
  w.dxfInt(178, textIndex);
  w.dxfInt(179, s.m_nAdec);
  w.dxfInt(271, s.m_nDec);
  w.dxfInt(272, 2);
  w.dxfInt(274, 3);
  w.dxfInt(278, 44);
  w.dxfInt(279, s.m_nTmove);
  w.dxfInt(280, s.m_nJust);
  w.dxfInt(283, 0);
  w.dxfInt(284, s.m_nZin);
  w.dxfInt(289, s.m_nTfit);
  w.Handle(340, textStyleHandle);
  // The same block serves the leader arrow and the dimension arrowheads, groups 341 to 344.
  for (int code = 341; code <= 344; ++code) w.Handle(code, arrowBlockHandle);
  return 1;
}

}  // namespace quordxf
