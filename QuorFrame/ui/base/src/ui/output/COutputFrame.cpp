/*
 * Shows output views as tabs and makes the frame known under a name in the global window table.
 * The entry follows the frame: a new name replaces the old one, and destruction removes it.
 */
#include "QuorFrame/ui/COutputFrame.h"

#include "QuorFrame/IOutView.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

COutputFrame::COutputFrame(QWidget* parent) : QTabWidget(parent) {}

COutputFrame::~COutputFrame() {
  // Another window may have taken the name since; the entry is removed only while it still points
  // to this frame.
  if (!m_sName.empty() && STDGlobeInfo()->WndLookUp(m_sName, "") == this)
    STDGlobeInfo()->WndRemoveKey(m_sName, "");
}

void COutputFrame::AddOutView(QWidget* widget, IOutView* view, const QString& title) {
  addTab(widget, title);
  // The view gets the same position as its tab, which holds as long as tabs are added only here
  // and are not moved.
  m_views.push_back(view);
}

void COutputFrame::Register(const std::string& name) {
  if (!m_sName.empty() && STDGlobeInfo()->WndLookUp(m_sName, "") == this)
    STDGlobeInfo()->WndRemoveKey(m_sName, "");
  m_sName = name;
  STDGlobeInfo()->WndSetAt(name, "", this);
}

IOutView* COutputFrame::GetView(int pos) {
  // A position outside the list gives null, so callers can probe without checking the count.
  return pos >= 0 && pos < GetViewCount() ? m_views[pos] : nullptr;
}

void COutputFrame::SetCurView(int pos) {
  if (pos >= 0 && pos < count()) setCurrentIndex(pos);
}
