// This program links the grid's core only: the graphics library comes in when the
// grid first needs it, and not before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridFont.h"
#include "QuorGrid/grid/GridText.h"
#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CGridURLCell.h"
#include "platform/Folders.h"
#include "platform/Modules.h"
#include "platform/Process.h"

namespace {

TEST(GridGraphicsOnDemand, AGridIsBuiltAndMeasuredWithoutItARichDocumentLoadsIt) {
  // A grid with its default cells, typed cells and text measured without an
  // application (a fixed 8 x 16 per character, margins 3) need no graphics.
  CGridModel grid(3, 3);
  grid.SetItemText(1, 1, "abc");
  EXPECT_EQ(grid.GetTextExtent(1, 1, "abc"), QSize(3 * 8 + 4 * 3, 16 + 2 * 3));
  grid.AutoSizeColumn(1);
  EXPECT_EQ(grid.GetColumnWidth(1), 3 * 8 + 4 * 3);
  CGridURLCell link;
  EXPECT_EQ(link.GetLinkColour(), 0xD77800u);
  CGridCellRich cell;
  cell.SetText("{\\rtf1 {\\b Bold} plain}");
  EXPECT_EQ(cell.GetPlainText(), "Bold plain");
  ASSERT_EQ(plat::GetModuleHandle("libQuorGridGui.so"), nullptr);

  // Nor Qt at all: dates written, fonts named, clicks placed, word under the mouse
  // found, and no application without Qt Core.
  CGridCellDateTime date(0), time(CGridCellDateTime::DTS_TIMEFORMAT);
  EXPECT_EQ(date.GetText().size(), 10u) << date.GetText();
  EXPECT_EQ(time.GetText().size(), 8u) << time.GetText();
  const LOGFONTW* lf = grid.GetDefaultCell(false, false)->GetFont();
  ASSERT_NE(lf, nullptr);
  EXPECT_EQ(GridFont::FaceName(*lf), "Sans Serif");
  EXPECT_TRUE(gridtext::RectHolds(QRect(0, 0, 4, 4), QPoint(3, 3)));
  EXPECT_FALSE(gridtext::HasApplication());
  EXPECT_EQ(plat::GetModuleHandle("libQt6Core.so.6"), nullptr);
  ASSERT_EQ(plat::GetModuleHandle("libQuorGridGui.so"), nullptr);

  QTextDocument* doc = cell.GetRichEdit();
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(plat::GetModuleHandle("libQuorGridGui.so"), nullptr);
  EXPECT_EQ(cell.GetRichEdit(), doc);

  // RTF goes through the document and back, its bold run kept.
  CGridCellRich::SetRTF(doc, "{\\rtf1 {\\b Bold} plain}");
  const std::string rtf = CGridCellRich::GetRTF(doc);
  EXPECT_TRUE(CGridCellRich::IsRtf(rtf)) << rtf;
  const size_t bold = rtf.find("\\b ");
  ASSERT_NE(bold, std::string::npos) << rtf;
  EXPECT_LT(bold, rtf.find("Bold")) << rtf;
  EXPECT_NE(rtf.find("plain"), std::string::npos) << rtf;

  // Plain text stays plain.
  CGridCellRich::SetRTF(doc, "just text");
  EXPECT_NE(CGridCellRich::GetRTF(doc).find("just text"), std::string::npos);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Run by the case below in a child whose libQuorGrid.so lies in a folder without the
// graphics library (skipped when run on its own).
TEST(GridGraphicsMissing, TheGridSaysWhichLibraryDidNotLoadAndWhy) {
  if (!std::getenv("QUOR_GRID_WITHOUT_GRAPHICS")) GTEST_SKIP() << "run by GridGraphicsMissingChild";
  const std::string grid = plat::ModuleFileName(plat::GetModuleHandle("libQuorGrid.so"));
  ASSERT_EQ(fs::path(grid).parent_path(), fs::path(std::getenv("QUOR_GRID_WITHOUT_GRAPHICS")));
  CGridCellRich cell;
  // Asked again, it says the same without another try.
  for (int i = 0; i < 2; ++i) {
    try {
      cell.GetRichEdit();
      ADD_FAILURE() << "no error without the graphics library";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("libQuorGridGui.so did not load"), std::string::npos) << what;
      // The loader's reason names the file it looked for.
      EXPECT_NE(what.find((fs::path(grid).parent_path() / "libQuorGridGui.so").string()), std::string::npos)
          << what;
    }
  }
}

TEST(GridGraphicsMissingChild, ARunWithoutTheGraphicsLibraryGetsAnErrorNamingIt) {
  const std::string grid = plat::ModuleFileName(plat::GetModuleHandle("libQuorGrid.so"));
  ASSERT_FALSE(grid.empty());
  std::string dir = (fs::temp_directory_path() / "quor-grid-nogui.XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  fs::copy_file(grid, fs::path(dir) / "libQuorGrid.so");
  // The copy comes first; what it needs comes from the staged folder.
  const char* old = std::getenv("LD_LIBRARY_PATH");
  const std::string saved = old ? old : "";
  setenv("LD_LIBRARY_PATH", (dir + ":" + fs::path(grid).parent_path().string()).c_str(), 1);
  setenv("QUOR_GRID_WITHOUT_GRAPHICS", dir.c_str(), 1);
  plat::Process child;
  const bool started =
      child.Start({plat::ProgramFile(), "--gtest_filter=GridGraphicsMissing.TheGridSaysWhichLibraryDidNotLoadAndWhy"});
  unsetenv("QUOR_GRID_WITHOUT_GRAPHICS");
  if (old)
    setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
  else
    unsetenv("LD_LIBRARY_PATH");
  std::string out;
  if (started)
    while (!child.OutputClosed())
      if (child.Read(out, -1) < 0) break;
  const int rc = started ? child.Wait() : -1;
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_TRUE(started);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("[       OK ] GridGraphicsMissing.TheGridSaysWhichLibraryDidNotLoadAndWhy"), std::string::npos)
      << out;
}

}  // namespace
