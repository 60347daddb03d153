// Bookmarks, copy, drag data, printing and keyword help tips of the script text view.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>

#include "EditorViewFixture.h"
#include "QuorCtrl/editor/CPPToolTip.h"
#include "QuorCtrl/editor/CScriptKeyWord.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

using V = CCrystalTextView;
using ToolsFixture = editortest::ViewFixture<CCrystalTextView>;

namespace {

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i + 1) + " of the script");
  return lines;
}

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string dir = plat::ProcessTempDir() + "/help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
  std::ofstream(dir + "/" + name, std::ios::binary) << text;
  return dir + "/" + name;
}

}  // namespace

TEST(TextViewBookmarks, NumberedAndUnnumbered) {
  ToolsFixture f(Numbered(30));
  auto& v = *f.view;
  // Numbered bookmark 3 moves with its toggle; Alt+3 goes there.
  v.SetCursorPos(QPoint(4, 10));
  f.Key(Qt::Key_3, Qt::ControlModifier);
  v.SetCursorPos(QPoint(2, 20));
  f.Key(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(f.buffer.GetLineFlags(10) & 0x8u, 0u);
  EXPECT_EQ(f.buffer.GetLineFlags(20) & 0x8u, 0x8u);
  v.SetCursorPos(QPoint(0, 0));
  f.Key(Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 20));
  f.Key(Qt::Key_3, Qt::ControlModifier);  // toggled off on the same line
  EXPECT_EQ(f.buffer.GetLineWithFlag(0x8), -1);

  // Unnumbered bookmarks: none means F2 and friends are disabled.
  EXPECT_FALSE(v.OnUpdateNextBookmark());
  for (int line : {5, 25, 12}) {
    v.SetCursorPos(QPoint(0, line));
    f.Key(Qt::Key_F2, Qt::ControlModifier);
  }
  EXPECT_TRUE(v.OnUpdateNextBookmark());
  v.SetCursorPos(QPoint(3, 13));
  const int expectNext[] = {25, 5, 12, 25};
  for (int line : expectNext) {
    f.Key(Qt::Key_F2);
    EXPECT_EQ(v.GetCursorPos(), QPoint(0, line));
  }
  f.Key(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 12));
  f.Key(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 5));
  f.Key(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 25));
  // The bookmark moves with its line when lines are inserted above.
  int el = 0, ec = 0;
  f.buffer.InsertText(nullptr, 0, 0, "new\n", el, ec, CCrystalTextBuffer::ACTION_TYPING);
  EXPECT_NE(f.buffer.GetLineFlags(26) & CCrystalTextBuffer::LF_BOOKMARKS, 0u);
  f.Key(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.buffer.GetLineWithFlag(CCrystalTextBuffer::LF_BOOKMARKS), -1);
  EXPECT_FALSE(v.OnUpdateNextBookmark());
}

TEST(TextViewClipboard, CopyAndDragDataKeepTheBytes) {
  quortest::WidgetApp();  // before the recorder, as FileCommands explains
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  ToolsFixture f({"ab\xE4\xB8\xAD", "cd"});
  auto& v = *f.view;
  EXPECT_FALSE(v.OnUpdateEditCopy());
  v.SetAnchor(QPoint(1, 0));
  v.SetSelection(QPoint(1, 0), QPoint(1, 1));
  f.Key(Qt::Key_C, Qt::ControlModifier);
  std::string clip;
  ASSERT_TRUE(ui.GetClipboard(plat::kClipText, clip));
  EXPECT_EQ(clip, "b\xE4\xB8\xAD\r\nc");
  std::unique_ptr<QMimeData> data(v.PrepareDragData());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->data("text/plain;charset=utf-8").toStdString(), "b\xE4\xB8\xAD\r\nc");
  v.SetSelection(QPoint(0, 0), QPoint(0, 0));
  EXPECT_EQ(v.PrepareDragData(), nullptr);
}

