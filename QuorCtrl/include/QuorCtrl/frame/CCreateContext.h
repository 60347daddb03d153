#pragma once
// What a frame needs to make its view: the view's maker, the document the view joins,
// and the frame asking. The maker stands in for a view's run-time class.
#include <functional>

class CQRDocument;
class QWidget;

using CViewFactory = std::function<QWidget*(QWidget* parent)>;

struct CCreateContext {
  CViewFactory m_pNewViewClass;
  CQRDocument* m_pCurrentDoc = nullptr;
  void* m_pNewDocTemplate = nullptr;
  QWidget* m_pLastView = nullptr;
  QWidget* m_pCurrentFrame = nullptr;
};
