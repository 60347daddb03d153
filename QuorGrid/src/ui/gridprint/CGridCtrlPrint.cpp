// The window side of printing: the print dialog, the printer as the painter's device
// and the report of a failed job. The layout and the pages are the model's.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/UiHooks.h"

// The model's own title comes first, then the first non-empty window title from this widget
// upwards through its parents; the result is empty if none has one.
std::string CGridCtrl::GetPrintWindowTitle() const {
  const std::string own = CGridModel::GetPrintWindowTitle();
  if (!own.empty()) return own;
  for (const QWidget* w = this; w; w = w->parentWidget())
    if (!w->windowTitle().isEmpty()) return w->windowTitle().toStdString();
  return std::string();
}

int CGridCtrl::GetScreenLogPixels(bool bVert) const { return bVert ? logicalDpiY() : logicalDpiX(); }

bool CGridCtrl::Print(QPrinter* pPrinter) {
  // Declared before the painter, so a printer made here outlives the painter drawing on it. A
  // printer passed in stays the caller's.
  std::unique_ptr<QPrinter> own;
  if (!pPrinter) {
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(own.get());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    // Cancelling returns false without the failure message.
    if (dialog.exec() != QDialog::Accepted) return false;
    pPrinter = own.get();
  }
  std::string title = GetPrintAppTitle();
  if (title.empty()) title = GetPrintWindowTitle();
  pPrinter->setDocName(QString::fromStdString(title));

  QPainter painter;
  bool ok = painter.begin(pPrinter);
  if (ok) {
    // The model asks for each new page through this callback and so needs no knowledge of the
    // printer.
    ok = PrintPages(&painter, [pPrinter]() { return pPrinter->newPage(); });
    if (!ok) pPrinter->abort();
    // Runs after a failed job too, and a failure to finish turns a good result into a failed one.
    if (!painter.end()) ok = false;
  }
  if (!ok || pPrinter->printerState() == QPrinter::Error) {
    plat::Ui().MessageBox("打印失败！", "Quorvid", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  return true;
}
