/*
 * Tests the frame's file handling without opening a frame window: numbering, start file, preview
 * import, index menus built from a script folder, and the cache of script pictures. Each test
 * writes scripts into a fresh folder and calls static functions on them, so what carries over
 * between calls is the files, the preview cache and the global registry. Tests that register a
 * function or window remove it again. Cache tests create the Gui application first, and call
 * FlushWrites before they look at files that are written in the background.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/JScript.h"
#include "QuorGuiTestApp.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CWndRegistry.h"
#include "QuorTestUtil.h"
#include "QuorView/JCamera.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/PreviewSnapshot.h"
#include "UiRecorder.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Process.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

// A registry entry that reports a window although none exists, so its number counts as taken.
// DestroyWindow does nothing because the tests keep these objects on the stack.
struct FakeWnd : CRegWnd {
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
};

// Writes a script with one drawing action and the given number of variables; that number decides
// whether the index menu marks it as having variables. Returns the path so that calls can be
// nested. A failed save is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value.
std::string SaveScript(const std::string& path, int variables) {
  JScript s;
  for (int i = 0; i < variables; ++i) {
    JVariable v(0, "1", "v" + std::to_string(i), "v");
    s.m_variables.Add(v);
  }
  JAction a;
  a.m_nKind = JAction::kDrawing;
  s.m_actions.Add(a);
  s.SetCurrentAction(0);
  // Lets callers name a path in sub-folders that do not exist yet.
  fs::create_directories(fs::path(path).parent_path());
  EXPECT_EQ(s.SaveFile(path, 0), 1) << path;
  return path;
}

// Encodes a one-coloured picture through a file and returns the file's bytes, for tests that
// compare stored pictures byte for byte.
std::string PngBytes(int w, int h, Qt::GlobalColor colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  const std::string path = quortest::FreshDir("png") + "/p.png";
  img.save(QString::fromStdString(path), "PNG");
  return quortest::ReadFile(path);
}

TEST(CFrameParamCore, FramesTakeTheLowestFreeNumber) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  FakeWnd a, b;
  // Holds just while no other frame is registered in this process, so a test that registers one
  // has to remove it.
  EXPECT_EQ(CFrameParam::NextFrameNumber(), 0);
  g->WndSetAt(CFrameParam::kKind, "0", &a);
  g->WndSetAt(CFrameParam::kKind, "1", &b);
  EXPECT_EQ(CFrameParam::NextFrameNumber(), 2);
  g->WndRemoveKey(CFrameParam::kKind, "0", 0);
  // The gap at 0 is filled before 2 is handed out, although 1 is still in use.
  EXPECT_EQ(CFrameParam::NextFrameNumber(), 0);
  // The registry holds pointers to a and b, which end with this test.
  g->WndRemoveKey(CFrameParam::kKind, "1", 0);
}

TEST(CFrameParamCore, CaptionStartFileAndTheFileTheMenuCommandsUse) {
  EXPECT_EQ(CFrameParam::Caption(""), "预览窗口");
  EXPECT_EQ(CFrameParam::Caption("/s/Road.qcf"),
            "预览窗口 - [/s/Road.qcf]");

  const std::string dir = quortest::FreshDir("runframe_core");
  const std::string sett = dir + "/Frame.ini";
  // With no settings file yet, the word itself comes back unchanged.
  EXPECT_EQ(CFrameParam::ResolveStartFile("LASTFILE", sett), "LASTFILE");
  plat::WriteProfileStrings(sett, "FrameParam", {{"Last_FilePath", "/s/last.qcf"}});
  // The remembered path is returned as stored; the test never creates that file.
  EXPECT_EQ(CFrameParam::ResolveStartFile("LASTFILE", sett), "/s/last.qcf");
  EXPECT_EQ(CFrameParam::ResolveStartFile("/s/x.qcf", sett), "/s/x.qcf");

  const std::string qcf = SaveScript(dir + "/a.qcf", 0);
  const std::string mni = dir + "/m.MNI", txt = dir + "/t.txt";
  quortest::WriteFile(mni, "m,0\r\n");
  quortest::WriteFile(txt, "t");
  // Scripts and image menus give 1, whatever the case of the extension, other files 0, and a
  // missing file -1.
  EXPECT_EQ(CFrameParam::LoadFileKind(qcf), 1);
  EXPECT_EQ(CFrameParam::LoadFileKind(mni), 1);
  EXPECT_EQ(CFrameParam::LoadFileKind(txt), 0);
  EXPECT_EQ(CFrameParam::LoadFileKind(dir + "/none.qcf"), -1);

  struct Case {
    bool tree;
    std::string treePath, dialogPath, expected;
  };
  // Without a tree the answer is empty even if the dialog has a file. With one, the tree's path
  // also serves as the fallback when the dialog's file is gone or empty.
  const Case cases[] = {
      {false, qcf, qcf, ""},
      {true, mni, qcf, mni},                       // an image menu in the tree wins
      {true, dir, qcf, qcf},                       // a folder: the dialog's file
      {true, txt, dir + "/gone.qcf", txt},         // the dialog's file is gone: the tree's path
      {true, dir, "", dir},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFrameParam::CurSelectFilePath(c.tree, c.treePath, c.dialogPath), c.expected)
        << c.treePath << " / " << c.dialogPath;
}

TEST(CFrameParamCore, ImportedPicturesAreStoredUnchangedAndEmptyFilesGiveNone) {
  const std::string dir = quortest::FreshDir("runframe_import");
  const std::string png = dir + "/p.png", empty = dir + "/e.png";
  const std::string bytes = PngBytes(8, 6, Qt::red);
  quortest::WriteFile(png, bytes);
  quortest::WriteFile(empty, "");

  JScript s;
  // Gives the preview a drawing first, to show that importing a picture removes it.
  s.m_preview.Database().AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), ""));
  EXPECT_EQ(CFrameParam::ImportPreview(s, png), 1);
  EXPECT_EQ(s.m_preview.Database().m_ImageArray.GetSize(), 0);
  // Equal bytes mean the picture was stored as it came, not decoded and encoded again.
  EXPECT_EQ(std::string(s.m_preview.m_arImage.begin(), s.m_preview.m_arImage.end()), bytes);

  EXPECT_EQ(CFrameParam::ImportPreview(s, empty), 0);
  // The empty file does more than fail: the picture imported just before is gone too.
  EXPECT_FALSE(s.havePreview());
  EXPECT_EQ(CFrameParam::ImportPreview(s, dir + "/missing.png"), 0);
}

TEST(CFrameParamCore, TakingThePreviewKeepsTheDrawingOrDrawsANameCard) {
  // Survey coordinates: the picture keeps them as drawn.
  const double e = 5e5, n = 4e6;
  JDatabase drawing;
  drawing.AddImgToDb(new JLine(JPoint3d(e, n, 0), JPoint3d(e + 10, n + 5, 0), ""));
  drawing.AddImgToDb(new JText(JPoint3d(e, n, 0), "A", 0, 0, "", 2.5, 1.0));
  JCamera cam;
  cam.m_dDistance = 3.5;
  JScript s;
  // An old stored picture, which has to go once a drawing takes its place.
  s.m_preview.m_arImage = {1, 2, 3};
  // The corners are left, top, right, bottom, and top is the larger y because the drawing's y runs
  // up.
  const JRect extent(e, n + 5, e + 10, n);
  CFrameParam::TakePreview(s, drawing, extent, &cam, "/s/Road.qcf");
  EXPECT_TRUE(s.m_preview.m_arImage.empty());
  EXPECT_GE(s.m_preview.Database().m_ImageArray.GetSize(), 2);
  EXPECT_DOUBLE_EQ(s.m_preview.m_rcView.left, e);
  EXPECT_DOUBLE_EQ(s.m_preview.m_rcView.top, n + 5);
  EXPECT_DOUBLE_EQ(s.m_preview.m_Camera.m_dDistance, 3.5);

  // An empty drawing and a null camera are allowed. The card then shows the file's name without
  // folder and extension, so /s/Road.qcf gives Road.
  JScript card;
  JDatabase none;
  CFrameParam::TakePreview(card, none, JRect(), nullptr, "/s/Road.qcf");
  EXPECT_EQ(card.m_preview.m_sDwgName, "Road");
  ASSERT_EQ(card.m_preview.Database().m_ImageArray.GetSize(), 3);  // text, two underlines
  // The text must come first in the array; a null result of the cast would mean one of the lines
  // did.
  auto* text = dynamic_cast<JText*>(card.m_preview.Database().m_ImageArray[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_sText, "Road");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(card.m_preview.Database().m_ImageArray[i]->m_nColor, 5);
}

// A folder of scripts in sub-folders, listed out of order, two of whose names agree in
// their first 12 characters, and a link that loops back.
class IndexMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder's name is not ASCII, so it also tests the conversion to the menu file's encoding.
    root = quortest::FreshDir("index") + "/脚本库";
    SaveScript(root + "/b/b1.qcf", 1);
    SaveScript(root + "/a/a2.qcf", 0);
    SaveScript(root + "/a/a1.qcf", 2);
    SaveScript(root + "/abcdefghijkl_one/x.qcf", 0);
    SaveScript(root + "/abcdefghijkl_two/y.qcf", 0);
    SaveScript(root + "/a/deep/d.qcf", 0);
    // The upper-case extension must count as a script too.
    SaveScript(root + "/top.QCF", 0);
    quortest::WriteFile(root + "/a/damaged.qcf", "not a script");
    quortest::WriteFile(root + "/b/notes.txt", "x");
    quortest::WriteFile(root + "/b/m.mni", "m,0\r\n");
    // Following this link would lead back to the root without end, and would list the same scripts
    // again.
    fs::create_directory_symlink(root, root + "/a/loop");
  }
  std::string root;
};

TEST_F(IndexMenu, GroupsByTheWholeFolderAndCutsOnlyTheCaption) {
  JImgMenuArray menu;
  // The trailing slash must not turn the menu's name into an empty one.
  CFrameParam::BuildIndexMenu(root + "/", menu);
  EXPECT_EQ(menu.m_sMenuName, "脚本库");
  struct G {
    std::string name, tip;
    std::vector<std::string> paths, direct;
  };
  // Groups come in the order root, a, a/deep, then the rest by path. The name is the last folder
  // cut to 12 characters, the tip the whole relative path, so the two abcdefghijkl groups stay
  // apart. The last list holds 0 for a script with variables and 1 for one without: a1 has two and
  // gets 0, a2 has none and gets 1. The damaged script is listed as well, with 1.
  const std::vector<G> expected = {
      {"脚本库", "脚本库", {"top.QCF"}, {"1"}},
      {"a", "a", {"a/a1.qcf", "a/a2.qcf", "a/damaged.qcf"}, {"0", "1", "1"}},
      {"deep", "a/deep", {"a/deep/d.qcf"}, {"1"}},
      {"abcdefghijkl", "abcdefghijkl_one", {"abcdefghijkl_one/x.qcf"}, {"1"}},
      {"abcdefghijkl", "abcdefghijkl_two", {"abcdefghijkl_two/y.qcf"}, {"1"}},
      {"b", "b", {"b/b1.qcf"}, {"0"}},
  };
  ASSERT_EQ(menu.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const JImgMenuItem& g = menu[i];
    EXPECT_EQ(g.m_sGroupName, expected[i].name) << i;
    EXPECT_EQ(g.m_sGroupTip, expected[i].tip) << i;
    // Rows and columns are the same for each group, however many buttons it holds.
    EXPECT_EQ(g.m_nRowCount, 4);
    EXPECT_EQ(g.m_nColCount, 3);
    EXPECT_EQ(g.m_dCellWidth, 100.0);
    ASSERT_EQ(g.m_aButtons.size(), expected[i].paths.size()) << i;
    for (std::size_t k = 0; k < g.m_aButtons.size(); ++k) {
      EXPECT_EQ(g.m_aButtons[k].m_sName, expected[i].paths[k]);
      EXPECT_EQ(g.m_aButtons[k].m_sBitmap2, expected[i].direct[k]) << expected[i].paths[k];
      EXPECT_EQ(g.m_aButtons[k].m_sBitmap, "0");
      EXPECT_EQ(g.m_aButtons[k].m_sCaption,
                fs::path(expected[i].paths[k]).stem().string());
    }
  }
}

TEST_F(IndexMenu, TheFileIsWrittenInTheFolderAsTheMenuFormatHasIt) {
  JImgMenuArray menu;
  CFrameParam::BuildIndexMenu(root, menu);
  const std::string path = CFrameParam::IndexMenuPath(root + "/");
  EXPECT_EQ(path, root + "/索引菜单.mni");
  ASSERT_EQ(menu.SaveToolbarFile(path), 1);
  // The file on disk is in GBK, so it is converted before it is compared with the UTF-8 literals.
  const std::string text = plat::GbkToUtf8(quortest::ReadFile(path));
  // Searching backwards from position 0 can match at the very start alone, so this tests the
  // beginning of the file.
  EXPECT_EQ(text.rfind("脚本库,0\r\n\r\n//说明\r\n", 0), 0u) << text;
  // The group line begins with name, tip, rows and columns. In a button line the 0 or 1 after the
  // empty field is the mark for variables: a1|a1||0 has some, a2|a2||1 has none.
  EXPECT_NE(text.find("\r\n***a|a|4|3|100|100|0|1|1|1\r\na/a1.qcf|a1||0|0\r\na/a2.qcf|a2||1|0\r\n"),
            std::string::npos)
      << text;
  // Nothing but CR LF ends a line.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
    }
  }
}

TEST_F(IndexMenu, BuildingNeverWritesAScriptAndRereadsOnlyChangedOnes) {
  const std::string a1 = root + "/a/a1.qcf", a2 = root + "/a/a2.qcf";
  const std::string before = quortest::ReadFile(a1);
  // A script saved again with the same contents would pass the comparison of bytes, but not that
  // of the time.
  const auto stamp = fs::last_write_time(a1);
  JImgMenuArray menu;
  CFrameParam::BuildIndexMenu(root, menu);
  EXPECT_EQ(quortest::ReadFile(a1), before);
  EXPECT_EQ(fs::last_write_time(a1), stamp);
  // Building fills the menu in memory; the file appears when SaveToolbarFile is called.
  EXPECT_FALSE(fs::exists(root + "/索引菜单.mni"));

  // A script that gains variables is read again.
  EXPECT_EQ(CScriptPreviewCache::HasVariables(a2), 0);
  SaveScript(a2, 1);
  EXPECT_EQ(CScriptPreviewCache::HasVariables(a2), 1);
}

TEST_F(IndexMenu, TheCommandAsksBeforeReplacingAndOpensTheMenu) {
  // Records the dialogs and messages and answers them from the lists set below, so no window opens
  // and each call's questions can be counted.
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  // Static, so that the lambda can use it without a capture. It outlives the test, hence the clear
  // when the test is run again.
  static std::vector<std::string> s_opened;
  s_opened.clear();
  STDGlobeInfo()->AddFunction(FrameOpeners::kOpenMniMenu,
                              [] { s_opened.push_back(STDGlobeInfo()->GetParameter(0)); }, 0);
  const std::string path = root + "/索引菜单.mni";

  ui.fileDialogAnswers = {{false, {}}};  // cancelled
  EXPECT_EQ(CFrameParam::BulidMniMenu(), 0);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].pickFolder);
  EXPECT_EQ(ui.fileDialogs[0].title, "选择目录制作索引图像菜单");

  ui.fileDialogAnswers = {{true, {root}}};
  EXPECT_EQ(CFrameParam::BulidMniMenu(), 1);
  // No file stood in the way, so no question may be asked.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(s_opened, std::vector<std::string>{path});

  quortest::WriteFile(path, "mine");
  ui.fileDialogAnswers = {{true, {root}}};
  ui.messageAnswers = {plat::IDNO};
  // Declining answers 0, like a cancelled dialog, and leaves the user's file as it was.
  EXPECT_EQ(CFrameParam::BulidMniMenu(), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, path + "\n索引菜单文件已经存在，是否覆盖？");
  EXPECT_EQ(quortest::ReadFile(path), "mine");

  ui.fileDialogAnswers = {{true, {root}}};
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(CFrameParam::BulidMniMenu(), 1);
  EXPECT_NE(quortest::ReadFile(path), "mine");
  // One opening for each of the two successes; the cancelled and the declined call opened nothing.
  EXPECT_EQ(s_opened.size(), 2u);
  STDGlobeInfo()->DelFunction(FrameOpeners::kOpenMniMenu, 0);
}

// A folder of more scripts than a group may hold: the index menu file holds what its
// reader reads back, and the command says how many scripts it left out.
TEST_F(IndexMenu, AFolderOfMoreScriptsThanAGroupHoldsSaysWhatWasLeftOut) {
  const std::string big = quortest::FreshDir("index-big") + "/many";
  // Exceeds the limit by a fixed amount, so the message must speak of 500 whatever the limit is.
  const std::size_t count = JImgMenuArray::kMaxGroupButtons + 500;
  // The padded numbers make the order of names the order of numbers up to 9999. The contents are
  // no valid script, and the files still get buttons.
  for (std::size_t i = 0; i < count; ++i) quortest::WriteFile(plat::CFormat("%s/s%04zu.qcf", big.c_str(), i), "x");
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  STDGlobeInfo()->AddFunction(FrameOpeners::kOpenMniMenu, [] {}, 0);
  ui.fileDialogAnswers = {{true, {big}}};
  ASSERT_EQ(CFrameParam::BulidMniMenu(), 1);
  STDGlobeInfo()->DelFunction(FrameOpeners::kOpenMniMenu, 0);
  const std::string path = CFrameParam::IndexMenuPath(big);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(path), std::string::npos) << ui.messages[0].text;
  // The spaces around the words keep a number such as 1500 from matching.
  EXPECT_NE(ui.messages[0].text.find(" 500 buttons "), std::string::npos) << ui.messages[0].text;
  ui.messages.clear();
  JImgMenuArray back;
  ASSERT_EQ(back.LoadToolbarFile(path, 0, 0), 1);
  // The file just written must not exceed what the reader accepts, or reading it back would raise
  // a message of its own.
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].m_aButtons.size(), JImgMenuArray::kMaxGroupButtons);
  // Numbering starts at 0, so the last button kept is the limit minus one: the first scripts by
  // name stay and the tail is dropped.
  EXPECT_EQ(back[0].m_aButtons.back().m_sName, plat::CFormat("s%04zu.qcf", JImgMenuArray::kMaxGroupButtons - 1));
}

TEST_F(IndexMenu, AFolderGivesItsImageMenusBeforeItsScripts) {
  const std::vector<std::string> files = CFrameParam::FolderMenuFiles(root);
  // One menu and eight scripts, the damaged one included. The text file is left out, and the
  // looping link adds nothing.
  ASSERT_EQ(files.size(), 9u);
  EXPECT_EQ(files[0], root + "/b/m.mni");
  // Position 1 is the letter after the dot, so q or Q tells a script from a menu.
  for (std::size_t i = 1; i < files.size(); ++i)
    EXPECT_EQ(fs::path(files[i]).extension().string().substr(1, 1) == "q" ||
                  fs::path(files[i]).extension().string().substr(1, 1) == "Q",
              true)
        << files[i];
}

// Pictures need a Gui application, here on the offscreen platform: no display.
void OffscreenGuiApp() {
  // An empty value (as the test script exports it) means no platform was chosen.
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt reads the platform's name when the application object is created, so the variable has to be
  // set before this call.
  quortest::GuiApp();
}

TEST(ScriptPreviewCache, PicturesComeFromTheCacheFolderAndNeverFromAWrite) {
  OffscreenGuiApp();
  const std::string dir = quortest::FreshDir("previewcache");
  JScript pic;
  pic.m_preview.m_arImage.clear();
  const std::string bytes = PngBytes(40, 20, Qt::red);
  pic.m_preview.m_arImage.assign(bytes.begin(), bytes.end());
  ASSERT_EQ(pic.SaveFile(dir + "/pic.qcf", 0), 1);
  const std::string plain = SaveScript(dir + "/Road.qcf", 0);
  quortest::WriteFile(dir + "/bad.qcf", "garbage");
  const std::string picBytes = quortest::ReadFile(dir + "/pic.qcf");

  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string a = CScriptPreviewCache::PictureFor(dir + "/pic.qcf", 64, 64);
  ASSERT_FALSE(a.empty());
  // Pictures lie one folder below the cache root, not beside the script.
  EXPECT_EQ(fs::path(a).parent_path().parent_path(), fs::path(CScriptPreviewCache::CacheRoot()));
  QImage img(QString::fromStdString(a));
  // The stored 40 × 20 picture is enlarged by 1.6 to 64 × 32, which leaves bands of 16 rows above
  // and below it.
  ASSERT_EQ(img.size(), QSize(64, 64));
  EXPECT_EQ(img.pixelColor(32, 32), QColor(Qt::red));  // scaled to fit, centred
  EXPECT_EQ(img.pixelColor(32, 2), QColor(Qt::black));  // the band above the picture
  // A second request gives the same file.
  EXPECT_EQ(CScriptPreviewCache::PictureFor(dir + "/pic.qcf", 64, 64), a);

  // A script without a picture gets its name card: something is drawn on the ground.
  const std::string b = CScriptPreviewCache::PictureFor(plain, 80, 60);
  ASSERT_FALSE(b.empty());
  QImage card(QString::fromStdString(b));
  int drawn = 0;
  for (int y = 0; y < card.height(); ++y)
    for (int x = 0; x < card.width(); ++x) drawn += card.pixel(x, y) != card.pixel(0, 0);
  EXPECT_GT(drawn, 10);

  // A damaged script has no picture and raises no message.
  EXPECT_EQ(CScriptPreviewCache::PictureFor(dir + "/bad.qcf", 64, 64), "");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(quortest::ReadFile(dir + "/pic.qcf"), picBytes);

  // Drops the cached picture; the script itself stays.
  CScriptPreviewCache::Forget(dir + "/pic.qcf");
  EXPECT_FALSE(fs::exists(a));
}

// The scripts of the two tests below: stored pictures of different colours and sizes, a
// script with no picture (its name card) and a drawing (its plan).
std::vector<std::string> SavePictureScripts(const std::string& dir, int count) {
  // Returns count + 2 paths: the pictures first, then the name card's script and the drawing's.
  std::vector<std::string> paths;
  const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
  for (int i = 0; i < count; ++i) {
    JScript s;
    JAction a;
    s.m_actions.Add(a);
    s.SetCurrentAction(0);
    // The colours repeat after five scripts, but the size changes with i, so no two pictures are
    // alike: the first red one is 30 × 20, the next 35 × 30.
    const std::string png = PngBytes(30 + i, 20 + 2 * i, colours[i % 5]);
    s.m_preview.m_arImage.assign(png.begin(), png.end());
    paths.push_back(dir + "/pic" + std::to_string(i) + ".qcf");
    EXPECT_EQ(s.SaveFile(paths.back(), 0), 1);
  }
  paths.push_back(SaveScript(dir + "/Road.qcf", 0));
  JScript drawn;
  JAction a;
  drawn.m_actions.Add(a);
  drawn.SetCurrentAction(0);
  auto* line = new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + 40, 4e6 + 25, 0), std::string());
  line->m_nColor = 3;
  drawn.m_preview.Database().AddImgToDb(line);
  paths.push_back(dir + "/line.qcf");
  EXPECT_EQ(drawn.SaveFile(paths.back(), 0), 1);
  return paths;
}

// The files the cache holds for a script, by name.
std::vector<std::string> CachedFiles(const std::string& script) {
  std::vector<std::string> names;
  // The names of a script's cached files begin with this key, followed by marks such as the view
  // state.
  const std::string key = CScriptPreviewCache::KeyOf(script);
  // Throws if the previews folder does not exist, so a picture must have been cached before this
  // is called.
  for (const auto& e : fs::directory_iterator(CScriptPreviewCache::CacheRoot() + "/previews"))
    if (e.path().filename().string().rfind(key, 0) == 0)
      names.push_back(e.path().filename().string());
  return names;
}

// Brings both sides to one pixel format, so that a comparison sees the pixels and not how they
// were encoded. Bytes that cannot be decoded give a null image, and two of those compare equal;
// callers therefore check the size as well.
QImage Decoded(const std::string& bytes) {
  QImage img;
  img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  return img.convertToFormat(QImage::Format_RGB32);
}

// PictureBytes hands out a picture before its cache file is written, while PictureFor answers with
// the file itself. The test follows one picture along both ways and requires the same pixels, a
// single file and, in the end, the same bytes.
TEST(ScriptPreviewCache, PicturesShownAtOnceReachTheCacheOnceAsTheSamePng) {
  OffscreenGuiApp();
  const std::string dir = quortest::FreshDir("picturebytes");
  const std::vector<std::string> scripts = SavePictureScripts(dir, 3);
  for (const std::string& script : scripts) {
    for (int state : {0, 3}) {
      SCOPED_TRACE(script + " in view state " + std::to_string(state));
      std::string shown;
      ASSERT_TRUE(CScriptPreviewCache::PictureBytes(script, 64, 48, state, 0, shown));
      // Waits for the queued write; without it the file might not be there yet when the folder is
      // listed.
      CScriptPreviewCache::FlushWrites();
      const std::string mark = "-s" + std::to_string(state);
      const std::vector<std::string> cached = CachedFiles(script);
      // Exactly one file per view state: neither a missing write nor a second copy under another
      // name.
      ASSERT_EQ(
          std::count_if(cached.begin(), cached.end(),
                        [&](const std::string& n) { return n.find(mark) != std::string::npos; }),
          1);
      // The cache file is there (PictureFor hands it out without making it again).
      const std::string file = CScriptPreviewCache::PictureFor(script, 64, 48, state, 0);
      ASSERT_FALSE(file.empty());
      const std::string written = quortest::ReadFile(file);
      const auto when = fs::last_write_time(file);
      // Pixels are compared here, not bytes, so the picture first shown may be encoded differently
      // from the file.
      EXPECT_EQ(Decoded(shown), Decoded(written));
      EXPECT_EQ(Decoded(shown).size(), QSize(64, 48));
      // Asked again: the file's bytes, and the file is not written again.
      std::string again;
      ASSERT_TRUE(CScriptPreviewCache::PictureBytes(script, 64, 48, state, 0, again));
      CScriptPreviewCache::FlushWrites();
      EXPECT_EQ(again, written);
      // An unchanged time shows that the second request read the file and queued no new write.
      EXPECT_EQ(fs::last_write_time(file), when);
      // Byte for byte the file a picture made and written at once gives.
      CScriptPreviewCache::Forget(script);
      ASSERT_FALSE(fs::exists(file));
      // The cache is empty again, so PictureFor has to make the picture itself, and must arrive at
      // the same name.
      ASSERT_EQ(CScriptPreviewCache::PictureFor(script, 64, 48, state, 0), file);
      EXPECT_EQ(quortest::ReadFile(file), written);
    }
  }
  std::string none;
  // A missing script, a damaged one and a width of zero are refused with false.
  EXPECT_FALSE(CScriptPreviewCache::PictureBytes(dir + "/missing.qcf", 64, 48, 0, 0, none));
  quortest::WriteFile(dir + "/bad.qcf", "garbage");
  EXPECT_FALSE(CScriptPreviewCache::PictureBytes(dir + "/bad.qcf", 64, 48, 0, 0, none));
  EXPECT_FALSE(CScriptPreviewCache::PictureBytes(scripts[0], 0, 48, 0, 0, none));
  // After the flush no write is pending, so a name with .part would be a write that was not
  // finished.
  CScriptPreviewCache::FlushWrites();
  for (const auto& e : fs::directory_iterator(CScriptPreviewCache::CacheRoot() + "/previews"))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

// Run by the next test as a program of its own: asks for pictures and ends at once.
TEST(ScriptPreviewCache, DISABLED_ProgramThatEndsRightAfterMakingPictures) {
  const char* dir = std::getenv("QUOR_PICTURE_CHILD_DIR");
  const char* cache = std::getenv("QUOR_PICTURE_CHILD_CACHE");
  // Without the caller's variables there is nothing to do, so running the disabled tests by hand
  // skips this one.
  if (!dir || !cache) GTEST_SKIP();
  OffscreenGuiApp();
  // The test program gave this process a cache folder of its own: the caller's instead.
  const std::string own = std::getenv("QUORVID_CACHE_DIR") ? std::getenv("QUORVID_CACHE_DIR") : "";
  setenv("QUORVID_CACHE_DIR", cache, 1);
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".qcf") continue;
    std::string shown;
    // No FlushWrites follows: whatever is still queued must be written while the program ends.
    EXPECT_TRUE(CScriptPreviewCache::PictureBytes(e.path().string(), 256, 192, 0, 0, shown));
  }
  // Puts the process's own cache folder back, or removes the variable if there was none. Pictures
  // still queued at this point must reach the caller's folder all the same, which the next test
  // checks.
  if (own.empty())
    unsetenv("QUORVID_CACHE_DIR");
  else
    setenv("QUORVID_CACHE_DIR", own.c_str(), 1);
}

TEST(ScriptPreviewCache, PicturesAskedForJustBeforeTheProgramEndsAreStillWritten) {
  OffscreenGuiApp();
  const std::string dir = quortest::FreshDir("picturesatexit");
  // Enough large pictures that some are still queued when the child's test ends.
  const std::vector<std::string> scripts = SavePictureScripts(dir, 120);
  // The child shares this process's cache folder.
  const std::string root = CScriptPreviewCache::CacheRoot();
  plat::Process child;
  plat::Process::Options opt;
  // Puts the child's error output into the same text, so that a failure below shows it.
  opt.mergeStderr = true;
  // The child inherits the environment when it starts, so both variables are set before Start.
  // They are removed before its result is checked, so that a failed start does not leave them to
  // later tests.
  ASSERT_EQ(setenv("QUOR_PICTURE_CHILD_DIR", dir.c_str(), 1), 0);
  ASSERT_EQ(setenv("QUOR_PICTURE_CHILD_CACHE", root.c_str(), 1), 0);
  const bool started = child.Start(
      {plat::ProgramFile(), "--gtest_also_run_disabled_tests",
       "--gtest_filter=ScriptPreviewCache.DISABLED_ProgramThatEndsRightAfterMakingPictures"},
      opt);
  unsetenv("QUOR_PICTURE_CHILD_DIR");
  unsetenv("QUOR_PICTURE_CHILD_CACHE");
  ASSERT_TRUE(started);
  std::string out;
  // Reading goes on until the child closes its output, since a full pipe would block it. The limit
  // of 600 rounds ends the loop if the output never closes.
  for (int i = 0; i < 600 && !child.OutputClosed(); ++i) child.Read(out, 100);
  ASSERT_EQ(child.Wait(), 0) << out;
  // A skipped test also ends with code 0, but then the summary counts 0 passed tests, so the text
  // is checked as well.
  ASSERT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  for (const std::string& script : scripts) {
    // Has to come before PictureFor, which would make a missing picture itself and hide that the
    // child never wrote it.
    ASSERT_EQ(CachedFiles(script).size(), 1u) << script;
    const std::string file = CScriptPreviewCache::PictureFor(script, 256, 192, 0, 0);
    ASSERT_FALSE(file.empty()) << script;
    // Compared with a freshly made file below, to show that the child's write was complete and not
    // cut short by its end.
    const std::string left = quortest::ReadFile(file);
    CScriptPreviewCache::Forget(script);
    ASSERT_EQ(CScriptPreviewCache::PictureFor(script, 256, 192, 0, 0), file);
    EXPECT_EQ(quortest::ReadFile(file), left) << script;
  }
}

// Counts the calls of the function below, which answers 0 like a renderer that could not draw.
int g_failedSnapshots = 0;
void FailingSnapshot() {
  ++g_failedSnapshots;
  STDGlobeInfo()->SetResult("0");
}

TEST(ScriptPreviewCache, WithoutThe3DRendererAMenuDrawsItsDrawingsInPlan) {
  OffscreenGuiApp();
  // No window library is loaded here, so there is no 3-D preview renderer.
  ASSERT_FALSE(PreviewSnapshot::Available());
  const std::string dir = quortest::FreshDir("planpicture");
  const std::string path = dir + "/box.qcf";
  {
    JScript s;
    JAction a;
    s.m_actions.Add(a);
    s.SetCurrentAction(0);
    auto* box = new JSolid();
    box->CreateBox(40, 10, 30, 0);  // a wide plan: ground above and below it
    box->m_ptPosition = JPoint3d(5e5 + 20, 4e6 + 20, 15);
    box->TransFace2Position();
    box->m_nColor = 1;
    s.m_preview.Database().AddImgToDb(box);
    ASSERT_EQ(s.SaveFile(path, 0), 1);
  }
  // Kept for the last check: drawing previews must not change the script.
  const std::string bytes = quortest::ReadFile(path);

  JImgMenuItem group;
  group.m_dCellWidth = group.m_dCellHeight = 80;
  group.m_nBlackBack = 1;
  group.m_nColorful = 1;
  group.m_aButtons.push_back(CJButtonParam(path, "体", "", "0", "0", ""));
  group.GetAllPreview(1);
  ASSERT_EQ(group.m_aPreviews.GetSize(), 1);
  QImage pic;
  const ImageSetup& item = group.m_aPreviews[0];
  ASSERT_TRUE(pic.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size())));
  pic = pic.convertToFormat(QImage::Format_RGB32);
  // The plan of 40 × 10 units fills most of the width and about a quarter of the height, so column
  // 5 of the middle row is in the box and the corners are ground.
  ASSERT_EQ(pic.size(), QSize(80, 80));
  // The box's plan, filled in its colour across the middle, on the group's black ground.
  EXPECT_EQ(pic.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(pic.pixel(78, 78), qRgb(0, 0, 0));
  EXPECT_EQ(pic.pixel(40, 40), qRgb(255, 0, 0));
  EXPECT_EQ(pic.pixel(5, 40), qRgb(255, 0, 0));
  // The plan picture is the one cached for plan drawing.
  const std::string plan = CScriptPreviewCache::PictureFor(path, 80, 80, 0, 0);
  // The last argument asks for the 3-D picture. Without a renderer the same file comes back as for
  // plan drawing.
  EXPECT_EQ(CScriptPreviewCache::PictureFor(path, 80, 80, 0, 1), plan);
  EXPECT_EQ(plan.find("-3d"), std::string::npos);

  // A renderer that fails (no OpenGL context) leaves the plan picture in its place and
  // caches nothing under the rendered picture's name.
  STDGlobeInfo()->AddFunction(PreviewSnapshot::kFunction, &FailingSnapshot, 0);
  EXPECT_EQ(CScriptPreviewCache::PictureFor(path, 80, 80, 0, 1), plan);
  EXPECT_EQ(CScriptPreviewCache::PictureFor(path, 80, 80, 1, 1).find("-3d"), std::string::npos);
  // Both requests tried the renderer: neither the plan already in the cache nor the first failure
  // keeps the second attempt from being made.
  EXPECT_EQ(g_failedSnapshots, 2);
  // Later tests in this process must again find no renderer.
  STDGlobeInfo()->DelFunction(PreviewSnapshot::kFunction, 0);
  for (const auto& e : fs::directory_iterator(CScriptPreviewCache::CacheRoot() + "/previews"))
    EXPECT_EQ(e.path().filename().string().find("-3d"), std::string::npos) << e.path();
  EXPECT_EQ(quortest::ReadFile(path), bytes);
}

}  // namespace
