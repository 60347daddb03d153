/*
 * Checks how a CRunJScriptOut gathers the results of a script run and presents them through Word,
 * Excel, plain text or its own drawing database. For Word, m_nOutMode 0 shows the result, 1
 * captures it into the collector and 2 presents nothing. The CollectorTest fixture first clears
 * what outlives a test: the office factory, the shared run state and the counters of Counted. A
 * test that needs Word or Excel then creates a fakeoffice::Backend, which records quits, closes
 * and saved paths. Much of the checking is about ownership: who destroys calculation objects,
 * quits the applications and removes temporary files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "FakeOffice.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/RunControls.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

namespace fs = std::filesystem;

// A calculation object that counts its destructions.
struct Counted {
  // The counters are static so that they can be read after the objects are gone. A value of alive
  // above the expected one shows a leak, and a value of destroyed above it shows an object
  // destroyed twice.
  static int alive;
  static int destroyed;
  int tag;
  explicit Counted(int t) : tag(t) { ++alive; }
  ~Counted() {
    --alive;
    ++destroyed;
  }
};
int Counted::alive = 0;
int Counted::destroyed = 0;

// Builds the smallest script that has something to present: one action of the given kind, made
// current by index 0.
JScript ScriptWithAction(int kind, int ownOutput = 0) {
  JScript s;
  JAction a;
  a.m_nKind = kind;
  a.m_bOwnOutput = ownOutput;
  s.m_actions.Add(a);
  s.m_nCurAction = 0;
  return s;
}

// Opening the folder through ec makes a missing folder count as 0 instead of throwing, so a check
// for no left-over files also holds when the folder was never created.
int FilesIn(const std::string& dir) {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
  return n;
}

class PositionOnlyProgress : public CProgressCtrl {
 public:
  void SetRange(int, int) override {}
  void SetPos(int p) override { pos = p; }
  int GetPos() const override { return pos; }
  void SetStep(int) override {}
  bool HasWindow() const override { return true; }
  // Starts outside the 0 to 100 scale, so a final 100 can only come from a SetPos call.
  int pos = -1;
};

class CollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts without a backend (the library installs the office-file one when
    // it loads); the tests that need one install the recording double.
    RegisterOfficeFactory(OfficeFactory());
    RunningScript()->Reset();
    // The run state is shared by all tests here. A warned flag left at 1 would swallow the one
    // message that the tests without Word or Excel expect.
    RunningScript()->m_bWordWarned = 0;
    RunningScript()->m_bExcelWarned = 0;
    Counted::alive = 0;
    Counted::destroyed = 0;
  }
  plat::UiRecorder ui;
  // Declared after ui because it holds its address; members are destroyed in reverse order, so the
  // scope ends while the recorder still exists.
  plat::ScopedUiHost scope{&ui};
};

// ---- calculation table ----

TEST_F(CollectorTest, CalcTableAddKeepReplaceAndDelete) {
  {
    CRunJScriptOut out;
    auto* a = new Counted(1);
    // The last argument decides what happens when the key is taken: 0 replaces the entry, 1 keeps
    // it.
    EXPECT_EQ(out.AddCalc("DEM_a", a, 0), 1);
    EXPECT_EQ(out.HasCalc("DEM_a"), 1);
    EXPECT_EQ(out.GetCalcAs<Counted>("DEM_a"), a);

    // Keeping the existing entry leaves the old object and refuses the new one.
    auto* b = new Counted(2);
    EXPECT_EQ(out.AddCalc("DEM_a", b, 1), 0);
    EXPECT_EQ(out.GetCalc("DEM_a"), a);
    EXPECT_EQ(Counted::destroyed, 0);
    // A refused object still belongs to the caller, so the test has to delete it.
    delete b;

    // Replacing destroys the old object exactly once.
    auto* c = new Counted(3);
    EXPECT_EQ(out.AddCalc("DEM_a", c, 0), 1);
    EXPECT_EQ(Counted::destroyed, 2);  // b by the test, a by the table
    EXPECT_EQ(out.GetCalc("DEM_a"), c);

    // Storing the same object again must not destroy it.
    EXPECT_EQ(out.AddCalc("DEM_a", c, 0), 1);
    EXPECT_EQ(Counted::alive, 1);

    // Keys are exact: case matters, a missing key answers null/0.
    EXPECT_EQ(out.HasCalc("dem_a"), 0);
    EXPECT_EQ(out.GetCalc("nothing"), nullptr);
    EXPECT_EQ(out.DelCalc("nothing", 0), 0);
    EXPECT_EQ(out.DelCalc("DEM_a", 0), 1);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(out.HasCalc("DEM_a"), 0);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(CollectorTest, DelCalcByPrefixTouchesOnlyMatchingKeys) {
  CRunJScriptOut out;
  for (const char* key : {"DEM_a", "DEM_b", "Triangle_a", "TableData_x", "DE"})
    out.AddCalc(key, new Counted(0), 0);
  // With 1 as second argument the key is a prefix. Of the five entries DEM_a and DEM_b go and
  // three stay, among them "DE", which is shorter than the prefix.
  EXPECT_EQ(out.DelCalc("DEM_", 1), 1);
  EXPECT_EQ(Counted::alive, 3);
  EXPECT_EQ(out.HasCalc("DE"), 1);
  EXPECT_EQ(out.HasCalc("Triangle_a"), 1);
  // A second pass finds no match and answers 0, the same answer as for a missing key.
  EXPECT_EQ(out.DelCalc("DEM_", 1), 0);
  // An empty prefix matches every key.
  EXPECT_EQ(out.DelCalc("", 1), 1);
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_TRUE(out.m_mapCalc.empty());
}

TEST_F(CollectorTest, DelAllCalcAndTheDestructorDestroyEveryObject) {
  {
    CRunJScriptOut out;
    EXPECT_EQ(out.DelAllCalc(), 0);
    out.AddCalc("JPoint3dArray_p", new Counted(0), 0);
    out.AddCalc("TableData_t", new Counted(0), 0);
    EXPECT_EQ(out.DelAllCalc(), 1);
    EXPECT_EQ(Counted::alive, 0);
    out.AddCalc("DEM_left", new Counted(0), 0);
    // An untyped entry without a deleter stays with its owner.
    Counted owned(9);
    // The local object is declared after the collector and so is destroyed before it. The table
    // still holds its address at that point, and the null deleter keeps the collector from
    // touching it.
    out.AddCalc("borrowed", &owned, nullptr, 0);
    EXPECT_EQ(Counted::alive, 2);
  }
  EXPECT_EQ(Counted::destroyed, 4);  // two by DelAllCalc, then DEM_left and 'owned' itself
}

// ---- copying ----

TEST_F(CollectorTest, AssignmentCopiesResultsButNeverCalcObjectsOrOffice) {
  // Declared before the collectors so that it outlives them and can still record a quit made by
  // their destructors.
  fakeoffice::Backend backend;
  CRunJScriptOut src(ScriptWithAction(JAction::kWord));
  src.m_sError = "msg";
  src.m_nErrorLine = 7;
  src.m_saChunk = {"a", "b"};
  src.m_saDialog = {"dlg"};
  src.m_db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  src.m_nOutMode = 1;
  src.m_baResult = {1, 2, 3};
  src.m_sText = "text";
  src.m_table.InsertItem(0, 0, sCellText("cell"));
  src.m_sWndName = "wnd";
  src.m_bNoOutput = 0;
  // Differs from the 1 that the assigned collector must still hold below, so a value copied by
  // mistake would show.
  src.m_nReturn = 5;
  src.m_aErasedIds = {0};
  src.AddCalc("DEM_x", new Counted(0), 0);
  ASSERT_TRUE(src.GetWordApp());
  ASSERT_TRUE(src.GetExcelApp());
  ASSERT_TRUE(src.GetExcelBook());

  {
    CRunJScriptOut dst;
    dst.AddCalc("mine", new Counted(0), 0);
    dst = src;
    EXPECT_EQ(Counted::alive, 1);  // dst's own object went with its Reset
    EXPECT_EQ(dst.m_sError, "msg");
    EXPECT_EQ(dst.m_nErrorLine, 7);
    EXPECT_EQ(dst.m_saChunk, src.m_saChunk);
    EXPECT_EQ(dst.m_saDialog, src.m_saDialog);
    EXPECT_EQ(dst.m_db.m_ImageArray.GetSize(), 1);
    EXPECT_EQ(dst.m_nOutMode, 1);
    EXPECT_EQ(dst.m_baResult, src.m_baResult);
    EXPECT_EQ(dst.m_sText, "text");
    EXPECT_EQ(dst.m_table.GetItem(0, 0).m_sText, "cell");
    EXPECT_EQ(dst.m_sWndName, "wnd");
    EXPECT_EQ(dst.m_bNoOutput, 0);
    EXPECT_EQ(dst.m_script.m_actions.GetSize(), 1);
    // Not transferred.
    EXPECT_TRUE(dst.m_mapCalc.empty());
    EXPECT_FALSE(dst.m_wordApp);
    EXPECT_FALSE(dst.m_wordDoc);
    EXPECT_FALSE(dst.m_excelApp);
    EXPECT_FALSE(dst.m_excelBook);
    EXPECT_TRUE(dst.m_saBooks.empty());
    EXPECT_TRUE(dst.m_aErasedIds.empty());
    EXPECT_EQ(dst.m_nReturn, 1);

    // The copy constructor keeps to the same rule as assignment: results are copied, calculation
    // objects and office references are not.
    CRunJScriptOut copy(src);
    EXPECT_TRUE(copy.m_mapCalc.empty());
    EXPECT_FALSE(copy.m_wordApp);
  }
  // Destroying the copies quit nothing and destroyed none of the source's objects.
  EXPECT_EQ(Counted::alive, 1);
  EXPECT_EQ(backend.word->quits, 0);
  EXPECT_EQ(backend.excel->quits, 0);
  EXPECT_TRUE(src.m_wordApp);
}

TEST_F(CollectorTest, SelfAssignmentChangesNothing) {
  fakeoffice::Backend backend;
  CRunJScriptOut out(ScriptWithAction(JAction::kWord));
  out.m_sText = "t";
  out.m_nReturn = 4;
  out.AddCalc("DEM_x", new Counted(0), 0);
  ASSERT_TRUE(out.GetWordApp());
  CRunJScriptOut& alias = out;
  // Assignment resets its target, as the test above shows with the entry "mine". Assigning an
  // object to itself would therefore lose the text, DEM_x and Word unless the collector notices
  // that both sides are the same.
  out = alias;
  EXPECT_EQ(out.m_sText, "t");
  EXPECT_EQ(out.m_nReturn, 4);
  EXPECT_EQ(out.HasCalc("DEM_x"), 1);
  EXPECT_EQ(Counted::alive, 1);
  EXPECT_TRUE(out.m_wordApp);
  EXPECT_EQ(backend.word->quits, 0);
}

TEST_F(CollectorTest, InitDbTakesScriptStylesAndFrameLayers) {
  JScript s = ScriptWithAction(JAction::kDrawing);
  JLayer mine("SL", "ScriptLayer", 1);
  s.m_layers.push_back(mine);
  s.m_sFilePath = "/scripts/a.qcf";
  JLayer sys("SY", "SysLayer", 2);
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  // The settings are loaded before the list is saved and extended, so that kept holds the real
  // system layers and the added one is not lost to a later load.
  frame->InitDwgSetting();
  const JLayerArray kept = frame->m_arSysLayer;
  frame->m_arSysLayer.push_back(sys);
  CRunJScriptOut out(s);
  // The constructor has merged the layers by now, so the shared frame gets its own list back
  // before the checks and later tests do not see SysLayer.
  frame->m_arSysLayer = kept;
  // The search answers an index, so 0 is a hit too.
  EXPECT_GE(out.m_db.m_LayerArray.FindStyleByName("ScriptLayer"), 0);
  EXPECT_GE(out.m_db.m_LayerArray.FindStyleByName("SysLayer"), 0);
  EXPECT_EQ(out.m_sScriptFile, "/scripts/a.qcf");

  // Reading a script file takes its path; a file that is not there changes nothing.
  const std::string path = quortest::FreshDir("collector") + "/b.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  CRunJScriptOut fromFile;
  EXPECT_EQ(fromFile.ReadFile(path, 0), 1);
  EXPECT_EQ(fromFile.m_sScriptFile, path);
  EXPECT_EQ(fromFile.m_script.m_actions.GetSize(), 1);
  EXPECT_EQ(fromFile.ReadFile(path + ".missing", 0), 0);
}

// The output's tables are the drawing settings' whether or not anything loaded them
// before: a process that has not (a test run alone) gives the same layers and styles as
// one that has.
TEST_F(CollectorTest, InitDbLoadsTheDrawingSettingsItMerges) {
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  // Keeps what the test clears below, and also the dimension style, for putting back at the end.
  struct Saved {
    int init;
    JLayerArray sysLayer, userLayer;
    JFontArray sysFont, userFont;
    JDimStyle dim;
  } saved{frame->m_bDwgInit, frame->m_arSysLayer, frame->m_arUserLayer,
          frame->m_arSysFont, frame->m_arUserFont, frame->m_dimStyle};
  JScript s = ScriptWithAction(JAction::kDrawing);
  s.m_layers.push_back(JLayer("SL", "ScriptLayer", 1));

  frame->InitDwgSetting();
  const CRunJScriptOut loaded(s);
  // A failing ASSERT leaves the test at once. Nothing has been cleared yet at this point, so no
  // restoring is skipped.
  ASSERT_GT(frame->m_arSysLayer.size(), 0u) << "the shipped settings hold system layers";

  // As in a fresh process: nothing loaded yet.
  frame->m_bDwgInit = 0;
  // Resetting the flag alone would leave the old arrays in place, and equal results could then
  // come from left-over data instead of a new load.
  frame->m_arSysLayer.clear();
  frame->m_arUserLayer.clear();
  frame->m_arSysFont.clear();
  frame->m_arUserFont.clear();
  const CRunJScriptOut fresh(s);
  const bool sameLayers = fresh.m_db.m_LayerArray == loaded.m_db.m_LayerArray;
  const bool sameFonts = fresh.m_db.m_FontArray == loaded.m_db.m_FontArray;
  const std::size_t freshLayers = fresh.m_db.m_LayerArray.size(), loadedLayers = loaded.m_db.m_LayerArray.size();

  // The shared settings are put back before the remaining checks, whatever their outcome, so later
  // tests find the frame as this one did.
  frame->m_bDwgInit = saved.init;
  frame->m_arSysLayer = saved.sysLayer;
  frame->m_arUserLayer = saved.userLayer;
  frame->m_arSysFont = saved.sysFont;
  frame->m_arUserFont = saved.userFont;
  frame->m_dimStyle = saved.dim;
  EXPECT_TRUE(sameLayers) << freshLayers << " layers against " << loadedLayers;
  EXPECT_TRUE(sameFonts);
  // Two empty tables would compare equal as well; more than one layer means that the script's own
  // layer is not the only one.
  EXPECT_GT(freshLayers, 1u);
}

// ---- presenting results ----

TEST_F(CollectorTest, ActionOutOfRangePresentsNothing) {
  fakeoffice::Backend backend;
  // With one action the only valid index is 0. The values tried lie below it, exactly at the array
  // size and well past it.
  for (int cur : {-1, 1, 5}) {
    JScript s = ScriptWithAction(JAction::kWord);
    CRunJScriptOut out(s);
    out.m_script.m_nCurAction = cur;
    out.m_nOutMode = 0;
    EXPECT_EQ(out.ShowReusltData(), 0) << cur;
  }
  EXPECT_EQ(backend.word->created, 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CollectorTest, WordCaptureKeepsRtfBytesAndLeavesNoFile) {
  fakeoffice::Backend backend;
  PositionOnlyProgress progress;
  {
    CRunJScriptOut out(ScriptWithAction(JAction::kWord));
    out.m_nOutMode = 1;
    out.m_pProgress = &progress;
    // Capturing goes through a file: Word saves the document as RTF in the process's temporary
    // folder, the bytes end up in m_baResult, the document is closed without saving and the file
    // is removed.
    EXPECT_EQ(out.ShowReusltData(), 1);
    EXPECT_EQ(std::string(out.m_baResult.begin(), out.m_baResult.end()), backend.rtf);
    ASSERT_EQ(backend.word->savedPaths.size(), 1u);
    EXPECT_EQ(backend.word->savedFormats[0], office::kWdFormatRTF);
    const std::string saved = backend.word->savedPaths[0];
    // A unique name in the private folder, removed afterwards.
    EXPECT_EQ(fs::path(saved).parent_path(), fs::path(plat::ProcessTempDir()));
    EXPECT_NE(fs::path(saved).filename(), "~QcQrTemp.rtf");
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(FilesIn(plat::ProcessTempDir()), 0);
    EXPECT_EQ(backend.word->closes, 1);
    EXPECT_EQ(backend.word->lastCloseSave, office::kWdDoNotSaveChanges);
    EXPECT_FALSE(out.m_wordDoc);
    // Word stays with the collector until it is reset.
    EXPECT_TRUE(out.m_wordApp);
    EXPECT_EQ(backend.word->quits, 0);
    EXPECT_EQ(progress.pos, 100);
  }
  // The destructor quits the Word that the collector still held, and does so once.
  EXPECT_EQ(backend.word->quits, 1);
}

TEST_F(CollectorTest, WordShownStaysOpenAfterTheCollectorIsGone) {
  fakeoffice::Backend backend;
  {
    CRunJScriptOut out(ScriptWithAction(JAction::kWord));
    out.m_nOutMode = 0;
    EXPECT_EQ(out.ShowReusltData(), 1);
    EXPECT_TRUE(backend.word->visible);
    // Showing the document gives up the collector's reference, so its destructor has no Word left
    // to quit.
    EXPECT_FALSE(out.m_wordApp);
  }
  EXPECT_EQ(backend.word->quits, 0);
  EXPECT_EQ(backend.word->closes, 0);
}

TEST_F(CollectorTest, ModeTwoPresentsNothingWithOrWithoutWord) {
  for (bool haveWord : {true, false}) {
    fakeoffice::Backend backend;
    backend.haveWord = haveWord;
    // The warned flag is cleared for each round, so the one without Word starts in the same state
    // as the one with it.
    RunningScript()->m_bWordWarned = 0;
    CRunJScriptOut out(ScriptWithAction(JAction::kWord));
    out.m_nOutMode = 2;
    out.m_sText = "text output";
    // The answer 1 does not mean that something was shown: nothing becomes visible, is saved or is
    // captured here.
    EXPECT_EQ(out.ShowReusltData(), 1);
    EXPECT_FALSE(backend.word->visible);
    EXPECT_TRUE(backend.word->savedPaths.empty());
    EXPECT_TRUE(out.m_baResult.empty());
    EXPECT_EQ(FilesIn(plat::ProcessTempDir()), 0) << haveWord;
  }
}

TEST_F(CollectorTest, WithoutWordModeOneCapturesTheTextAndWarnsOnce) {
  CRunJScriptOut out(ScriptWithAction(JAction::kWord));
  out.m_nOutMode = 1;
  out.m_sText = "结果 line";
  EXPECT_EQ(out.ShowReusltData(), 1);
  // The captured bytes are the text with a line end added.
  EXPECT_EQ(std::string(out.m_baResult.begin(), out.m_baResult.end()), "结果 line\r\n");
  EXPECT_EQ(FilesIn(plat::ProcessTempDir()), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请检查是否正确安装了Microsoft Office Word软件!");
  // The run state's flag keeps it to one warning a run.
  EXPECT_FALSE(out.GetWordApp());
  // Together with the GetWordApp call above this is the third time that Word is missed, still with
  // a single message.
  out.ShowReusltData();
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(CollectorTest, WithoutWordModeZeroOpensTheTextFileWithTheDesktopOpener) {
  const std::string dir = quortest::FreshDir("opener");
  const std::string log = dir + "/args.txt";
  const std::string opener = dir + "/opener.sh";
  // The script writes its arguments under a temporary name and then renames the file. The log
  // therefore appears complete, and the waiting loop below cannot read a half-written one.
  quortest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + log + ".tmp\"\nmv \"" +
                                  log + ".tmp\" \"" + log + "\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  // An environment variable belongs to the whole process, so it is set just before the call that
  // reads it and removed once the opener has answered or the wait is over.
  setenv("QUORVID_OPENER", opener.c_str(), 1);
  CRunJScriptOut out(ScriptWithAction(JAction::kWord));
  out.m_nOutMode = 0;
  out.m_sText = "shown text";
  EXPECT_EQ(out.ShowReusltData(), 1);
  // The opener runs as a process of its own, so the test polls for its log, at most 500 times 10
  // ms, about 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  unsetenv("QUORVID_OPENER");
  ASSERT_TRUE(fs::exists(log));
  // The script prints one argument to a line. After the trailing line ends are cut, a second
  // argument would still leave a line break inside arg, and the file could not be read under that
  // name.
  std::string arg = quortest::ReadFile(log);
  while (!arg.empty() && arg.back() == '\n') arg.pop_back();
  // The opener got one argument: the text file, which stays for it.
  EXPECT_EQ(fs::path(arg).parent_path(), fs::path(plat::ProcessTempDir()));
  EXPECT_EQ(quortest::ReadFile(arg), "shown text\r\n");
  EXPECT_TRUE(out.m_baResult.empty());
  // The file was left for the opener, so the test removes it; other tests count the files in this
  // folder and expect 0.
  fs::remove(arg);
}

TEST_F(CollectorTest, ExcelCaptureStartsAtTheFirstCellWhateverTheUsedRange) {
  fakeoffice::Backend backend;
  // Used range C3:D4 → the table holds rows 1..4 and columns 1..4 of the sheet.
  backend.sheet->cells[{3, 3}] = "a";
  backend.sheet->cells[{3, 4}] = "b";
  backend.sheet->cells[{4, 3}] = "tab\there\nline";
  backend.sheet->cells[{4, 4}] = "d";
  backend.sheet->align[{3, 4}] = {-4152, -4160};  // right, top
  backend.sheet->rowHeight[2] = 40;
  backend.sheet->colWidth[4] = 100;
  CRunJScriptOut out(ScriptWithAction(JAction::kExcel));
  out.m_nOutMode = 1;
  ASSERT_TRUE(out.GetExcelApp());
  EXPECT_EQ(out.ShowReusltData(), 1);
  const CTableParam& t = out.m_table;
  // The sheet counts from 1 and the table from 0, so sheet cell (3,3) is item (2,2). The empty
  // rows and columns before the used range are kept, which makes the size 4 by 4 instead of 2 by
  // 2.
  EXPECT_EQ(t.GetSize(), 4);
  EXPECT_EQ(t.GetMaxCol(), 4);
  EXPECT_EQ(t.GetItem(0, 0).m_sText, "");
  EXPECT_EQ(t.GetItem(1, 3).m_sText, "");
  EXPECT_EQ(t.GetItem(2, 2).m_sText, "a");
  EXPECT_EQ(t.GetItem(2, 3).m_sText, "b");
  // Texts come through whole: no clipboard grid to split them.
  EXPECT_EQ(t.GetItem(3, 2).m_sText, "tab\there\nline");
  EXPECT_EQ(t.GetItem(2, 3).HAlign(), 2);
  EXPECT_EQ(t.GetItem(2, 3).VAlign(), 0);
  EXPECT_EQ(t.GetItem(2, 2).HAlign(), 0);  // general → left
  EXPECT_EQ(t.GetItem(2, 2).VAlign(), 2);  // bottom
  ASSERT_EQ(t.m_aRowHeight.size(), 4u);
  ASSERT_EQ(t.m_aColWidth.size(), 4u);
  EXPECT_DOUBLE_EQ(t.m_aRowHeight[0], 5.0);
  // Sizes arrive as a quarter of the sheet's: row 2 with height 40 becomes entry 1 with 10, and
  // column 4 with width 100 becomes entry 3 with 25.
  EXPECT_DOUBLE_EQ(t.m_aRowHeight[1], 10.0);
  EXPECT_DOUBLE_EQ(t.m_aColWidth[3], 25.0);
  EXPECT_EQ(out.m_saBooks.size(), 1u);
}

TEST_F(CollectorTest, ExcelRangeBeyondSheetLimitsIsRefused) {
  fakeoffice::Backend backend;
  backend.sheet->forceRow = 1048570;
  backend.sheet->forceCol = 1;
  // The last row would be 1048570 + 10 - 1 = 1048579, three past the limit, although the first row
  // is still inside.
  backend.sheet->forceRows = 10;  // ends past row 1,048,576
  backend.sheet->forceCols = 1;
  CRunJScriptOut out(ScriptWithAction(JAction::kExcel));
  out.m_nOutMode = 1;
  out.GetExcelApp();
  out.m_table.InsertItem(0, 0, sCellText("old"));
  EXPECT_EQ(out.ShowReusltData(), 1);
  // A refused range empties the table instead of leaving the old cell, and adds one diagnostic,
  // while the call itself still answers 1.
  EXPECT_EQ(out.m_table.GetSize(), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

TEST_F(CollectorTest, ExcelOwnControlsHandsTheTableToTheFrameUnlessCapturing) {
  CRunJScriptOut out(ScriptWithAction(JAction::kExcel, 1));
  out.m_table.InsertItem(1, 1, sCellText("x"));
  // The frame's table is shared, so it is emptied before the test to make the size 0 below
  // meaningful, and again afterwards.
  FrameGlobeInfo()->m_tableResult.ResetParam(1);
  out.m_nOutMode = 1;
  out.ShowReusltData();
  // In capture mode the result stays in the collector and the frame's table is left alone.
  EXPECT_EQ(FrameGlobeInfo()->m_tableResult.GetSize(), 0);
  out.m_nOutMode = 0;
  out.ShowReusltData();
  // In mode 0 the cell arrives at the same position in the frame's table, with no Excel involved.
  EXPECT_EQ(FrameGlobeInfo()->m_tableResult.GetItem(1, 1).m_sText, "x");
  FrameGlobeInfo()->m_tableResult.ResetParam(1);
}

TEST_F(CollectorTest, ExcelShownIsHandedToTheUser) {
  fakeoffice::Backend backend;
  {
    CRunJScriptOut out(ScriptWithAction(JAction::kExcel));
    out.m_nOutMode = 0;
    EXPECT_EQ(out.ShowReusltData(), 1);
    EXPECT_TRUE(backend.excel->visible);
    // Excel is made visible and put under the user's control, and the collector drops its
    // reference; that is why its destructor quits nothing.
    EXPECT_TRUE(backend.excel->userControl);
    EXPECT_FALSE(out.m_excelApp);
  }
  EXPECT_EQ(backend.excel->quits, 0);
}

TEST_F(CollectorTest, ResetOfAnOwnExcelClosesEverythingButOfTheUsersOnlyTheRunsBooks) {
  {
    // A private instance is preferred even when the user runs Excel.
    fakeoffice::Backend backend;
    backend.userExcelRunning = true;
    CRunJScriptOut out;
    ASSERT_TRUE(out.GetExcelApp());
    EXPECT_EQ(out.m_bOwnExcel, 1);
    // False here shows that the user's instance was not the one taken, although it was on offer.
    EXPECT_FALSE(backend.running);
    out.GetExcelBook();
    // This book was not opened by the run, yet it goes too: in an instance of its own the
    // collector closes everything and then quits.
    backend.excel->openBooks.push_back("/books/other.xlsx");
    out.Reset();
    EXPECT_TRUE(backend.excel->openBooks.empty());
    EXPECT_EQ(backend.excel->quits, 1);
    EXPECT_FALSE(out.m_excelApp);
  }
  {
    fakeoffice::Backend backend;
    // With no private instance to be had, the collector falls back to the Excel that the user is
    // running and records that in m_bOwnExcel, which changes what Reset may close.
    backend.haveExcel = false;
    backend.userExcelRunning = true;
    CRunJScriptOut out;
    ASSERT_TRUE(out.GetExcelApp());
    EXPECT_EQ(out.m_bOwnExcel, 0);
    backend.excel->openBooks.push_back("/home/u/Budget.xlsx");
    ASSERT_TRUE(out.GetExcelBook());
    EXPECT_EQ(out.GetExcelBook(), out.m_excelBook);  // one book per run
    // The user's Excel is neither brought forward nor shown.
    EXPECT_FALSE(backend.excel->visible);
    out.Reset();
    EXPECT_EQ(backend.excel->openBooks, std::vector<std::string>{"/home/u/Budget.xlsx"});
    // Only the book that the run added is closed; the user's Budget.xlsx stays open and Excel
    // keeps running.
    EXPECT_EQ(backend.excel->closed, std::vector<std::string>{"/books/Book1.xlsx"});
    EXPECT_EQ(backend.excel->quits, 0);
    EXPECT_TRUE(out.m_excelApp);  // keeps its reference to the user's Excel
    EXPECT_FALSE(out.m_excelBook);
  }
}

TEST_F(CollectorTest, NoExcelWarnsOnceAndShowsNothing) {
  CRunJScriptOut out(ScriptWithAction(JAction::kExcel));
  out.m_nOutMode = 1;
  out.m_table.InsertItem(0, 0, sCellText("kept"));
  EXPECT_EQ(out.ShowReusltData(), 1);
  // Presenting has already warned once, so these two requests fail without another message.
  EXPECT_FALSE(out.GetExcelApp());
  EXPECT_FALSE(out.GetExcelBook());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请检查是否正确安装了Microsoft Office Excel软件!");
  // Without Excel the table keeps its content, unlike the range past the sheet limits, which
  // empties it.
  EXPECT_EQ(out.m_table.GetItem(0, 0).m_sText, "kept");
}

TEST_F(CollectorTest, ErasedIdsAreFlaggedOnceAndUnknownOnesSkipped) {
  CRunJScriptOut out(ScriptWithAction(JAction::kDrawing));
  for (int i = 0; i < 3; ++i)
    out.m_db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  // The duplicate 2 and the ids 99 and -1, which match no entity, check that presenting the
  // drawing copes with an untidy list.
  out.m_aErasedIds = {2, 0, 2, 99, -1};
  EXPECT_EQ(out.ShowReusltData(), 1);
  EXPECT_EQ(out.m_db.OpenId(0)->m_bErase, 1);
  EXPECT_EQ(out.m_db.OpenId(1)->m_bErase, 0);
  EXPECT_EQ(out.m_db.OpenId(2)->m_bErase, 1);
  // The list comes back sorted and without duplicates: {2, 0, 2, 99, -1} becomes {-1, 0, 2, 99}.
  // Ids without an entity stay in it and are merely skipped when the flags are set.
  EXPECT_EQ(out.m_aErasedIds, (CIntArray{-1, 0, 2, 99}));
}

}  // namespace