TEST(TextViewPrinting, PdfHasPagesAndFooters) {
  ToolsFixture f(Numbered(400));
  auto& v = *f.view;
  const std::string pdf = plat::ProcessTempDir() + "/script.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  // Page breaking is checked through a job that keeps its table.
  {
    QPainter painter(&printer);
    v.OnBeginPrinting(&painter, &printer);
    v.RecalcPageLayouts(&painter, &printer);
    const int band = v.GetPrintArea().top() - v.GetPrintPage().top();
    EXPECT_GT(band, 0);
    // The footer band lies above the bottom margin.
    EXPECT_LT(v.GetPrintArea().bottom(), v.GetPrintPage().bottom() - band);
    EXPECT_GE(v.GetPrintPages(), 2);
    const auto& first = v.GetPageFirstLines();
    ASSERT_EQ(static_cast<int>(first.size()), v.GetPrintPages());
    EXPECT_EQ(first[0], 0);
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_GT(first[i], first[i - 1]);
    std::string footer;
    v.GetPrintFooterText(2, footer);
    EXPECT_EQ(footer, "Page 2/" + std::to_string(v.GetPrintPages()));
    painter.end();
    v.OnEndPrinting();
  }
  ASSERT_TRUE(v.PrintDocument(&printer));
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  int pages = 0;
  for (auto it = page.globalMatch(QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size()))); it.hasNext();
       it.next())
    ++pages;
  EXPECT_GE(pages, 2);
  EXPECT_EQ(v.GetPrintPages(), 0);  // the job's state is gone afterwards
}

TEST(KeywordHelp, FileFormat) {
  quortest::WidgetApp();
  CCrystalTextView view;
  // An empty help folder of its own: the installed keyword files stay out of the count.
  view.SetHelpFolder(quortest::FreshDir("keyword-help-empty"));
  const std::string one = WriteFile("one.html",
                                    "<h1>Help</h1>\n<hr>\nprint\nWrites values\nfirst detail\nsecond detail\n<hr>\n");
  ASSERT_TRUE(view.LoadKeyFile(one));
  ASSERT_EQ(view.GetKeyWords().size(), 1u);
  CScriptKeyWord k = view.GetKeyWords()[0];
  EXPECT_EQ(k.m_sKeyWord, "print");
  EXPECT_EQ(k.m_sDetail, "first detail<br>second detail");
  EXPECT_EQ(k.GetString(-1), "<h3>print - Writes values</h3><br><hr color=blue><br>first detail<br>second detail");
  EXPECT_EQ(k.GetSimpleString(), "<b>print</b> - Writes values<br><hr color=blue>");

  // The last entry is kept without a closing rule; "===" copies an earlier entry.
  const std::string two = WriteFile("two.html", "<hr>\nPrint\nother\n<hr noshade>\nputs\n===PRINT\n<hr>\nlast\nbrief\nmore");
  ASSERT_TRUE(view.LoadKeyFile(two));
  const auto& all = view.GetKeyWords();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2].m_sKeyWord, "puts");
  EXPECT_EQ(all[2].m_sBrief, "other");  // the last of the earlier "print" entries wins
  EXPECT_EQ(all[3].m_sKeyWord, "last");
  EXPECT_EQ(all[3].m_sDetail, "more");
  EXPECT_FALSE(view.LoadKeyFile(one + ".missing"));
  // A file without any rule stores nothing.
  ASSERT_TRUE(view.LoadKeyFile(WriteFile("none.html", "print\nbrief\n")));
  EXPECT_EQ(view.GetKeyWords().size(), 4u);
}

TEST(KeywordHelp, TipFollowsTheCaret) {
  const std::string file =
      WriteFile("tips/sub/lua.html", "<hr>\nprintf\nFormats\n<hr>\nprint\nWrites values\nSee <a href=\"file:///bin/sh\">sh</a>\n<hr>\n");
  ToolsFixture f({"PRINT(x)", "pri", "  ", "local a"});
  auto& v = *f.view;
  v.SetHelpFolder(std::filesystem::path(file).parent_path().parent_path().string());
  ASSERT_EQ(v.GetKeyWords().size(), 2u);
  v.SetCursorPos(QPoint(2, 0));
  v.ShowToolTip();
  CPPToolTip* tip = v.GetToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->GetText(), "<h3>print - Writes values</h3><br><hr color=blue><br>See <a href=\"file:///bin/sh\">sh</a>");
  EXPECT_EQ(tip->GetAnchor(), v.TextToClient(QPoint(2, 0)) + QPoint(0, 18));
  // What a person sees: the tip is drawn, with dark text on its light face.
  const QImage img = tip->grab().toImage();
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
  // A click on the tip's link opens nothing: the tip follows no links.
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, tip->height() - 8));
  EXPECT_TRUE(ui.messages.empty());

  v.SetCursorPos(QPoint(1, 1));
  v.ShowToolTip();
  EXPECT_EQ(tip->GetText(),
            "<b>printf</b> - Formats<br><hr color=blue><br><b>print</b> - Writes values<br><hr color=blue>");
  v.SetCursorPos(QPoint(1, 2));
  v.ShowToolTip();
  EXPECT_FALSE(tip->isVisible());
  v.SetCursorPos(QPoint(2, 3));
  v.ShowToolTip();
  EXPECT_FALSE(tip->isVisible());
}
