// Echo functions against a fake output frame: what reaches the rich-text view.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sstream>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "platform/Folders.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/IOutputWindow.h"
#include "QuorFrame/IRichTextView.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "QuorScriptRun.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "../ReplacedFunction.h"

namespace {

// Runs echo calls from Lua against a fake output frame and checks which view they reach and with
// what text, format or picture. The fixture registers the frame under the window name "echoFrame",
// and the run finds its tabs, and through them a rich-text view, by that name. A fake view
// remembers the format last set and stores a copy with each text inserted, so a format counts only
// if it was set before the text. For pictures, a replaced registry function reports through
// globals what it was asked to make.
struct Insert {
  std::string text;
  RichCharFormat chr;
  RichParaFormat para;
};

// The character format a view reports (`reported`) is kept apart from the one set on it (`chr`),
// so a test can tell what was carried over from what was written. The paragraph format uses one
// field for both.
class FakeRichView : public IRichTextView {
 public:
  int GetTextLength() const override { return static_cast<int>(text.size()); }
  void MoveToEnd() override { ++moves; }
  RichCharFormat GetSelCharFormat() const override { return reported; }
  RichParaFormat GetParaFormat() const override { return para; }
  void SetSelCharFormat(const RichCharFormat& f) override { chr = f; }
  void SetParaFormat(const RichParaFormat& f) override { para = f; }
  // There is no caret or selection here: text is added at the end, whatever MoveToEnd was told.
  void ReplaceSel(const std::string& t) override {
    text += t;
    inserts.push_back({t, chr, para});
  }
  // Only the text is emptied. Inserts, pictures and formats stay, so a test that needs a clean
  // view assigns a new one or clears those lists itself.
  void ClearAll() override {
    text.clear();
    ++clears;
  }
  // Takes the bytes at once, because a temporary picture may be deleted as soon as this returns. A
  // file that cannot be opened gives false and adds nothing.
  bool InsertPicture(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  bool LoadRTF(const std::string& rtf) override {
    loaded = rtf;
    return true;
  }
  std::string SaveRTF() const override { return loaded; }

  std::string text;
  RichCharFormat reported;
  RichCharFormat chr;
  RichParaFormat para;
  std::vector<Insert> inserts;
  std::vector<std::string> pictures;
  std::string loaded;
  int moves = 0;
  int clears = 0;
};

// A tab that is not rich text, which the search for a view has to pass over.
class OtherView : public IOutView {
 public:
  explicit OtherView(int kind) : m_kind(kind) {}
  int OutViewKind() const override { return m_kind; }

 private:
  int m_kind;
};

class FakeTabs : public IOutTabView {
 public:
  int GetViewCount() const override { return static_cast<int>(views.size()); }
  // Null has two sources: a position out of range, and an empty slot in the list. Callers have to
  // allow for both.
  IOutView* GetView(int pos) override { return pos >= 0 && pos < GetViewCount() ? views[pos] : nullptr; }
  void SetCurView(int pos) override { current = pos; }
  std::vector<IOutView*> views;
  // Stays -1 until a tab is made current, so a test can tell "never set" from tab 0.
  int current = -1;
};

// A run frame (or editor frame) with an output tab view: table, rich text, drawing, rich text.
class EchoTabsFrame : public IScriptVarWnd, public IOutFrame {
 public:
  // Positions: 0 table, 1 word0, 2 an empty slot, 3 drawing, 4 word1. The list points at this
  // frame's own members, so a copy of the frame would still refer to the views of the first.
  explicit EchoTabsFrame(int type) : m_type(type) {
    tabs.views = {&table, &word0, nullptr, &draw, &word1};
  }
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  int ScriptWndType() const override { return m_type; }
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
  IOutTabView* GetOutTabView() override { return &tabs; }
  IRichTextView* GetOwnWordView() override { return &own; }

  OtherView table{IOutView::kTableView};
  OtherView draw{IOutView::kDrawView};
  FakeRichView word0, word1, own;
  FakeTabs tabs;

