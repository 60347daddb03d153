// Picking: the frame drawn again in selection mode around a window position or over a
// dragged rectangle.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "QuorView/ui/CGLView.h"

int CGLView::PickPass(double cx, double cy, double pw, double ph, unsigned mode, int maxRecords,
                      CIntArray& names) {
  const int w = ClientWidth(), h = ClientHeight();
  if (w <= 0 || h <= 0 || !EnableRC(1)) return static_cast<int>(names.size());
  MakeRenderer();
  // Every drawn object gives at most one record of four words (one name on the stack):
  // a buffer sized to the scene cannot overflow, whatever the rectangle covers.
  const std::size_t objects = static_cast<std::size_t>(m_database.m_ImageArray.GetSize()) + 64;
  std::vector<GLuint> buffer(std::max<std::size_t>(8192, objects * 4));
  const GLint vp[4] = {0, 0, w, h};
  glViewport(0, 0, w, h);
  glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glRenderMode(GL_SELECT);
  glLoadIdentity();
  gluPickMatrix(cx, cy, pw, ph, const_cast<GLint*>(vp));
  JPoint3d lo, hi;
  OrthoBox(w, h, m_camera, lo, hi);
  glOrtho(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  RenderScene(mode);
  const GLint hits = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  ReadHitRecords(buffer.data(), buffer.size(), hits, maxRecords, names, &m_aPickDepths);
  EnableRC(0);
  return static_cast<int>(names.size());
}

int CGLView::ProcessSelection(int& x, int& y, CIntArray& names, int& size, int widgetOnly) {
  const int h = ClientHeight();
  return PickPass(x, h - y, size + 10, size + 10, widgetOnly ? kWidgetOnly : GL_SELECT,
                  kClickRecords, names);
}

int CGLView::ProcessSweepSelection(CRect& rect, CIntArray& names) {
  const int w = ClientWidth(), h = ClientHeight();
  int pw = rect.right - rect.left, ph = rect.bottom - rect.top;
  double cx = (rect.left + rect.right) / 2, cy = h - (rect.top + rect.bottom) / 2;
  if (pw <= 0 || ph <= 0) {  // the whole window
    pw = w, ph = h, cx = w / 2.0, cy = h / 2.0;
  }
  return PickPass(cx, cy, pw, ph, GL_SELECT, 1 << 30, names);
}

void CGLView::Select(int& x, int& y, int widgetOnly) {
  Select(x, y, widgetOnly, (QGuiApplication::keyboardModifiers() & Qt::AltModifier) != 0);
}

void CGLView::Select(int& x, int& y, int widgetOnly, bool alt) {
  CIntArray& picked = m_database.m_aId1;
  picked.clear();
  int size = 3;
  ProcessSelection(x, y, picked, size, widgetOnly);
  SetSelectJImageColor();
  if (m_nNaviNameBase != -1) {
    const int part = GetSelectNaviButton(picked);
    if (part >= 0 && ActOnNaviPart(part)) {
      m_nNaviNameBase = -1;
      picked.clear();
      return;
    }
  }
  // A click takes what it shows in front: the building, not the terrain under it or a
  // label beside it. A rubber band still selects everything it covers.
  if (!widgetOnly && !picked.empty()) {
    const int front = FrontMost(picked, m_aPickDepths, m_database.m_ImageArray.GetSize());
    picked.clear();
    if (front > 0) picked.push_back(front);
    SetSelectJImageColor();
  }
  NotifySelectionChanged();
  if (m_pWnd) {
    m_pWnd->setEnabled(true);
    m_pWnd->activateWindow();
    m_pWnd->setFocus();
  }
  if (!picked.empty() && alt) {
    JBoundingBox all;
    bool any = false;
    for (int name : picked)
      if (JImage* e = EntityByName(name)) {
        const JBoundingBox b = e->GetBox();
        if (!b.isValid(0)) continue;
        if (!any) all = b, any = true;
        else all.AddBox(b);
      }
    if (any && all.isValid(0)) {
      Refresh();
      ZoomWindow(all);
    }
  }
  Refresh();
}

void CGLView::SweepSelect(CRect& rect) {
  ProcessSweepSelection(rect, m_database.m_aId1);
  SetSelectJImageColor();
  NotifySelectionChanged();
  Refresh();
}

void CGLView::MultiSelect(int&, int&) { Refresh(); }
