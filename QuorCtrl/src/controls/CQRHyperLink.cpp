/*
 * Shows a text label that acts as a link, with colours for the normal, visited and hover states.
 * The setters and mouse events change the state and then call ApplyLook, which derives font and
 * colour from it, or PositionWindow, which fits the label to its text. A left press runs the
 * onClicked callback; VisterURL opens the target and reports a failure.
 */
#include "QuorCtrl/controls/CQRHyperLink.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <cctype>

#include "QuorCtrl/cad/CColorPane.h"
#include "platform/NumText.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

CQRHyperLink::CQRHyperLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  m_timer.setInterval(100);
  connect(&m_timer, &QTimer::timeout, this, [this] { CheckHover(); });
  // The target defaults to the text and the text to the target.
  m_sURL = text.toStdString();
  ApplyLook();
}

CQRHyperLink::~CQRHyperLink() { m_timer.stop(); }

void CQRHyperLink::SetURL(const std::string& url) {
  m_sURL = url;
  if (text().isEmpty()) setText(QString::fromStdString(url));
  setToolTip(QString::fromStdString(url));
  PositionWindow();
}

void CQRHyperLink::SetColours(std::uint32_t link, std::uint32_t visited, std::uint32_t hover) {
  m_crLinkColour = link;
  m_crVisitedColour = visited;
  if (hover == 0xFFFFFFFFu) {
    const QColor h = QApplication::palette().color(QPalette::Highlight);
    // The colour is packed with red in the low byte, then green, then blue. Red 255, green 128,
    // blue 0 gives 0x000080FF.
    hover = std::uint32_t(h.red() | (h.green() << 8) | (h.blue() << 16));
  }
  m_crHoverColour = hover;
  ApplyLook();
}

void CQRHyperLink::SetVisited(bool visited) {
  m_bVisited = visited;
  ApplyLook();
}

void CQRHyperLink::SetUnderline(int mode) {
  m_nUnderline = mode;
  ApplyLook();
}

void CQRHyperLink::SetAutoSize(bool autoSize) {
  m_bAdjustToFit = autoSize;
  PositionWindow();
}

void CQRHyperLink::ApplyLook() {
  QFont f = font();
  // Mode 1 underlines at all times, mode -1 only under the pointer, and other values not at all.
  f.setUnderline(m_nUnderline == 1 || (m_nUnderline == -1 && m_bOverControl));
  // Setting an equal font is skipped, so a mere colour change causes no font change work.
  if (f != font()) setFont(f);
  const std::uint32_t c =
      m_bOverControl ? m_crHoverColour : (m_bVisited ? m_crVisitedColour : m_crLinkColour);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ColorOfRef(c));
  setPalette(p);
  update();
}

// Shrinks or grows the label around its text while the edge or centre named by the alignment stays
// in place. The vertical part comes first, because the centred case below builds its rectangle
// from the new top and height.
void CQRHyperLink::PositionWindow() {
  if (!m_bAdjustToFit) return;
  QFont uf = font();
  // Measured with the underline on, so that the size does not depend on the hover state.
  uf.setUnderline(true);
  const QSize text = QFontMetrics(uf).size(Qt::TextSingleLine, this->text());
  // The difference between widget and contents size keeps room for frame and margins.
  const int w = text.width() + (width() - contentsRect().width());
  const int h = text.height() + (height() - contentsRect().height());
  QRect r = geometry();
  const Qt::Alignment a = alignment();
  if (a & Qt::AlignVCenter) r = QRect(r.left(), r.center().y() - h / 2, r.width(), h);
  else r.setHeight(h);
  // With left 0, width 100 and a text width of 40, the centre is 49 and the new left edge is 30,
  // which leaves 30 pixels on both sides.
  if (a & Qt::AlignHCenter) r = QRect(r.center().x() - w / 2 + 1, r.top(), w, r.height());
  else if (a & Qt::AlignRight) r.setLeft(r.right() - w + 1);
  else r.setWidth(w);
  setGeometry(r);
}

void CQRHyperLink::showEvent(QShowEvent* e) {
  // Text and target fill in for each other here, before the tooltip and the size are taken from
  // them.
  if (m_sURL.empty()) m_sURL = text().toStdString();
  if (text().isEmpty()) setText(QString::fromStdString(m_sURL));
  setToolTip(QString::fromStdString(m_sURL));
  PositionWindow();
  QLabel::showEvent(e);
}

void CQRHyperLink::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
}

void CQRHyperLink::enterEvent(QEnterEvent* e) {
  // The test keeps a repeated enter event from restarting the timer.
  if (!m_bOverControl) {
    m_bOverControl = true;
    ApplyLook();
    m_timer.start();
  }
  QLabel::enterEvent(e);
}

// Runs on the timer while the label is hovered. Once the pointer has gone, it clears the state and
// stops the timer, so no polling goes on until the next enter event.
void CQRHyperLink::CheckHover() {
  if (rect().contains(mapFromGlobal(QCursor::pos())) && underMouse()) return;
  m_bOverControl = false;
  m_timer.stop();
  ApplyLook();
}

void CQRHyperLink::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && onClicked) onClicked();
  QLabel::mousePressEvent(e);
}

std::string CQRHyperLink::ErrorText(int code) {
  const char* text = nullptr;
  switch (code) {
    case 0: text = "The operating system is out\nof memory or resources."; break;
    case 2: text = "The specified file was not found."; break;
    case 3: text = "The specified path was not found."; break;
    case 5: text = "The operating system denied\naccess to the specified file."; break;
    case 8: text = "There was not enough memory to complete the operation."; break;
    case 11: text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case 26: text = "A sharing violation occurred. "; break;
    case 27: text = "The filename association is\nincomplete or invalid."; break;
    case 28: text = "The DDE transaction could not\nbe completed because the request timed out."; break;
    case 29: text = "The DDE transaction failed."; break;
    case 30:
      text = "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
             "being processed.";
      break;
    case 31: text = "There is no application associated\nwith the given filename extension."; break;
    case 32: text = "The specified dynamic-link library was not found."; break;
    default: break;
  }
  return std::string("Unable to open hyperlink:\n\n") +
         (text ? std::string(text) : plat::CFormat("Unknown Error (%d) occurred.", code));
}

// OpenLink answers with a positive number for opened, a negative one for declined and zero for
// failed. The hover flag is cleared first, and each outcome ends in ApplyLook, on success through
// SetVisited, so the label is redrawn without the hover look.
bool CQRHyperLink::VisterURL() {
  m_bOverControl = false;
  std::string why;
  const int opened = plat::OpenLink(m_sURL, &why);
  if (opened > 0) {
    SetVisited(true);
    return true;
  }
  if (opened < 0) {  // the person said no: nothing to report
    ApplyLook();
    return false;
  }
  QApplication::beep();
  // The reason text picks the message: "no such" in it means file not found, and other reasons are
  // shown as a missing association.
  const int code = why.find("no such") != std::string::npos ? 2 : 31;
  plat::Ui().MessageBox(ErrorText(code), "", plat::MB_OK | plat::MB_ICONWARNING);
  ApplyLook();
  return false;
}
