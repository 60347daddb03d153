#pragma once
// A static text shown as a web link: link, visited and hover colours, underline always,
// never or on hover, a hand cursor, a tooltip with the target, and resizing to its
// text. VisterURL opens the target by the suite's rule for links: web addresses at
// once, documents after the person saw and confirmed them; never a program, a
// launcher or a command line.
#include <QLabel>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CQRHyperLink : public QLabel {
 public:
  explicit CQRHyperLink(const QString& text = QString(), QWidget* parent = nullptr);
  ~CQRHyperLink() override;

  void SetURL(const std::string& url);
  std::string GetURL() const { return m_sURL; }
  void SetColours(std::uint32_t link, std::uint32_t visited, std::uint32_t hover = 0xFFFFFFFFu);
  std::uint32_t GetLinkColour() const { return m_crLinkColour; }
  std::uint32_t GetVisitedColour() const { return m_crVisitedColour; }
  std::uint32_t GetHoverColour() const { return m_crHoverColour; }
  void SetVisited(bool visited);
  bool GetVisited() const { return m_bVisited; }
  void SetUnderline(int mode);
  int GetUnderline() const { return m_nUnderline; }
  void SetAutoSize(bool autoSize);
  bool GetAutoSize() const { return m_bAdjustToFit; }
  // Opens the target; false (after a beep and a message) when it could not be opened.
  bool VisterURL();
  // The message shown for a failed open with that code.
  static std::string ErrorText(int code);
  void PositionWindow();

  bool IsOver() const { return m_bOverControl; }
  // The owner's click handler (the control does not open anything on a click).
  std::function<void()> onClicked;

 protected:
  void enterEvent(QEnterEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void ApplyLook();
  void CheckHover();

  std::uint32_t m_crLinkColour = 0xEE0000;     // RGB(0, 0, 238)
  std::uint32_t m_crVisitedColour = 0x8B1A55;  // RGB(85, 26, 139)
  std::uint32_t m_crHoverColour = 0x0000FF;    // RGB(255, 0, 0)
  bool m_bOverControl = false;
  bool m_bVisited = false;
  int m_nUnderline = -1;
  bool m_bAdjustToFit = true;
  std::string m_sURL;
  QTimer m_timer;
};
