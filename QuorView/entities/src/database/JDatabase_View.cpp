// Preparing entities for display or export: by-layer colours resolved (the origin kept in
// the property bill so a second pass still sees it), text and dimension styles filled
// in from the database's tables, layer symbols turned into layer names for export.
#include <cstdlib>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JText.h"

namespace {
constexpr double kTiny = 0.00001;
const char* const kDimTextStyle = "尺寸标注";
}  // namespace

// Changes the image in place. Display and export take different paths: by-layer colours are
// resolved only for display, and layer names only for export. Style filling runs for both.
void JDatabase::JImageForDatabase(JImage* image, int forExport) {
  if (!image) return;
  if (!forExport) {
    int colour = image->m_nColor;
    // The bill wins over m_nColor. After one pass m_nColor may hold 3, the layer's colour, while
    // the bill still says 256; reading 256 here makes the next pass look the layer up again and
    // pick up a changed layer colour.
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
  // Filled before the type switch because a dimension without its own font tag takes the whole of
  // m_DimStyle just below.
  if (m_DimStyle.m_font.TextTag.empty())
    m_DimStyle.m_font = m_FontArray.GetStyleBySymbol(kDimTextStyle);

  const std::string type = image->IsA();
  if (type == "DIM") {
    auto* dim = static_cast<JDimLinear*>(image);
    if (dim->m_style.m_font.TextTag.empty()) dim->m_style = m_DimStyle;
    if (!dim->m_sScaleSymbol.empty() && m_DimScaleArray.GetSize() > 0)
      dim->m_scale = m_DimScaleArray.GetStyleBySymbol(dim->m_sScaleSymbol);
  } else if (type == "TEXT" && !m_FontArray.empty()) {
    auto* text = static_cast<JText*>(image);
    const JFont style = m_FontArray.GetStyleBySymbol(text->m_sStyle);
    const JDimScale scale = m_DimScaleArray.GetStyleBySymbol(text->m_sStyle);
    // A height or width factor below kTiny counts as unset; other values stay. A style Height of 3
    // with a scale of 2 gives 6.
    if (text->m_dHeight < kTiny) text->m_dHeight = style.Height * scale.m_dScaleB;
    if (text->m_dWidthFactor < kTiny) text->m_dWidthFactor = style.WidthFactor;
    if (!style.TextTag.empty()) {
      text->m_sStyle = style.TextTag;
      text->m_Font = style;
    }
    text->m_bOutlineDirty = 1;
  }

  if (forExport && !m_LayerArray.empty()) {
    // A first export overwrites m_sLayer with a name, so the symbol is kept in the bill and later
    // exports look up that, not the name.
    std::string name = image->m_Bill.GetValue("LayerSymbol");
    if (name.empty()) {
      name = image->m_sLayer;
      image->m_Bill.SetValueByName("LayerSymbol", name);
    }
    image->m_sLayer = m_LayerArray.GetStyleBySymbol(name).Name;
  }
}

void JDatabase::JImageForDatabase(int forExport) {
  for (JImage* e : m_ImageArray) JImageForDatabase(e, forExport);
}

JImage* JDatabase::ViewForDatabase(JImage* image, int forExport) {
  if (!image) return nullptr;
  // The changes go to a clone, which the caller receives; the list overload with one list works on
  // its images directly.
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
