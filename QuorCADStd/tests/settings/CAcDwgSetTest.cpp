#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorPython.h"
#include "QuorStd/CJSysVar.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using Texts = std::vector<std::string>;

// A host with a current drawing, the settings file as the test found it afterwards, and
// the frame's logical records given by the test.
class DwgSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = CJSysVar::GetSettingFile();
    hadFile = std::filesystem::exists(file);
    if (hadFile) saved = quortest::ReadFile(file);
    CFrameGlobeInfo* f = FrameGlobeInfo();
    savedInit = f->m_bDwgInit;
    savedSysLayers = f->m_arSysLayer;
    savedUserLayers = f->m_arUserLayer;
    savedSysFonts = f->m_arSysFont;
    savedUserFonts = f->m_arUserFont;
    f->m_bDwgInit = 1;
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acDocManager->curDocument()->database();
  }
  void TearDown() override {
    if (hadFile)
      quortest::WriteFile(file, saved);
    else
      std::filesystem::remove(file);
    CFrameGlobeInfo* f = FrameGlobeInfo();
    f->m_bDwgInit = savedInit;
    f->m_arSysLayer = savedSysLayers;
    f->m_arUserLayer = savedUserLayers;
    f->m_arSysFont = savedSysFonts;
    f->m_arUserFont = savedUserFonts;
  }
  // What layer "0" holds under the application.
  Texts Stored(const char* app, AcDbDatabase* in = nullptr) {
    Texts texts;
    AcDbObject* rec = CAcDwgSet::GetAcDbSaveRecord(1, in ? in : db);
    if (!rec) return {"<no record>"};
    CAcOpr::GetXdata(rec, app, texts);
    rec->close();
    return texts;
  }
  void Store(const char* app, const Texts& texts) {
    AcDbObject* rec = CAcDwgSet::GetAcDbSaveRecord(0, db);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(CAcOpr::SetXdata(rec, app, texts), 1);
    rec->close();
  }
  std::string SaveDrawing(const char* name) {
    const std::string path = quortest::FreshDir("dwgset") + "/" + name + ".dxf";
    EXPECT_EQ(db->saveAs(path.c_str()), Acad::eOk);
    return path;
  }

  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  std::string file, saved;
  bool hadFile = false;
  int savedInit = 0;
  JLayerArray savedSysLayers, savedUserLayers;
  JFontArray savedSysFonts, savedUserFonts;
};

TEST_F(DwgSetTest, ScalesLiveInTheDrawingWithTheFileAsFallback) {
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_DRAW_SCALE", 25.0), 1);
  EXPECT_EQ(CAcDwgSet::GetDrawScale(db), 25);
  EXPECT_EQ(CAcDwgSet::SetDrawScale(100, db), 1);
  EXPECT_EQ(CAcDwgSet::SetPlotScale(0.5, nullptr), 1);
  EXPECT_EQ(CAcDwgSet::GetDrawScale(db), 100);
  EXPECT_EQ(CAcDwgSet::GetPlotScale(db), 0.5);
  EXPECT_EQ(Stored("QR_DRAW_SCALE"), Texts{"100"});
  EXPECT_EQ(Stored("QR_PLOT_SCALE"), Texts{"0.5"});

  const std::string path = SaveDrawing("scales");
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(path.c_str()), Acad::eOk);
  EXPECT_EQ(CAcDwgSet::GetDrawScale(&back), 100);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
l = doc.layers.get('0')
for app in ('QR_DRAW_SCALE', 'QR_PLOT_SCALE'):
    print(app, [v for c, v in l.get_xdata(app)])
)",
                                {path}, out),
            0)
      << out;
  EXPECT_EQ(out, "QR_DRAW_SCALE ['100']\nQR_PLOT_SCALE ['0.5']\n");
}

// A damaged or foreign value reads as none stored, so no caller divides by zero.
TEST_F(DwgSetTest, DamagedScalesGiveTheFileDefault) {
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_DRAW_SCALE", 25.0), 1);
  for (const Texts& damaged :
       {Texts{"abc"}, Texts{"0"}, Texts{"-5"}, Texts{"12abc"}, Texts{""}, Texts{"nan"}}) {
    Store("QR_DRAW_SCALE", damaged);
    EXPECT_EQ(CAcDwgSet::GetDrawScale(db), 25) << damaged[0];
    EXPECT_EQ(Stored("QR_DRAW_SCALE"), damaged);
  }
  for (const char* bad : {"abc", "0", "-2"}) {
    ASSERT_EQ(CJSysVar::SetVar("DWG_D_DRAW_SCALE", bad), 1);
    EXPECT_EQ(CAcDwgSet::GetDrawScale(db), 1) << bad;
  }
  Store("QR_UNIT_SCALE", {"x", "2", "5"});
  ASSERT_EQ(CJSysVar::SetVar("DWG_N_UNIT_SCALE", 1), 1);
  int kind = -1;
  EXPECT_EQ(CAcDwgSet::GetUnitScale(&kind, nullptr, nullptr, db), 10);
  EXPECT_EQ(kind, 1);
}

