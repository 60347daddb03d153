#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "QuorGrid/grid/CGridModel.h"
#include "platform/NumText.h"

namespace {

void EnsureApp() {
  static QGuiApplication* app = [] {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "gridprint_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

// Records what each page's footer was told.
class PrintGrid : public CGridModel {
 public:
  using CGridModel::CGridModel;
  struct Page {
    int cur, max, firstRow, firstCol;
  };
  std::vector<Page> pages;

 protected:
  void PrintFooter(QPainter* pDC, CPrintInfo* pInfo) override {
    pages.push_back({pInfo->nCurPage, pInfo->nMaxPage, m_nCurrPrintRow, m_nCurrPrintCol});
    CGridModel::PrintFooter(pDC, pInfo);
  }
};

void Sizes(CGridModel& g, int w, int h) {
  for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumnWidthRaw(c, w);
  for (int r = 0; r < g.GetRowCount(); ++r) g.SetRowHeightRaw(r, h);
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetItemText(r, c, plat::CFormat("%d-%d", r, c));
}

// Prints every page into its own image of the paper's size (an A4 page at 100 dpi).
std::vector<QImage> PrintToImages(CGridModel& g) {
  std::vector<QImage> out;
  QImage paper(827, 1169, QImage::Format_RGB32);
  paper.setDotsPerMeterX(3937);
  paper.setDotsPerMeterY(3937);
  paper.fill(Qt::white);
  QPainter painter(&paper);
  const bool ok = g.PrintPages(&painter, [&]() {
    out.push_back(paper.copy());
    paper.fill(Qt::white);
    return true;
  });
  painter.end();
  out.push_back(paper);
  EXPECT_TRUE(ok);
  return out;
}

// Dark pixels inside a band of the page (fractions of its height).
int DarkPixels(const QImage& img, double fromY, double toY) {
  int n = 0;
  for (int y = static_cast<int>(fromY * img.height()); y < static_cast<int>(toY * img.height()); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

TEST(GridPrint, RowsSpreadOverPagesAndEveryPageShowsCellsAndFooter) {
  EnsureApp();
  PrintGrid g(51, 4, 1, 1);
  Sizes(g, 60, 20);
  const CGridModel::PrintLayout L = g.ComputePrintLayout(QSize(827, 1169), 100, 100);
  // The body rows of one page must fill it without the next one fitting.
  ASSERT_GT(L.nPageHeight, 20);
  const int perPage = L.nPageHeight / 20;
  const int want = (50 + perPage - 1) / perPage;
  ASSERT_GE(want, 2);
  EXPECT_EQ(L.PageCount(), want);
  const std::vector<QImage> pages = PrintToImages(g);
  ASSERT_EQ(static_cast<int>(pages.size()), want);
  ASSERT_EQ(static_cast<int>(g.pages.size()), want);
  for (int p = 0; p < want; ++p) {
    EXPECT_EQ(g.pages[p].cur, p + 1);
    EXPECT_EQ(g.pages[p].max, want);
    EXPECT_EQ(g.pages[p].firstRow, 1 + p * perPage);
    EXPECT_GT(DarkPixels(pages[p], 0.1, 0.2), 0) << "page " << p + 1 << " has no cells near its top";
    EXPECT_GT(DarkPixels(pages[p], 0.95, 1.0), 0) << "page " << p + 1 << " has no footer";
  }
}

TEST(GridPrint, RowTallerThanThePageIsPrintedCutNeverDropped) {
  EnsureApp();
  PrintGrid g(4, 2, 1, 0);
  Sizes(g, 80, 20);
  g.SetRowHeightRaw(2, 5000);  // far taller than any page
  const CGridModel::PrintLayout L = g.ComputePrintLayout(QSize(827, 1169), 100, 100);
  ASSERT_LT(L.nPageHeight, 5000);
  // Row 1 alone, then the tall row cut on its own page, then row 3: no empty pages.
  EXPECT_EQ(L.rowBandStarts, (std::vector<int>{1, 2, 3}));
  const std::vector<QImage> pages = PrintToImages(g);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(g.pages[1].firstRow, 2);
  for (const QImage& page : pages) EXPECT_GT(DarkPixels(page, 0.05, 0.9), 0);
  // The tall row is cut before the footer: the page still ends in its footer alone.
  EXPECT_GT(DarkPixels(pages[1], 0.5, 0.9), 0);
}

TEST(GridPrint, WysiwygSplitsWideGridsIntoColumnPagesWithinEachBand) {
  EnsureApp();
  PrintGrid g(120, 12, 1, 1);
  Sizes(g, 150, 20);
  g.EnableWysiwygPrinting(true);
  EXPECT_TRUE(g.GetWysiwygPrinting());
  const CGridModel::PrintLayout L = g.ComputePrintLayout(QSize(827, 1169), 100, 100);
  ASSERT_GE(L.nColumnPages, 2);
  ASSERT_GE(L.rowBandStarts.size(), 2u);
  PrintToImages(g);
  ASSERT_EQ(static_cast<int>(g.pages.size()), L.PageCount());
  // Page 1: left columns of band 1; page 2: the next columns of band 1; then band 2.
  EXPECT_EQ(g.pages[0].firstRow, 1);
  EXPECT_EQ(g.pages[0].firstCol, 1);
  EXPECT_EQ(g.pages[1].firstRow, 1);
  EXPECT_EQ(g.pages[1].firstCol, L.colPageStarts[1]);
  EXPECT_EQ(g.pages[L.nColumnPages].firstRow, L.rowBandStarts[1]);
  EXPECT_EQ(g.pages[L.nColumnPages].firstCol, 1);

  // A column wider than the page gets a column page of its own.
  g.SetColumnWidthRaw(3, 100000);
  const CGridModel::PrintLayout wide = g.ComputePrintLayout(QSize(827, 1169), 100, 100);
  for (std::size_t i = 0; i + 1 < wide.colPageStarts.size(); ++i)
    EXPECT_LT(wide.colPageStarts[i], wide.colPageStarts[i + 1]);
  EXPECT_NE(std::find(wide.colPageStarts.begin(), wide.colPageStarts.end(), 3), wide.colPageStarts.end());
  EXPECT_NE(std::find(wide.colPageStarts.begin(), wide.colPageStarts.end(), 4), wide.colPageStarts.end());
}

TEST(GridPrint, MarginsChangeOnlyWhereGivenAndShapeTheLayout) {
  EnsureApp();
  CGridModel g(3, 3);
  int h, f, l, r, t, b, gap;
  g.GetPrintMarginInfo(h, f, l, r, t, b, gap);
  EXPECT_EQ(std::vector<int>({h, f, l, r, t, b, gap}), std::vector<int>({2, 2, 4, 4, 1, 1, 1}));
  g.SetPrintMarginInfo(-1, -1, 10, -1, -1, -1, -1);
  g.GetPrintMarginInfo(h, f, l, r, t, b, gap);
  EXPECT_EQ(std::vector<int>({h, f, l, r, t, b, gap}), std::vector<int>({2, 2, 10, 4, 1, 1, 1}));
  // An empty grid still prints one page (header, footer).
  CGridModel empty(0, 0);
  EXPECT_EQ(empty.ComputePrintLayout(QSize(827, 1169), 100, 100).PageCount(), 1);
  // No paper: no pages to lay out.
  EXPECT_TRUE(g.ComputePrintLayout(QSize(0, 0), 100, 100).logicalPageSize.isEmpty());
}

TEST(GridPrint, ShadedPrintOutKeepsOwnBackgroundsOnly) {
  EnsureApp();
  CGridModel g(2, 2);
  Sizes(g, 200, 200);
  g.SetItemText(0, 0, "");
  g.SetItemBkColour(0, 0, 0x0000FF);  // red
  QImage img(400, 400, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    EXPECT_TRUE(g.GetCell(0, 0)->PrintCell(&p, 0, 0, QRect(10, 10, 150, 150)));
    EXPECT_TRUE(g.GetCell(0, 1)->PrintCell(&p, 0, 1, QRect(200, 10, 150, 150)));
    EXPECT_FALSE(g.GetCell(0, 1)->PrintCell(&p, 0, 1, QRect()));
  }
  EXPECT_EQ(img.pixelColor(80, 80), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(220, 30), QColor(255, 255, 255));
  // Without shading every cell is black on white.
  g.SetShadedPrintOut(false);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    g.GetCell(0, 0)->PrintCell(&p, 0, 0, QRect(10, 10, 150, 150));
  }
  EXPECT_EQ(img.pixelColor(80, 80), QColor(255, 255, 255));
  EXPECT_EQ(qGray(img.pixel(9, 80)), 0);  // the frame
}

}  // namespace
