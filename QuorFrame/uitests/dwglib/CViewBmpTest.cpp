// The drawing list driven as a person would: a folder's drawings with their thumbnails,
// the table texts, and the file commands with their questions, refusals and results.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tests/dwglib/DibBytes.h"
#include "QuorFrame/ui/CViewBmp.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using quortest::FreshDir;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

class ViewBmpTest : public ::testing::Test {
 protected:
  // The application must exist before the fixture's widgets.
  static void SetUpTestSuite() { quortest::WidgetApp(); }
  void SetUp() override {
    dir = FreshDir("viewbmp");
    WriteFile(dir + "/a.dwg", dibtest::BinaryDrawing(dibtest::Small24()));
    WriteFile(dir + "/b.dwg", std::string(2500, 'b'));
    WriteFile(dir + "/notes.txt", "x");
    view.m_cache = CDwgThumbCache(FreshDir("viewbmp-cache"));
    view.resize(600, 400);
    view.show();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < view.GetItemCount(); ++i) names.push_back(view.GetItemText(i));
    return names;
  }
  int Row(const std::string& name) const {
    for (int i = 0; i < view.GetItemCount(); ++i)
      if (view.GetItemText(i) == name) return i;
    return -1;
  }
  void Select(const std::string& name) {
    for (int i = 0; i < view.GetItemCount(); ++i) view.SetSelected(i, view.GetItemText(i) == name);
  }
  std::string dir;
  CViewBmp view;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(ViewBmpTest, ShowsTheDrawingsOfAFolderAndReadsTheirThumbnailsLater) {
  view.FormatList(dir);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.dwg", "b.dwg"}));
  ASSERT_EQ(view.GetImageCount(), 2);
  const QImage placeholder = view.GetImage(view.GetItemImage(0)).toImage();
  EXPECT_EQ(placeholder.size(), QSize(170, 101));
  EXPECT_EQ(view.PendingThumbnails(), 2);

  // The event loop reads them a few at a time.
  for (int i = 0; i < 50 && view.PendingThumbnails() > 0; ++i) quortest::Settle(5);
  EXPECT_EQ(view.PendingThumbnails(), 0);
  const QImage thumb = view.GetImage(view.GetItemImage(Row("a.dwg"))).toImage();
  EXPECT_EQ(thumb.size(), QSize(170, 101));
  EXPECT_NE(thumb, placeholder);
  // The picture is the drawing's preview scaled into the middle (101 × 101 from x 34):
  // its top-left quarter red, the margins black.
  EXPECT_EQ(thumb.pixel(40, 10), qRgb(255, 0, 0));
  EXPECT_EQ(thumb.pixel(10, 50), qRgb(0, 0, 0));
  EXPECT_EQ(view.GetImage(view.GetItemImage(Row("b.dwg"))).toImage(), placeholder);
  // Nothing was written into the library folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);

  // A drawing path shows its folder with that drawing selected, and names it.
  view.FormatList(dir + "/B.DWG");
  EXPECT_EQ(view.GetFolder(), dir);
  EXPECT_EQ(view.GetFirstSelected(), Row("b.dwg"));
  Select("a.dwg");
  EXPECT_EQ(CViewBmp::m_strPathCurDwg, dir + "/a.dwg");
  EXPECT_EQ(CViewBmp::m_strFileCurDwg, "a.dwg");

  // Icons instead of thumbnails: every item shows the suite's icon.
  view.m_bThumbnail = false;
  view.FormatList(dir);
  EXPECT_EQ(view.GetImageCount(), 2);
  for (int i = 0; i < view.GetItemCount(); ++i) EXPECT_EQ(view.GetItemImage(i), 1);
  EXPECT_EQ(view.PendingThumbnails(), 0);

  // A folder without drawings, and one that is not there.
  view.FormatList(FreshDir("viewbmp-empty"));
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_TRUE(ui.messages.empty());
  view.FormatList(dir + "/missing");
  EXPECT_EQ(view.GetItemCount(), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("无法读取目录：" + dir + "/missing", 0), 0u);
}