TEST_F(DwgSetTest, UnitScales) {
  struct Case {
    const char* what;
    int kind;
    double cad, unit;
    int askKind;  // 0: the stored kind
    double ratio;
    int kindOut;
  };
  const Case cases[] = {
      {"own scales", 3, 2, 5, 0, 2.5, 3},
      {"centimetres", 1, 2, 5, 0, 10, 1},
      {"a zero drawing-unit scale", 3, 0, 5, 0, 5, 3},
      {"kind 2 asked", 3, 2, 5, 12, 1000, 3},
      {"kind 0 asked", 2, 1, 1, 10, 1, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(CAcDwgSet::SetUnitScale(c.kind, c.cad, c.unit, db), 1);
    int kind = c.askKind;
    double cad = -1, unit = -1;
    EXPECT_EQ(CAcDwgSet::GetUnitScale(&kind, &cad, &unit, db), c.ratio) << c.what;
    EXPECT_EQ(kind, c.kindOut) << c.what;
  }
  EXPECT_EQ(CAcDwgSet::GetUnitScale(2, db), 1000);
  EXPECT_EQ(CAcDwgSet::GetUnitScale(1, db), 10);
  ASSERT_EQ(CAcDwgSet::SetUnitScale(3, 2, 5, db), 1);
  EXPECT_EQ(Stored("QR_UNIT_SCALE"), (Texts{"3", "2", "5"}));
}

TEST_F(DwgSetTest, LineScaleFollowsThePlotScale) {
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_LINE_SCALE", 10.0), 1);
  ASSERT_EQ(CJSysVar::SetVar("DWG_N_LINE_SCALE", 1), 1);
  ASSERT_EQ(CAcDwgSet::SetPlotScale(50, db), 1);
  double base = 0;
  int byPlot = -1;
  EXPECT_EQ(CAcDwgSet::GetLineScale(&base, &byPlot), 500);
  EXPECT_EQ(base, 10);
  EXPECT_EQ(byPlot, 1);
  ASSERT_EQ(CJSysVar::SetVar("DWG_N_LINE_SCALE", 0), 1);
  EXPECT_EQ(CAcDwgSet::GetLineScale(nullptr, nullptr), 10);
}

// Option items keep their fields whatever they hold, also in the saved file.
TEST_F(DwgSetTest, OptionsWithSeparatorsInsideSurvive) {
  BillRecord options;
  options.Add(BillItem("Width", "3.5", "m"));
  options.Add(BillItem("a::>>b", "::>>", "i1::>>i2"));
  options.Add(BillItem("C:\\dir\\", "x:", ">y\\>"));
  options.Add(BillItem("", "", ""));
  ASSERT_EQ(CAcDwgSet::SetCurrentOptions(options, db), 1);
  ASSERT_EQ(CAcDwgSet::SetCurrentSelect("Set 2", db), 1);
  // A plain item keeps the layout earlier drawings have.
  EXPECT_EQ(Stored("QR_CURRENT_OPTION").front(), "Width::>>3.5::>>m");

  const std::string path = SaveDrawing("options");
  ASSERT_EQ(acDocManager->appContextOpenDocument(path.c_str()), Acad::eOk);
  AcDbDatabase* reopened = acDocManager->curDocument()->database();
  ASSERT_NE(reopened, db);
  BillRecord back;
  EXPECT_EQ(CAcDwgSet::GetCurrentOptions(back, reopened), 4);
  ASSERT_EQ(back.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[i].m_sName, options[i].m_sName) << i;
    EXPECT_EQ(back[i].m_sValue, options[i].m_sValue) << i;
    EXPECT_EQ(back[i].m_sInfo, options[i].m_sInfo) << i;
  }
  EXPECT_EQ(CAcDwgSet::GetCurrentSelect(reopened), "Set 2");

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for c, v in doc.layers.get('0').get_xdata('QR_CURRENT_OPTION'):
    print(v)
)",
                                {path}, out),
            0)
      << out;
  EXPECT_EQ(out,
            "Width::>>3.5::>>m\na::\\>\\>b::>>::\\>\\>::>>i1::\\>\\>i2\nC:\\dir\\::>>x:::>>\\>"
            "y\\\\\\>\n::>>::>>\n");
}

// Options that extended data cannot hold go into a record of the layer's dictionary
// and come back whole; short ones later take their place again.
TEST_F(DwgSetTest, LongOptionsAreKeptInARecord) {
  BillRecord options;
  for (int i = 0; i < 80; ++i)
    options.Add(BillItem("Item" + std::to_string(i), std::string(300, 'v'), "info"));
  ASSERT_EQ(CAcDwgSet::SetCurrentOptions(options, db), 1);
  EXPECT_TRUE(Stored("QR_CURRENT_OPTION").empty());
  BillRecord back;
  EXPECT_EQ(CAcDwgSet::GetCurrentOptions(back, db), 80);
  EXPECT_EQ(back, options);

  const std::string path = SaveDrawing("long");
  AcDbDatabase reread(false, true);
  ASSERT_EQ(reread.readDwgFile(path.c_str()), Acad::eOk);
  BillRecord fromFile;
  EXPECT_EQ(CAcDwgSet::GetCurrentOptions(fromFile, &reread), 80);
  EXPECT_EQ(fromFile, options);

  BillRecord shorter;
  shorter.Add(BillItem("Width", "3.5", "m"));
  ASSERT_EQ(CAcDwgSet::SetCurrentOptions(shorter, db), 1);
  BillRecord now;
  EXPECT_EQ(CAcDwgSet::GetCurrentOptions(now, db), 1);
  EXPECT_EQ(now, shorter);
  AcDbObject* rec = CAcDwgSet::GetAcDbSaveRecord(1, db);
  ASSERT_NE(rec, nullptr);
  Texts left;
  EXPECT_EQ(CAcOpr::GetXDict(rec, "QR_CURRENT_OPTION", left), 0);
  rec->close();
}

