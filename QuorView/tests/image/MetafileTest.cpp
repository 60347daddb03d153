/*
 * Builds WMF and EMF bytes by hand or with CEmfDC, reads them into CMetaFile and checks what comes
 * out when the picture is played. Results are examined in two ways: as pixels, through Show on a
 * white canvas, or as recorded drawing calls, through plat::CRecordDC, which gives exact
 * positions, fonts and spacing. The Wmf struct collects records and Build wraps them in a header
 * and an end record, while EmfWith splices raw records into an EMF made by the writer. Other tests
 * alter single bytes or cut the data short to check refusals, and store and reload the picture as
 * a file or an archive.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "QuorView/CEmfDC.h"
#include "QuorView/CMetaFile.h"
#include "QuorView/MetafilePlayer.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/DrawDevice.h"
#include "platform/Folders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first. Negative values come out as two's complement: -100 is written as 9C FF.
void Put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
using imagetest::Get32;

// A hand-made WMF: records of 16-bit parameters, the header counting them.
struct Wmf {
  Bytes records;
  // Goes into the header. Brush and Pen count themselves, but an object created through Rec has to
  // be counted by the caller.
  int objects = 0;
  // Starts at 3 words, the size of the end record that Build appends.
  std::size_t largest = 3;
  // The size field counts 16-bit words, not bytes: two for itself, one for the function and one
  // per parameter. A rectangle with four parameters is 7 words, or 14 bytes. Parameters are
  // written in the order given, and WMF stores them last argument first, which is why the helpers
  // below turn theirs round.
  void Rec(int function, std::vector<int> params) {
    Put32(records, static_cast<std::uint32_t>(3 + params.size()));
    Put16(records, function);
    for (int p : params) Put16(records, p);
    largest = std::max(largest, 3 + params.size());
  }
  void Window(int x, int y, int w, int h) {
    Rec(0x020B, {y, x});
    Rec(0x020C, {h, w});
  }
  void Brush(int style, std::uint32_t bgr) {
    // The colour is 0x00BBGGRR split into low and high word, so 0x0000FF is red and 0xFF0000 is
    // blue.
    Rec(0x02FC, {style, int(bgr & 0xFFFF), int(bgr >> 16), 0});
    ++objects;
  }
  void Pen(int style, int width, std::uint32_t bgr) {
    Rec(0x02FA, {style, width, 0, int(bgr & 0xFFFF), int(bgr >> 16)});
    ++objects;
  }
  // Objects are numbered from 0 in the order they were created, pens and brushes together.
  void Select(int i) { Rec(0x012D, {i}); }
  void Rect(int l, int t, int r, int b) { Rec(0x041B, {b, r, t, l}); }
  Bytes Build(int type = 1) const {
    Bytes out;
    Put16(out, type);
    Put16(out, 9);
    Put16(out, 0x0300);
    // The whole file in words: 9 for the header, the records, and 3 for the end record.
    Put32(out, static_cast<std::uint32_t>(9 + records.size() / 2 + 3));
    Put16(out, objects);
    Put32(out, static_cast<std::uint32_t>(largest));
    Put16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    Put32(out, 3);
    Put16(out, 0);
    return out;
  }
};

Bytes Placeable(int l, int t, int r, int b, int upi, const Bytes& wmf) {
  Bytes out;
  Put32(out, 0x9AC6CDD7);
  Put16(out, 0);
  for (int v : {l, t, r, b, upi}) Put16(out, v);
  // The reserved field and the checksum after it stay 0. The tests expect such a file to be read,
  // so they rely on the checksum not being enforced. The header is 22 bytes in all.
  Put32(out, 0);
  Put16(out, 0);
  out.insert(out.end(), wmf.begin(), wmf.end());
  return out;
}

// A red square over the upper-left quarter of a 100 × 100 window, no outline.
Wmf RedQuarter() {
  Wmf w;
  w.Window(0, 0, 100, 100);
  w.Brush(0, 0x0000FF);
  w.Select(0);
  // Style 5 is the null pen, which keeps an outline from colouring pixels next to the square.
  w.Pen(5, 0, 0);
  w.Select(1);
  // SizesBeyondTheBytesAreRefused counts back from the end of the file to this record, so it has
  // to stay the last one.
  w.Rect(0, 0, 50, 50);
  return w;
}

QImage Canvas(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

QImage Show(const CMetaFile& mf, int w, int h, MetaBox rect, int align) {
  QImage img = Canvas(w, h);
  QPainter p(&img);
  mf.Display(&p, rect, align);
  // The painter must let go of the image before it is returned.
  p.end();
  return img;
}

using imagetest::Temp;

// The types of an EMF's records, checking that each record lies inside the file.
std::vector<std::uint32_t> RecordTypes(const Bytes& emf) {
  std::vector<std::uint32_t> types;
  std::size_t pos = 0;
  while (pos + 8 <= emf.size()) {
    const std::uint32_t size = Get32(emf, pos + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u);
    EXPECT_LE(pos + size, emf.size());
    // The expectations above do not stop the loop, so a bad size ends it here; a size of 0 would
    // otherwise repeat forever.
    if (size < 8 || pos + size > emf.size()) break;
    types.push_back(Get32(emf, pos));
    pos += size;
  }
  EXPECT_EQ(pos, emf.size());
  return types;
}

TEST(Metafile, PlainWmfIsStretchedOverTheWholeRectangle) {
  CMetaFile mf;
  const Bytes wmf = RedQuarter().Build();
  ASSERT_EQ(mf.Read(wmf.data(), wmf.size()), 1);
  EXPECT_FALSE(mf.IsEmpty());
  EXPECT_FALSE(mf.HasPlaceableHeader());
  // Without a placeable header there is no physical size, so the centring asked for below has
  // nothing to work with and the 100 × 100 window is stretched to 200 × 100: doubled across,
  // unchanged down.
  EXPECT_EQ(mf.Description().cx, 0);
  const QImage img = Show(mf, 200, 100, {0, 0, 200, 100}, MA_MIDDLECENTER);
  EXPECT_EQ(img.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(90, 40), qRgb(255, 0, 0));  // the quarter is 100 × 50 now
  EXPECT_EQ(img.pixel(110, 40), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(90, 60), qRgb(255, 255, 255));
}

TEST(Metafile, PlaceableHeaderGivesTheSizeAndTheAlignmentPlacesIt) {
  Wmf w;
  w.Brush(0, 0xFF0000);  // blue
  w.Select(0);
  w.Pen(5, 0, 0);
  w.Select(1);
  w.Rect(0, 0, 1440, 720);  // no window records: the placeable box is the window
  const Bytes file = Placeable(0, 0, 1440, 720, 1440, w.Build());
  CMetaFile mf;
  ASSERT_EQ(mf.Read(file.data(), file.size()), 1);
  // 1440 units at 1440 per inch are one inch, 2540 hundredths of a millimetre; 720 units are half
  // of that. PictureSize is a tenth of these numbers.
  EXPECT_EQ(mf.Description().cx, 2540);
  EXPECT_EQ(mf.Description().cy, 1270);
  EXPECT_EQ(mf.PictureSize().cx, 254);
  EXPECT_EQ(mf.PictureSize().cy, 127);

  struct Case {
    int align;
    int x, y;    // a pixel inside the picture
    int ox, oy;  // a pixel of the rectangle outside it
  } cases[] = {
      {MA_TOPLEFT, 10, 10, 300, 10},
      {MA_BOTTOMRIGHT, 590, 290, 100, 100},
      {MA_MIDDLECENTER, 300, 150, 10, 10},
  };
  // The picture covers 254 × 127 of the 600 × 300 rectangle. Top left it ends at x = 254, bottom
  // right it starts at (346, 173), and centred it spans 173 to 427 across and about 86 to 213
  // down.
  for (const Case& c : cases) {
    const QImage img = Show(mf, 600, 300, {0, 0, 600, 300}, c.align);
    EXPECT_EQ(img.pixel(c.x, c.y), qRgb(0, 0, 255)) << c.align;
    EXPECT_EQ(img.pixel(c.ox, c.oy), qRgb(255, 255, 255)) << c.align;
  }
  // Stretched over the rectangle.
  const QImage all = Show(mf, 600, 300, {0, 0, 600, 300}, MA_STRETCH);
  EXPECT_EQ(all.pixel(595, 295), qRgb(0, 0, 255));
}

TEST(Metafile, FitPictureRules) {
  // Code 1 is top left, 5 the centre and 9 bottom right: a 40 × 20 picture centred in 100 × 100
  // starts at (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40. Code 10 stretches. Code 11 scales and
  // keeps the proportions, so 200 × 100 becomes 100 × 50 and starts 25 down.
  struct Case {
    MetaBox rect;
    MetaSize size;
    int align;
    MetaBox want;
  } cases[] = {
      {{0, 0, 100, 100}, {40, 20}, 5, {30, 40, 70, 60}},
      {{0, 0, 100, 100}, {40, 20}, 1, {0, 0, 40, 20}},
      {{0, 0, 100, 100}, {40, 20}, 9, {60, 80, 100, 100}},
      {{0, 0, 100, 100}, {200, 100}, 11, {0, 25, 100, 75}},
      {{0, 0, 100, 100}, {100, 200}, 11, {25, 0, 75, 100}},
      {{0, 0, 100, 100}, {400, 300}, 1, {0, 0, 100, 100}},  // clipped to the rectangle
      {{0, 0, 100, 100}, {40, 20}, 10, {0, 0, 100, 100}},
      // A picture without width or height is stretched instead of dividing by zero.
      {{0, 0, 100, 100}, {0, 50}, 11, {0, 0, 100, 100}},
      {{0, 0, 100, 100}, {50, 0}, 11, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    // FitPicture changes the rectangle in place, so it works on a copy.
    MetaBox r = c.rect;
    CMetaFile::FitPicture(r, c.size, c.align);
    EXPECT_EQ(r, c.want) << "align " << c.align << " size " << c.size.cx << "x" << c.size.cy;
  }
}

TEST(Metafile, PlaceableBoxWithoutWidthStillDraws) {
  Wmf w = RedQuarter();
  // Left equals right and top equals bottom, so the box gives no proportions to fit by. The window
  // records inside the WMF still do the mapping, and the red quarter is expected at its usual
  // place.
  const Bytes file = Placeable(10, 10, 10, 10, 1440, w.Build());
  CMetaFile mf;
  ASSERT_EQ(mf.Read(file.data(), file.size()), 1);
  const QImage img = Show(mf, 100, 100, {0, 0, 100, 100}, MA_FIT);
  EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
}

TEST(Metafile, RecognisesOnlyMetafileHeaders) {
  const Bytes plain = RedQuarter().Build();
  const Bytes disk = RedQuarter().Build(2);
  const Bytes wrongType = RedQuarter().Build(3);
  const Bytes placeable = Placeable(0, 0, 10, 10, 96, plain);
  // The outer key is right but the WMF behind it is not, so the inner header has to be checked
  // too.
  const Bytes placeableWrong = Placeable(0, 0, 10, 10, 96, wrongType);
  EXPECT_TRUE(CMetaFile::IsMetafile(plain.data(), plain.size()));
  EXPECT_TRUE(CMetaFile::IsMetafile(disk.data(), disk.size()));
  EXPECT_TRUE(CMetaFile::IsMetafile(placeable.data(), placeable.size()));
  EXPECT_FALSE(CMetaFile::IsMetafile(wrongType.data(), wrongType.size()));
  EXPECT_FALSE(CMetaFile::IsMetafile(placeableWrong.data(), placeableWrong.size()));
  // One byte short of the 18-byte WMF header. The placeable case below stops at 30 bytes, short of
  // 22 + 18 = 40.
  EXPECT_FALSE(CMetaFile::IsMetafile(plain.data(), 17));
  EXPECT_FALSE(CMetaFile::IsMetafile(placeable.data(), 30));
  const std::string path = Temp("plain.wmf");
  ASSERT_TRUE(plat::WriteFileAtomic(path, std::string(plain.begin(), plain.end())));
  EXPECT_TRUE(CMetaFile::IsMetafile(path));
  CMetaFile mf;
  EXPECT_EQ(mf.Read(path), 1);
  EXPECT_EQ(mf.Read(Temp("missing.wmf")), 0);
  EXPECT_FALSE(mf.IsEmpty());  // a failed read keeps the picture
}

TEST(Metafile, SizesBeyondTheBytesAreRefused) {
  Bytes wmf = RedQuarter().Build();
  CMetaFile mf;
  // A file size in words larger than the file.
  Bytes lying = wmf;
  // Bytes 6 to 9 hold the file size, after type, header size and version; it becomes 0x7FFFFFFF
  // words.
  lying[6] = 0xFF;
  lying[7] = 0xFF;
  lying[8] = 0xFF;
  lying[9] = 0x7F;
  EXPECT_EQ(mf.Read(lying.data(), lying.size()), 0);
  EXPECT_TRUE(mf.IsEmpty());
  // A record claiming more words than remain ends the picture there; what came
  // before is kept and nothing is read past the end.
  Bytes cut = wmf;
  // Steps back over the 6-byte end record and the 14-byte rectangle record. Its size turns into
  // 0xFFF0 words, while the size in the file header stays true, so Read still accepts the file.
  // The rectangle is the only record that draws, hence the white pixel.
  const std::size_t lastRect = cut.size() - 6 - 14;
  cut[lastRect] = 0xF0;
  cut[lastRect + 1] = 0xFF;
  ASSERT_EQ(mf.Read(cut.data(), cut.size()), 1);
  const QImage img = Show(mf, 100, 100, {0, 0, 100, 100}, MA_STRETCH);
  EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255));
  // Every truncation is either refused or read without harm.
  for (std::size_t n = 0; n < wmf.size(); ++n) {
    CMetaFile part;
    Bytes head(wmf.begin(), wmf.begin() + static_cast<long>(n));
    // The header goes on stating the full word count, so a loss of even one byte makes it claim
    // more than there is.
    EXPECT_EQ(part.Read(head.data(), head.size()), 0) << n;
  }
}

TEST(Metafile, ClippingAndSavedStatesFollowTheRecords) {
  Wmf w;
  w.Window(0, 0, 100, 100);
  w.Brush(0, 0x00FF00);
  w.Select(0);
  w.Pen(5, 0, 0);
  w.Select(1);
  // The state has to be saved before the clip is set, or restoring it would not remove the clip.
  w.Rec(0x001E, {});               // SAVEDC
  w.Rec(0x0416, {100, 50, 0, 0});  // clip to the left half
  w.Rect(0, 0, 100, 50);
  w.Rec(0x0127, {0xFFFF});  // RESTOREDC -1: no clip again
  w.Rect(0, 50, 100, 100);
  CMetaFile mf;
  const Bytes b = w.Build();
  ASSERT_EQ(mf.Read(b.data(), b.size()), 1);
  const QImage img = Show(mf, 100, 100, {0, 0, 100, 100}, MA_STRETCH);
  // The window maps one to one. The first rectangle is the top half and shows only left of x = 50;
  // the second is the bottom half, drawn after the restore, and reaches x = 75 as well.
  EXPECT_EQ(img.pixel(25, 25), qRgb(0, 255, 0));
  EXPECT_EQ(img.pixel(75, 25), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(75, 75), qRgb(0, 255, 0));
}

TEST(Metafile, TextsAndLinesMapIntoTheRectangle) {
  Wmf w;
  w.Window(0, 0, 1000, 500);
  // Font 100 units high, face "Arial".
  std::vector<int> font{-100, 0, 0, 0, 700, 0, 0, 0, 0};
  const char face[] = "Arial";
  // The face name takes 32 bytes, two characters to a word with the first in the low byte: "Ar",
  // "ia", then "l" and a zero, and zeros to the end.
  for (int i = 0; i < 32; i += 2)
    font.push_back((i < 5 ? face[i] : 0) | ((i + 1 < 5 ? face[i + 1] : 0) << 8));
  w.Rec(0x02FB, font);
  ++w.objects;
  w.Select(0);
  w.Rec(0x0209, {0x00FF, 0});  // text colour red
  w.Rec(0x0521, {2, 'H' | 'i' << 8, 250, 500});
  w.Rec(0x0214, {0, 0});
  w.Rec(0x0213, {500, 1000});
  const Bytes b = w.Build();
  plat::CRecordDC rec;
  quor::MetaRect window;
  // Finds the logical window first, because PlayWmf needs it to map into the target rectangle.
  ASSERT_TRUE(quor::MetafilePlayer::WmfWindow(b.data(), b.size(), window));
  ASSERT_TRUE(quor::MetafilePlayer::PlayWmf(b.data(), b.size(), &rec, window, {0, 0, 200, 100}));
  const auto texts = rec.OfKind(plat::DrawOp::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Hi");
  // Both axes shrink by 0.2, from 1000 × 500 to 200 × 100: x 500 becomes 100, y 250 becomes 50 and
  // the font height -100 becomes -20.
  EXPECT_DOUBLE_EQ(texts[0]->pts.empty() ? 0 : texts[0]->pts[0].x, 100);
  EXPECT_DOUBLE_EQ(texts[0]->pts.empty() ? 0 : texts[0]->pts[0].y, 50);
  EXPECT_DOUBLE_EQ(texts[0]->font.height, -20);
  EXPECT_EQ(texts[0]->font.face, "Arial");
  EXPECT_EQ(texts[0]->font.weight, 700);
  EXPECT_EQ(texts[0]->color, 0x0000FFu);
  const auto lines = rec.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->pts[1].x, 200);
  EXPECT_DOUBLE_EQ(lines[0]->pts[1].y, 100);

  // The same through our EMF: the text survives the conversion.
  CMetaFile mf;
  ASSERT_EQ(mf.Read(b.data(), b.size()), 1);
  plat::CRecordDC again;
  mf.Display(&again, {0, 0, 200, 100}, MA_STRETCH);
  const auto texts2 = again.OfKind(plat::DrawOp::Text);
  ASSERT_EQ(texts2.size(), 1u);
  EXPECT_EQ(texts2[0]->text, "Hi");
  EXPECT_NEAR(texts2[0]->font.height, -20, 0.5);
}

// A picture drawn through every kind of call the writer has.
Bytes OurEmf(bool withText) {
  CEmfDC dc("Quorvid Software WMF");
  dc.FillSolidRect(0, 0, 99, 99, 0xFFFFFF);
  dc.SelectBrush({0x00FF0000, false});  // blue
  dc.SelectPen({0, 0, plat::PenStyle::Null});
  dc.Polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}});
  dc.SelectPen({0x0000FF, 3, plat::PenStyle::Solid});
  dc.MoveTo(0, 90);
  dc.LineTo(99, 90);
  // The pixel test leaves the text out; the record test asks for it.
  if (withText) {
    dc.SetTextColor(0x00FF00);
    dc.SelectFont({"Arial", -12, 0, 0, 400, false});
    dc.TextOut(60, 10, "ab");
  }
  std::vector<std::uint8_t> rgba(2 * 2 * 4, 0);
  for (int i = 0; i < 4; ++i) {
    rgba[i * 4 + 1] = 255;
    rgba[i * 4 + 3] = 255;
  }
  dc.DrawImage(60, 60, 80, 80, 2, 2, rgba);
  // Nothing is drawn between these two calls; they are here so that the clip records appear in the
  // file.
  dc.SetClipRect(0, 0, 10, 10);
  dc.ResetClip();
  return dc.Close();
}

TEST(Metafile, OurEmfHasSoundRecords) {
  const Bytes emf = OurEmf(true);
  ASSERT_GE(emf.size(), 108u);
  EXPECT_EQ(Get32(emf, 0), 1u);
  EXPECT_EQ(Get32(emf, 40), 0x464D4520u);
  EXPECT_EQ(Get32(emf, 48), emf.size());
  const std::vector<std::uint32_t> types = RecordTypes(emf);
  EXPECT_EQ(Get32(emf, 52), types.size());
  EXPECT_EQ(types.front(), 1u);
  EXPECT_EQ(types.back(), 14u);
  // The description: one text and two nulls, at the offset the header gives.
  const std::uint32_t chars = Get32(emf, 60), off = Get32(emf, 64);
  ASSERT_EQ(chars, 22u);
  std::string desc;
  // The description is UTF-16, so the low byte of every second position gives the 20 letters; with
  // the two nulls that makes the 22 counted above.
  for (std::uint32_t i = 0; i < 20; ++i) desc.push_back(static_cast<char>(emf[off + 2 * i]));
  EXPECT_EQ(desc, "Quorvid Software WMF");
  EXPECT_EQ(emf[off + 40] | emf[off + 42], 0);
  // Bounds are what was drawn.
  EXPECT_EQ(Get32(emf, 8), 0u);
  EXPECT_EQ(Get32(emf, 16), 99u);
  // Checks only that each type occurs, not the order. Among them are 39 and 38 for creating brush
  // and pen, 3 for the polygon, 84 for the text, 81 for the image, and 30 and 75 for setting and
  // dropping the clip.
  for (std::uint32_t t :
       {33u, 39u, 37u, 43u, 34u, 40u, 3u, 38u, 27u, 54u, 82u, 24u, 84u, 81u, 30u, 75u})
    EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << "record " << t;
  // Handles: the header counts every slot used.
  EXPECT_GE(emf[56] | emf[57] << 8, 3);

  // Played back, the text keeps its place, size, face and colour.
  CMetaFile mf;
  ASSERT_TRUE(mf.SetEmf(emf));
  plat::CRecordDC rec;
  mf.Display(&rec, {0, 0, 200, 200}, MA_STRETCH);
  const auto texts = rec.OfKind(plat::DrawOp::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "ab");
  // Bounds 0 to 99 include both ends and count as 100 units, so 200 pixels give a scale of exactly
  // 2: 60 becomes 120, 10 becomes 20 and the height -12 becomes -24.
  EXPECT_DOUBLE_EQ(texts[0]->pts[0].x, 120);
  EXPECT_DOUBLE_EQ(texts[0]->pts[0].y, 20);
  EXPECT_DOUBLE_EQ(texts[0]->font.height, -24);
  EXPECT_EQ(texts[0]->font.face, "Arial");
  EXPECT_EQ(texts[0]->color, 0x00FF00u);
}

// Square rings on a 100 × 100 picture: the outer from 10 to 90, the inner from 30 to
// 70, the inner one clockwise or against the outer's turn.
std::vector<std::vector<int>> CourtyardRings(bool innerReversed) {
  // Each ring is a flat list of x, y pairs, clockwise on screen where y grows downwards.
  std::vector<int> outer{10, 10, 90, 10, 90, 90, 10, 90};
  std::vector<int> inner{30, 30, 70, 30, 70, 70, 30, 70};
  if (innerReversed) inner = {30, 30, 30, 70, 70, 70, 70, 30};
  return {outer, inner};
}

// The records of a red, unoutlined courtyard shape under a fill mode: the building stays
// red around a courtyard that, alternately filled or wound back, stays background.
struct CourtyardCase {
  int mode;
  bool innerReversed, courtyardFilled;
};
// Mode 1 alternates: from the courtyard outwards two edges are crossed, an even number, so it
// stays empty whichever way the inner ring turns. Mode 2 adds up the turns: 1 + 1 = 2 fills the
// courtyard, 1 - 1 = 0 leaves it empty.
const CourtyardCase kCourtyards[] = {
    {1, false, false}, {1, true, false}, {2, false, true}, {2, true, false}};

TEST(Metafile, PolyPolygonRingsFillTogetherByTheFillModeInWmf) {
  for (const CourtyardCase& c : kCourtyards) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " reversed " << c.innerReversed);
    Wmf w;
    w.Window(0, 0, 100, 100);
    w.Brush(0, 0x0000FF);
    w.Select(0);
    w.Pen(5, 0, 0);
    w.Select(1);
    w.Rec(0x0106, {c.mode});  // SETPOLYFILLMODE
    // The number of rings comes first, then the points in each, then the coordinates of both rings
    // in turn.
    std::vector<int> params{2, 4, 4};
    for (const auto& ring : CourtyardRings(c.innerReversed)) params.insert(params.end(), ring.begin(), ring.end());
    w.Rec(0x0538, params);  // POLYPOLYGON
    CMetaFile mf;
    // Build leaves the struct unchanged, so both calls give equal bytes, and the first temporary
    // lives until Read has returned.
    ASSERT_EQ(mf.Read(w.Build().data(), w.Build().size()), 1);
    const QImage img = Show(mf, 100, 100, {0, 0, 100, 100}, MA_STRETCH);
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(80, 50), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(50, 50), c.courtyardFilled ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
  }
}

// EMF records laid by hand inside the header and end record our writer makes (its size,
// record count and object count fixed up).
Bytes EmfWith(const Bytes& records, int count) {
  CEmfDC dc;
  // Nothing is drawn here that could give the picture its bounds, so they are set by hand; the
  // tests count on 100 units each way.
  dc.SetBounds(0, 0, 99, 99);
  Bytes emf = dc.Close();
  const std::size_t eof = emf.size() - 20;  // EMR_EOF is the last 20 bytes
  EXPECT_EQ(Get32(emf, eof), 14u);
  emf.insert(emf.begin() + static_cast<std::ptrdiff_t>(eof), records.begin(), records.end());
  const std::uint32_t size = static_cast<std::uint32_t>(emf.size());
  // The count passed in must match the number of records spliced in, because the header states the
  // total.
  const std::uint32_t n = Get32(emf, 52) + static_cast<std::uint32_t>(count);
  for (int i = 0; i < 4; ++i) emf[48 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  for (int i = 0; i < 4; ++i) emf[52 + i] = static_cast<std::uint8_t>(n >> (8 * i));
  // Slot 0 stands for the metafile itself, which leaves 1 to 3 for objects.
  emf[56] = 4, emf[57] = 0;  // room for the records' objects
  return emf;
}

void EmfRec(Bytes& out, std::uint32_t type, const std::vector<std::uint32_t>& params) {
  Put32(out, type);
  // EMF sizes are in bytes, unlike WMF: 8 for type and size plus 4 per parameter, which also keeps
  // them multiples of four.
  Put32(out, static_cast<std::uint32_t>(8 + 4 * params.size()));
  for (std::uint32_t v : params) Put32(out, v);
}

TEST(Metafile, PolyPolygonRingsFillTogetherByTheFillModeInEmf) {
  for (const CourtyardCase& c : kCourtyards) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " reversed " << c.innerReversed);
    Bytes r;
    EmfRec(r, 39, {1, 0, 0x0000FF, 0});  // CREATEBRUSHINDIRECT 1: solid red
    EmfRec(r, 37, {1});                  // SELECTOBJECT
    // The high bit marks a stock object, which needs no create record and no slot.
    EmfRec(r, 37, {0x80000008});         // the null pen
    EmfRec(r, 19, {std::uint32_t(c.mode)});
    // POLYPOLYGON (32-bit points): bounds, 2 rings, 8 points, 4 + 4.
    std::vector<std::uint32_t> pp{10, 10, 90, 90, 2, 8, 4, 4};
    for (const auto& ring : CourtyardRings(c.innerReversed))
      for (int v : ring) pp.push_back(static_cast<std::uint32_t>(v));
    EmfRec(r, 8, pp);
    CMetaFile mf;
    ASSERT_TRUE(mf.SetEmf(EmfWith(r, 5)));
    const QImage img = Show(mf, 100, 100, {0, 0, 100, 100}, MA_STRETCH);
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(50, 50), c.courtyardFilled ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
  }
  // Our own writer keeps the rings and the mode.
  CEmfDC dc;
  dc.SetBounds(0, 0, 99, 99);
  dc.SelectBrush({0x0000FF, false});
  dc.SelectPen({0, 0, plat::PenStyle::Null});
  std::vector<std::vector<plat::DrawPoint>> rings;
  // Both rings turn the same way, so the courtyard stays white only if the alternate mode
  // survives; winding would fill it.
  for (const auto& ring : CourtyardRings(false)) {
    rings.emplace_back();
    for (std::size_t i = 0; i + 1 < ring.size(); i += 2) rings.back().push_back({double(ring[i]), double(ring[i + 1])});
  }
  dc.PolyPolygon(rings, plat::FILL_ALTERNATE);
  CMetaFile mf;
  ASSERT_TRUE(mf.SetEmf(dc.Close()));
  const QImage img = Show(mf, 100, 100, {0, 0, 100, 100}, MA_STRETCH);
  EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(50, 50), qRgb(255, 255, 255));
}

// The spacing array of an ExtTextOut places the characters, in WMF and EMF alike: "AB"
// with A 30 logical units wide and B 5, drawn at half size.
TEST(Metafile, ExtTextOutSpacingArrayIsHonoured) {
  Wmf w;
  w.Window(0, 0, 200, 200);
  // With options 0 no rectangle stands between the options and the text. The 200-unit window is
  // drawn on 100 pixels, so the spacing 30 and 5 becomes 15 and 2.5, and x 20 becomes 10.
  w.Rec(0x0A32, {40, 20, 2, 0, 'A' | 'B' << 8, 30, 5});  // y, x, count, options, text, dx
  plat::CRecordDC rec;
  const Bytes b = w.Build();
  quor::MetaRect window;
  ASSERT_TRUE(quor::MetafilePlayer::WmfWindow(b.data(), b.size(), window));
  ASSERT_TRUE(quor::MetafilePlayer::PlayWmf(b.data(), b.size(), &rec, window, {0, 0, 100, 100}));
  auto texts = rec.OfKind(plat::DrawOp::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "AB");
  EXPECT_EQ(texts[0]->advances, (std::vector<double>{15, 2.5}));
  EXPECT_DOUBLE_EQ(texts[0]->pts[0].x, 10);

  Bytes r;
  // EXTTEXTOUTW: bounds, mode, scales, reference, count, offsets, options, rect, offDx.
  std::vector<std::uint32_t> t{0, 0, 0, 0, 1, 0, 0, 20, 40, 3, 76, 0, 0, 0, 0, 0, 76 + 8};
  // The text starts at byte 76, after the 8-byte record head and 17 values of 4 bytes. Three
  // UTF-16 units take 6 bytes, padded to 8, so the spacing starts at 84.
  t.push_back('A' | 0x4E2D << 16);  // "A中B"
  t.push_back('B');
  for (std::uint32_t dx : {30u, 60u, 5u}) t.push_back(dx);
  EmfRec(r, 84, t);
  CMetaFile mf;
  ASSERT_TRUE(mf.SetEmf(EmfWith(r, 1)));
  plat::CRecordDC again;
  mf.Display(&again, {0, 0, 50, 50}, MA_STRETCH);
  texts = again.OfKind(plat::DrawOp::Text);
  ASSERT_EQ(texts.size(), 1u);
  // The literal is split because B is a hex digit and would otherwise be read as part of the last
  // escape. The text is UTF-8 with five bytes, yet there is one advance per character, three in
  // all.
  EXPECT_EQ(texts[0]->text, "A\xE4\xB8\xAD" "B");
  ASSERT_EQ(texts[0]->advances.size(), 3u);
  EXPECT_NEAR(texts[0]->advances[0], 15, 1e-9);
  EXPECT_NEAR(texts[0]->advances[1], 30, 1e-9);
  EXPECT_NEAR(texts[0]->advances[2], 2.5, 1e-9);
}

TEST(Metafile, OurEmfPlaysBackOntoPixels) {
  CMetaFile mf;
  ASSERT_TRUE(mf.SetEmf(OurEmf(false)));
  const QImage img = Show(mf, 200, 200, {0, 0, 200, 200}, MA_STRETCH);
  // The scale is 2, so these are logical (20, 20) in the blue polygon, (75, 20) on the white
  // ground, (50, 90.5) on the 3-wide red line at y = 90, and (70, 70) in the green image.
  EXPECT_EQ(img.pixel(40, 40), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(150, 40), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(100, 181), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(140, 140), qRgb(0, 255, 0));
}

TEST(Metafile, DamagedEmfIsRefusedOrCut) {
  CEmfDC dc;
  dc.SelectBrush({0x0000FF, false});
  dc.Rectangle(0, 0, 10, 10);
  Bytes emf = dc.Close();
  CMetaFile mf;
  Bytes lying = emf;
  lying[48] = 0xFF;  // more bytes than there are
  lying[49] = 0xFF;
  EXPECT_FALSE(mf.SetEmf(lying));
  Bytes notEmf = emf;
  // Byte 40 begins the signature " EMF".
  notEmf[40] = 'X';
  EXPECT_FALSE(mf.SetEmf(notEmf));
  // A record whose size runs past the end stops the playing there.
  Bytes cut = emf;
  // The header's own size, at byte 4, is where the first record begins. The header still agrees
  // with the file, so SetEmf accepts it, and the oversized record shows up only when the picture
  // is played.
  const std::size_t first = Get32(cut, 4);
  cut[first + 4] = 0xF0;
  cut[first + 5] = 0xFF;
  cut[first + 6] = 0xFF;
  ASSERT_TRUE(mf.SetEmf(cut));
  plat::CRecordDC rec;
  mf.Display(&rec, {0, 0, 10, 10}, MA_STRETCH);
  EXPECT_TRUE(rec.OfKind(plat::DrawOp::Rectangle).empty());
}

TEST(Metafile, SaveToEmfKeepsThePathsCase) {
  const std::string dir = Temp("Pictures");
  std::filesystem::create_directories(dir);
  CMetaFile mf;
  // An empty picture is refused, and the check further down makes sure no file was created for it.
  EXPECT_FALSE(mf.SaveToEmf(dir + "/Empty"));
  const Bytes wmf = RedQuarter().Build();
  ASSERT_EQ(mf.Read(wmf.data(), wmf.size()), 1);
  ASSERT_TRUE(mf.SaveToEmf(dir + "/Site Plan"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/Site Plan.emf"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/Empty.emf"));
  // The extension is added only where it is missing: an upper-case one counts, and so does one in
  // the middle of the name, as in a.emf.old.
  ASSERT_TRUE(mf.SaveToEmf(dir + "/Plan.EMF"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/Plan.EMF"));
  ASSERT_TRUE(mf.SaveToEmf(dir + "/a.emf.old"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/a.emf.old"));
  std::string back;
  ASSERT_TRUE(plat::ReadWholeFile(dir + "/Site Plan.emf", back));
  EXPECT_EQ(Bytes(back.begin(), back.end()), mf.EmfBytes());
  EXPECT_FALSE(mf.SaveToEmf(dir + "/no such folder/x"));
}

std::string StoreArchive(CMetaFile& mf) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(mf.ESerialize(ar), 1);
  // The archive is closed first, so the bytes are taken from a finished store.
  ar.Close();
  return file.ToString();
}

// Turns an archive exception into -1, so callers can tell it from 0, a refusal by ESerialize
// itself, and 1, success.
int LoadArchive(CMetaFile& mf, const std::string& bytes) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  try {
    return mf.ESerialize(ar);
  } catch (const plat::CArchiveException&) {
    return -1;
  }
}

TEST(Metafile, ArchiveFormRoundTripsAndChecksItsCount) {
  CMetaFile empty;
  const std::string e = StoreArchive(empty);
  EXPECT_EQ(e, std::string(28, '\0'));
  CMetaFile back;
  EXPECT_EQ(LoadArchive(back, e), 1);
  EXPECT_TRUE(back.IsEmpty());

  Wmf w = RedQuarter();
  const Bytes file = Placeable(0, 0, 100, 100, 96, w.Build());
  CMetaFile mf;
  ASSERT_EQ(mf.Read(file.data(), file.size()), 1);
  const std::string stored = StoreArchive(mf);
  // The stored form is 28 bytes and then the EMF. The first 22 are the placeable header as it was
  // read, and bytes 24 to 27 hold the length of the EMF.
  ASSERT_EQ(stored.size(), 28 + mf.EmfBytes().size());
  EXPECT_EQ(std::memcmp(stored.data(), file.data(), 22), 0);
  CMetaFile again;
  ASSERT_EQ(LoadArchive(again, stored), 1);
  EXPECT_EQ(again.EmfBytes(), mf.EmfBytes());
  EXPECT_EQ(again.PlaceableHeader(), mf.PlaceableHeader());

  // A count beyond the bytes left is refused before anything is allocated; the object
  // keeps its picture.
  std::string lying = stored;
  lying[24] = '\xFF';
  lying[25] = '\xFF';
  lying[26] = '\xFF';
  lying[27] = '\x7F';
  EXPECT_EQ(LoadArchive(again, lying), 0);
  EXPECT_EQ(again.EmfBytes(), mf.EmfBytes());
  // Cut inside the fixed 28 bytes, a load may answer 0 or throw, but must not report success.
  for (std::size_t n = 0; n < 28; ++n) EXPECT_NE(LoadArchive(again, stored.substr(0, n)), 1) << n;

  const std::string path = Temp("picture.qmf");
  ASSERT_TRUE(mf.SaveFile(path));
  CMetaFile fromFile;
  EXPECT_TRUE(fromFile.ReadFile(path));
  EXPECT_EQ(fromFile.EmfBytes(), mf.EmfBytes());
  EXPECT_FALSE(fromFile.ReadFile(Temp("nothing.qmf")));
  // 20 bytes are fewer than the fixed part, so the read fails, and the picture loaded before has
  // to stay.
  ASSERT_TRUE(plat::WriteFileAtomic(path, stored.substr(0, 20)));
  EXPECT_FALSE(fromFile.ReadFile(path));
  EXPECT_FALSE(fromFile.IsEmpty());
  fromFile.Clear();
  EXPECT_TRUE(fromFile.IsEmpty());
  EXPECT_FALSE(fromFile.HasPlaceableHeader());
}

}  // namespace
