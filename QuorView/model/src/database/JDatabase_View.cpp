// Preparing entities for display or export: by-layer colours resolved (the origin kept in
// the property bill so a second pass still sees it), text and dimension styles filled
// in from the database's tables, layer symbols turned into layer names for export.
#include <cstdlib>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"

namespace {
const char* const kDimTextStyle = "尺寸标注";
}  // namespace

void JDatabase::JImageForDatabase(JImage* image, int forExport) {
  if (!image) return;
  if (!forExport) {
    int colour = image->m_nColor;
    const std::string stored = image->m_Bill.GetValue("ColorIndex");
    if (!stored.empty()) colour = static_cast<int>(std::strtol(stored.c_str(), nullptr, 10));
    if (colour == 256 && !m_LayerArray.empty()) {
      const int at = m_LayerArray.FindStyleBySymbol(image->m_sLayer, 0);
      if (at >= 0) {
        image->m_nColor = m_LayerArray[static_cast<std::size_t>(at)].Color;
        image->m_Bill.SetValueByName("ColorIndex", CStringOpr::TrimZero(256, -1, 1));
      }
    }
  }
  if (m_DimStyle.m_font.TextTag.empty())
    m_DimStyle.m_font = m_FontArray.GetStyleBySymbol(kDimTextStyle);

  image->TakeDatabaseStyles(*this);

  if (forExport && !m_LayerArray.empty()) {
    std::string name = image->m_Bill.GetValue("LayerSymbol");
    if (name.empty()) {
      name = image->m_sLayer;
      image->m_Bill.SetValueByName("LayerSymbol", name);
    }
    // A symbol the table does not hold names no layer: the entity keeps the name it has
    // rather than losing it to an empty one.
    const JLayer layer = m_LayerArray.GetStyleBySymbol(name);
    if (!layer.LayerTag.empty()) image->m_sLayer = layer.Name;
  }
}

void JDatabase::JImageForDatabase(int forExport) {
  for (JImage* e : m_ImageArray) JImageForDatabase(e, forExport);
}

JImage* JDatabase::ViewForDatabase(JImage* image, int forExport) {
  if (!image) return nullptr;
  JImage* copy = image->clone();
  JImageForDatabase(copy, forExport);
  return copy;
}

void JDatabase::ViewForDatabase(JImageArray& list, int forExport) {
  for (JImage* e : list) JImageForDatabase(e, forExport);
}

void JDatabase::ViewForDatabase(JImageArray& out, JImageArray& in, int forExport) {
  for (JImage* e : in)
    if (e) out.Add(ViewForDatabase(e, forExport));
}
