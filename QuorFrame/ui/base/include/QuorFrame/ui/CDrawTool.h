#pragma once
// The mouse tools of the drawing view: one object per tool, registered in a shared list
// at library load; the view asks the list for the tool of the current shape on every
// left-button and move event. The state of a gesture is shared by all tools and views,
// since only one gesture can be under way at a time.
#include <QPoint>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CViewDraw;

// The tool the left button drives: the selection tool, four line tools (alike) and
// the polyline tool.
enum DrawShape : int {
  shapeSelection = 0,
  shapeLine = 1,
  shapeRect = 2,
  shapeRoundRect = 3,
  shapeEllipse = 4,
  shapePoly = 5,
};

// Key flags of mouse events, with the values of the Windows messages.
enum : unsigned {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};

class QUORFRAMEUI_EXPORT CDrawTool {
 public:
  explicit CDrawTool(DrawShape nShape);
  virtual ~CDrawTool();
  CDrawTool(const CDrawTool&) = delete;
  CDrawTool& operator=(const CDrawTool&) = delete;

  virtual void OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point);
  virtual void OnLButtonDblClk(CViewDraw* pView, unsigned nFlags, const QPoint& point);
  virtual void OnLButtonUp(CViewDraw* pView, unsigned nFlags, const QPoint& point);
  virtual void OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point);
  virtual void OnEditProperties(CViewDraw* pView);
  virtual void OnCancel();

  // The first registered tool of the shape, or null.
  static CDrawTool* FindTool(DrawShape drawShape);

  DrawShape m_nShape;

  static std::vector<CDrawTool*> c_tools;
  static DrawShape c_drawShape;
  static QPoint c_down;
  static QPoint c_last;
  static unsigned c_nDownFlags;
};
