#pragma once
// A small pop-up that shows a cell's tip text above the cell while the pointer rests
// on it, and the message tips an owner puts at a cell. It hides itself after a second,
// on a key, or on a press, which it hands on to the window under it.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include "QuorGrid/ui/QuorGridUiExport.h"

class QTimer;

class QUORGRIDUI_EXPORT CTitleTip : public QWidget {
 public:
  explicit CTitleTip(QWidget* pParent = nullptr);
  ~CTitleTip() override;

  void SetParentWnd(QWidget* pParent) { m_pParentWnd = pParent; }
  QWidget* GetParentWnd() const { return m_pParentWnd; }
  // rectTitle and pHoverRect are in the parent's client coordinates. Three texts
  // separated by commas are shown as X, Y and Z on three lines.
  void Show(QRect rectTitle, const std::string& text, int xoffset = 0, const QRect* pHoverRect = nullptr,
            const QFont* pFont = nullptr, QColor crText = QColor(), QColor crBack = QColor());
  void Hide();
  // The text shown now; empty while hidden.
  std::string GetText() const { return m_sText; }
  QString GetShownText() const { return m_sShown; }
  static QString ShownText(const std::string& text);
  bool m_bAutoHide = true;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* m_pParentWnd = nullptr;
  std::string m_sText;
  QString m_sShown;
  QRect m_rectHover;
  QColor m_crText;
  QColor m_crBack;
  QTimer* m_pTimer;
  qint64 m_nLastPress = -1;
};