TEST_F(DwgSetTest, WithoutACurrentDocumentNothingIsStored) {
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_PLOT_SCALE", 20.0), 1);
  ASSERT_EQ(CAcDwgSet::SetPlotScale(5, db), 1);
  ASSERT_EQ(acDocManager->closeDocument(acDocManager->curDocument()), Acad::eOk);
  ASSERT_EQ(acDocManager->curDocument(), nullptr);
  AcDbDatabase side(true, true);
  BillRecord options;
  options.Add(BillItem("a", "b", "c"));
  EXPECT_EQ(CAcDwgSet::SetCurrentOptions(options, &side), 0);
  EXPECT_EQ(CAcDwgSet::GetCurrentOptions(options, &side), 0);
  EXPECT_EQ(CAcDwgSet::SetCurrentSelect("s", &side), 0);
  EXPECT_EQ(CAcDwgSet::GetCurrentSelect(&side), "");
  EXPECT_EQ(CAcDwgSet::SetDrawScale(3, &side), 0);
  EXPECT_EQ(CAcDwgSet::SetUnitScale(3, 1, 1, &side), 0);
  EXPECT_EQ(CAcDwgSet::GetPlotScale(&side), 20);
  AcDbObject* rec = CAcDwgSet::GetAcDbSaveRecord(1, &side);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->xDataApplications().empty());
  rec->close();
}

TEST_F(DwgSetTest, LogicalLayersStylesAndDimensionStyles) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  JLayer road("道路", "Road", 3, "Continuous");
  JLayer follows("图框", "Frame", 2, "Continuous");
  follows.bByUser = 2;
  f->m_arSysLayer = JLayerArray();
  f->m_arSysLayer.push_back(road);
  f->m_arSysLayer.push_back(follows);
  JFont dim("尺寸标注", "DimText", "宋体", "", 2.5, 0.8);
  f->m_arSysFont = JFontArray();
  f->m_arSysFont.push_back(dim);

  const AcDbObjectId id = CAcDwgSet::GetLayer("道路", db);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(CAcLayerOpr::GetLayerName(id), "Road");
  EXPECT_EQ(CAcDwgSet::GetLayer("道路", db), id);
  EXPECT_TRUE(CAcDwgSet::GetLayer("图框", db).isNull());
  EXPECT_TRUE(CAcLayerOpr::GetLayerId("Frame", db).isNull());
  EXPECT_TRUE(CAcDwgSet::GetLayer("未知", db).isNull());

  const CAcTextStyle style = CAcDwgSet::GetAcTextStyle("尺寸标注", db);
  EXPECT_EQ(style.StyleId, CAcTextOpr::GetTextStyleId("DimText", db));
  EXPECT_FALSE(style.StyleId.isNull());
  EXPECT_EQ(style.Height, 2.5);
  EXPECT_TRUE(CAcDwgSet::GetTextStyle("未知", db).isNull());

  const AcDbObjectId dimStyle = CAcDwgSet::GetDimStyle("标注", JDimScale(1, 100, 1), db);
  EXPECT_FALSE(dimStyle.isNull());
}

TEST_F(DwgSetTest, HostSwitches) {
  EXPECT_EQ(CAcOpr::setOsMode("ignored"), 1);
  resbuf value;
  ASSERT_EQ(acedGetVar("OSMODE", &value), RTNORM);
  EXPECT_EQ(value.restype, RTSHORT);
  EXPECT_EQ(value.resval.rint, 14);

  // The space switches act on a layout's paper space.
  db->setTilemode(false);
  CAcOpr::switchToModelSpace();
  EXPECT_EQ(CAcOpr::GetCurSpace(db), "*Model_Space");
  CAcOpr::switchToPaperSpace();
  EXPECT_EQ(CAcOpr::GetCurSpace(db), "*Paper_Space");
  CAcOpr::switchToModelSpace();
  EXPECT_EQ(CAcOpr::GetCurSpace(db), "*Model_Space");

  JLayerArray lines;
  EXPECT_EQ(CAcDwgSet::ReadLineTypeFile(lines, "acadiso.lin"), 1);
  EXPECT_GT(lines.size(), 1u);
  host.ClearOutput();
  JLayerArray none;
  EXPECT_EQ(CAcDwgSet::ReadLineTypeFile(none, "missing.lin"), 0);
  EXPECT_EQ(host.Output(), "Could not find file missing.lin.\n");
}

}  // namespace
