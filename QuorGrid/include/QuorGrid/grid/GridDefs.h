#pragma once
// Plain types, state bits, item mask bits and notification codes shared by the grid's
// model, cells and window. The numeric values are those the suite's owners compare
// against, so they keep the platform's list-view and common-control values.
#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// "Use the default cell's colour".
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// Cell state word.
inline constexpr uint32_t GVS_FOCUSED = 0x01;
inline constexpr uint32_t GVS_SELECTED = 0x02;
inline constexpr uint32_t GVS_DROPHILITED = 0x04;
inline constexpr uint32_t GVS_READONLY = 0x08;
inline constexpr uint32_t GVS_FIXED = 0x10;
inline constexpr uint32_t GVS_FIXEDROW = 0x20;
inline constexpr uint32_t GVS_FIXEDCOL = 0x40;
inline constexpr uint32_t GVS_MODIFIED = 0x80;

// Item record mask.
inline constexpr uint32_t GVF_TEXT = 0x01;
inline constexpr uint32_t GVF_IMAGE = 0x02;
inline constexpr uint32_t GVF_PARAM = 0x04;
inline constexpr uint32_t GVF_STATE = 0x08;
inline constexpr uint32_t GVF_BKCLR = 0x10;
inline constexpr uint32_t GVF_FGCLR = 0x20;
inline constexpr uint32_t GVF_FORMAT = 0x40;
inline constexpr uint32_t GVF_FONT = 0x80;
inline constexpr uint32_t GVF_MARGIN = 0x100;
inline constexpr uint32_t GVF_ALL = 0x1FF;

// Text format bits (the platform's DrawText flags the cells store).
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

// Notification codes sent to the owner.
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RCLICK = -5;
inline constexpr int LVN_ITEMCHANGING = -100;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_BEGINDRAG = -109;
inline constexpr int LVN_ODCACHEHINT = -113;
inline constexpr int LVN_BEGINLABELEDITW = -175;
inline constexpr int LVN_ENDLABELEDITW = -176;
inline constexpr int LVN_GETDISPINFOW = -177;
inline constexpr int GVN_DROPPED = -300;

// Cell class codes of SetCellType / GetCellType.
inline constexpr int GRIDCELL_TEXT = 0;
inline constexpr int GRIDCELL_COMBO = 1;
inline constexpr int GRIDCELL_NUMERIC = 2;
inline constexpr int GRIDCELL_CHECK = 3;
inline constexpr int GRIDCELL_BUTTON = 4;
inline constexpr int GRIDCELL_BUTTONCOMBO = 5;
inline constexpr int GRIDCELL_DATETIME = 6;
inline constexpr int GRIDCELL_RICH = 7;

// A font description laid out as the platform's wide font record (92 bytes), since
// items copy it whole and owners store it.
struct LOGFONTW {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONTW) == 92, "font description must keep the 92-byte layout");
