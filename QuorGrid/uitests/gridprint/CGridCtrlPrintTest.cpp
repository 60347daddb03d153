/*
 * Prints a small grid to PDF and compares the page count of the grid's own layout with what the
 * written file holds. PdfPages reads the count back in two independent ways, from the page tree
 * and from the page objects, and both must match the layout. A second test points the printer at a
 * folder that does not exist and expects false and one recorded message.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

// The page count of the page tree's root ("/Type /Pages ... /Count N") and the
// number of page objects.
std::pair<int, int> PdfPages(const std::string& path) {
  QFile f(QString::fromStdString(path));
  // No real page count is negative, so an unreadable file fails both comparisons in the test.
  if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
  // Latin-1 turns each byte into one character, so the binary streams in the PDF cannot upset the
  // conversion.
  const QString pdf = QString::fromLatin1(f.readAll());
  int count = -1;
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)")).match(pdf);
  if (m.hasMatch()) count = m.captured(1).toInt();
  // The word boundary after Page keeps the /Pages tree nodes out of this count.
  const int objects = static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
  return {count, objects};
}

void Fill(CGridCtrl& g) {
  for (int r = 0; r < g.GetRowCount(); ++r) g.SetRowHeightRaw(r, 20);
  for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumnWidthRaw(c, 60);
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetItemText(r, c, plat::CFormat("%d,%d", r, c));
}

TEST(GridCtrlPrint, PrintsEveryPageOfTheLayoutIntoAPdf) {
  quortest::WidgetApp();
  CGridCtrl grid(151, 5, 1, 1);
  grid.setWindowTitle(QStringLiteral("工程量表"));
  Fill(grid);
  grid.SetRowHeightRaw(40, 4000);  // a row taller than the page is printed cut
  const std::string path = plat::UniqueTempPath("gridprint", "pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  ASSERT_TRUE(grid.Print(&printer));
  const int want = grid.GetPrintLayout().PageCount();
  ASSERT_GE(want, 4);
  const auto pages = PdfPages(path);
  EXPECT_EQ(pages.first, want);
  EXPECT_EQ(pages.second, want);
  EXPECT_EQ(grid.GetPrintWindowTitle(), "工程量表");
}

TEST(GridCtrlPrint, AFailedJobIsReportedAndReturnsFalse) {
  quortest::WidgetApp();
  plat::UiRecorder recorder;
  // The recorder is declared before the host that gets its address, so it is destroyed after it.
  plat::ScopedUiHost host(&recorder);
  CGridCtrl grid(5, 3, 1, 1);
  Fill(grid);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(plat::ProcessTempDir() + "/no/such/folder/out.pdf"));
  EXPECT_FALSE(grid.Print(&printer));
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].text, "打印失败！");
}

}  // namespace
