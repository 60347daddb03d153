/*
 * Connects the grid to the graphics library and supplies the colours and alignment codes that
 * drawing needs. The drawing object is announced through Register and kept in one shared pointer,
 * which Get hands to the library lookup. SysColor takes this path only when an application exists
 * and otherwise falls back on a fixed table.
 */
#include "QuorGrid/grid/GridGraphics.h"

#include <atomic>

#include "QuorGrid/grid/GridText.h"
#include "platform/Modules.h"

namespace {

// Initialised as a constant, so a registration made while another library's statics are being set
// up is not overwritten later.
std::atomic<GridGraphics*> registered{nullptr};

// An address inside this library: the graphics library is loaded from its folder.
void Anchor() {}

}  // namespace

GridGraphics::~GridGraphics() = default;

void GridGraphics::Register(GridGraphics* graphics) { registered.store(graphics, std::memory_order_release); }

GridGraphics& GridGraphics::Get() {
  return plat::SuiteLibraryPart(registered, "QuorGridGui", reinterpret_cast<const void*>(&Anchor),
                                "the grid's drawing and text measures");
}

namespace gridpaint {

COLORREF SysColor(SysColour which) {
  // Without an application there is no palette: no need for the graphics library.
  if (gridtext::HasApplication()) return GridGraphics::Get().PaletteColor(which);
  return ClassicSysColor(which);
}

// A COLORREF holds blue in the high byte and red in the low one: 0xD77800 is red 0, green 120,
// blue 215.
COLORREF ClassicSysColor(SysColour which) {
  switch (which) {
    case SysColour::Highlight: return 0xD77800;
    case SysColour::HighlightText: return 0xFFFFFF;
    case SysColour::Hilight3D: return 0xFFFFFF;
    case SysColour::DkShadow3D: return 0x696969;
    case SysColour::Shadow3D: return 0xA0A0A0;
    case SysColour::AppWorkspace: return 0xABABAB;
    case SysColour::BtnHighlight: return 0xFFFFFF;
    case SysColour::WindowText: return 0x000000;
    case SysColour::Window: return 0xFFFFFF;
  }
  return 0;
}

// The code is horizontal plus four times vertical: 10 is 2 + 4 * 2 and gives (2, 2). Values not
// listed become (1, 1), which is right for 5; one with further bits set, such as 36, lands there
// too.
void TurnDlgAlignToCad(uint32_t nFormat, int& nHorz, int& nVert) {
  switch (nFormat) {
    case 0: nHorz = 0; nVert = 0; break;
    case 1: nHorz = 1; nVert = 0; break;
    case 2: nHorz = 2; nVert = 0; break;
    case 4: nHorz = 0; nVert = 1; break;
    case 6: nHorz = 2; nVert = 1; break;
    case 8: nHorz = 0; nVert = 2; break;
    case 9: nHorz = 1; nVert = 2; break;
    case 10: nHorz = 2; nVert = 2; break;
    default: nHorz = 1; nVert = 1; break;
  }
}

}  // namespace gridpaint
