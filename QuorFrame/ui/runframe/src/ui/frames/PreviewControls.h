#pragma once
// The controls the 2-D and 3-D preview dialogs share, at the places of their
// templates, with the anchors that keep them there when the dialog is resized.
#include <QWidget>

class CResizingDialog;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace frames {

struct PreviewControls {
  QCheckBox* color = nullptr;
  QCheckBox* whole = nullptr;  // 2-D only
  QRadioButton* white = nullptr;
  QRadioButton* black = nullptr;
  QPushButton* save = nullptr;
  QPushButton* rect = nullptr;
  QPushButton* showAll = nullptr;
  QPushButton* rotateR = nullptr;
  QPushButton* rotateL = nullptr;
};

// The dialog's first size.
inline constexpr int kDialogWidth = 560, kDialogHeight = 440;

// Places preview (id 245) and close (id 1, already made) and makes the other controls.
// withWhole adds the 2-D dialog's check box 232 "全图".
PreviewControls MakePreviewControls(CResizingDialog* dlg, QWidget* preview, QPushButton* close,
                                    bool withWhole);
// The anchors of OnInitDialog.
void AnchorPreviewControls(CResizingDialog* dlg, bool withWhole);
// Quarter turns of the rotation buttons.
inline constexpr double kRotateLeft = 4.71238898038469;     // three quarters of a turn
inline constexpr double kRotateRight = 1.5707963267948966;  // a quarter turn

}  // namespace frames
