#pragma once
// Separated text lists inside the library: the suite's split (empty pieces kept, an
// empty text gives none), a split that stops after the pieces a caller uses, and a join
// that writes what the split can give back and names what it could not.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace quorstd_detail {

inline std::vector<std::string> SplitKeepEmpty(const std::string& sText, const std::string& sSep) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(sText, sSep, parts);
  return parts;
}

// The first nMax pieces of the split above; the rest of the text is neither split nor
// copied. pnCount, when given, receives the number of pieces of the whole split.
inline std::vector<std::string> LeadingPieces(std::string_view sText, std::string_view sSep,
                                              std::size_t nMax, std::size_t* pnCount = nullptr) {
  std::vector<std::string> parts;
  std::size_t nCount = 0;
  if (!sText.empty()) {
    std::size_t pos = 0;
    for (;;) {
      std::size_t m = sSep.empty() ? std::string_view::npos : sText.find(sSep, pos);
      if (nCount < nMax)
        parts.emplace_back(sText.substr(pos, m == std::string_view::npos ? m : m - pos));
      ++nCount;
      if (m == std::string_view::npos || (!pnCount && nCount >= nMax)) break;
      pos = m + sSep.size();
    }
  }
  if (pnCount) *pnCount = nCount;
  return parts;
}

// Makes a field hold what a separated list can keep at its place: no separator inside
// it and, before a following separator, no end that forms one with it (longer
// separators). What would split is removed; true when the field changed.
inline bool FitField(std::string& sField, const std::string& sSep, bool bLast) {
  if (sSep.empty()) return false;
  bool bChanged = false;
  for (;;) {
    std::size_t at = bLast ? sField.find(sSep) : (sField + sSep).find(sSep);
    if (at == std::string::npos || (!bLast && at == sField.size())) return bChanged;
    // Inside the field, or its end that begins the separator.
    sField.erase(at, bLast ? sSep.size() : std::min(sSep.size(), sField.size() - at));
    bChanged = true;
  }
}

// Joins the fields so that the split gives back as many fields at the same places;
// a field that held the separator is written without it and its text appended to
// *pLost. An empty separator joins the fields as they are.
inline std::string JoinFitted(const std::vector<std::string>& aryField, const std::string& sSep,
                              std::vector<std::string>* pLost) {
  std::string sText;
  for (std::size_t i = 0; i < aryField.size(); ++i) {
    if (i > 0) sText += sSep;
    std::string sField = aryField[i];
    if (FitField(sField, sSep, i + 1 == aryField.size()) && pLost) pLost->push_back(aryField[i]);
    sText += sField;
  }
  return sText;
}

// The start of a text for a message, cut at a character boundary.
inline std::string ShownText(const std::string& s) {
  constexpr std::size_t kShown = 60;
  if (s.size() <= kShown) return s;
  std::size_t n = kShown;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n) + "...";
}

// Says through the diagnostic hook which texts a text form could not hold as they were.
inline void ReportUnheld(const char* sForm, const std::string& sSep,
                         const std::vector<std::string>& aryLost) {
  if (aryLost.empty()) return;
  plat::Ui().Diagnostic(
      plat::CFormat("%s: %zu text(s) held the separator \"", sForm, aryLost.size()) + sSep +
      "\" and were written without it, first \"" + ShownText(aryLost[0]) + "\"");
}

}  // namespace quorstd_detail