TEST_F(ViewBmpTest, AThousandDrawingsShowAtOnceAndTheirThumbnailsFollow) {
  const std::string big = FreshDir("viewbmp-1000");
  const std::string drawing = dibtest::BinaryDrawing(dibtest::Small24());
  for (int i = 0; i < 1000; ++i) WriteFile(big + "/d" + std::to_string(1000 + i) + ".dwg", drawing);
  view.FormatList(big);
  ASSERT_EQ(view.GetItemCount(), 1000);
  EXPECT_EQ(view.GetItemText(999), "d1999.dwg");
  EXPECT_EQ(view.PendingThumbnails(), 1000);  // none read before the list shows
  const QImage placeholder = view.GetImage(view.GetItemImage(999)).toImage();
  // Each pass of the event loop reads a batch; the list stays usable in between.
  int passes = 0;
  while (view.PendingThumbnails() > 0 && passes < 10000) {
    quortest::Settle();
    ++passes;
  }
  EXPECT_EQ(view.PendingThumbnails(), 0);
  EXPECT_NE(view.GetImage(view.GetItemImage(999)).toImage(), placeholder);
  EXPECT_EQ(view.GetImage(view.GetItemImage(0)).toImage(),
            view.GetImage(view.GetItemImage(999)).toImage());
}

TEST_F(ViewBmpTest, TheTableShowsSizeTimeAndPlace) {
  for (const char* c : {"名称", "大小", "修改时间", "位置"}) view.InsertColumn(c, 100);
  view.SetViewStyle(CViewBmp::LVS_REPORT);
  view.FormatList(dir);
  const int b = Row("b.dwg");
  EXPECT_EQ(view.GetItemText(b, 1), "2KB");
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/b.dwg").c_str(), &st), 0);
  EXPECT_EQ(view.GetItemText(b, 2), CDwgFileOps::TimeText(st.st_mtime));
  EXPECT_EQ(view.GetItemText(b, 3), dir + "/b.dwg");
  EXPECT_TRUE(view.GetReportView()->isVisible());
}

TEST_F(ViewBmpTest, DeleteAsksFirst) {
  view.FormatList(dir);
  Select("a.dwg");
  ui.messageAnswers = {plat::IDNO};
  view.OnDel();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "确定要删除图纸“a.dwg”吗？");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_TRUE(fs::exists(dir + "/a.dwg"));

  ui.messageAnswers = {plat::IDYES};
  view.OnDel();
  EXPECT_FALSE(fs::exists(dir + "/a.dwg"));
  EXPECT_EQ(Names(), std::vector<std::string>{"b.dwg"});
  EXPECT_EQ(CViewBmp::m_strPathCurDwg, dir + "/");
  EXPECT_EQ(CViewBmp::m_strFileCurDwg, "a.dwg");
}

TEST_F(ViewBmpTest, PasteAsksBeforeReplacingAndRefusesTheSameFile) {
  const std::string a = ReadFile(dir + "/a.dwg"), b = ReadFile(dir + "/b.dwg");
  view.FormatList(dir);
  Select("a.dwg");
  view.OnCopy();
  EXPECT_EQ(view.m_sCopySrc, dir + "/a.dwg");
  EXPECT_TRUE(view.m_sCutSrc.empty());

  // Onto itself: refused, the drawing whole.
  view.OnPaste();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("自己"), std::string::npos);
  EXPECT_EQ(ReadFile(dir + "/a.dwg"), a);

  // Onto another selected drawing: asked; No keeps it.
  Select("b.dwg");
  ui.messages.clear();
  ui.messageAnswers = {plat::IDNO};
  view.OnPaste();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "图纸“b.dwg”已存在，要用粘贴的图纸替换它吗？");
  EXPECT_EQ(ReadFile(dir + "/b.dwg"), b);
  Select("b.dwg");
  ui.messageAnswers = {plat::IDYES};
  view.OnPaste();
  EXPECT_EQ(ReadFile(dir + "/b.dwg"), a);
  EXPECT_EQ(view.m_sPasteTarget, dir + "/b.dwg");
  EXPECT_EQ(CViewBmp::m_strPathCurDwg, dir + "/");

  // Cut and paste into another folder with nothing selected moves the drawing.
  Select("a.dwg");
  view.OnCut();
  EXPECT_TRUE(view.m_sCopySrc.empty());
  const std::string other = FreshDir("viewbmp-other");
  view.FormatList(other);
  ui.messages.clear();
  view.OnPaste();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadFile(other + "/a.dwg"), a);
  EXPECT_FALSE(fs::exists(dir + "/a.dwg"));
  EXPECT_EQ(Names(), std::vector<std::string>{"a.dwg"});
  EXPECT_TRUE(view.m_sCutSrc.empty());
}

