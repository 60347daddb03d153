/*
 * Checks how CAcDimOpr carries a JDimStyle to and from the host's dimension style records, creates
 * and finds named styles, and supplies their arrow blocks. Lengths are divided by a scale on
 * reading and multiplied by it on writing, so 2.5 in the model is 250 in a record at scale 100.
 * Host objects must be closed before they can be opened for write again; GetDimStyle closes the
 * record it is handed, while SetDimStyle leaves it open. The last test saves the drawing and
 * compares it with what ezdxf reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcDimOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDmUtil.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::WorkingDrawing;

// A model style whose every mapped field differs from the host's defaults.
JDimStyle SampleStyle() {
  // A field that a conversion skips would keep the default and show up in the comparisons.
  JDimStyle s;
  s.m_sName = "Site";
  // The capitals are deliberate input: the host knows this arrow as _Dot, and the write test
  // expects that spelling back.
  s.m_sBlk = "_DOT";
  s.m_nColor = 3;
  s.m_dTxt = 3.5;
  s.m_dAsz = 2.5;
  s.m_dTsz = 0.75;
  s.m_dDle = 1.25;
  s.m_dExe = 1.5;
  s.m_dTvp = 0.5;
  s.m_dExo = 0.8;
  s.m_dGap = 0.9;
  s.m_nTofl = 0;
  s.m_nOxd = 1;
  s.m_nTih = 1;
  s.m_nToh = 1;
  s.m_nTix = 1;
  s.m_nJust = 2;
  s.m_nTfit = 1;
  s.m_nTmove = 2;
  s.m_nZin = 12;
  s.m_nTad = 0;
  s.m_nDec = 4;
  s.m_nAdec = 3;
  return s;
}

AcDbObjectId TextStyleId(AcDbDatabase* db, const char* name = "Standard") {
  AcDbTextStyleTable* t = nullptr;
  EXPECT_EQ(db->getTextStyleTable(t, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  t->getAt(name, id);
  t->close();
  return id;
}

// A new dimension style record of that name, open for write (the caller closes it).
AcDbDimStyleTableRecord* NewRecord(AcDbDatabase* db, const char* name, AcDbObjectId* id = nullptr) {
  // The table is closed before returning and only the record stays open, so further records can be
  // added while the caller still works on this one.
  AcDbDimStyleTable* t = nullptr;
  EXPECT_EQ(db->getDimStyleTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbDimStyleTableRecord;
  rec->setName(name);
  AcDbObjectId got;
  EXPECT_EQ(t->add(got, rec), Acad::eOk);
  t->close();
  if (id) *id = got;
  return rec;
}

// The caller closes the record, unless it hands it to GetDimStyle, which does so itself.
AcDbDimStyleTableRecord* OpenStyle(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead) {
  AcDbDimStyleTableRecord* rec = nullptr;
  EXPECT_EQ(acdbOpenObject(rec, id, mode), Acad::eOk);
  return rec;
}

// The empty prefix matches every style name.
int CountDimStyles(AcDbDatabase* db) { return CAcDimOpr::GetDatabaseDimStyle("", db).length(); }

// Counts all records of the block table, including the layout blocks a new drawing starts with.
// The iterator outlives the closed table and is deleted here.
int CountBlocks(AcDbDatabase* db) {
  AcDbBlockTable* t = nullptr;
  EXPECT_EQ(db->getBlockTable(t, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableIterator* it = nullptr;
  t->newIterator(it);
  t->close();
  int n = 0;
  for (; !it->done(); it->step()) ++n;
  delete it;
  return n;
}

int ModelSpaceCount(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const int n = ms->numEntities();
  ms->close();
  return n;
}

// An id that does not open gives a marker text, so a comparison fails with a readable message
// instead of using a null record.
std::string BlockName(AcDbObjectId id) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return "<none>";
  std::string n = rec->name();
  rec->close();
  return n;
}

// Each length in the record is a different number, so two fields read into each other's place
// would be noticed.
TEST(CAcDimOpr, ReadsARecordDividedByTheScaleAndClosesIt) {
  WorkingDrawing d;
  AcDbObjectId id;
  AcDbDimStyleTableRecord* rec = NewRecord(d.db(), "Read", &id);
  // The arrow is compared by the name its block has in the drawing, not by the text passed here.
  const AcDbObjectId dot = CAcDimOpr::AddArrowId("_Dot", d.db());
  rec->setDimblk(dot);
  AcCmColor c;
  c.setColorIndex(5);
  rec->setDimclrt(c);
  rec->setDimasz(250);
  rec->setDimtxt(350);
  rec->setDimtsz(10);
  rec->setDimdle(20);
  rec->setDimexe(30);
  rec->setDimtvp(40);
  rec->setDimexo(50);
  rec->setDimgap(60);
  rec->setDimtofl(0);
  rec->setDimsoxd(1);
  rec->setDimtih(1);
  rec->setDimtoh(0);
  rec->setDimtix(1);
  rec->setDimjust(3);
  rec->setDimatfit(2);
  rec->setDimtmove(1);
  rec->setDimzin(4);
  rec->setDimtad(3);
  rec->setDimdec(5);
  rec->setDimadec(2);
  rec->close();

  JDimStyle s;
  s.m_nAddScale = 7;  // no host variable: left alone
  // This overload takes an open record; the one taking an id is used further down.
  CAcDimOpr::GetDimStyle(s, OpenStyle(id), 100.0, nullptr);
  EXPECT_EQ(s.m_sName, "Read");
  EXPECT_EQ(s.m_sBlk, BlockName(dot));
  EXPECT_EQ(s.m_nColor, 5);
  EXPECT_DOUBLE_EQ(s.m_dAsz, 2.5);
  EXPECT_DOUBLE_EQ(s.m_dTxt, 3.5);
  EXPECT_DOUBLE_EQ(s.m_dTsz, 0.1);
  EXPECT_DOUBLE_EQ(s.m_dDle, 0.2);
  EXPECT_DOUBLE_EQ(s.m_dExe, 0.3);
  EXPECT_DOUBLE_EQ(s.m_dTvp, 0.4);
  EXPECT_DOUBLE_EQ(s.m_dExo, 0.5);
  EXPECT_DOUBLE_EQ(s.m_dGap, 0.6);
  // Neighbouring flags differ in part, so a mix-up between them can show.
  EXPECT_EQ(std::vector<int>({s.m_nTofl, s.m_nOxd, s.m_nTih, s.m_nToh, s.m_nTix}),
            std::vector<int>({0, 1, 1, 0, 1}));
  EXPECT_EQ(
      std::vector<int>({s.m_nJust, s.m_nTfit, s.m_nTmove, s.m_nZin, s.m_nTad, s.m_nDec, s.m_nAdec}),
      std::vector<int>({3, 2, 1, 4, 3, 5, 2}));
  EXPECT_EQ(s.m_nAddScale, 7);
  // The record was closed by the read: it opens for write again.
  AcDbDimStyleTableRecord* again = OpenStyle(id, AcDb::kForWrite);
  // Opening for write fails while another opener still holds the record, so this proves the close.
  ASSERT_NE(again, nullptr);
  again->close();

  // A scale too small to divide by counts as 1.
  for (double scale : {0.0, 0.000001, -5.0}) {
    SCOPED_TRACE(scale);
    JDimStyle unscaled;
    // With a scale of 1 the stored 250 comes back undivided, also for the negative scale.
    CAcDimOpr::GetDimStyle(unscaled, id, scale, nullptr);
    EXPECT_DOUBLE_EQ(unscaled.m_dAsz, 250);
  }
}

// The text colour goes from the host to the model and back as it was: index colours as
// their index, true colours as the model's true-colour numbers (257 plus the RGB word).
TEST(CAcDimOpr, TextColoursRoundTripIndexAndTrueColours) {
  // Indexes take 0 to 256 in the model and true colours start at 257, so the two ranges never
  // meet: true black is 257, by layer is 256. Red is the lowest byte, so the ochre is 257 + 204 +
  // 256 * 153 + 65536 * 51 = 3381965.
  WorkingDrawing d;
  struct Case {
    const char* name;
    int index;  // -1: a true colour
    int r, g, b;
    int model;
  };
  const Case cases[] = {
      {"by layer", 256, 0, 0, 0, 256},
      {"by block", 0, 0, 0, 0, 0},
      {"blue by index", 5, 0, 0, 0, 5},
      {"true red", -1, 255, 0, 0, 257 + 255},
      {"true black", -1, 0, 0, 0, 257},
      {"true white", -1, 255, 255, 255, 257 + 0xFFFFFF},
      {"true ochre", -1, 204, 153, 51, 257 + 204 + 256 * 153 + 65536 * 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcCmColor colour;
    if (c.index >= 0)
      colour.setColorIndex(static_cast<int16_t>(c.index));
    else
      colour.setRGB(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
    AcDbObjectId from, to;
    // Each case makes its own two records, one to read from and one to write to, so no colour can
    // be left over from an earlier step.
    AcDbDimStyleTableRecord* rec = NewRecord(d.db(), (std::string("From ") + c.name).c_str(), &from);
    rec->setDimclrt(colour);
    rec->close();

    // The sample's colour is 3, which no case uses; a read that skipped the colour would fail.
    JDimStyle s = SampleStyle();
    CAcDimOpr::GetDimStyle(s, from, 1.0, nullptr);
    EXPECT_EQ(s.m_nColor, c.model) << "read into the model";

    rec = NewRecord(d.db(), (std::string("To ") + c.name).c_str(), &to);
    CAcDimOpr::SetDimStyle(rec, s, 1.0, nullptr);
    // SetDimStyle has left the record open, so it must be closed before OpenStyle opens it again.
    rec->close();
    rec = OpenStyle(to);
    const AcCmColor back = rec->dimclrt();
    rec->close();
    // An index colour must not come back as a true colour that merely looks alike, so the kind is
    // compared before the value.
    EXPECT_EQ(back.isByColor(), c.index < 0) << "written back";
    if (c.index < 0) {
      EXPECT_EQ(std::vector<int>({back.red(), back.green(), back.blue()}), std::vector<int>({c.r, c.g, c.b}));
    } else {
      EXPECT_EQ(back.colorIndex(), c.index);
    }
  }
}

TEST(CAcDimOpr, AnIdThatIsNoDimensionStyleChangesNothing) {
  WorkingDrawing d;
  const JDimStyle before = SampleStyle();
  // A null id, a text style and a block record: the last two are real objects, but of the wrong
  // class.
  for (AcDbObjectId id : {AcDbObjectId(), TextStyleId(d.db()), d.db()->modelSpaceId()}) {
    JDimStyle s = before;
    CAcDimOpr::GetDimStyle(s, id, 1.0, nullptr);
    EXPECT_EQ(s.m_sName, before.m_sName);
    EXPECT_EQ(s.m_sBlk, before.m_sBlk);
    EXPECT_DOUBLE_EQ(s.m_dAsz, before.m_dAsz);
    EXPECT_EQ(s.m_nDec, before.m_nDec);
  }
  JDimStyle s = before;
  // The cast picks the record overload; a bare null pointer would not say which one is meant.
  CAcDimOpr::GetDimStyle(s, static_cast<AcDbDimStyleTableRecord*>(nullptr), 1.0, nullptr);
  EXPECT_EQ(s.m_sName, before.m_sName) << "no record";
}

TEST(CAcDimOpr, WritesTheModelTimesTheScaleAndReadsItBack) {
  WorkingDrawing d;
  JDimStyle s = SampleStyle();
  s.m_nTofl = 5;  // any non-zero flag is on
  AcDbObjectId id;
  AcDbDimStyleTableRecord* rec = NewRecord(d.db(), "Write", &id);
  // Set to 0 first, so that the 3 found below must have been written by SetDimStyle.
  rec->setDimfit(0);
  CAcDimOpr::SetDimStyle(rec, s, 100.0, nullptr);
  // Left open for the caller.
  EXPECT_TRUE(rec->isWriteEnabled());
  rec->close();

  rec = OpenStyle(id);
  EXPECT_DOUBLE_EQ(rec->dimasz(), 250);
  EXPECT_DOUBLE_EQ(rec->dimtxt(), 350);
  // 0.9 times the scale of 100.
  EXPECT_DOUBLE_EQ(rec->dimgap(), 90);
  EXPECT_DOUBLE_EQ(rec->dimexo(), 80);
  EXPECT_EQ(rec->dimtofl(), 1);
  EXPECT_EQ(rec->dimfit(), 3);
  EXPECT_EQ(rec->dimatfit(), 1);
  EXPECT_EQ(rec->dimtmove(), 2);
  EXPECT_EQ(rec->dimclrt().colorIndex(), 3);
  EXPECT_EQ(rec->getDimblk(), "_Dot") << "the host's standard arrow of that name";
  rec->close();

  JDimStyle back;
  CAcDimOpr::GetDimStyle(back, id, 100.0, nullptr);
  EXPECT_DOUBLE_EQ(back.m_dTxt, s.m_dTxt);
  EXPECT_DOUBLE_EQ(back.m_dAsz, s.m_dAsz);
  EXPECT_DOUBLE_EQ(back.m_dTsz, s.m_dTsz);
  EXPECT_DOUBLE_EQ(back.m_dDle, s.m_dDle);
  EXPECT_DOUBLE_EQ(back.m_dExe, s.m_dExe);
  EXPECT_DOUBLE_EQ(back.m_dTvp, s.m_dTvp);
  EXPECT_DOUBLE_EQ(back.m_dExo, s.m_dExo);
  EXPECT_DOUBLE_EQ(back.m_dGap, s.m_dGap);
  EXPECT_EQ(back.m_nColor, s.m_nColor);
  // The flag written as 5 comes back as 1, so this list is spelled out rather than compared with
  // s.
  EXPECT_EQ(std::vector<int>({back.m_nTofl, back.m_nOxd, back.m_nTih, back.m_nToh, back.m_nTix}),
            std::vector<int>({1, 1, 1, 1, 1}));
  EXPECT_EQ(std::vector<int>({back.m_nJust, back.m_nTfit, back.m_nTmove, back.m_nZin, back.m_nTad,
                              back.m_nDec, back.m_nAdec}),
            std::vector<int>(
                {s.m_nJust, s.m_nTfit, s.m_nTmove, s.m_nZin, s.m_nTad, s.m_nDec, s.m_nAdec}));
  // Flags off read back off.
  s.m_nTofl = s.m_nOxd = s.m_nTih = s.m_nToh = s.m_nTix = 0;
  rec = OpenStyle(id, AcDb::kForWrite);
  // The same record and the same model object are used again. Both hold ones from before, so zeros
  // here mean that off is really written and read, not skipped.
  CAcDimOpr::SetDimStyle(rec, s, 1.0, nullptr);
  rec->close();
  CAcDimOpr::GetDimStyle(back, id, 1.0, nullptr);
  EXPECT_EQ(std::vector<int>({back.m_nTofl, back.m_nOxd, back.m_nTih, back.m_nToh, back.m_nTix}),
            std::vector<int>({0, 0, 0, 0, 0}));
}

// A record of a drawing that is not the working one gets its arrow from its own drawing:
// an id of another drawing would dangle once the file is saved.
TEST(CAcDimOpr, TheArrowOfARecordComesFromItsOwnDrawing) {
  // The null database passed below would normally mean the working drawing, so this shows that the
  // record's own database decides.
  WorkingDrawing working;
  AcDbDatabase side(true, true);
  JDimStyle s = SampleStyle();
  s.m_sBlk = "Tick";
  AcDbObjectId id;
  AcDbDimStyleTableRecord* rec = NewRecord(&side, "Side", &id);
  CAcDimOpr::SetDimStyle(rec, s, 1.0, nullptr);
  // Taken while the record is still open.
  const AcDbObjectId arrow = rec->dimblk();
  rec->close();
  ASSERT_FALSE(arrow.isNull());
  EXPECT_EQ(arrow.database(), &side);
  // Tick is neither a block of this drawing nor taken from the host, so a block of our own is
  // made, with the _QR_ prefix.
  EXPECT_EQ(BlockName(arrow), "_QR_Tick");
  // The two are the blocks a new drawing already has.
  EXPECT_EQ(CountBlocks(working.db()), 2) << "nothing made in the working drawing";
}

TEST(CAcDimOpr, CreatesANamedStyleOnceAndLeavesAnExistingOneAlone) {
  WorkingDrawing d;
  const CAcTextStyle text(3.0, 0.7, TextStyleId(d.db()));
  JDimStyle s = SampleStyle();
  // Starting at -1 tells a flag set to 0 from one that was never touched.
  int created = -1;
  // The 0.5 becomes the length factor and the 100 scales the sizes; the null database stands for
  // the working drawing.
  const AcDbObjectId id = CAcDimOpr::addDimStyle(s, text, "Road", 0.5, 100.0, nullptr, &created);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(created, 1);
  AcDbDimStyleTableRecord* rec = OpenStyle(id);
  EXPECT_EQ(rec->name(), "Road");
  EXPECT_DOUBLE_EQ(rec->dimlfac(), 0.5);
  EXPECT_EQ(rec->dimtxsty(), text.StyleId);
  // The text's width factor is stored here.
  EXPECT_DOUBLE_EQ(rec->dimtfac(), 0.7);
  EXPECT_DOUBLE_EQ(rec->dimasz(), 250);
  EXPECT_EQ(rec->dimfit(), 3);
  rec->close();
  EXPECT_EQ(CAcDimOpr::GetDimStyleId("Road", nullptr), id);

  JDimStyle other = SampleStyle();
  other.m_dAsz = 9;
  created = -1;
  // Both the model and the factors differ from the first call, so any overwriting would show in
  // the values checked below.
  EXPECT_EQ(CAcDimOpr::addDimStyle(other, text, "Road", 2.0, 10.0, d.db(), &created), id);
  EXPECT_EQ(created, 0);
  rec = OpenStyle(id);
  EXPECT_DOUBLE_EQ(rec->dimasz(), 250) << "the existing style is not changed";
  EXPECT_DOUBLE_EQ(rec->dimlfac(), 0.5);
  rec->close();
  // The created flag may be left out.
  EXPECT_FALSE(CAcDimOpr::addDimStyle(s, text, "Rail", 1.0, 1.0, d.db(), nullptr).isNull());
}

TEST(CAcDimOpr, AStyleTableThatDoesNotOpenIsSaidAndGivesNull) {
  WorkingDrawing d;
  // The recorder must be installed before the call that reports, and is declared first so that it
  // outlives its scope guard.
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  // Holding the table open for write makes the open inside addDimStyle fail.
  AcDbDimStyleTable* held = nullptr;
  ASSERT_EQ(d.db()->getDimStyleTable(held, AcDb::kForWrite), Acad::eOk);
  JDimStyle s = SampleStyle();
  int created = -1;
  const AcDbObjectId id =
      CAcDimOpr::addDimStyle(s, CAcTextStyle(), "Held", 1.0, 1.0, d.db(), &created);
  // Closed before the lookup below, which has to open the table itself.
  held->close();
  EXPECT_TRUE(id.isNull());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Dimstyletable open wrong");
  EXPECT_TRUE(CAcDimOpr::GetDimStyleId("Held", d.db()).isNull());
}

TEST(CAcDimOpr, CreatesAStyleFromThreeNumbers) {
  // Of the three numbers a, b and c, the length factor is a / b / c and b is also the scale of the
  // sizes. For 1, 100, 1 that is 0.01, with an arrow of 2.5 * 100 = 250.
  WorkingDrawing d;
  const CAcTextStyle text(2.5, 0.8, TextStyleId(d.db()));
  JDimStyle s = SampleStyle();
  s.m_sName = "QR";
  s.m_nAddScale = 1;
  s.m_nAddUnit = 1;
  int created = 0;
  std::string name;
  // The name is both input and output: empty on entry, it is filled in.
  const AcDbObjectId id = CAcDimOpr::addDimStyle(s, text, 1, 100, 1, nullptr, &name, &created);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(created, 1);
  EXPECT_EQ(name, "QR_1_100_1") << "an empty name receives the generated one";
  AcDbDimStyleTableRecord* rec = OpenStyle(id);
  EXPECT_EQ(rec->name(), "QR_1_100_1");
  EXPECT_DOUBLE_EQ(rec->dimlfac(), 0.01);
  EXPECT_DOUBLE_EQ(rec->dimasz(), 250);
  EXPECT_DOUBLE_EQ(rec->dimtxt(), 350);
  EXPECT_DOUBLE_EQ(rec->dimtfac(), 0.8);
  rec->close();

  // A given name wins over the generated one; no name pointer takes the generated name.
  std::string mine = "MyDim";
  const AcDbObjectId named = CAcDimOpr::addDimStyle(s, text, 2, 500, 1000, d.db(), &mine, &created);
  EXPECT_EQ(mine, "MyDim");
  EXPECT_EQ(CAcDimOpr::GetDimStyleId("MyDim", d.db()), named);
  rec = OpenStyle(named);
  // The third number goes into the factor only: the arrow is 2.5 * 500 = 1250 whatever the 1000
  // is.
  EXPECT_DOUBLE_EQ(rec->dimlfac(), 2.0 / 500 / 1000);
  EXPECT_DOUBLE_EQ(rec->dimasz(), 1250);
  rec->close();
  const AcDbObjectId plain = CAcDimOpr::addDimStyle(s, text, 1, 200, 1, d.db(), nullptr, nullptr);
  EXPECT_EQ(CAcDimOpr::GetDimStyleId("QR_1_200_1", d.db()), plain);
  EXPECT_FALSE(plain.isNull());
}

TEST(CAcDimOpr, CreatesAStyleFromADimensionScale) {
  WorkingDrawing d;
  JDimScale scale(1, 500, 1000);
  // Assigns only the base part, so the three numbers given to the constructor stay as they are.
  static_cast<JDimStyle&>(scale) = SampleStyle();
  // This text starts the generated name, not the sample's m_sName, which is Site.
  scale.m_sStyleName = "Plan";
  int created = 0;
  const AcDbObjectId id =
      CAcDimOpr::addDimStyle(scale, CAcTextStyle(3, 0.75, TextStyleId(d.db())), d.db(), &created);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(created, 1);
  AcDbDimStyleTableRecord* rec = OpenStyle(id);
  EXPECT_EQ(rec->name(), scale.GetDimStyleName());
  EXPECT_EQ(rec->name(), "Plan_1_500_1000");
  EXPECT_DOUBLE_EQ(rec->dimlfac(), 1.0 / 500 / 1000);
  EXPECT_DOUBLE_EQ(rec->dimasz(), 2.5 * 500);
  EXPECT_DOUBLE_EQ(rec->dimtfac(), 0.75);
  rec->close();
}

// A zero divisor would give an infinite factor, a zero or negative scale zero or negative
// lengths: refused, and no style is made.
TEST(CAcDimOpr, RefusesZeroDivisorsAndScales) {
  // The style count is taken before and compared at the end, so a call that returned null but left
  // a record behind would still fail.
  WorkingDrawing d;
  const CAcTextStyle text(3, 1, TextStyleId(d.db()));
  JDimStyle s = SampleStyle();
  s.m_nAddScale = 1;
  const int before = CountDimStyles(d.db());
  struct Case {
    double a, b, c;
  };
  // Besides zero and negative numbers there is one too small to divide by, and NaN, for which
  // every ordering comparison is false.
  for (const Case& c :
       {Case{1, 0, 1}, Case{1, 100, 0}, Case{1, -100, 1}, Case{1, 1e-7, 1}, Case{1, NAN, 1}}) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
    int created = -1;
    EXPECT_TRUE(CAcDimOpr::addDimStyle(s, text, c.a, c.b, c.c, d.db(), nullptr, &created).isNull());
    EXPECT_EQ(created, 0);
    // The same three numbers must be refused when they come in a JDimScale.
    JDimScale scale(c.a, c.b, c.c);
    created = -1;
    EXPECT_TRUE(CAcDimOpr::addDimStyle(scale, text, d.db(), &created).isNull());
    EXPECT_EQ(created, 0);
  }
  // Here the scale is given directly, so only the lengths are at stake and not the factor.
  for (double bad : {0.0, -1.0, 1e-9}) {
    int created = -1;
    EXPECT_TRUE(CAcDimOpr::addDimStyle(s, text, "Bad", 1.0, bad, d.db(), &created).isNull()) << bad;
    EXPECT_EQ(created, 0);
  }
  // The scale is valid in these three calls; the infinite factor, the empty name and the character
  // < are what is refused.
  EXPECT_TRUE(CAcDimOpr::addDimStyle(s, text, "Inf", INFINITY, 1.0, d.db(), nullptr).isNull());
  EXPECT_TRUE(CAcDimOpr::addDimStyle(s, text, "", 1.0, 1.0, d.db(), nullptr).isNull()) << "no name";
  EXPECT_TRUE(CAcDimOpr::addDimStyle(s, text, "a<b", 1.0, 1.0, d.db(), nullptr).isNull())
      << "a name refused";
  EXPECT_EQ(CountDimStyles(d.db()), before);
}

TEST(CAcDimOpr, FindsStylesByNameAndByPrefix) {
  // The four names tell the rules apart: Ab must find Ab and Abc, but not aB2, where the case
  // differs, nor XAb, where the text is not at the start.
  WorkingDrawing d;
  const CAcTextStyle text;
  JDimStyle s = SampleStyle();
  const AcDbObjectId ab = CAcDimOpr::addDimStyle(s, text, "Ab", 1, 1, d.db(), nullptr);
  const AcDbObjectId abc = CAcDimOpr::addDimStyle(s, text, "Abc", 1, 1, d.db(), nullptr);
  const AcDbObjectId lower = CAcDimOpr::addDimStyle(s, text, "aB2", 1, 1, d.db(), nullptr);
  const AcDbObjectId xab = CAcDimOpr::addDimStyle(s, text, "XAb", 1, 1, d.db(), nullptr);
  EXPECT_EQ(CAcDimOpr::GetDimStyleId("Abc", d.db()), abc);
  EXPECT_EQ(CAcDimOpr::GetDimStyleId("Abc", nullptr), abc) << "null: the working drawing";
  EXPECT_TRUE(CAcDimOpr::GetDimStyleId("Abd", d.db()).isNull());
  EXPECT_TRUE(CAcDimOpr::GetDimStyleId(nullptr, d.db()).isNull());

  const AcArray<AcDbObjectId> found = CAcDimOpr::GetDatabaseDimStyle("Ab", d.db());
  ASSERT_EQ(found.length(), 2);
  EXPECT_EQ(found[0], ab);
  EXPECT_EQ(found[1], abc);
  const AcArray<AcDbObjectId> all = CAcDimOpr::GetDatabaseDimStyle("", d.db());
  // At least one style of the drawing's own comes before the four, so those are counted from the
  // end.
  ASSERT_GE(all.length(), 5) << "the drawing's own styles and the four";
  EXPECT_EQ(all[all.length() - 4], ab) << "table order";
  EXPECT_EQ(all[all.length() - 2], lower);
  EXPECT_EQ(all[all.length() - 1], xab);
  // Unlike GetDimStyleId, this lookup does not fall back to the working drawing.
  EXPECT_EQ(CAcDimOpr::GetDatabaseDimStyle("", nullptr).length(), 0) << "a database must be given";
}

TEST(CAcDimOpr, ArrowBlocksAreTheDrawingsTheHostsOrOneOfOurOwnPerName) {
  // A name is matched with the drawing's own blocks and the host's standard arrows, and gets a new
  // block only when neither has it. Repeated requests must not add blocks.
  WorkingDrawing d;
  const AcDbObjectId mine = AddBlock(d.db(), "MyArrow");
  EXPECT_EQ(CAcDimOpr::AddArrowId("MyArrow", nullptr), mine);

  AcDbObjectId host;
  ASSERT_EQ(AcDmUtil::getArrowId("_ArchTick", host, d.db()), Acad::eOk);
  // The host's names match whatever their case, and, as the next check shows, with or without the
  // leading underscore.
  EXPECT_EQ(CAcDimOpr::AddArrowId("_ARCHTICK", d.db()), host);
  EXPECT_EQ(CAcDimOpr::AddArrowId("Oblique", d.db()), CAcDimOpr::AddArrowId("_Oblique", d.db()));
  EXPECT_TRUE(CAcDimOpr::AddArrowId("", d.db()).isNull())
      << "the default closed filled arrow needs no block";

  // Counted after the host's arrows have been fetched, so that only the new block makes a
  // difference.
  const int blocks = CountBlocks(d.db());
  const AcDbObjectId own = CAcDimOpr::AddArrowId("Stroke", d.db());
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(BlockName(own), "_QR_Stroke");
  EXPECT_EQ(CountBlocks(d.db()), blocks + 1);
  EXPECT_EQ(ModelSpaceCount(d.db()), 0) << "nothing is placed in the drawing";
  // Asked again (as every style write does), the same block comes back.
  EXPECT_EQ(CAcDimOpr::AddArrowId("Stroke", d.db()), own);
  // A name that already has the prefix is not given a second one.
  EXPECT_EQ(CAcDimOpr::AddArrowId("_QR_Stroke", d.db()), own);
  EXPECT_EQ(CountBlocks(d.db()), blocks + 1);

  // The stroke: (-0.5,-0.5) to (0.5,0.5), 0.3 wide, by block.
  AcDbBlockTableRecord* rec = nullptr;
  // Opens the block's definition, since the arrow has no insert in the drawing to look at.
  ASSERT_EQ(acdbOpenObject(rec, own, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  std::vector<AcDbObjectId> members;
  for (; !it->done(); it->step()) {
    AcDbObjectId e;
    it->getEntityId(e);
    members.push_back(e);
  }
  delete it;
  rec->close();
  ASSERT_EQ(members.size(), 1u);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, members[0], AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(pl->numVerts(), 2u);
  AcGePoint2d p0, p1;
  pl->getPointAt(0, p0);
  pl->getPointAt(1, p1);
  EXPECT_EQ(p0, AcGePoint2d(-0.5, -0.5));
  EXPECT_EQ(p1, AcGePoint2d(0.5, 0.5));
  double sw = 0, ew = 0;
  // The widths at vertex 0 are those of the segment that starts there, the only one this open
  // polyline has.
  pl->getWidthsAt(0, sw, ew);
  EXPECT_DOUBLE_EQ(sw, 0.3);
  EXPECT_DOUBLE_EQ(ew, 0.3);
  // Colour 0 lets the arrow take the colour of the insert that shows it.
  EXPECT_EQ(pl->colorIndex(), 0);
  pl->close();

  // A name no block can bear gives no arrow and no block.
  EXPECT_TRUE(CAcDimOpr::AddArrowId("a<b", d.db()).isNull());
  EXPECT_EQ(CountBlocks(d.db()), blocks + 1);
}

// Styles written twice (as the plug-ins do at every drawing start) leave one arrow block
// and nothing in model space; the peer reader sees the styles' values and arrows.
TEST(CAcDimOpr, StylesAndArrowsAsThePeerReaderSeesThem) {
  // Three styles share one model arrow or differ in it: two use Stroke, one the host's dot. Stroke
  // is written three times in all, yet one block is expected.
  WorkingDrawing d;
  const CAcTextStyle text(3, 0.7, TextStyleId(d.db()));
  JDimStyle own = SampleStyle();
  own.m_sBlk = "Stroke";
  own.m_nAddScale = own.m_nAddUnit = 1;
  JDimStyle dot = SampleStyle();
  // Without a name pointer the style is called Site_1_100_1, the name the script looks up.
  ASSERT_FALSE(CAcDimOpr::addDimStyle(own, text, 1, 100, 1, d.db(), nullptr, nullptr).isNull());
  std::string name = "Dot";
  ASSERT_FALSE(CAcDimOpr::addDimStyle(dot, text, 1, 500, 1, d.db(), &name, nullptr).isNull());
  AcDbObjectId twice;
  AcDbDimStyleTableRecord* rec = NewRecord(d.db(), "Twice", &twice);
  // Written directly at scale 1, so the arrow stays 2.5. The length factor stays 1.0 and no text
  // style is set, because those are filled in by addDimStyle; the script prints a dash for the
  // missing one.
  CAcDimOpr::SetDimStyle(rec, own, 1.0, d.db());
  CAcDimOpr::SetDimStyle(rec, own, 1.0, d.db());
  rec->close();

  const std::string file = quortest::FreshDir("dimstyles") + "/styles.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for n in ('Site_1_100_1', 'Dot', 'Twice'):
    ds = doc.dimstyles.get(n)
    print(n, repr(ds.dxf.dimasz), repr(ds.dxf.dimtxt), repr(ds.dxf.dimlfac), ds.dxf.dimblk, ds.dxf.dimclrt,
          ds.dxf.get('dimtxsty', '-'), ds.dxf.dimfit)
print(sum(1 for b in doc.blocks if b.name.upper().startswith('_QR_')), len(doc.modelspace()))
for e in doc.blocks.get('_QR_Stroke'):
    print(e.dxftype(), [(round(x, 6), round(y, 6), sw, ew) for x, y, sw, ew, b in e.get_points()])
)",
                                {file}, out),
            0)
      << out;
  // For Dot, 2.5 * 500 = 1250, 3.5 * 500 = 1750 and 1 / 500 = 0.002. The line "1 0" is one block
  // of our own and an empty model space. The last vertex has zero widths because no segment starts
  // there.
  EXPECT_EQ(out,
            "Site_1_100_1 250.0 350.0 0.01 _QR_Stroke 3 Standard 3\n"
            "Dot 1250.0 1750.0 0.002 _Dot 3 Standard 3\n"
            "Twice 2.5 3.5 1.0 _QR_Stroke 3 - 3\n"
            "1 0\n"
            "LWPOLYLINE [(-0.5, -0.5, 0.3, 0.3), (0.5, 0.5, 0.0, 0.0)]\n");
}

}  // namespace
