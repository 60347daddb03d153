/*
 * Draws axis bubbles with CAcDetail::DrawAxisCode into a new drawing, reads that drawing back
 * through ReadBack as a flat list of Peer entries, and compares the entries with values worked out
 * from the arguments. Bubbles cuts the list into one group per insert and ExpectBubble checks a
 * group, so both depend on the order in which the entries come back. The tests cover sharing a
 * block definition between calls, keeping a definition made with other layers and styles, and the
 * messages shown when a table or the model space cannot be opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetailTestUtil.h"
#include "QuorCADStd/CAcDetail.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "platform/UiHooks.h"

namespace detailtest {
namespace axiscode {

using cadstdtest::WorkingDrawing;

// A definition reads back as one BLOCK entry however many inserts refer to it, so this count tells
// a reused definition from a newly made one.
int CountBlocks(const std::vector<Peer>& all) {
  return static_cast<int>(OfType(all, "BLOCK").size());
}

// The insert's entries: the INSERT line, its attributes and the circles the peer draws
// for it, starting at index i.
struct Bubble {
  // With no INSERT.ATTRIB entry after the insert, attrib stays a default Peer and ExpectBubble
  // reports the name mismatch.
  Peer insert, attrib;
  std::vector<Peer> circles;
};
// Makes one pass that relies on attributes and circles following their own INSERT: each is
// attached to the latest insert seen. Those that come before the first insert are dropped, a
// second attribute would replace the first, and BLOCK and DEF entries are passed over.
std::vector<Bubble> Bubbles(const std::vector<Peer>& all) {
  std::vector<Bubble> out;
  for (const Peer& e : all) {
    if (e.type == "INSERT")
      out.push_back({e, {}, {}});
    else if (e.type == "INSERT.ATTRIB" && !out.empty())
      out.back().attrib = e;
    else if (e.type == "INSERT>CIRCLE" && !out.empty())
      out.back().circles.push_back(e);
  }
  return out;
}

// The angle is in radians and is compared in degrees. radii lists the expected circles in drawing
// order, so a bubble with two equal radii is passed a single value. The fatal size check leaves
// this function only; the calling test goes on.
void ExpectBubble(const Bubble& b, const std::string& block, const AcGePoint3d& at, double angle,
                  const std::vector<double>& radii, const std::string& code, double h, double wf,
                  const std::string& style, const std::string& lineLayer,
                  const std::string& textLayer, const std::string& circleLayer) {
  SCOPED_TRACE(block + " " + code);
  EXPECT_EQ(b.insert.name, block);
  EXPECT_EQ(b.insert.layer, lineLayer);
  ExpectAt(b.insert.At(0), at, "insert point");
  // The definition is drawn at 1/800 of full size, so the insert has to scale by 800 on all three
  // axes: a radius of 400 is stored as 0.5 and comes out as 400 again.
  EXPECT_NEAR(b.insert.v.at(3), 800, 1e-9);
  EXPECT_NEAR(b.insert.v.at(4), 800, 1e-9);
  EXPECT_NEAR(b.insert.v.at(5), 800, 1e-9);
  ExpectDeg(b.insert.v.at(6), Deg(angle), "insert rotation");
  // The circles where the peer's own transform of the insert puts them: full size, on
  // the position.
  ASSERT_EQ(b.circles.size(), radii.size());
  for (std::size_t i = 0; i < radii.size(); ++i) {
    ExpectAt(b.circles[i].At(0), at, "circle centre");
    EXPECT_NEAR(b.circles[i].v.at(3), radii[i], 1e-6);
    // The circles belong to the definition, so their layer is that of the call which created it
    // and may differ from the insert's lineLayer.
    EXPECT_EQ(b.circles[i].layer, circleLayer) << "the definition's own";
  }
  EXPECT_EQ(b.attrib.name, style + "/AxisCode");
  EXPECT_EQ(b.attrib.text, code);
  EXPECT_EQ(b.attrib.layer, textLayer);
  // Centred on the position in both directions, turned with the bubble.
  const cadhost::TextBox box = Box(code, h, wf);
  ExpectAt(b.attrib.At(3), at, "attribute alignment point");
  // The insert point is found by going back from the centre by half the measured text width and
  // half the height, turned by the angle. For h = 350 at angle 0 it lies 175 below the position.
  ExpectAt(b.attrib.At(0), JustifiedInsert(at, (box.left + box.right) / 2, h / 2, angle),
           "attribute insert");
  EXPECT_NEAR(b.attrib.v.at(6), h, 1e-9);
  EXPECT_NEAR(b.attrib.v.at(7), wf, 1e-9);
  ExpectDeg(b.attrib.v.at(8), Deg(angle), "attribute rotation");
  // Horizontal mode 1 is centred and vertical mode 2 is middle; with these the alignment point,
  // not the insert point, fixes where the text sits.
  EXPECT_EQ(b.attrib.v.at(9), 1);
  EXPECT_EQ(b.attrib.v.at(10), 2);
}

// The block name is built from both radii and the text height. Three of the four calls use 400,
// 400 and 350 and share a definition, although their codes and angles differ; the second radius of
// 450 gives the remaining call its own.
TEST(CAcDetailAxisCode, BubblesShareOneDefinitionPerSizeAndTurnAboutTheirCentre) {
  for (const AcGeVector3d& site : kSites) {
    SCOPED_TRACE(site.x);
    WorkingDrawing d;
    const AcDbObjectId song = AddTextStyle(d.db(), "HZ", 0.8);
    const AcDbObjectId axis = AddLayer(d.db(), "Axis"), codes = AddLayer(d.db(), "AxisText");
    const CAcTextStyle style(350, 0.8, song);
    resbuf* mark = MarkData(d.db(), "QUOR_TEST", "axis");
    // Peer coordinates are read relative to the site.
    const AcGePoint3d a = P(1000, 2000), b = P(9000, 2000), c = P(1000, -6000), e = P(-5000, 3000);
    const AcDbObjectId first =
        CAcDetail::DrawAxisCode(d.db(), a + site, 0, 400, 400, "A", style, axis, codes, mark);
    // With a null database the bubble must still land in the working drawing: it is expected
    // second in the read-back of d.db().
    const AcDbObjectId second =
        CAcDetail::DrawAxisCode(nullptr, b + site, 0, 400, 400, "B", style, axis, codes, mark);
    const AcDbObjectId twin =
        CAcDetail::DrawAxisCode(d.db(), c + site, 0, 400, 450, "C", style, axis, codes, nullptr);
    // The code is passed as a number here and must be written as the text "12".
    const AcDbObjectId turned = CAcDetail::DrawAxisCode(d.db(), e + site, kPi / 2, 400, 400, 12,
                                                        style, axis, codes, nullptr);
    // The test owns this chain and frees it after the last call that uses it. The extended data is
    // checked afterwards, so the drawing must not depend on the chain still existing.
    acutRelRb(mark);
    for (const AcDbObjectId& id : {first, second, twin, turned}) ASSERT_FALSE(id.isNull());

    const std::vector<Peer> all = ReadBack(d.db(), site, "axiscode");
    const std::vector<Bubble> bubbles = Bubbles(all);
    ASSERT_EQ(bubbles.size(), 4u);
    ExpectBubble(bubbles[0], "QRAxisCode_400_400_350", a, 0, {400}, "A", 350, 0.8, "HZ", "Axis",
                 "AxisText", "Axis");
    ExpectBubble(bubbles[1], "QRAxisCode_400_400_350", b, 0, {400}, "B", 350, 0.8, "HZ", "Axis",
                 "AxisText", "Axis");
    ExpectBubble(bubbles[2], "QRAxisCode_400_450_350", c, 0, {400, 450}, "C", 350, 0.8, "HZ",
                 "Axis", "AxisText", "Axis");
    ExpectBubble(bubbles[3], "QRAxisCode_400_400_350", e, kPi / 2, {400}, "12", 350, 0.8, "HZ",
                 "Axis", "AxisText", "Axis");
    EXPECT_EQ(OfType(all, "INSERT")[0].xdata, "axis");
    // Index 2 is the bubble drawn with a null chain.
    EXPECT_EQ(OfType(all, "INSERT")[2].xdata, "");

    // Two definitions, each drawn at 1/800: the attribute definition, then the circles.
    EXPECT_EQ(CountBlocks(all), 2);
    std::vector<Peer> defs;
    for (const Peer& p : all)
      if (p.type == "BLOCK" || p.type.rfind("DEF.", 0) == 0) defs.push_back(p);
    // Equal radii give a BLOCK, an attribute definition and one circle, which makes 3 entries;
    // different radii add a second circle and make 4. The second definition therefore starts at
    // index 3, with its circles at 5 and 6.
    ASSERT_EQ(defs.size(), 3u + 4u);
    EXPECT_EQ(defs[0].name, "QRAxisCode_400_400_350");
    EXPECT_EQ(defs[0].v.at(0), 2);
    EXPECT_EQ(defs[1].type, "DEF.ATTDEF");
    EXPECT_EQ(defs[1].name, "HZ/AxisCode");
    EXPECT_EQ(defs[1].text, "A") << "the first code is the default";
    EXPECT_EQ(defs[1].layer, "AxisText");
    EXPECT_NEAR(defs[1].v.at(6), 350.0 / 800, 1e-12);
    // This is (0.18375, -0.21875), away from the block's origin. ExpectBubble still wants the
    // attribute of each insert exactly on the position, so the attribute cannot simply take over
    // the definition's point.
    ExpectAt(defs[1].At(3), P(0.42 * 350 / 800, -0.5 * 350 / 800), "definition alignment point");
    EXPECT_EQ(defs[2].type, "DEF.CIRCLE");
    ExpectAt(defs[2].At(0), P(0, 0), "definition circle");
    EXPECT_NEAR(defs[2].v.at(3), 0.5, 1e-12);
    EXPECT_EQ(defs[3].name, "QRAxisCode_400_450_350");
    EXPECT_EQ(defs[3].v.at(0), 3);
    EXPECT_NEAR(defs[5].v.at(3), 0.5, 1e-12);
    EXPECT_NEAR(defs[6].v.at(3), 450.0 / 800, 1e-12);
  }
}

// Layers, text style and width factor are not part of the block name, so the second call finds the
// first call's definition and leaves it as it was. Its insert and attribute follow the second
// call, while the circles stay on L1.
TEST(CAcDetailAxisCode, AnEarlierDefinitionIsReusedWhateverItWasDrawnWith) {
  for (const AcGeVector3d& site : kSites) {
    WorkingDrawing d;
    const AcDbObjectId narrow = AddTextStyle(d.db(), "Narrow", 0.7),
                       wide = AddTextStyle(d.db(), "Wide", 1.0);
    const AcDbObjectId l1 = AddLayer(d.db(), "L1"), t1 = AddLayer(d.db(), "T1");
    const AcDbObjectId l2 = AddLayer(d.db(), "L2"), t2 = AddLayer(d.db(), "T2");
    const AcGePoint3d a = P(0, 0), b = P(3000, 0);
    ASSERT_FALSE(CAcDetail::DrawAxisCode(d.db(), a + site, 0, 2.5, 2.5, "1",
                                         CAcTextStyle(3.5, 0.7, narrow), l1, t1, nullptr)
                     .isNull());
    // Same radii and height, other layers, style and width factor.
    ASSERT_FALSE(CAcDetail::DrawAxisCode(d.db(), b + site, kPi, 2.5, 2.5, "2",
                                         CAcTextStyle(3.5, 1.0, wide), l2, t2, nullptr)
                     .isNull());
    const std::vector<Peer> all = ReadBack(d.db(), site, "axisreuse");
    EXPECT_EQ(CountBlocks(all), 1);
    const std::vector<Peer> attdefs = OfType(all, "DEF.ATTDEF");
    ASSERT_EQ(attdefs.size(), 1u);
    EXPECT_EQ(attdefs[0].name, "Narrow/AxisCode");
    EXPECT_EQ(attdefs[0].layer, "T1");
    EXPECT_EQ(OfType(all, "DEF.CIRCLE").at(0).layer, "L1");
    const std::vector<Bubble> bubbles = Bubbles(all);
    ASSERT_EQ(bubbles.size(), 2u);
    ExpectBubble(bubbles[0], "QRAxisCode_2.5_2.5_3.5", a, 0, {2.5}, "1", 3.5, 0.7, "Narrow", "L1",
                 "T1", "L1");
    ExpectBubble(bubbles[1], "QRAxisCode_2.5_2.5_3.5", b, kPi, {2.5}, "2", 3.5, 1.0, "Wide", "L2",
                 "T2", "L1");
  }
}

// Remembers the boxes shown and answers OK.
class RecordingUi : public plat::HeadlessUiHost {
 public:
  // The current host is saved before this one replaces it, so that the destructor can put it back.
  // Instances must therefore end in the reverse order of their creation.
  RecordingUi() : m_before(&plat::Ui()) {
    echo = false;
    plat::SetUiHost(this);
  }
  ~RecordingUi() override { plat::SetUiHost(m_before); }
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    shown.push_back(text);
    return plat::IDOK;
  }
  std::vector<std::string> shown;

 private:
  plat::UiHost* m_before;
};

// Holding a table or record open for write makes the function's own open of it fail. The two
// blocks stop it at different stages: the first before anything is made, the second after the
// definition exists.
TEST(CAcDetailAxisCode, TablesOpenElsewhereDrawNoBubbleAndSaySo) {
  WorkingDrawing d;
  const AcDbObjectId song = AddTextStyle(d.db(), "HZ", 1.0);
  const CAcTextStyle style(3.5, 1.0, song);
  const AcDbObjectId layer = d.db()->clayer();
  {
    RecordingUi ui;
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(d.db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(CAcDetail::DrawAxisCode(d.db(), P(0, 0), 0, 4, 4, "A", style, layer, layer, nullptr)
                    .isNull());
    // Closed before the read-back, which needs the drawing free again.
    table->close();
    EXPECT_EQ(ui.shown, std::vector<std::string>{"Blocktable open wrong!"});
  }
  std::vector<Peer> all = ReadBack(d.db(), kSites[0], "axisblocked");
  EXPECT_EQ(CountBlocks(all), 0);
  EXPECT_TRUE(OfType(all, "INSERT").empty());

  {
    // The space does not open: the definition is made and kept, the bubble is not drawn.
    RecordingUi ui;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, d.db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(CAcDetail::DrawAxisCode(d.db(), P(0, 0), 0, 4, 4, "A", style, layer, layer, nullptr)
                    .isNull());
    space->close();
    EXPECT_EQ(ui.shown, std::vector<std::string>{"Blocktable record open wrong!"});
    // The next call takes that definition and draws.
    EXPECT_FALSE(
        CAcDetail::DrawAxisCode(d.db(), P(0, 0), 0, 4, 4, "B", style, layer, layer, nullptr)
            .isNull());
    // Still the one message from the failed call: a successful draw shows none.
    EXPECT_EQ(ui.shown.size(), 1u);
  }
  all = ReadBack(d.db(), kSites[0], "axisnospace");
  EXPECT_EQ(CountBlocks(all), 1);
  ASSERT_EQ(OfType(all, "INSERT").size(), 1u);
  // The reused definition was made with "A", so this shows that the attribute takes its text from
  // the current call and not from the definition.
  EXPECT_EQ(OfType(all, "INSERT.ATTRIB").at(0).text, "B");
}

}  // namespace axiscode
}  // namespace detailtest
