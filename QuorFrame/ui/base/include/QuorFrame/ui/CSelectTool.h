#pragma once
// The selection tool: selects, moves and resizes entities and selects by a rubber band.
#include "QuorFrame/ui/CDrawTool.h"
#include "QuorView/JPoint3d.h"

class QUORFRAMEUI_EXPORT CSelectTool : public CDrawTool {
 public:
  enum SelectMode { modeNone = 0, modeBand = 1, modeMove = 2, modeSize = 3 };

  CSelectTool();

  void OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnLButtonDblClk(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnLButtonUp(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnEditProperties(CViewDraw* pView) override;

  // The gesture state shared by the tools (the line and polyline tools start a grip
  // drag through it).
  static SelectMode s_selectMode;
  static int s_nDragHandle;  // -1: none
  static JPoint3d s_ptLast;  // last pointer position in drawing units
};
