/*
 * Checks CExBitmap's editing, drawing, undo, backup and file operations, mostly by colouring
 * single pixels and looking where they end up. Small helpers build plain pictures, mark one pixel
 * and read pixels back in Qt's opaque form. Edits change the held picture in place, so later
 * checks in a test rest on the steps before them. Drawing goes to a recording device where the
 * calls matter, and through a painter onto an image where the pixels do. Failure codes are read
 * from the last-error value of CDibData.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QuorView/CDibData.h"
#include "QuorView/CExBitmap.h"
#include "platform/DrawDevice.h"
#include "platform/Folders.h"
#include "platform/PainterDC.h"

namespace {

// These hold red in the low byte, the order CExBitmap takes, while Qt's QRgb holds it in the third
// byte. The two forms must not be mixed: kRed read as a QRgb would be blue.
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// 3 × 2 with a marked top-left pixel.
CExBitmap* Marked(CExBitmap& b) {
  QImage img = Solid(3, 2, qRgb(0, 0, 0));
  img.setPixel(0, 0, qRgb(255, 0, 0));
  b.SetBitmap(img);
  return &b;
}

// Forces the alpha byte to 255, because qRgb, which the expected values use, always sets it and a
// stored pixel need not.
QRgb At(const CExBitmap& b, int x, int y) { return b.GetBitmap().pixel(x, y) | 0xFF000000u; }

TEST(CExBitmap, NothingWithoutAPicture) {
  CExBitmap b;
  EXPECT_FALSE(b.Flip(0));
  EXPECT_EQ(CDibData::GetLastError(), CDibData::kErrorInvalidHandle);
  EXPECT_FALSE(b.Rotate(0));
  EXPECT_FALSE(b.ExpandBitmap(1, 1, 0));
  EXPECT_FALSE(b.StretchBitmap(5, 5));
  EXPECT_FALSE(b.TurnColor(kWhite, kBlack));
  EXPECT_EQ(b.GetSize(), ExSize{});
  // A recording device shows that nothing was drawn, which the empty size returned by Draw could
  // not prove alone.
  plat::CRecordDC rec;
  EXPECT_EQ(b.Draw(&rec, 0, 0, 1), ExSize{});
  EXPECT_TRUE(rec.ops.empty());
}

TEST(CExBitmap, ExpandGrowsWithTheFillAndCrops) {
  CExBitmap b;
  b.SetBitmap(Solid(100, 50, qRgb(0, 255, 0)));
  ASSERT_TRUE(b.ExpandBitmap(10, 0, kRed));
  EXPECT_EQ(b.GetSize(), (ExSize{110, 50}));
  EXPECT_EQ(At(b, 105, 25), qRgb(255, 0, 0));
  EXPECT_EQ(At(b, 99, 25), qRgb(0, 255, 0));
  // Negative amounts crop: 110 × 50 becomes 100 × 40, which takes the red strip at x = 100 to 109
  // away again.
  ASSERT_TRUE(b.ExpandBitmap(-10, -10, kRed));
  EXPECT_EQ(b.GetSize(), (ExSize{100, 40}));
  // Growing by nothing succeeds and leaves the picture alone, yet still sets the error value, so
  // that value alone does not mean failure.
  EXPECT_TRUE(b.ExpandBitmap(0, 0, kRed));
  EXPECT_EQ(CDibData::GetLastError(), CDibData::kErrorInvalidParameter);
  EXPECT_EQ(b.GetSize(), (ExSize{100, 40}));
  // Taking 100 from a width of 100 would leave no picture, so the call fails and the size stays.
  EXPECT_FALSE(b.ExpandBitmap(-100, 0, kRed));
  EXPECT_EQ(b.GetSize(), (ExSize{100, 40}));
  ASSERT_TRUE(b.ExpandBitmap(0, 5, kBlue));
  // The new rows are 40 to 44, added at the bottom.
  EXPECT_EQ(At(b, 50, 42), qRgb(0, 0, 255));
}

TEST(CExBitmap, CopyIntoThePicture) {
  CExBitmap b;
  b.SetBitmap(Solid(10, 10, qRgb(0, 0, 0)));
  const QImage red = Solid(4, 4, qRgb(255, 0, 0));
  ASSERT_TRUE(b.CopyBitmap(red, false, 6, 6));
  EXPECT_EQ(At(b, 7, 7), qRgb(255, 0, 0));
  EXPECT_EQ(At(b, 5, 5), qRgb(0, 0, 0));
  // Stretched: the source fills the rest of the picture from (x, y).
  ASSERT_TRUE(b.CopyBitmap(&red, true, 5, 0));
  // From (5, 0) the rest of the picture is 5 × 10, so the 4 × 4 source is enlarged to cover
  // columns 5 to 9.
  EXPECT_EQ(At(b, 9, 4), qRgb(255, 0, 0));
  EXPECT_EQ(At(b, 4, 4), qRgb(0, 0, 0));
  // Column 10 is the first one outside a picture 10 wide.
  EXPECT_FALSE(b.CopyBitmap(red, false, 10, 0));
  EXPECT_EQ(CDibData::GetLastError(), CDibData::kErrorInvalidParameter);
  EXPECT_FALSE(b.CopyBitmap(nullptr, false, 0, 0));
  ASSERT_TRUE(b.CopyBitmap(red, ExRect{0, 0, 2, 2}, ExRect{0, 0, 1, 8}));
  EXPECT_EQ(At(b, 0, 7), qRgb(255, 0, 0));
  EXPECT_EQ(At(b, 1, 7), qRgb(0, 0, 0));
}

TEST(CExBitmap, StretchResamples) {
  CExBitmap b;
  Marked(b);
  ASSERT_TRUE(b.StretchBitmap(6, 4));
  EXPECT_EQ(b.GetSize(), (ExSize{6, 4}));
  // At twice the size the marked pixel covers x and y from 0 to 1. Its neighbour at x = 2 is pure
  // black, so the colours are repeated and not blended.
  EXPECT_EQ(At(b, 1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(At(b, 2, 1), qRgb(0, 0, 0));
  // Both sides 0 counts as a request for no change and succeeds; a single 0 or a negative side is
  // refused.
  EXPECT_TRUE(b.StretchBitmap(0, 0));
  EXPECT_EQ(b.GetSize(), (ExSize{6, 4}));
  EXPECT_FALSE(b.StretchBitmap(0, 4));
  EXPECT_FALSE(b.StretchBitmap(-1, 4));
}

TEST(CExBitmap, FlipAndRotateMoveTheMarkedPixel) {
  // Each case names the size and the place the red pixel must have afterwards. Rotate(0) is a
  // quarter turn clockwise: the 3 × 2 picture becomes 2 × 3 and its top left pixel moves to the
  // top right, (1, 0).
  struct Case {
    const char* what;
    bool (*op)(CExBitmap&);
    ExSize size;
    int x, y;
  } cases[] = {
      {"Rotate(0)", [](CExBitmap& b) { return b.Rotate(0); }, {2, 3}, 1, 0},
      {"Rotate(1)", [](CExBitmap& b) { return b.Rotate(1); }, {3, 2}, 2, 1},
      {"Rotate(2)", [](CExBitmap& b) { return b.Rotate(2); }, {2, 3}, 0, 2},
      {"Flip(4)", [](CExBitmap& b) { return b.Flip(4); }, {3, 2}, 0, 1},
      {"Flip(-5)", [](CExBitmap& b) { return b.Flip(-5); }, {3, 2}, 2, 0},
      {"Flip(2)", [](CExBitmap& b) { return b.Flip(2); }, {3, 2}, 2, 1},
      {"FlipVertical", [](CExBitmap& b) { return b.FlipVertical(); }, {3, 2}, 0, 1},
  };
  for (const Case& c : cases) {
    CExBitmap b;
    Marked(b);
    ASSERT_TRUE(c.op(b)) << c.what;
    EXPECT_EQ(b.GetSize(), c.size) << c.what;
    EXPECT_EQ(At(b, c.x, c.y), qRgb(255, 0, 0)) << c.what;
    // Counting the red pixels over the whole result shows that the mark was moved, not copied or
    // lost.
    int red = 0;
    for (int y = 0; y < c.size.cy; ++y)
      for (int x = 0; x < c.size.cx; ++x) red += At(b, x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 1) << c.what;
  }
}

TEST(CExBitmap, TurnColorHonoursBothColours) {
  CExBitmap b;
  QImage img = Solid(4, 1, qRgb(255, 255, 255));
  img.setPixel(1, 0, qRgb(255, 0, 0));
  img.setPixel(2, 0, qRgb(0, 0, 255));
  b.SetBitmap(img);
  ASSERT_TRUE(b.TurnColor(kRed, kBlue));
  EXPECT_EQ(At(b, 1, 0), qRgb(0, 0, 255));
  EXPECT_EQ(At(b, 0, 0), qRgb(255, 255, 255));
  ASSERT_TRUE(b.TurnColor(kWhite, kBlack));
  EXPECT_EQ(At(b, 0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(At(b, 3, 0), qRgb(0, 0, 0));
  EXPECT_EQ(At(b, 2, 0), qRgb(0, 0, 255));
}

QImage DrawOnto(const CExBitmap& b, bool (*draw)(const CExBitmap&, plat::CDC*), QRgb ground) {
  QImage target = Solid(8, 8, ground);
  QPainter p(&target);
  plat::CPainterDC dc(&p);
  EXPECT_TRUE(draw(b, &dc));
  // The painter has to finish before the image is handed back; otherwise it would still be active
  // on it when the return value is made.
  p.end();
  return target;
}

TEST(CExBitmap, TransparentDrawingLeavesThePictureAlone) {
  CExBitmap b;
  QImage img = Solid(4, 4, qRgb(255, 255, 255));
  img.setPixel(1, 1, qRgb(255, 0, 0));
  b.SetBitmap(img);
  const QImage first = DrawOnto(
      b, [](const CExBitmap& x, plat::CDC* dc) { return x.DrawTransparentBitmap(dc, kWhite); },
      qRgb(0, 255, 0));
  EXPECT_EQ(first.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(first.pixel(0, 0), qRgb(0, 255, 0));  // white left out
  EXPECT_EQ(first.pixel(6, 6), qRgb(0, 255, 0));
  // The picture is as it was, so a second draw with red left out shows its white.
  EXPECT_EQ(At(b, 0, 0), qRgb(255, 255, 255));
  const QImage second = DrawOnto(
      b, [](const CExBitmap& x, plat::CDC* dc) { return x.DrawTransparentBitmap(dc, kRed); },
      qRgb(0, 255, 0));
  EXPECT_EQ(second.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(second.pixel(1, 1), qRgb(0, 255, 0));

  const QImage stretched = DrawOnto(
      b, [](const CExBitmap& x, plat::CDC* dc) { return x.TransBlt(dc, 0, 0, 8, 8, kWhite); },
      qRgb(0, 255, 0));
  // Enlarged from 4 to 8, source pixel (1, 1) covers x and y from 2 to 3.
  EXPECT_EQ(stretched.pixel(3, 3), qRgb(255, 0, 0));
  EXPECT_EQ(stretched.pixel(7, 7), qRgb(0, 255, 0));
}

TEST(CExBitmap, DrawZoomsFromTwo) {
  CExBitmap b;
  b.SetBitmap(Solid(3, 2, qRgb(1, 2, 3)));
  plat::CRecordDC rec;
  EXPECT_EQ(b.Draw(&rec, 5, 6, 1), (ExSize{3, 2}));
  EXPECT_EQ(b.Draw(&rec, 5, 6, 3), (ExSize{9, 6}));
  const auto images = rec.OfKind(plat::DrawOp::Image);
  ASSERT_EQ(images.size(), 2u);
  // The far corner is the position plus the zoomed size: 5 + 3 × 3 = 14 and 6 + 2 × 3 = 12.
  EXPECT_DOUBLE_EQ(images[1]->pts[1].x, 14);
  EXPECT_DOUBLE_EQ(images[1]->pts[1].y, 12);
}

TEST(CExBitmap, UndoListIsBoundedAndRestoresSizes) {
  CExBitmap b;
  b.SetBitmap(Solid(100, 100, qRgb(0, 0, 0)));
  // The list holds ten entries here, so the eleventh save still succeeds but does not make it
  // longer.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(b.SaveUndo(nullptr));
  EXPECT_EQ(b.GetUndoSize(), 10);
  EXPECT_TRUE(b.IsModified());
  // Lowering the limit trims the entries already held as well, from ten to three.
  b.SetUndoSize(3);
  EXPECT_EQ(b.GetUndoSize(), 3);
  EXPECT_EQ(b.GetUndoLimit(), 3);
  b.RemoveUndo();
  EXPECT_EQ(b.GetUndoSize(), 0);
  EXPECT_FALSE(b.Undo());

  // An entry recorded at 100 × 100 brings the size back when undone.
  CExBitmap c;
  c.SetBitmap(Solid(100, 100, qRgb(0, 0, 255)));
  ASSERT_TRUE(c.Backup());
  // The state is saved before the edit, since Undo can bring back just what was recorded by then.
  ASSERT_TRUE(c.SaveUndo(nullptr));
  ASSERT_TRUE(c.ExpandBitmap(20, -20, kRed));
  EXPECT_EQ(c.GetSize(), (ExSize{120, 80}));
  ASSERT_TRUE(c.Undo(kWhite));
  EXPECT_EQ(c.GetSize(), (ExSize{100, 100}));
  // Row 90 was cropped away when the height fell to 80. Blue there means Undo brought back the
  // saved pixels and did not fill the area with the white passed to it.
  EXPECT_EQ(At(c, 50, 90), qRgb(0, 0, 255));
  EXPECT_FALSE(c.IsModified());
  EXPECT_EQ(c.GetRedoSize(), 1);
}

TEST(CExBitmap, AutoUndoTakesFlipsBack) {
  CExBitmap b;
  Marked(b);
  // The call returns false and still takes effect: the Flip below can be undone without a
  // SaveUndo.
  EXPECT_FALSE(b.EnableAutoUndo(true));
  ASSERT_TRUE(b.Flip(0));
  EXPECT_EQ(At(b, 2, 0), qRgb(255, 0, 0));
  ASSERT_TRUE(b.Undo());
  EXPECT_EQ(At(b, 0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(At(b, 2, 0), qRgb(0, 0, 0));
  ASSERT_TRUE(b.Redo());
  EXPECT_EQ(At(b, 2, 0), qRgb(255, 0, 0));
  // A part of the picture: undo brings back that rectangle only.
  b.EnableAutoUndo(false);
  ASSERT_TRUE(b.Backup());
  ExRect part{0, 0, 2, 2};
  ASSERT_TRUE(b.SaveUndo(&part));
  ASSERT_TRUE(b.ClearBitmap(kBlue, nullptr));
  ASSERT_TRUE(b.Undo());
  EXPECT_EQ(At(b, 0, 0), qRgb(0, 0, 0));
  // Column 2 lies outside the saved 2 × 2 part, so it keeps the blue of the clearing.
  EXPECT_EQ(At(b, 2, 1), qRgb(0, 0, 255));
  // This rectangle starts at (5, 5), beyond the 3 × 2 picture, so there is nothing to save.
  ExRect bad{5, 5, 5, 9};
  EXPECT_FALSE(b.SaveUndo(&bad));
}

TEST(CExBitmap, BackupSlotsAndRestore) {
  CExBitmap b;
  b.SetBitmap(Solid(4, 4, qRgb(0, 255, 0)));
  EXPECT_FALSE(b.IsBackupValid());
  EXPECT_EQ(b.UseBackup(-3), 0);
  // Slot numbers are brought into range: -3 becomes 0, and 7 becomes 1, one past the only slot,
  // which adds a second.
  EXPECT_EQ(b.UseBackup(7), 1);
  EXPECT_EQ(b.GetBackupSize(), 2);
  EXPECT_EQ(b.UseBackup(0), 0);
  ASSERT_TRUE(b.Backup());
  EXPECT_TRUE(b.IsBackupValid());
  b.ClearBitmap(kRed, nullptr);
  // RestoreBackup fills this with the area it restored, here the whole picture.
  ExRect rc;
  ASSERT_TRUE(b.RestoreBackup(rc, false));
  EXPECT_EQ(rc, (ExRect{0, 0, 4, 4}));
  EXPECT_EQ(At(b, 3, 3), qRgb(0, 255, 0));
  b.RemoveBackups();
  EXPECT_FALSE(b.IsBackupValid());
  EXPECT_FALSE(b.RestoreBackup(rc, true));
}

TEST(CExBitmap, DibFilesAtAnotherDepth) {
  const std::string path = plat::ProcessTempDir() + "/exbitmap8.bmp";
  CExBitmap b;
  QImage img = Solid(5, 3, qRgb(200, 10, 10));
  img.setPixel(0, 0, qRgb(10, 10, 200));
  b.SetBitmap(img);
  ASSERT_TRUE(b.SaveDIB(path, false, 8, true));
  // Saving at 8 bits also leaves the held picture at 8 bits, not just the file.
  EXPECT_EQ(b.GetBitmap().depth(), 8);
  EXPECT_EQ(At(b, 0, 0), qRgb(10, 10, 200));
  EXPECT_FALSE(b.LoadDIB(path));  // already holds one
  CExBitmap c;
  EXPECT_FALSE(c.LoadDIB(""));
  ASSERT_TRUE(c.LoadDIB(path));
  EXPECT_EQ(c.GetSize(), (ExSize{5, 3}));
  EXPECT_EQ(At(c, 4, 2), qRgb(200, 10, 10));
  // Edits of an 8-bit picture work on 32 bits.
  ASSERT_TRUE(c.Rotate(0));
  // A clockwise quarter turn makes 5 × 3 into 3 × 5, so the top left pixel lands at x = 3 - 1 = 2
  // in the top row.
  EXPECT_EQ(At(c, 2, 0), qRgb(10, 10, 200));
}

}  // namespace
