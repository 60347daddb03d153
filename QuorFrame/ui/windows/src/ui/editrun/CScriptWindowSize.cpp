/*
 * Sets up a script's dialog as a local window and reports how far its child widgets reach right
 * and down.
 */
#include "QuorFrame/ui/CScriptWindowSize.h"

#include <QRect>

#include "QuorFrame/ui/CDlgScriptWindow.h"

bool CScriptWindowSize::Measure(JScript& script, CRunJScriptOut& out, QWidget* parent, int& right,
                                int& bottom) {
  CDlgScriptWindow window(CDlgScriptWnd::kTemplateWindow, parent);
  if (!CDlgScriptWindow::InitDlg(&window, script, out, parent, 0, 0)) return false;
  QRect all;
  for (QWidget* child : window.findChildren<QWidget*>()) all = all.united(child->geometry());
  // Uses x + width because QRect::right() is one less.
  right = all.isNull() ? 0 : all.x() + all.width();
  bottom = all.isNull() ? 0 : all.y() + all.height();
  return true;
}
