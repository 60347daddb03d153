// The grid window's clipboard (QClipboard) and drag and drop (QDrag): Qt's data
// objects are turned into the model's formats and back.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/UiHooks.h"

// The caller receives a new object and must pass it on; the clipboard and QDrag both take
// ownership of it. Text goes through QString, other formats travel as raw bytes under their own
// name.
QMimeData* CGridCtrl::ToMimeData(const ClipFormats& data) {
  auto* mime = new QMimeData;
  for (const auto& [format, value] : data) {
    if (format == plat::kClipText)
      mime->setText(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    else
      mime->setData(QString::fromStdString(format), QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  }
  return mime;
}

// Null data gives an empty set. Just the text and the grid's own mark are taken over, whatever
// else the source offers.
CGridModel::ClipFormats CGridCtrl::FromMimeData(const QMimeData* pData) {
  ClipFormats out;
  if (!pData) return out;
  if (pData->hasText()) {
    const QByteArray utf8 = pData->text().toUtf8();
    out[plat::kClipText] = std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  if (pData->hasFormat(GridMimeType())) {
    const QByteArray mark = pData->data(GridMimeType());
    // A mark is short; anything else is not ours.
    if (mark.size() < 256) out[GridMimeType()] = std::string(mark.constData(), static_cast<size_t>(mark.size()));
  }
  return out;
}

bool CGridCtrl::SetClipboardFormats(const ClipFormats& data) {
  QClipboard* clip = QGuiApplication::clipboard();
  // Without a system clipboard the model's own store serves, here and in GetClipboardFormats
  // alike.
  if (!clip) return CGridModel::SetClipboardFormats(data);
  clip->setMimeData(ToMimeData(data));
  return true;
}

bool CGridCtrl::GetClipboardFormats(ClipFormats& data) const {
  QClipboard* clip = QGuiApplication::clipboard();
  if (!clip) return CGridModel::GetClipboardFormats(data);
  data = FromMimeData(clip->mimeData());
  // Text is required: a mark alone returns false, although data has been replaced by then.
  return data.count(plat::kClipText) != 0;
}

int CGridCtrl::DoDragDrop(const ClipFormats& data, int nAllowedEffects) {
  auto* drag = new QDrag(this);
  drag->setMimeData(ToMimeData(data));
  Qt::DropActions actions;
  if (nAllowedEffects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (nAllowedEffects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  // The call returns only when the drag has ended. Qt deletes the QDrag object itself, and a move
  // is the default action proposed.
  const Qt::DropAction done = drag->exec(actions, Qt::MoveAction);
  return done == Qt::MoveAction ? DROPEFFECT_MOVE : done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

namespace {
// Effects other than copy and move become Qt::IgnoreAction, so a refused drop offers no action.
Qt::DropAction ToAction(int effect) {
  return effect == CGridModel::DROPEFFECT_COPY   ? Qt::CopyAction
         : effect == CGridModel::DROPEFFECT_MOVE ? Qt::MoveAction
                                                 : Qt::IgnoreAction;
}
}  // namespace

void CGridCtrl::dragEnterEvent(QDragEnterEvent* event) {
  const QPoint pt = event->position().toPoint();
  m_bDragOver = true;
  m_idDropHover = GetCellFromPt(pt, false);
  const int effect = OnDragEnter(FromMimeData(event->mimeData()), event->modifiers() & Qt::ControlModifier, pt);
  // Accept the drag even over a refused cell, so later moves over good cells arrive.
  event->accept();
  event->setDropAction(ToAction(effect));
  viewport()->update();
}

void CGridCtrl::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pt = event->position().toPoint();
  m_idDropHover = GetCellFromPt(pt, false);
  const int effect = OnDragOver(FromMimeData(event->mimeData()), event->modifiers() & Qt::ControlModifier, pt);
  // A refusal holds for this position; the next move asks the model again.
  if (effect == DROPEFFECT_NONE) {
    event->ignore();
  } else {
    event->setDropAction(ToAction(effect));
    event->accept();
  }
  viewport()->update();
}

void CGridCtrl::dragLeaveEvent(QDragLeaveEvent* event) {
  OnDragLeave();
  m_bDragOver = false;
  viewport()->update();
  event->accept();
}

void CGridCtrl::dropEvent(QDropEvent* event) {
  m_bDragOver = false;
  const QPoint pt = event->position().toPoint();
  // An action other than copy is treated as a move.
  const int effect = event->dropAction() == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  if (OnDrop(FromMimeData(event->mimeData()), effect, pt)) {
    event->setDropAction(ToAction(effect));
    event->accept();
  } else {
    event->ignore();
  }
  viewport()->update();
}

// Gives a null pixmap when there is no valid focus cell, or when its rectangle is unavailable or
// empty.
QPixmap CGridCtrl::CreateDragImage(QPoint* pHotSpot) {
  const CCellID focus = GetFocusCell();
  CGridCellBase* cell = IsValid(focus) ? GetCell(focus.row, focus.col) : nullptr;
  QRect rect;
  if (!cell || !GetCellRect(focus, &rect) || rect.width() <= 0 || rect.height() <= 0) return QPixmap();
  QImage img(rect.size(), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are changed below.
    QPainter p(&img);
    cell->Draw(&p, focus.row, focus.col, QRect(QPoint(0, 0), rect.size()), true);
  }
  // The normal default cell's back colour is the mask.
  const COLORREF back = GetDefaultCell(false, false)->GetBackClr();
  // A COLORREF keeps red in its low byte while QRgb keeps blue there: 0x00C0FFEE becomes red EE,
  // green FF, blue C0.
  const QRgb mask = qRgb(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
  // A set high byte, as in CLR_DEFAULT, means the value is no plain colour, and then nothing is
  // masked out.
  for (int y = 0; y < img.height() && (back & 0xFF000000u) == 0; ++y) {
    // The comparison ignores alpha, and a matching pixel is set to 0, which is fully transparent.
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) line[x] = 0;
  }
  // The hot spot is the bottom-right corner of the image.
  if (pHotSpot) *pHotSpot = QPoint(rect.width(), rect.height());
  return QPixmap::fromImage(img);
}