TEST_F(ViewBmpTest, LabelEditsRenameWithinTheFolderOnly) {
  view.FormatList(dir);
  Select("a.dwg");
  QTest::qWait(1);
  view.OnRename();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("../out.dwg");
  QTest::keyClick(editor, Qt::Key_Return);
  quortest::Settle();  // the edit is committed from the event loop
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(fs::exists(dir + "/a.dwg"));
  EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "out.dwg"));
  EXPECT_EQ(view.GetItemText(Row("a.dwg")), "a.dwg");

  // A taken name is refused, not replaced.
  EXPECT_FALSE(view.RenameItem(Row("a.dwg"), "b.dwg"));
  EXPECT_EQ(ReadFile(dir + "/b.dwg"), std::string(2500, 'b'));

  Select("a.dwg");
  view.OnRename();
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("新名.dwg");
  QTest::keyClick(editor, Qt::Key_Return);
  quortest::Settle();  // the edit is committed from the event loop
  EXPECT_TRUE(fs::exists(dir + "/新名.dwg"));
  EXPECT_FALSE(fs::exists(dir + "/a.dwg"));
  EXPECT_GE(Row("新名.dwg"), 0) << testing::PrintToString(Names());
}

TEST_F(ViewBmpTest, ChooseSelectAllAndInvert) {
  view.FormatList(dir);
  CViewBmp::m_strPathCurDwg = "untouched";
  for (int i = 0; i < view.GetItemCount(); ++i) view.SetSelected(i, false);
  CViewBmp::m_strPathCurDwg = "untouched";
  view.OnInsert();
  EXPECT_EQ(CViewBmp::m_strPathCurDwg, "untouched");
  view.OnSelectAll();
  EXPECT_TRUE(view.IsSelected(0) && view.IsSelected(1));
  view.SetSelected(0, false);
  view.OnInvertSelection();
  EXPECT_TRUE(view.IsSelected(0));
  EXPECT_FALSE(view.IsSelected(1));
  view.OnInsert();
  EXPECT_EQ(CViewBmp::m_strPathCurDwg, dir + "/a.dwg");
  EXPECT_EQ(CViewBmp::m_strFileCurDwg, "a.dwg");
}

TEST_F(ViewBmpTest, DamagedBitmapsAddNothing) {
  view.FormatList(dir);
  const int before = view.GetImageCount();
  std::string dib = dibtest::Small24();
  EXPECT_EQ(view.AddBmp(reinterpret_cast<const uint8_t*>(dib.data()), dib.size() - 1), -1);
  EXPECT_EQ(view.AddWmf(std::vector<uint8_t>(dib.begin(), dib.end())), -1);  // not indexed
  EXPECT_EQ(view.GetImageCount(), before);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text.rfind("\nERR_CreateBmp", 0), 0u);

  // An indexed bitmap: yellow is the mask, index 255 white.
  dibtest::Dib d;
  d.width = 2;
  d.height = 1;
  d.table.assign(256, 0xFFFF00);
  d.rows = {std::string("\x07\xFF\x00\x00", 4)};
  const std::string bytes = dibtest::Bytes(d);
  const int index = view.AddWmf(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(index, before);
  const QImage img = view.GetImage(index).toImage();
  EXPECT_EQ(qAlpha(img.pixel(10, img.height() / 2)), 0);
  EXPECT_EQ(img.pixel(img.width() - 10, img.height() / 2), qRgb(255, 255, 255));
}

}  // namespace
