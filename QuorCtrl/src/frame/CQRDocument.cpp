/*
 * Links a document with its view widgets from both sides: the document lists the views, and each
 * view carries the document in a dynamic property that DocumentOf reads. AddView and RemoveView
 * change both sides together, so a view belongs to at most one document.
 */
#include "QuorCtrl/frame/CQRDocument.h"

#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace {
constexpr const char* kDocProperty = "quorDocument";
}

CQRViewHooks::~CQRViewHooks() = default;

CQRDocument::CQRDocument(QObject* parent) : QObject(parent) {}

CQRDocument::~CQRDocument() {
  // Clears the back links, or DocumentOf would return a dead pointer; the views themselves are not
  // deleted.
  for (QWidget* v : m_views)
    if (v && DocumentOf(v) == this) v->setProperty(kDocProperty, QVariant());
}

int CQRDocument::OnNewDocument() {
  m_strPathName.clear();
  m_bModified = false;
  return 1;
}

void CQRDocument::AddView(QWidget* view) {
  if (!view) return;
  if (CQRDocument* old = DocumentOf(view)) {
    if (old == this) return;
    old->RemoveView(view);
  }
  m_views.push_back(view);
  view->setProperty(kDocProperty, QVariant::fromValue<QObject*>(this));
  // A view destroyed while attached leaves the list.
  connect(view, &QObject::destroyed, this, [this, view] {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
  });
}

void CQRDocument::RemoveView(QWidget* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  // Without this, attaching the view again would leave two handlers.
  disconnect(view, &QObject::destroyed, this, nullptr);
  view->setProperty(kDocProperty, QVariant());
}

CQRDocument* CQRDocument::DocumentOf(const QWidget* view) {
  if (!view) return nullptr;
  return qobject_cast<CQRDocument*>(view->property(kDocProperty).value<QObject*>());
}

void CQRDocument::SendInitialUpdate(QWidget* view) {
  if (auto* hooks = dynamic_cast<CQRViewHooks*>(view)) hooks->OnInitialUpdate();
}

void CQRDocument::SendInitialUpdate() {
  // A copy, because a hook may attach or detach views during the loop.
  const std::vector<QWidget*> views = m_views;
  for (QWidget* v : views) SendInitialUpdate(v);
}
