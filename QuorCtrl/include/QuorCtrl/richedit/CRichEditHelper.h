#pragma once
// Static helpers for rich-text controls: library set-up, creating one as a child
// window, and emptying its undo history.
#include <QRect>

#include "QuorCtrl/QuorCtrlExport.h"

class QTextEdit;
class QWidget;

class QUORCTRL_EXPORT CRichEditHelper {
 public:
  // Window style bits that the creation honours.
  enum : unsigned {
    WS_VISIBLE = 0x10000000u,
    WS_DISABLED = 0x08000000u,
    ES_READONLY = 0x0800u,
    ES_AUTOHSCROLL = 0x0080u,
  };
  // Nothing to load on this platform; TRUE.
  static int InitRichEdit();
  // Makes wnd a child of pParent with the rectangle, style and control id.
  static int CreateRichEdit20(QTextEdit& wnd, unsigned dwStyle, const QRect& rect, QWidget* pParent,
                              unsigned nID);
  // Empties the undo and redo history; nothing for a widget that is not a rich-text control.
  static void ClearUndo(QWidget* hwnd);
};
