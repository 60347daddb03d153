/*
 * Exercises how the drawing settings are loaded, resolved, reported when damaged and reset to
 * defaults. A test writes ini files into the user's location, lets InitDwgSetting,
 * SaveDefaultValue or a CJDwgSet getter read them, and then looks at the tables of the one
 * CFrameGlobeInfo object. A load flag in that object makes a second load do nothing, so the
 * fixture clears flag and tables around each test. Diagnostics are caught by a recorder that
 * stands in for the user interface.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorBoundedRun.h"
#include "QuorTestUtil.h"
#include "QuorView/CExcelSetup.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

// Every test starts with unloaded drawing settings and no settings files of the user,
// and leaves the settings object as it found it.
class DwgSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    STDGlobeInfo();  // the libraries have started
    CFrameGlobeInfo* f = FrameGlobeInfo();
    // The binding and the root are saved before anything is changed; TearDown also runs after a
    // failed ASSERT, so they are put back in that case too.
    savedBinding = f->m_optionBinding;
    savedRoot = STDGlobeInfo()->m_sRootPath;
    Unload();
    RemoveUserFiles();
  }
  void TearDown() override {
    STDGlobeInfo()->m_sRootPath = savedRoot;
    RemoveUserFiles();
    Unload();
    FrameGlobeInfo()->m_optionBinding = savedBinding;
  }
  static void Unload() {
    CFrameGlobeInfo* f = FrameGlobeInfo();
    // Clearing the flag is what makes the next load read the files again. The tables must be
    // emptied as well, because a load leaves a table as it is when its section is missing or
    // damaged.
    f->m_bDwgInit = 0;
    f->m_arUserLayer.clear();
    f->m_arSysLayer.clear();
    f->m_arUserFont.clear();
    f->m_arSysFont.clear();
    f->m_arDefLayer.clear();
    f->m_arDefFont.clear();
    f->m_dimStyle.Reset();
  }
  static void RemoveUserFiles() {
    // Removing a file that does not exist is no error for fs::remove, so the order of tests and
    // what they wrote do not matter.
    const std::string loc = STDGlobeInfo()->GetLocaPath();
    for (const char* name : {"QuorCADCfg.ini", "QRDefaultCfg.ini", "Frame.ini"})
      fs::remove(loc + name);
  }
  static std::string CadFile() { return STDGlobeInfo()->GetLocaPath() + "QuorCADCfg.ini"; }
  static std::string DefaultFile() { return STDGlobeInfo()->GetLocaPath() + "QRDefaultCfg.ini"; }
  static std::string ShippedDefaults() {
    return quortest::ReadFile(std::string(QUOR_TEST_SOURCE_DIR) +
                              "/../data/Support/Location/QRDefaultCfg.ini");
  }

  COptionBinding savedBinding;
  std::string savedRoot;
};

TEST_F(DwgSettings, ANewUserGetsTheShippedDefaultsAndTheScalarDefaults) {
  // Were the shipped file empty, the byte comparison below could hold without anything having been
  // copied.
  ASSERT_FALSE(ShippedDefaults().empty());
  FrameGlobeInfo()->InitDwgSetting();
  // The user's default file is the shipped one, byte for byte.
  EXPECT_EQ(quortest::ReadFile(DefaultFile()), ShippedDefaults());
  const JLayer outer = CJDwgSet::GetLayerParam("表格外框线");
  EXPECT_EQ(outer.LayerTag, "表格外框线");
  EXPECT_EQ(outer.Color, 4);
  EXPECT_EQ(CJDwgSet::GetLayerParam("表格内框线").Color, 1);
  const JFont table = CJDwgSet::GetTextParam("表格文字");
  EXPECT_EQ(table.TextTag, "表格文字");
  EXPECT_DOUBLE_EQ(table.Height, 2.5);
  EXPECT_DOUBLE_EQ(table.WidthFactor, 0.7);
  // The dimension style writes with the text style "尺寸标注" at its height.
  const JDimStyle dim = CJDwgSet::GetDimStyleParam("whatever");
  // The argument "whatever" does not select a style: the same record, named "QRCAD", comes back.
  EXPECT_EQ(dim.m_font.TextTag, "尺寸标注");
  EXPECT_DOUBLE_EQ(dim.m_dTxt, 2.5);
  EXPECT_EQ(dim.m_sName, "QRCAD");
  // An unknown symbol is an empty record.
  EXPECT_EQ(CJDwgSet::GetLayerParam("没有").LayerTag, "");
  // An unknown symbol still has a usable colour, 7, so callers must test LayerTag to tell whether
  // a layer was found.
  EXPECT_EQ(CJDwgSet::GetLayerParam("没有").Color, 7);

  EXPECT_DOUBLE_EQ(CJDwgSet::GetLineWidth(), 0.5);
  EXPECT_EQ(CJDwgSet::GetDecPlaces(), -1);
  EXPECT_DOUBLE_EQ(CJDwgSet::GetDrawScale(), 1.0);
  EXPECT_DOUBLE_EQ(CJDwgSet::GetPlotScale(), 1.0);
  EXPECT_DOUBLE_EQ(CJDwgSet::GetUnitScale(-1), 1.0);
  // Loading wrote nothing of the user's.
  EXPECT_FALSE(fs::exists(FrameGlobeInfo()->GetSettFile()));
}

TEST_F(DwgSettings, RedirectedRecordsResolveToTheUserTableWhenItHasTheSymbol) {
  // In a system record the fifth field switches redirection on and the sixth names the user
  // record. LAYER_0 points to a record that exists, LAYER_1 to one that does not, and LAYER_2
  // repeats the symbol of LAYER_0 without redirection.
  quortest::WriteFile(
      CadFile(),
      "[FKEY_LAYER_USER]\r\nCount=1\r\nLAYER_0=我的线|MyLine|5|DASHED|0||acadiso.lin\r\n"
      "[FKEY_LAYER_SYSTEM]\r\nCount=3\r\n"
      "LAYER_0=轮廓|轮廓线|1|Continuous|1|我的线|acadiso.lin\r\n"
      "LAYER_1=中心|中心线|2|CENTER|1|缺失|acadiso.lin\r\n"
      "LAYER_2=轮廓|第二条|3|Continuous|0||acadiso.lin\r\n"
      "[FKEY_FONT_USER]\r\nCount=1\r\nFONT_0=我的字|MyText|仿宋||4|0.8|0|\r\n"
      "[FKEY_FONT_SYSTEM]\r\nCount=2\r\n"
      "FONT_0=尺寸标注|dim|宋体||3|0.7|1|我的字\r\n"
      "FONT_1=说明|note|宋体||5|0.6|1|缺失\r\n");
  // InitDwgSetting is not called here: the first getter loads the settings itself. Of the two
  // records for "轮廓" the first wins, and it resolves to the user's "MyLine".
  EXPECT_EQ(CJDwgSet::GetLayerParam("轮廓").Name, "MyLine");
  EXPECT_EQ(CJDwgSet::GetLayerParam("轮廓").Color, 5);
  EXPECT_EQ(CJDwgSet::GetLayerParam("中心").Name, "中心线");  // user record missing
  EXPECT_EQ(CJDwgSet::GetLayerParam("轮廓 ").LayerTag, "");   // exact symbols only
  EXPECT_EQ(CJDwgSet::GetTextParam("尺寸标注").StyleName, "MyText");
  EXPECT_EQ(CJDwgSet::GetTextParam("说明").StyleName, "note");
  // The dimension style takes the resolved text style's height.
  EXPECT_DOUBLE_EQ(CJDwgSet::GetDimStyleParam("").m_dTxt, 4.0);

  // The conversion works record by record and not by symbol, so the duplicate "轮廓" keeps its own
  // name "第二条" and the count stays 3.
  JLayerArray logical = FrameGlobeInfo()->m_arSysLayer;
  const JLayerArray concrete = CJDwgSet::GetNoLogicLayer(logical);
  ASSERT_EQ(concrete.size(), 3u);
  EXPECT_EQ(concrete[0].Name, "MyLine");
  EXPECT_EQ(concrete[1].Name, "中心线");
  EXPECT_EQ(concrete[2].Name, "第二条");
  JFontArray fonts = FrameGlobeInfo()->m_arSysFont;
  const JFontArray concreteFonts = CJDwgSet::GetNoLogicFont(fonts);
  ASSERT_EQ(concreteFonts.size(), 2u);
  EXPECT_EQ(concreteFonts[0].StyleName, "MyText");
  EXPECT_EQ(concreteFonts[1].StyleName, "note");
}

TEST_F(DwgSettings, BoundPagesComeFromTheStandardFileAndTheRestFromTheUsersFile) {
  const std::string standard = quortest::FreshDir("standard") + "/院标.ini";
  quortest::WriteFile(
      standard,
      "[FKEY_LAYER_SYSTEM]\nCount=1\nLAYER_0=轮廓|院标轮廓|6|Continuous|0||acadiso.lin\n"
      "[FKEY_FONT_SYSTEM]\nCount=1\nFONT_0=说明|院标说明|宋体||7|0.7|0|\n"
      "[FKEY_DIMSTYLE_SYSTEM]\nName=院标\n");
  quortest::WriteFile(
      CadFile(),
      "[FKEY_LAYER_SYSTEM]\nCount=1\nLAYER_0=轮廓|个人轮廓|2|Continuous|0||acadiso.lin\n"
      "[FKEY_FONT_SYSTEM]\nCount=1\nFONT_0=说明|个人说明|宋体||3|0.7|0|\n"
      "[FKEY_DIMSTYLE_SYSTEM]\nName=个人\n");
  // This is a copy, so the changes can reach the settings object only through the file saved
  // below.
  COptionBinding stored = FrameGlobeInfo()->m_optionBinding;
  stored.m_bBindingFile = 1;
  stored.m_sBindingFile = standard;
  // Every page is unbound first, then two are bound; the lower-case "true" must count as well.
  // Text styles stay unbound and so come from the user's file.
  for (BillItem& page : stored.m_arPage) page.m_sValue = "FALSE";
  stored.m_arPage.SetValueByName("系统图层", "TRUE");
  stored.m_arPage.SetValueByName("标注样式", "true");
  // A path stored earlier must not win: after the load the binding has to name the current CAD
  // file again.
  stored.m_sSystemFile = "/stale/elsewhere.ini";
  ASSERT_EQ(stored.SaveDataToINI("FRAMEOPTIONS", "SYS", FrameGlobeInfo()->GetSettFile()), 1);

  FrameGlobeInfo()->InitDwgSetting();
  EXPECT_EQ(CJDwgSet::GetLayerParam("轮廓").Name, "院标轮廓");
  EXPECT_EQ(CJDwgSet::GetTextParam("说明").StyleName, "个人说明");
  EXPECT_EQ(CJDwgSet::GetDimStyleParam("").m_sName, "院标");
  // The CAD configuration and default files always follow the settings object.
  EXPECT_EQ(FrameGlobeInfo()->m_optionBinding.m_sSystemFile, CadFile());
  EXPECT_EQ(FrameGlobeInfo()->m_optionBinding.m_sDefaultFile, DefaultFile());

  // Loaded once: later changes of the files do not reach the tables.
  quortest::WriteFile(standard,
                      "[FKEY_LAYER_SYSTEM]\nCount=1\nLAYER_0=轮廓|改过|6|Continuous|0||x\n");
  // No Unload comes before this call, so the load flag is still set and the rewritten standard
  // file is not read.
  FrameGlobeInfo()->InitDwgSetting();
  EXPECT_EQ(CJDwgSet::GetLayerParam("轮廓").Name, "院标轮廓");
}

TEST_F(DwgSettings, DamagedSectionsAreReportedWithFileAndLineAndChangeNothing) {
  const std::string text =
      "[FKEY_BASE_CFG]\n"
      "DWG_D_LINE_WIDTH=0.35\n"
      "[FKEY_LAYER_USER]\n"
      "Count=zwei\n"
      "LAYER_0=A|A|1|Continuous|0||acadiso.lin\n"
      "[FKEY_FONT_SYSTEM]\n"
      "Count=1\n"
      "FONT_0=说明|note|宋体||high|0.7|0|\n";
  quortest::WriteFile(CadFile(), text);
  CFrameGlobeInfo* f = FrameGlobeInfo();
  // The tables are filled beforehand to show that a damaged section leaves them alone, neither
  // emptying them nor adding the readable part.
  f->m_arUserLayer.push_back(JLayer("kept", "kept", 3, "Continuous"));
  f->m_arSysFont.push_back(JFont("old", "old", "宋体", "", 2.0, 0.7));

  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  f->InitDwgSetting();
  std::vector<std::string> reports;
  // rfind with position 0 tests for a prefix. Reports on other files are dropped, and cutting off
  // the path leaves text such as ":4: [FKEY_LAYER_USER]".
  for (const std::string& d : ui.diagnostics)
    if (d.rfind(CadFile(), 0) == 0) reports.push_back(d.substr(CadFile().size()));
  ASSERT_EQ(reports.size(), 2u) << ::testing::PrintToString(ui.diagnostics);
  EXPECT_EQ(reports[0].rfind(":4: [FKEY_LAYER_USER]", 0), 0u) << reports[0];
  EXPECT_EQ(reports[1].rfind(":8: [FKEY_FONT_SYSTEM]", 0), 0u) << reports[1];
  EXPECT_EQ(quortest::ReadFile(CadFile()), text);
  ASSERT_EQ(f->m_arUserLayer.size(), 1u);
  EXPECT_EQ(f->m_arUserLayer[0].LayerTag, "kept");
  ASSERT_EQ(f->m_arSysFont.size(), 1u);
  EXPECT_EQ(f->m_arSysFont[0].TextTag, "old");
  // The sound parts of the file still count.
  EXPECT_DOUBLE_EQ(CJDwgSet::GetLineWidth(), 0.35);
}

// A configuration file of 7 MB with a section damaged on every one of its lines (and the
// same file of half a million sections): the drawing settings load the sound parts, say
// what is damaged once per section rather than once a line, and cost a small multiple
// of the file, read once for all the sections they check.
TEST_F(DwgSettings, AHostileFileIsSaidOncePerSectionAndCostsASmallMultipleOfItsSize) {
  std::string damaged = "[FKEY_BASE_CFG]\nDWG_D_LINE_WIDTH=0.35\n[FKEY_LAYER_USER]\nCount=1\n";
  for (int i = 0; i < 700000; ++i) damaged += "junk line\n";
  std::string sections;
  // Starting at 1000000 keeps the numbers at seven digits and the headings distinct, 15 bytes each
  // and 7.5 MB in all.
  for (int i = 0; i < 500000; ++i) sections += "[sect" + std::to_string(1000000 + i) + "]\r\n";
  // The wanted section comes last, so the width is found only if reading goes on to the end of the
  // file.
  sections += "[FKEY_BASE_CFG]\r\nDWG_D_LINE_WIDTH=0.35\r\n";
  for (const std::string* text : {&damaged, &sections}) {
    SCOPED_TRACE(text == &damaged ? "damaged section" : "sections");
    quortest::WriteFile(CadFile(), *text);
    Unload();
    CFrameGlobeInfo* f = FrameGlobeInfo();
    // This must follow Unload, which would clear it. In the first text the user section is
    // damaged, in the second it is absent; the record has to survive both.
    f->m_arUserLayer.push_back(JLayer("kept", "kept", 3, "Continuous"));
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    const long long grew = quortest::PeakGrowth([&] { f->InitDwgSetting(); });
    // A negative figure means that the peak could not be measured; without this check it would
    // pass the upper bound below.
    ASSERT_GE(grew, 0) << "no peak-memory figure on this system";
    // For the 7 MB text the bound is about 700 MB, plus an allowance for the allocator.
    const long long bound = 100 * static_cast<long long>(text->size());
    EXPECT_LT(grew, bound + quortest::AllocatorSlack(bound));
    std::vector<std::string> reports;
    for (const std::string& d : ui.diagnostics)
      if (d.rfind(CadFile(), 0) == 0) reports.push_back(d.substr(CadFile().size()));
    if (text == &damaged) {
      ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(ui.diagnostics).substr(0, 2000);
      EXPECT_EQ(reports[0].rfind(":5: [FKEY_LAYER_USER] line without a key: \"junk line\" (and 699999 more lines", 0),
                0u)
          << reports[0];
    } else {
      // Unknown sections are not damage, so half a million of them must give no report.
      EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(ui.diagnostics).substr(0, 2000);
    }
    ASSERT_EQ(f->m_arUserLayer.size(), 1u);
    EXPECT_EQ(f->m_arUserLayer[0].LayerTag, "kept");
    EXPECT_DOUBLE_EQ(CJDwgSet::GetLineWidth(), 0.35);
    EXPECT_EQ(quortest::ReadFile(CadFile()), *text);
  }
}

// The check reads the lines the settings calls cached: a change to the file within the
// process, made by any writer, is what the next check sees.
TEST_F(DwgSettings, ACheckSeesTheFileAsChangedWithinTheRun) {
  const std::string sound = "[FKEY_LAYER_SYSTEM]\nCount=1\nLAYER_0=A|A|1|Continuous|0||acadiso.lin\n";
  const std::string damaged = "[FKEY_LAYER_SYSTEM]\nCount=1\nLAYER_0=A|A|x1|Continuous|0||acadiso.lin\n";
  CFrameGlobeInfo* f = FrameGlobeInfo();
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  auto reports = [&] {
    int n = 0;
    for (const std::string& d : ui.diagnostics) n += d.rfind(DefaultFile() + ":3: [FKEY_LAYER_SYSTEM]", 0) == 0;
    // Clearing after the count makes each call report only what was said since the previous one.
    ui.diagnostics.clear();
    return n;
  };
  // Both directions are needed: sound to damaged must raise a report, damaged to sound must end
  // it.
  for (const auto& [first, then] : {std::pair{sound, damaged}, std::pair{damaged, sound}}) {
    quortest::WriteFile(DefaultFile(), first);
    f->SaveDefaultValue();
    EXPECT_EQ(reports(), first == damaged ? 1 : 0);
    EXPECT_EQ(f->m_arDefLayer.size(), first == damaged ? 0u : 1u);
    // Rewritten in place with the old time.
    struct stat st {};
    // The times are read before the rewrite and put back after it, so the modification time cannot
    // give the change away.
    ASSERT_EQ(stat(DefaultFile().c_str(), &st), 0);
    quortest::WriteFile(DefaultFile(), then);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, DefaultFile().c_str(), times, 0), 0);
    // SaveDefaultValue fills the system table from a sound file and falls back on that table when
    // the file is damaged. Without this line the layer from the first text would remain, and the
    // default table would have 1 entry where 0 is expected.
    f->m_arSysLayer.clear();
    f->SaveDefaultValue();
    EXPECT_EQ(reports(), then == damaged ? 1 : 0);
    EXPECT_EQ(f->m_arDefLayer.size(), then == damaged ? 0u : 1u);
    // The next pair starts with the damaged text and expects 0 layers, so nothing may be left over
    // from this one.
    f->m_arSysLayer.clear();
  }
}

TEST_F(DwgSettings, NoDefaultFileIsMadeFromEmptyTables) {
  // An install tree without shipped defaults and no plug-in that supplied any.
  STDGlobeInfo()->m_sRootPath = quortest::FreshDir("bare-install") + "/";
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->InitDwgSetting();
  EXPECT_FALSE(fs::exists(DefaultFile()));
  EXPECT_TRUE(f->m_arSysLayer.empty());

  // Defaults a plug-in fixed are written for "restore defaults" to find.
  Unload();
  // A plug-in's tables are imitated by filling the system table directly, before SaveDefaultValue
  // takes them over as defaults.
  f->m_arSysLayer.push_back(JLayer("插件层", "插件层", 2, "Continuous"));
  f->SaveDefaultValue();
  ASSERT_EQ(f->m_arDefLayer.size(), 1u);
  EXPECT_TRUE(f->m_arDefFont.empty());
  f->InitDwgSetting();
  ASSERT_TRUE(fs::exists(DefaultFile()));
  JLayerArray back;
  back.LoadAllData("FKEY_LAYER_SYSTEM", "", DefaultFile());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].LayerTag, "插件层");
  // The font table was empty, so its section is left out entirely; a section with a count of zero
  // would empty the fonts on a later load.
  EXPECT_EQ(quortest::ReadFile(DefaultFile()).find("FKEY_FONT_SYSTEM"), std::string::npos);
}

TEST_F(DwgSettings, TheDefaultFileReplacesThePluginsBuiltInTables) {
  CFrameGlobeInfo* f = FrameGlobeInfo();
  f->m_arSysLayer.push_back(JLayer("插件层", "插件层", 2, "Continuous"));
  f->m_arSysFont.push_back(JFont("插件字", "插件字", "宋体", "", 2.0, 0.7));
  f->SaveDefaultValue();  // the shipped default file exists
  // The result is the 7 shipped layers and not 8: the file replaces the plug-in's layer and is not
  // merged with it.
  ASSERT_EQ(f->m_arDefLayer.size(), 7u);
  EXPECT_EQ(f->m_arDefLayer[0].LayerTag, "尺寸标注");
  ASSERT_EQ(f->m_arDefFont.size(), 3u);
  EXPECT_EQ(f->m_arSysLayer, f->m_arDefLayer);

  // A default file without a font list keeps the plug-in's fonts.
  quortest::WriteFile(DefaultFile(), "[FKEY_LAYER_SYSTEM]\nCount=0\n");
  // The call above put the shipped fonts into this table, so the plug-in's font has to be set up
  // again.
  f->m_arSysFont.clear();
  f->m_arSysFont.push_back(JFont("插件字", "插件字", "宋体", "", 2.0, 0.7));
  f->SaveDefaultValue();
  EXPECT_TRUE(f->m_arDefLayer.empty());
  ASSERT_EQ(f->m_arDefFont.size(), 1u);
  EXPECT_EQ(f->m_arDefFont[0].TextTag, "插件字");
}

TEST_F(DwgSettings, UnitScalesByCodeAndFromTheFile) {
  quortest::WriteFile(
      CadFile(),
      "[FKEY_BASE_CFG]\nDWG_N_UNIT_SCALE=3\nDWG_D_UNIT_CAD_SCALE=0\nDWG_D_UNIT_SCALE=25\n");
  struct Case {
    int code;
    double ratio;
  };
  // Codes 0, 1 and 2 have fixed ratios. The others tried here, -1 and 7 included, take the ratio
  // from the file, 25 / 1 = 25.
  for (const Case c :
       {Case{0, 1.0}, Case{1, 10.0}, Case{2, 1000.0}, Case{3, 25.0}, Case{7, 25.0}, Case{-1, 25.0}})
    EXPECT_DOUBLE_EQ(CJDwgSet::GetUnitScale(c.code), c.ratio) << c.code;

  int code = 11;
  double cad = 0, unit = 0;
  // On input, 11 gives the ratio of code 1 and 13 that of code 3, overriding the stored code; on
  // return the variable holds the stored code.
  EXPECT_DOUBLE_EQ(CJDwgSet::GetUnitScale(&code, &cad, &unit), 10.0);
  EXPECT_EQ(code, 3);  // the stored code, not the forced one
  EXPECT_DOUBLE_EQ(cad, 1.0);
  EXPECT_DOUBLE_EQ(unit, 10.0);
  code = 13;
  EXPECT_DOUBLE_EQ(CJDwgSet::GetUnitScale(&code, &cad, &unit), 25.0);
  EXPECT_DOUBLE_EQ(cad, 1.0);  // a stored CAD scale of 0 counts as 1
  EXPECT_DOUBLE_EQ(unit, 25.0);

  EXPECT_EQ(CJDwgSet::SetUnitScale(3, 2.0, 5.0), 1);
  // All three pointers may be null. The stored code 3 then applies, with the new ratio 5.0 / 2.0 =
  // 2.5.
  EXPECT_DOUBLE_EQ(CJDwgSet::GetUnitScale(nullptr, nullptr, nullptr), 2.5);
  EXPECT_EQ(CJDwgSet::SetDrawScale(50), 1);
  EXPECT_EQ(CJDwgSet::SetPlotScale(200), 1);
  EXPECT_DOUBLE_EQ(CJDwgSet::GetDrawScale(), 50.0);
  EXPECT_DOUBLE_EQ(CJDwgSet::GetPlotScale(), 200.0);
}

// The shipped default file holds the records' own defaults, so "restore defaults" of a
// page and a fresh record agree.
TEST_F(DwgSettings, TheShippedDefaultsAreTheRecordsDefaults) {
  const std::string shipped =
      std::string(QUOR_TEST_SOURCE_DIR) + "/../data/Support/Location/QRDefaultCfg.ini";
  CExcelSetup excel;
  // The members are moved off their defaults first, so that a key missing from the shipped file
  // would show up as a difference.
  excel.m_nRowHeight = 99;
  excel.m_dScale = 5;
  excel.m_dFontHeight = 99;
  excel.m_nMode = 1;
  excel.LoadAllData(shipped, "FKEY_EXCEL_CFG");
  const CExcelSetup fresh;
  EXPECT_EQ(excel.m_nRowHeight, fresh.m_nRowHeight);
  EXPECT_DOUBLE_EQ(excel.m_dScale, 4.0);
  EXPECT_DOUBLE_EQ(excel.m_dScale, fresh.m_dScale);
  EXPECT_DOUBLE_EQ(excel.m_dFontHeight, fresh.m_dFontHeight);
  EXPECT_EQ(excel.m_nMode, fresh.m_nMode);

  JDimStyle style;
  style.m_sName = "changed";
  style.m_dAsz = 9;
  style.m_nDec = 7;
  // The section comes first here and the file second, the reverse of the CExcelSetup call above;
  // both are strings, so a swap would compile.
  style.LoadAllData("FKEY_DIMSTYLE_SYSTEM", shipped);
  const std::string dir = quortest::FreshDir("dimstyle");
  ASSERT_EQ(style.SaveAllData("S", dir + "/loaded.ini"), 1);
  ASSERT_EQ(JDimStyle().SaveAllData("S", dir + "/fresh.ini"), 1);
  // Comparing the saved files covers every field that is stored, without naming each one; both use
  // the section "S" so that the bytes can match.
  EXPECT_EQ(quortest::ReadFile(dir + "/loaded.ini"), quortest::ReadFile(dir + "/fresh.ini"));
}

}  // namespace
