// Texts in the host window are drawn as the drawing says, through the top-level window
// at the origin and at survey coordinates: in their style's TrueType face, narrowed by
// their width factor and slanted by their obliquing angle, so that a centred text (a
// table's cell, width factor 0.7) stands centred on its point with the width it was
// measured by.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

#include "HostWindowSteps.h"
#include "QuorGLTestApp.h"
#include "QuorShots.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/TextMetrics.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

constexpr double kScale = 20.0;  // view pixels a drawing unit

AcDbObjectId TextStyle(const char* name, const char* face) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName(name);
  rec->setFont(face, false, false, 0, 0);
  AcDbObjectId id;
  table->add(id, rec);
  rec->close();
  table->close();
  return id;
}

// A text centred on the point, as the table plug-in writes its cells.
AcDbObjectId CentredText(const AcGePoint3d& at, const char* s, AcDbObjectId style, double widthFactor,
                         double oblique) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* t = new AcDbText(at, s, style, 2.0);
  t->setDatabaseDefaults(db);
  t->setTextStyle(style);
  t->setWidthFactor(widthFactor);
  t->setOblique(oblique);
  t->setHorizontalMode(AcDb::kTextCenter);
  t->setVerticalMode(AcDb::kTextVertMid);
  t->setAlignmentPoint(at);
  t->adjustAlignment(db);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, t);
  ms->close();
  t->close();
  return id;
}

double MeasuredWidth(AcDbObjectId id) {
  AcDbText* t = nullptr;
  if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) return 0;
  cadhost::TextBox box;
  const bool ok = cadhost::MeasureText(t, box);
  t->close();
  return ok ? box.Width() : 0;
}

// The dark pixels inside a rectangle of the picture.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool Any() const { return right >= left; }
  double CentreX() const { return (left + right + 1) / 2.0; }
  int Width() const { return right - left + 1; }
};

Ink InkIn(const QImage& img, QRect r) {
  Ink ink;
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// The horizontal middle of the ink in one pixel row band.
double RowCentre(const QImage& img, int left, int right, int y0, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = left; x <= right; ++x)
      if (qGray(img.pixel(x, y)) < 128) sum += x, ++n;
  return n ? sum / n : -1;
}

class DrawingViewText : public ::testing::TestWithParam<AcGePoint3d> {};

TEST_P(DrawingViewText, TextsAreDrawnInTheirStyleNarrowedAndSlantedAsMeasured) {
  const AcGePoint3d base = GetParam();
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  const AcDbObjectId sans = TextStyle("CellSans", "DejaVu Sans");
  const AcDbObjectId mono = TextStyle("CellMono", "DejaVu Sans Mono");
  // Three cells one above the other, each text centred on its cell's middle.
  const AcGePoint3d narrowAt = base + AcGeVector3d(0, 6, 0), monoAt = base, slantAt = base + AcGeVector3d(0, -6, 0);
  const AcDbObjectId narrow = CentredText(narrowAt, "HHHHHH", sans, 0.7, 0);
  const AcDbObjectId monoText = CentredText(monoAt, "iiiiii", mono, 1.0, 0);
  const AcDbObjectId slant = CentredText(slantAt, "IIIIII", sans, 1.0, 30 * M_PI / 180);

  cadhost::CadHostWindow win(host);
  win.resize(760, 600);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
  win.View()->Display().SetView(base.x, base.y, kScale);
  win.View()->Invalidate();
  for (int i = 0; i < 2000 && win.View()->Stale(); ++i) QTest::qWait(5);
  ASSERT_FALSE(win.View()->Stale());
  const QImage img = win.View()->grab().toImage();
  quortest::SaveShot(img, base.x == 0 ? "texts-origin" : "texts-survey");

  // The band of a cell: 4 units high, 24 wide, about its text's point.
  auto cell = [&](const AcGePoint3d& at) {
    const QPoint c = hostwin::ViewPixel(win, at.x, at.y);
    return QRect(c.x() - static_cast<int>(12 * kScale), c.y() - static_cast<int>(2 * kScale),
                 static_cast<int>(24 * kScale), static_cast<int>(4 * kScale));
  };
  for (const auto& [id, at, what] : {std::tuple{narrow, narrowAt, "narrowed"}, std::tuple{monoText, monoAt, "mono"},
                                     std::tuple{slant, slantAt, "slanted"}}) {
    SCOPED_TRACE(what);
    const Ink ink = InkIn(img, cell(at));
    ASSERT_TRUE(ink.Any());
    const QPoint c = hostwin::ViewPixel(win, at.x, at.y);
    const double measured = MeasuredWidth(id) * kScale;
    ASSERT_GT(measured, 20);
    if (std::string(what) != "slanted") {
      // Centred on the cell's middle, as wide as measured (a pixel's rounding each side).
      EXPECT_NEAR(ink.CentreX(), c.x(), 2.0);
      EXPECT_NEAR(ink.Width(), measured, 3.0);
    }
  }
  // The slant: the top of the letters stands right of their foot by height × tan 30°.
  const Ink ink = InkIn(img, cell(slantAt));
  const int h = ink.bottom - ink.top;
  ASSERT_GT(h, 20);
  const double foot = RowCentre(img, ink.left, ink.right, ink.bottom - 2, ink.bottom);
  const double head = RowCentre(img, ink.left, ink.right, ink.top, ink.top + 2);
  EXPECT_NEAR(head - foot, (h - 2) * std::tan(30 * M_PI / 180), 3.0);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, DrawingViewText,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.5, 0)));

}  // namespace
