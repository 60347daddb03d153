/*
 * Lays out the controls that the preview dialogs share and sets how they follow a resize.
 * MakePreviewControls must run first, because AnchorPreviewControls finds the controls by the ids
 * given there. The returned struct lets the dialog connect and read the buttons.
 */
#include "ui/frames/PreviewControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "QuorCtrl/window/CResizingDialog.h"

namespace frames {

namespace {
// Gives a control its id, an object name such as "ctl245" and its geometry, and returns it with
// its own type so that calls can be nested in assignments.
template <class W>
W* Place(CResizingDialog* dlg, W* w, int id, int x, int y, int cx, int cy) {
  CResizingDialog::SetDlgCtrlID(w, id);
  w->setObjectName(QStringLiteral("ctl%1").arg(id));
  w->setGeometry(x, y, cx, cy);
  (void)dlg;
  return w;
}
QPushButton* Button(CResizingDialog* dlg, const char* text, int id, int x, int y) {
  auto* b = new QPushButton(QString::fromUtf8(text), dlg);
  // Otherwise QDialog could press one of these buttons when Enter is typed.
  b->setAutoDefault(false);
  return Place(dlg, b, id, x, y, 80, 26);
}
}  // namespace

PreviewControls MakePreviewControls(CResizingDialog* dlg, QWidget* preview, QPushButton* close,
                                    bool withWhole) {
  dlg->resize(kDialogWidth, kDialogHeight);
  // Rows at 362 and 400 for a height of 440. The preview starts at 8 and is 346 high, so it ends
  // at 354, 8 above the first row.
  const int rowA = kDialogHeight - 78, rowB = kDialogHeight - 40;
  Place(dlg, preview, 245, 8, 8, kDialogWidth - 16, rowA - 16);
  PreviewControls c;
  Place(dlg, new QLabel(QStringLiteral("显示"), dlg), 239, 8, rowA, 36, 24);
  c.color = Place(dlg, new QCheckBox(QStringLiteral("彩色"), dlg), 231, 48, rowA, 64, 24);
  // Without it c.whole stays null, which TakeControls tests for.
  if (withWhole)
    c.whole = Place(dlg, new QCheckBox(QStringLiteral("全图"), dlg), 232, 116, rowA, 64, 24);
  Place(dlg, new QLabel(QStringLiteral("背景颜色"), dlg), 244, 196, rowA, 64, 24);
  c.white = Place(dlg, new QRadioButton(QStringLiteral("白色"), dlg), 243, 264, rowA, 60, 24);
  c.black = Place(dlg, new QRadioButton(QStringLiteral("黑色"), dlg), 242, 328, rowA, 60, 24);
  // Makes the two colours exclusive; the ids match the background values, 0 for white and 1 for
  // black.
  auto* group = new QButtonGroup(dlg);
  group->addButton(c.white, 0);
  group->addButton(c.black, 1);
  c.showAll = Button(dlg, "全图", 213, 8, rowB);
  c.rotateL = Button(dlg, "左转90", 251, 96, rowB);
  c.rotateR = Button(dlg, "右转90", 249, 184, rowB);
  c.rect = Button(dlg, "选择范围", 201, kDialogWidth - 272, rowB);
  c.save = Button(dlg, "保存位图", 104, kDialogWidth - 184, rowB);
  close->setText(QStringLiteral("关闭"));
  close->setAutoDefault(false);
  // Placed from the right edge: 464 to 552 leaves a margin of 8, and the save button ends at 456,
  // 8 before it.
  Place(dlg, close, 1, kDialogWidth - 96, rowB, 88, 26);
  return c;
}

void AnchorPreviewControls(CResizingDialog* dlg, bool withWhole) {
  // Only the preview grows with the dialog; the other controls keep their size and move.
  dlg->SetControlInfo(245, CResizingDialog::kSizeX | CResizingDialog::kSizeY);
  for (int id : {1, 2, 201, 104})
    dlg->SetControlInfo(id, CResizingDialog::kMoveX | CResizingDialog::kMoveY);
  // These stand at the left, so they follow the bottom edge only.
  for (int id : {239, 231, 244, 243, 242, 213, 251, 249})
    dlg->SetControlInfo(id, CResizingDialog::kMoveY);
  if (withWhole) dlg->SetControlInfo(232, CResizingDialog::kMoveY);
}

}  // namespace frames
