#pragma once
// The records the grid's items interface and notifications carry.
#include <memory>
#include <string>

#include "QuorGrid/CellParam.h"
#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorView/ImageSetup.h"

class CGridModel;

// One cell's item record. The display settings and formula fields travel with the
// record; the items interface leaves them alone.
struct _GV_ITEM {
  int row = 0;
  int col = 0;
  uint32_t mask = 0;
  uint32_t nState = 0;
  uint32_t nFormat = 0;
  int iImage = -1;
  COLORREF crBkClr = CLR_DEFAULT;
  COLORREF crFgClr = CLR_DEFAULT;
  LPARAM lParam = 0;
  LOGFONTW lfFont;
  uint32_t nMargin = 0;
  std::string strText;
  ImageSetup preImage;
  CellParam formula;
};
using GV_ITEM = _GV_ITEM;

// Header of every notification: the grid that sends it, its id and the code.
struct GRID_NMHDR {
  CGridModel* hwndFrom = nullptr;
  int idFrom = 0;
  int code = 0;
};

struct GV_DISPINFO {
  GRID_NMHDR hdr;
  GV_ITEM item;
};
using tagGV_DISPINFO = GV_DISPINFO;

struct GV_NOTIFY {
  GRID_NMHDR hdr;
  int iRow = -1;
  int iColumn = -1;
};
using NM_GRIDVIEW = GV_NOTIFY;

struct GV_RANGEHINT {
  GRID_NMHDR hdr;
  CCellRange range;
};

// Fills a display record in virtual mode instead of the owner; the int is not read.
using GRIDCALLBACK = int (*)(GV_DISPINFO*, LPARAM);