 private:
  int m_type;
};

class EchoOutput : public quortest::ScriptRunBase {
 protected:
  void SetUp() override {
    ScriptRunBase::SetUp();
    // The registry is shared by all tests in the process, so the functions are registered only if
    // they are not there yet.
    if (!STDGlobeInfo()->HasFunction("QC_echoText")) CRunJSOffice::init();
    STDGlobeInfo()->WndSetAt("echoFrame", "", &frame);
  }
  void TearDown() override {
    // A test may have removed the key already. The entry points at a member of this fixture, so it
    // must go before the fixture does.
    if (STDGlobeInfo()->WndLookUp("echoFrame", "")) STDGlobeInfo()->WndRemoveKey("echoFrame", "");
    ScriptRunBase::TearDown();
  }
  std::string Prelude() const override {
    // Packs the arguments into one text with "=|=" between them, and a missing one becomes empty:
    // call('echoText', 'x', 'b') passes "x=|=b=|=". For echoText they are the text, the format and
    // the window address.
    return "function call(name, a, b, c) return JCallFunction(name, (a or '')..'=|='..(b or '')..'=|='..(c or ''), 's') end";
  }
  // Runs Lua lines as a fresh script at path whose run window is the fake frame; the
  // printed lines are kept.
  int RunInFrame(std::vector<std::string> code, const std::string& path = std::string()) {
    // Without a new script, the lines of an earlier run in the same test would still be in it.
    script = JScript();
    return Run(std::move(code), path, nullptr, "echoFrame");
  }

