#pragma once
// A view that hosts one resizable dialog as its only child and keeps it filling the
// view; run windows and bars use it to place dialogs inside frames.
#include <QPointer>
#include <QWidget>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CResizingDialog;

class QUORFRAMEUI_EXPORT CViewDialog : public QWidget {
 public:
  explicit CViewDialog(QWidget* parent = nullptr);
  // Deletes the hosted dialog.
  ~CViewDialog() override;

  // The view becomes the dialog's parent and the dialog fills it. A later call hosts
  // another dialog; the earlier one stays a child of the view.
  void SetDialog(CResizingDialog* dialog);
  CResizingDialog* GetDialog() const { return m_pDialog; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QPointer<CResizingDialog> m_pDialog;
};
