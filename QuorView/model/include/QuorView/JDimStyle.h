#pragma once
// The look a dimension (and a point marker) is drawn with: text height and style,
// arrow block and size, extension-line offsets, decimals. A value copied into every
// dimension, kept in drawings and stored as one section of a settings file. Fields
// that the entity model does not read travel with the style unchanged, for the CAD
// plug-in and the style dialogs.
#include <string>

#include "QuorStd/JFont.h"
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JDimStyle {
 public:
  JDimStyle();
  JDimStyle(const JDimStyle& other) = default;
  JDimStyle& operator=(const JDimStyle& other) = default;
  virtual ~JDimStyle();

  // Every field to its default; the text style record to a default JFont.
  void Reset();

  // Version 2. Reading: 0 for a version outside 0..2 (nothing changed), else the style
  // is reset and read; 0 when the nested text style record fails. Older records leave
  // the fields they lack at their defaults. A truncated record throws from the archive.
  virtual int ESerialize(plat::CArchive& ar);

  // m_sName, then "_a_b" when m_nAddScale is set and "_c" (five decimals at most) when
  // m_nAddUnit is set.
  std::string GetDimStyleName(double a, double b, double c) const;

  // The 26 keys of the style in section of the settings file at path (the text style
  // record is not part of it). Numbers are written so that they read back exactly.
  // 1 when every key was written, else 0.
  int SaveAllData(const std::string& section, const std::string& path) const;
  // Reads the same keys; a missing key keeps its field. Nothing is reset first.
  void LoadAllData(const std::string& section, const std::string& path);

  // Arrow block names and their labels. index -1: the label of the name text
  // (toName 0; letter case and leading "_" ignored) or the name of the label text
  // (toName != 0), the upper-cased text when nothing matches. index 0..19: the label
  // (toName 0) or name of that entry. Any other index: the text as it is.
  static std::string GetArrowBlockInfo(const std::string& text, int toName, int index);
  static constexpr int kArrowBlockCount = 20;

  std::string m_sName;
  JFont m_font;
  int m_nAddScale;
  int m_nAddUnit;
  int m_nColor;
  double m_dTxt;
  double m_dLfac;
  std::string m_sBlk;
  double m_dAsz;
  double m_dTsz;
  double m_dExe;
  double m_dTvp;
  double m_dExo;
  double m_dGap;
  int m_nDec;
  int m_nAdec;
  int m_nTofl;
  int m_nOxd;
  int m_nTih;
  int m_nToh;
  int m_nTix;
  int m_nJust;
  int m_nTfit;
  int m_nTmove;
  int m_nZin;
  int m_nTad;
  double m_dDle;
};