  EchoTabsFrame frame{IScriptVarWnd::kRunFrame};
};

TEST_F(EchoOutput, TextFormatReachesTheFirstRichView) {
  // What the view reports before the call. The checks below show that the face, italic, strike-out
  // and offset are not carried into the new text.
  frame.word0.reported.szFaceName = "Arial";
  frame.word0.reported.effects = RichCharFormat::kItalic | RichCharFormat::kStrikeOut;
  frame.word0.reported.yOffset = 40;
  frame.word0.para.rgxTabs = {720, 1440};
  ASSERT_EQ(RunInFrame({"call('echoText', 'red\\nline', 'c=255,0,0/b/h=10/a=c/br/br/t=2/f=SimSun')"}), 1)
      << out.m_sError;
  ASSERT_EQ(frame.word0.inserts.size(), 1u);
  const Insert& in = frame.word0.inserts[0];
  // Each of the two "br" items adds one line break after the text.
  EXPECT_EQ(in.text, "red\nline\n\n");
  // Red is in the lowest byte, so 255,0,0 becomes 0x0000FF.
  EXPECT_EQ(in.chr.crTextColor, 0x0000FFu);
  EXPECT_EQ(in.chr.effects, RichCharFormat::kProtected | RichCharFormat::kBold);
  // Heights are in twentieths of a point: 10 × 20 = 200.
  EXPECT_EQ(in.chr.yHeight, 200);
  EXPECT_EQ(in.chr.yOffset, 0);
  EXPECT_EQ(in.chr.bCharSet, 134);
  EXPECT_EQ(in.chr.bPitchAndFamily, 2);
  EXPECT_EQ(in.chr.szFaceName, "SimSun");
  // 3 is centred; in the table test below 1 is left and 2 is right.
  EXPECT_EQ(in.para.wAlignment, 3);
  EXPECT_EQ(in.para.cTabCount, 2);
  EXPECT_EQ(frame.tabs.current, 1);  // the rich-text tab became current
  EXPECT_TRUE(frame.word1.inserts.empty());
}

TEST_F(EchoOutput, FormatItemsTable) {
  struct Case {
    const char* format;
    unsigned effects;
    std::uint32_t color;
    int height;
    int align;
  };
  const unsigned p = RichCharFormat::kProtected;
  // Where two items set the same thing, the later one wins: c=1,2,3 and then c=4,5,6 gives
  // 0x060504. Names and values ignore case, an alignment may be shortened (cen, r), and unknown or
  // nameless items are skipped. Size 12.5 gives 250, while a height that is no number gives 0.
  const Case cases[] = {
      {"", p, 0x000000, 240, 1},
      {"COLOR=0A0B0C/Bold/Italic/Under", p | 1u | 2u | 4u, 0x0C0B0A, 240, 1},
      {"a=RIGHT/align=cen/size=12.5", p, 0x000000, 250, 3},
      {"a=sideways/alignment=r/height=abc", p, 0x000000, 0, 2},
      {"c=1,2,3/c=4,5,6/unknown=9/=x", p, 0x060504, 240, 1},
  };
  for (const Case& c : cases) {
    frame.word0 = FakeRichView();
    // 240 is 12 points. It comes back unchanged in the cases that name no size, so the view's own
    // height is kept.
    frame.word0.reported.yHeight = 240;
    ASSERT_EQ(RunInFrame({std::string("call('echoText', 'x', '") + c.format + "')"}), 1) << c.format;
    ASSERT_EQ(frame.word0.inserts.size(), 1u) << c.format;
    const Insert& in = frame.word0.inserts[0];
    EXPECT_EQ(in.chr.effects, c.effects) << c.format;
    EXPECT_EQ(in.chr.crTextColor, c.color) << c.format;
    EXPECT_EQ(in.chr.yHeight, c.height) << c.format;
    EXPECT_EQ(in.para.wAlignment, c.align) << c.format;
  }
}

TEST_F(EchoOutput, ClearEmptiesTheViewBeforeWriting) {
  frame.word0.text = "old text";
  ASSERT_EQ(RunInFrame({"call('echoText', 'new', 'b/cls')"}), 1);
  // Clearing has to come before the insertion: done afterwards, it would take away the new text as
  // well.
  EXPECT_EQ(frame.word0.clears, 1);
  EXPECT_EQ(frame.word0.text, "new");
}

TEST_F(EchoOutput, WindowAddresses) {
  // "3" starts at tab 3: the next rich view is at position 4; a non-word view at 0 is
  // never taken; past the last tab the run frame has no view.
  ASSERT_EQ(RunInFrame({"call('echoText', 'a', '', '3')", "call('echoText', 'b', '', '.7')",
                        "call('echoText', 'c', '', '9.0')"}),
            1);
  EXPECT_EQ(frame.word1.text, "a");
  // '.7' has no tab number before the point, so the search begins at the front, passes the table
  // at 0 and stops at 1.
  EXPECT_EQ(frame.word0.text, "b");
  // The text for '9.0' is dropped: a run frame, unlike an editor frame, does not fall back to its
  // own view.
  EXPECT_EQ(frame.own.text, "");
  EXPECT_EQ(CRunJSOffice::FindWordWnd("9"), nullptr);  // no run window outside a run
}

TEST_F(EchoOutput, EditorFrameFallsBackToItsOwnView) {
  EchoTabsFrame editor(IScriptVarWnd::kEditorFrame);
  // Takes the place of the fixture's frame under the same key, so this run sees only the editor
  // frame.
  STDGlobeInfo()->WndSetAt("echoFrame", "", &editor);
  ASSERT_EQ(RunInFrame({"call('echoText', 'own', '', '9')"}), 1);
  EXPECT_EQ(editor.own.text, "own");
}

// Echo calls answer whether the output reached a view; a run without a window is told
// once that echo output needs one, and every call there fails.
TEST_F(EchoOutput, NoWindowSaysSoOnceAndAnswersFailure) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  ASSERT_EQ(RunInFrame({"call('echoText', 'x', 'b') print(JGetResult(0))"}), 1) << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(ui.diagnostics.empty());
  // With the name gone from the registry, the next run finds no window although it is started in
  // the same way.
  STDGlobeInfo()->WndRemoveKey("echoFrame", "");
  frame.word0.inserts.clear();
  ASSERT_EQ(RunInFrame({"call('echoText', 'x', 'b') print(JGetResult(0))",
                        "call('echoOpen', 'x.rtf') print(JGetResult(0))",
                        "call('echoImage', 'x') print(JGetResult(0))",
                        "call('echoText', 'y') print(JGetResult(0))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_TRUE(frame.word0.inserts.empty());
  // Four calls failed but only the first one spoke.
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("echo output needs a window"), std::string::npos) << ui.diagnostics[0];
  // The next run is told again.
  ASSERT_EQ(RunInFrame({"call('echoText', 'z')"}), 1) << out.m_sError;
  EXPECT_EQ(ui.diagnostics.size(), 2u);
}

TEST_F(EchoOutput, EchoOpenResolvesAgainstTheRunFolderFirst) {
  const std::string dir = quortest::FreshDir("echo_open");
  {
    std::ofstream(dir + "/doc.rtf") << "{\\rtf1 script folder}";
  }
  // The process's working folder holds no doc.rtf: the script's folder decides.
  ASSERT_EQ(RunInFrame({"call('echoOpen', 'doc.rtf')", "call('echoOpen', 'missing.rtf')"}, dir + "/s.qcf"), 1)
      << out.m_sError;
  // The call for missing.rtf came second and left the view's content as it was.
  EXPECT_EQ(frame.word0.loaded, "{\\rtf1 script folder}");
}

// The registry calls a plain function without arguments, so the fake shares its state with the
// test through these globals. Each test that uses them has to set them first.
int g_bitmapCalls = 0;
std::string g_bitmapAnswer;
std::vector<std::string> g_bitmapParams;
// Stands in for the picture function: writes a file only when it answers "1".
void FakeSaveBitmap() {
  ++g_bitmapCalls;
  STDGlobeInfo()->GetParameter(g_bitmapParams);
  if (g_bitmapAnswer == "1") std::ofstream(g_bitmapParams[1]) << "PNGDATA";
  // An empty answer sets no result at all, so whatever an earlier call left stays in place.
  if (!g_bitmapAnswer.empty()) STDGlobeInfo()->SetResult(g_bitmapAnswer);
}
TEST_F(EchoOutput, EchoImageEmbedsOnlyAPictureThatWasMade) {
  const std::string dir = quortest::FreshDir("echo_image");
  {
    std::ofstream(dir + "/pic.png") << "EXISTING";
  }
  frametest::ReplacedFunction saveBitmap("QC_SaveBitmap", &FakeSaveBitmap);
  g_bitmapCalls = 0;
  g_bitmapAnswer = "1";
  // 'pic.png' exists in the script's folder and is embedded as it is. '1:2' names no file, so the
  // picture function is asked to draw it.
  ASSERT_EQ(RunInFrame({"call('echoImage', 'pic.png', 'w=5')", "call('echoImage', '1:2', 's=30,40/view=0,0,9,9/bk=3')"},
                       dir + "/s.qcf"),
            1)
      << out.m_sError;
  ASSERT_EQ(frame.word0.pictures.size(), 2u);
  EXPECT_EQ(frame.word0.pictures[0], "EXISTING");
  EXPECT_EQ(frame.word0.pictures[1], "PNGDATA");
  EXPECT_EQ(g_bitmapCalls, 1);
  // The order is the object, the target file, width, height, view and background; s=30,40 is split
  // into two parameters.
  ASSERT_EQ(g_bitmapParams.size(), 6u);
  EXPECT_EQ(g_bitmapParams[0], "1:2");
  EXPECT_EQ(g_bitmapParams[2], "30");
  EXPECT_EQ(g_bitmapParams[3], "40");
  EXPECT_EQ(g_bitmapParams[4], "0,0,9,9");
  EXPECT_EQ(g_bitmapParams[5], "3");
  // The picture went to a unique name in the private folder and is gone again; the
  // script's own file stays.
  EXPECT_NE(g_bitmapParams[1].find(plat::ProcessTempDir()), std::string::npos);
  // The file can be gone by now because the fake view read its bytes while inserting it.
  EXPECT_FALSE(std::ifstream(g_bitmapParams[1]).good());
  EXPECT_TRUE(std::ifstream(dir + "/pic.png").good());

  // A previous call's "1" is no success: the picture function here answers nothing.
  frame.word0.pictures.clear();
  g_bitmapAnswer.clear();
  // Plants a success from "before", which must not be taken for the silent picture function's
  // answer.
  STDGlobeInfo()->SetResult("1");
  ASSERT_EQ(RunInFrame({"call('echoImage', '1:2', '')"}), 1);
  g_bitmapAnswer = "0";
  ASSERT_EQ(RunInFrame({"call('echoImage', '1:2', '')"}), 1);
  EXPECT_TRUE(frame.word0.pictures.empty());
  // No metafile function and no 3-D renderer in this process: nothing is made.
  ASSERT_EQ(RunInFrame({"call('echoImage', 'x', 'ext=wmf')", "call('echoImage', 'x', '3d/alpha=1')"}), 1);
  EXPECT_TRUE(frame.word0.pictures.empty());
  saveBitmap.Restore();
}

TEST_F(EchoOutput, Add3DFileLoadsObjIntoTheOutputDatabase) {
  const std::string dir = quortest::FreshDir("echo_obj");
  {
    // Three vertices and one face, the least that gives something to load. The other file holds
    // only a comment, so its call answers the empty text.
    std::ofstream(dir + "/m.obj") << "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n";
    std::ofstream(dir + "/empty.obj") << "# nothing\n";
  }
  ASSERT_EQ(RunInFrame({"print(call('Add3DFile', 'm.obj', 'x', 'y', 'z'))", "print('[' .. call('Add3DFile', 'empty.obj') .. ']')",
                        "print('[' .. call('ConvertFile', 'a', 'b') .. ']')"},
                       dir + "/s.qcf"),
            1)
      << out.m_sError;
  // Counted from the end, so lines printed earlier in the run do not shift the three that matter.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_FALSE(lines[lines.size() - 3].empty());
  EXPECT_EQ(lines[lines.size() - 2], "[]");
  EXPECT_EQ(lines[lines.size() - 1], "[]");  // ConvertFile sets nothing; the last result was empty
}

}  // namespace
