/*
 * Checks how text styles are made, updated, read back and measured. Most cases create a style
 * through CAcTextOpr in a working drawing, then read the table record directly or through the
 * library's own readers and compare the fields. A guard class limits the font search to a folder
 * of stub shape fonts, so whether a font is found does not depend on the machine. The first case
 * also saves the drawing and has ezdxf read the style back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorPython.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"

namespace {

using cadstdtest::WorkingDrawing;

// A support folder holding the shape fonts the styles name, for the test's scope.
class ShapeFonts {
 public:
  // The old paths are saved before they are replaced. The new list holds only the test's folder,
  // so exactly these three fonts can be found and any other shape font counts as missing.
  ShapeFonts() {
    m_before = acdbHostApplicationServices()->supportPaths();
    m_dir = quortest::FreshDir("shx");
    // Each stub holds a shape font header and no shapes, which is enough where a font only has to
    // be found.
    for (const char* f : {"txt.shx", "hztxt.shx", "simplex.shx"})
      quortest::WriteFile(m_dir + "/" + f, "AutoCAD-86 shapes 1.0\r\n\x1a");
    acdbHostApplicationServices()->setSupportPaths({m_dir});
  }
  ~ShapeFonts() { acdbHostApplicationServices()->setSupportPaths(m_before); }

 private:
  std::vector<std::string> m_before;
  std::string m_dir;
};

struct StyleRecord {
  std::string file, bigFont, face;
  bool bold = false, italic = false;
  double height = 0, widthFactor = 0;
};

// Each name is copied into a string while the record is open, and before s is reused. If the id
// cannot be opened, the blank record is returned and the caller's comparisons fail.
StyleRecord Read(AcDbObjectId id) {
  StyleRecord r;
  AcDbTextStyleTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return r;
  const char* s = nullptr;
  rec->fileName(s);
  r.file = s;
  rec->bigFontFileName(s);
  r.bigFont = s;
  int charset = 0, pitch = 0;
  rec->font(r.face, r.bold, r.italic, charset, pitch);
  r.height = rec->textSize();
  r.widthFactor = rec->xScale();
  rec->close();
  return r;
}

// ASSERT returns from this helper only, so after a failed open the calling test goes on.
void SetHeight(AcDbObjectId id, double h) {
  AcDbTextStyleTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite), Acad::eOk);
  rec->setTextSize(h);
  rec->close();
}

TEST(CAcTextOpr, StylesAreMadeFoundAndUpdated) {
  cadhost::Host host;
  WorkingDrawing d;
  ShapeFonts fonts;
  // Starts at a value the call does not produce in this test, so both the 1 and the later 0 must
  // have been written by it.
  int created = -1;
  const AcDbObjectId id =
      CAcTextOpr::AddTextStyle("HZ", "txt.shx", "hztxt.shx", 5, 0.7, nullptr, 0, &created);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(created, 1);
  StyleRecord r = Read(id);
  EXPECT_EQ(r.file, "txt.shx");
  EXPECT_EQ(r.bigFont, "hztxt.shx");
  // A height of 5 was passed but the record holds 0: the height is not stored, and text in this
  // style is free to have its own.
  EXPECT_EQ(r.height, 0);
  EXPECT_DOUBLE_EQ(r.widthFactor, 0.7);
  // The style was added with a null database and is found in d, so null stands for the working
  // drawing.
  EXPECT_EQ(CAcTextOpr::GetTextStyleId("HZ", d.db()), id);

  // With the flag at 0 an existing name gives back the existing id, and neither the font nor the
  // width factor changes.
  EXPECT_EQ(CAcTextOpr::AddTextStyle("HZ", "simplex.shx", "", 5, 0.9, d.db(), 0, &created), id);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(Read(id).file, "txt.shx");
  EXPECT_DOUBLE_EQ(Read(id).widthFactor, 0.7);

  // A fixed height is set by hand so that the update below can show that it leaves this field
  // alone.
  SetHeight(id, 2.5);
  // With the flag at 1 the same record gets the new font and width factor, while created stays 0
  // because no record was added.
  EXPECT_EQ(CAcTextOpr::AddTextStyle("HZ", "simplex.shx", "", 5, 0.9, d.db(), 1, &created), id);
  EXPECT_EQ(created, 0);
  r = Read(id);
  EXPECT_EQ(r.file, "simplex.shx");
  EXPECT_DOUBLE_EQ(r.widthFactor, 0.9);
  EXPECT_EQ(r.height, 2.5);
  EXPECT_EQ(host.Output(), "");

  // A font the support paths lack is said and left out.
  const AcDbObjectId lost =
      CAcTextOpr::AddTextStyle("Lost", "nofont.shx", "nobig.shx", 3, 1, d.db(), 0);
  ASSERT_FALSE(lost.isNull());
  // Each missing font gets its own message, main font first, but the style is still made.
  EXPECT_EQ(host.Output(), "Could not find file nofont.shx.\nCould not find file nobig.shx.\n");
  EXPECT_NE(Read(lost).file, "nofont.shx");
  EXPECT_EQ(Read(lost).bigFont, "");

  // A name the table refuses makes nothing.
  EXPECT_TRUE(CAcTextOpr::AddTextStyle("a|b", "txt.shx", "", 3, 1, d.db(), 0, &created).isNull());
  EXPECT_TRUE(CAcTextOpr::GetTextStyleId("Missing", d.db()).isNull());

  // The peer sees the fonts and width factor the drawing holds.
  const std::string file = quortest::FreshDir("styles") + "/styles.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
s = doc.styles.get('HZ')
print(s.dxf.font, repr(s.dxf.bigfont), s.dxf.width, s.dxf.height)
)",
                                {file}, out),
            0)
      << out;
  // The big font is still the one given when the style was made, and the height is the one set by
  // hand: the update touched neither.
  EXPECT_EQ(out, "simplex.shx 'hztxt.shx' 0.9 2.5\n");
}

TEST(CAcTextOpr, TrueTypeFacesWithBoldAndItalic) {
  WorkingDrawing d;
  struct Case {
    const char* font;
    const char* face;
    bool bold, italic;
  };
  // The style words at the end of the font name become flags and are cut from the face: "Arial
  // Bold Italic" is stored as face Arial with both flags set.
  const Case cases[] = {{"Arial Bold Italic", "Arial", true, true},
                        {"Arial Italic", "Arial", false, true},
                        {"Arial Bold", "Arial", true, false},
                        {"宋体", "宋体", false, false}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case needs a new name, because an existing style would be returned unchanged with the
    // flag at 0.
    const std::string name = "T" + std::to_string(n++);
    const StyleRecord r = Read(CAcTextOpr::AddTextStyle(name.c_str(), c.font, "", 3, 1, d.db(), 0));
    EXPECT_EQ(r.face, c.face) << c.font;
    EXPECT_EQ(r.bold, c.bold) << c.font;
    EXPECT_EQ(r.italic, c.italic) << c.font;
  }
}

TEST(CAcTextOpr, StylesReadBackIntoRecords) {
  WorkingDrawing d;
  ShapeFonts fonts;
  const AcDbObjectId plain =
      CAcTextOpr::AddTextStyle("Plain", "simplex.shx", "hztxt.shx", 3, 0.8, d.db(), 0);
  {
    AcDbTextStyleTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, plain, AcDb::kForWrite), Acad::eOk);
    // The stored name has no extension here, and reading it back must add it, giving
    // "simplex.shx".
    rec->setFileName("simplex");
    rec->setTextSize(3.5);
    rec->close();
  }
  const AcDbObjectId upper = CAcTextOpr::AddTextStyle("Upper", "simplex.shx", "", 3, 1, d.db(), 0);
  {
    AcDbTextStyleTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, upper, AcDb::kForWrite), Acad::eOk);
    // An extension in capitals is recognised as one: the name comes back as it is, with no second
    // ".shx".
    rec->setFileName("SIMPLEX.SHX");
    rec->close();
  }
  JFont f;
  CAcTextOpr::GetTextStyle(f, plain, d.db());
  EXPECT_EQ(f.TextTag, "Plain");
  EXPECT_EQ(f.StyleName, "Plain");
  EXPECT_EQ(f.FontName, "simplex.shx");
  EXPECT_EQ(f.BigFontName, "hztxt.shx");
  EXPECT_EQ(f.Height, 3.5);
  EXPECT_DOUBLE_EQ(f.WidthFactor, 0.8);
  CAcTextOpr::GetTextStyle(f, upper, d.db());
  EXPECT_EQ(f.FontName, "SIMPLEX.SHX");
  JFont untouched("tag", "style", "font", "big");
  // A null id leaves the caller's record as it was, so old values must not be taken for a result.
  CAcTextOpr::GetTextStyle(untouched, AcDbObjectId::kNull, d.db());
  EXPECT_EQ(untouched, JFont("tag", "style", "font", "big"));

  double h = -1, w = -1;
  EXPECT_EQ(CAcTextOpr::GetTextHeightAndFactor(plain, h, w), 1);
  EXPECT_EQ(h, 3.5);
  // On failure the result is 0 and the height keeps the value of the previous call.
  EXPECT_EQ(CAcTextOpr::GetTextHeightAndFactor(AcDbObjectId::kNull, h, w), 0);
  EXPECT_EQ(h, 3.5);

  const CAcTextStyle byId(plain);
  EXPECT_EQ(byId.Height, 3.5);
  EXPECT_DOUBLE_EQ(byId.WidthFactor, 0.8);
  EXPECT_EQ(byId.StyleId, plain);
  // A height given by the caller takes the place of the style's 3.5, while the width factor still
  // comes from the style.
  const CAcTextStyle byHeight(7.0, plain);
  EXPECT_EQ(byHeight.Height, 7.0);
  EXPECT_DOUBLE_EQ(byHeight.WidthFactor, 0.8);
  const CAcTextStyle byName = CAcTextStyle::GetTextStyle("Plain", d.db());
  EXPECT_EQ(byName.StyleId, plain);
  // An unknown name gives a null id with the default font height, so callers have to test StyleId.
  const CAcTextStyle missing = CAcTextStyle::GetTextStyle("Missing", d.db());
  EXPECT_TRUE(missing.StyleId.isNull());
  EXPECT_EQ(missing.Height, JFont().Height);

  JFontArray all;
  const AcArray<AcDbObjectId> ids = CAcTextOpr::GetTextStyle(all, d.db());
  // Ids and records are filled in step: entry i of one belongs to entry i of the other.
  ASSERT_EQ(ids.length(), static_cast<int>(all.size()));
  EXPECT_EQ(all.back().StyleName, "Upper");

  JFontArray records;
  records.push_back(JFont("a", "Plain", "txt.shx", ""));
  records.push_back(JFont("b", "Fresh", "txt.shx", ""));
  // "Plain" exists already, so only "Fresh" is made and returned. SetTextStyle below returns an id
  // for both records.
  const AcArray<AcDbObjectId> made = CAcTextOpr::AddTextStyle(records, d.db(), 1);
  ASSERT_EQ(made.length(), 1);
  EXPECT_EQ(made[0], CAcTextOpr::GetTextStyleId("Fresh", d.db()));
  EXPECT_EQ(CAcTextOpr::SetTextStyle(records, d.db(), 0).length(), 2);
}

// A face the suite's font list lacks reads back as the last listed name that starts with it.
TEST(CAcTextOpr, FacesReadBackThroughTheFontList) {
  WorkingDrawing d;
  // A reference to the list shared by the whole process, not a copy, so the test's names must be
  // taken out again at the end.
  std::vector<std::string>& known = STDGlobeInfo()->m_aryFontName;
  const std::vector<std::string> before = known;
  known = {"Arial Black", "Times", "Arial Narrow", "宋体"};
  JFont f;
  // "Arial" itself is not listed. "Arial Black" and "Arial Narrow" both start with it, and the
  // later one wins.
  CAcTextOpr::GetTextStyle(f, CAcTextOpr::AddTextStyle("A", "Arial", "", 3, 1, d.db(), 0), d.db());
  EXPECT_EQ(f.FontName, "Arial Narrow");
  CAcTextOpr::GetTextStyle(f, CAcTextOpr::AddTextStyle("S", "宋体", "", 3, 1, d.db(), 0), d.db());
  EXPECT_EQ(f.FontName, "宋体");
  // No listed name starts with this face, so it comes back unchanged.
  CAcTextOpr::GetTextStyle(f, CAcTextOpr::AddTextStyle("C", "Courier", "", 3, 1, d.db(), 0), d.db());
  EXPECT_EQ(f.FontName, "Courier");
  known = before;
}

// Leading blanks are measured as full-width characters; measuring leaves the drawing
// as it was.
TEST(CAcTextOpr, TextLengthsInAStyle) {
  WorkingDrawing d;
  const AcDbObjectId id = CAcTextOpr::AddTextStyle("Song", "宋体", "", 3, 1, d.db(), 0);
  const CAcTextStyle style(3.0, 1.0, id);
  // The next free handle: if measuring added an entity to the drawing, this would move on even if
  // the entity were erased afterwards.
  const AcDbHandle before = d.db()->handseed();
  const double plain = CAcTextOpr::GetTextLength("a b", style, d.db());
  const double wide = CAcTextOpr::GetTextLength("a中b", style, d.db());
  ASSERT_GT(plain, 0);
  EXPECT_LT(plain, wide);
  // Once the text starts with blanks, the inner blank is widened too: two leading and one inner
  // blank measure as three full-width characters. In "a b" above the blank stays narrow.
  EXPECT_DOUBLE_EQ(CAcTextOpr::GetTextLength("  a b", style, d.db()),
                   CAcTextOpr::GetTextLength("中中a中b", style, d.db()));
  // A leading tab counts as two full-width characters.
  EXPECT_DOUBLE_EQ(CAcTextOpr::GetTextLength("\ta", style, d.db()),
                   CAcTextOpr::GetTextLength("中中a", style, d.db()));
  EXPECT_EQ(CAcTextOpr::GetTextLength("", style, d.db()), 0);
  EXPECT_EQ(d.db()->handseed(), before);
  EXPECT_EQ(CAcEntOpr::GetAllEntId(d.db()).length(), 0);

  // The font alone gives the same length.
  JFont font("song", "Song", "宋体", "", 3.0, 1.0);
  // This overload takes no drawing and builds the style from the font record, so the lengths are
  // compared with a small relative tolerance.
  EXPECT_NEAR(CAcTextOpr::GetTextLength("a b", font), plain, 1e-9 * plain);
}

}  // namespace
