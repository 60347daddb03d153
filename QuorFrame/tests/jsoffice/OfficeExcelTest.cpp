// The Excel output functions as scripts call them, on real .xlsx files read back with
// openpyxl.
#include <gtest/gtest.h>

#include <filesystem>

#include "OfficeRun.h"
#include "platform/OfficeExcel.h"

namespace {

namespace fs = std::filesystem;
namespace xo = plat::office;
using officetest::OfficeRun;
using officetest::Peer;

class ScriptExcel : public OfficeRun {};

// A workbook of one sheet: a name and a number in row 2, a formula in C3, A4:B4 merged,
// column B 20 characters wide, row 2 30 points high; a second sheet added with "s2".
std::string Source(const std::string& dir, const std::string& name = "src.xlsx") {
  xo::Application app = xo::Application::Create();
  xo::Workbook wb = app.GetWorkbooks().Add();
  xo::Worksheet ws = wb.ActiveSheet();
  const xo::Range cells = ws.Cells();
  cells.Item(2, 1).SetValue("name");
  cells.Item(2, 2).SetValue(3.5);
  cells.Item(3, 3).SetFormula("=B2*2+$B$2");
  cells.Item(4, 1).SetValue("merged");
  ws.GetRange("A4:B4").Merge();
  cells.Item(1, 2).SetColumnWidth(20);
  cells.Item(2, 1).SetRowHeight(30);
  wb.GetWorksheets().Add().Cells().Item(1, 1).SetValue("s2");
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(wb.SaveAs(path));
  app.Quit();
  return path;
}

TEST_F(ScriptExcel, ASheetCopiedIntoTheRunsWorkbookWhichStaysCurrent) {
  const std::string dir = quortest::FreshDir("xlopen");
  Source(dir);
  RunOk(
      {
          "P(C('excelSetCur', 'head', 1, 1))",
          "P(C('excelOpen', 'src.xlsx', 1, 3, 2, 1))",
          // The destination is still the current workbook.
          "P(C('excelSetCur', 'after', 1, 2), C('excelSetCur', 'deep', 40000, 3))",
          "P(C('excelSetCur', 'x', 1048577, 1), C('excelSetCur', 'x', 1, 16385))",
          "P(C('excelSave', 'out.xlsx'))",
          "P(C('excelRange', 'out.xlsx', 0, 0))",
          // The source itself as the destination is refused.
          "P(C('excelOpen', 'out.xlsx', 1, 1, 1, 0))",
          "P(C('excelSetCur', 'still', 2, 1), C('excelSave', 'out2.xlsx'))",
      },
      dir + "/s.qcf");
  EXPECT_EQ(lines,
            (std::vector<std::string>{"1", "1", "1 1", "0 0", "1", "40000|4", "0", "1 1"}));
  const std::string dump =
      Peer("import openpyxl\nws = openpyxl.load_workbook(r'''" + dir +
           "/out2.xlsx''').active\n"
           "for a in ['A1', 'B1', 'B4', 'C4', 'D5', 'B6', 'C40000', 'A2']: print(a, ws[a].value)\n"
           "print(sorted(str(r) for r in ws.merged_cells.ranges))\n"
           "print('%.3f %.3f' % (ws.column_dimensions['C'].width, ws.row_dimensions[4].height))\n");
  EXPECT_EQ(dump,
            "A1 head\nB1 after\nB4 name\nC4 3.5\nD5 =C4*2+$B$2\nB6 merged\nC40000 deep\nA2 still\n"
            "['B6:C6']\n" +
                plat::CFormat("%.3f 30.000\n", xo::ColumnWidthToFileWidth(20)));
}

TEST_F(ScriptExcel, CellsReadWrittenFoundAndAMissingFileIsNoOtherBook) {
  const std::string dir = quortest::FreshDir("xlcells");
  Source(dir);
  fs::copy_file(dir + "/src.xlsx", dir + "/edit.xlsx");
  // Two missing files told, then the save over edit.xlsx agreed to.
  ui.messageAnswers = {plat::IDOK, plat::IDOK, plat::IDYES};
  RunOk(
      {
          "P(C('excelGet', 'src.xlsx', 1, 2, 2, 0))",
          "P(C('excelGet', 'src.xlsx', 2, 0, -5, 0), C('excelGet', 'src.xlsx', 3, 1, 1, 0))",
          "P(C('excelRange', 'src.xlsx', 1, 0))",
          "P(C('excelFind', 0, 0, 'NAME', 'src.xlsx', 1, 0))",
          "P(C('excelFind', 2, 1, 'e', 'src.xlsx', 1, 0))",
          "P(C('excelFind', 0, 0, 'zzz', 'src.xlsx', 1, 1))",
          "P(C('excelGet', 'nofile.xlsx', 1, 1, 1, 0), C('excelSet', 'v', 'nofile.xlsx', 1, 1, 1, "
          "0))",
          // Closing after a change saves it, once agreed.
          "P(C('excelSet', 'changed', 'edit.xlsx', 1, 1, 1, 1))",
          "P(C('excelGet', 'edit.xlsx', 1, 1, 1, 1))",
      },
      dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"3.5", "s2 ", "4|3", "2|1|name",
                                             "4|1|merged", "-1|-1|", " 0", "1", "changed"}));
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_NE(ui.messages[0].text.find("nofile.xlsx"), std::string::npos);
  EXPECT_NE(ui.messages[2].text.find("edit.xlsx"), std::string::npos);
  EXPECT_EQ(Peer("import openpyxl\nprint(openpyxl.load_workbook(r'''" + dir +
                 "/edit.xlsx''').active['A1'].value)\n"),
            "changed\n");
  // The run changed nothing but the file it was told to change.
  EXPECT_EQ(Peer("import openpyxl\nprint(openpyxl.load_workbook(r'''" + dir +
                 "/src.xlsx''').active['A1'].value)\n"),
            "None\n");
}

// Closing a changed workbook saves it as excelSave does: asked first, through a link to
// the file it points at, keeping the file's permissions, and never over a read-only file
// or one another program holds open.
TEST_F(ScriptExcel, ClosingAfterAChangeAsksAndKeepsLinksAndPermissions) {
  const std::string dir = quortest::FreshDir("xlsetclose");
  auto a1 = [&](const std::string& file) {
    return Peer("import openpyxl\nprint(openpyxl.load_workbook(r'" + dir + "/" + file + "').active['A1'].value)\n");
  };
  Source(dir, "real.xlsx");
  fs::create_symlink(dir + "/real.xlsx", dir + "/link.xlsx");
  fs::permissions(dir + "/real.xlsx", fs::perms(0640));
  // Nobody to ask: the file is kept.
  RunOk({"P(C('excelSet', 'a', 'link.xlsx', 1, 1, 1, 1))"}, dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_NE(ui.messages[0].text.find("link.xlsx"), std::string::npos) << ui.messages[0].text;
  EXPECT_EQ(a1("real.xlsx"), "None\n");
  // Agreed: the file behind the link changes, the link and the permissions stay.
  ui.messages.clear();
  ui.messageAnswers = {plat::IDYES};
  RunOk({"P(C('excelSet', 'b', 'link.xlsx', 1, 1, 1, 1))"}, dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(fs::is_symlink(dir + "/link.xlsx"));
  EXPECT_EQ(a1("real.xlsx"), "b\n");
  EXPECT_EQ(fs::status(dir + "/real.xlsx").permissions(), fs::perms(0640));

  Source(dir, "ro.xlsx");
  fs::permissions(dir + "/ro.xlsx", fs::perms(0444));
  Source(dir, "held.xlsx");
  quortest::WriteFile(dir + "/.~lock.held.xlsx#", ",someone,host,01.01.2026 10:00,someone;\n");
  for (const char* file : {"ro.xlsx", "held.xlsx"}) {
    ui.messages.clear();
    ui.messageAnswers = {plat::IDYES, plat::IDOK};
    RunOk({std::string("P(C('excelSet', 'c', '") + file + "', 1, 1, 1, 1))"}, dir + "/s.qcf");
    EXPECT_EQ(lines, (std::vector<std::string>{"0"})) << file;
    EXPECT_EQ(a1(file), "None\n") << file;
    ASSERT_EQ(ui.messages.size(), 2u) << file;
    EXPECT_NE(ui.messages[1].text.find(std::string(file) == "ro.xlsx" ? "read-only" : "open in another program"),
              std::string::npos)
        << ui.messages[1].text;
  }
  EXPECT_EQ(fs::status(dir + "/ro.xlsx").permissions(), fs::perms(0444));
}

// Texts that only look like numbers stay texts; a number's own text becomes the number; a
// leading apostrophe marks text and is not stored.
TEST_F(ScriptExcel, TextThatLooksLikeANumberStaysText) {
  const std::string dir = quortest::FreshDir("xltext");
  Source(dir, "edit.xlsx");
  const std::vector<std::string> values = {"007", "'007", "7", "3.5", "1.50", "-2", "1e+20", "7.0",
                                           "=1+1", "'=1", "+5", "0x10", " 5"};
  std::vector<std::string> code;
  for (std::size_t i = 0; i < values.size(); ++i)
    code.push_back(plat::CFormat("C('excelSetCur', \"%s\", %d, 1)", values[i].c_str(), static_cast<int>(i + 1)));
  code.push_back("P(C('excelSave', 'typed.xlsx'))");
  code.push_back(std::string("C('excelSet', '0042', 'edit.xlsx', 1, 1, 1, 0)"));
  code.push_back(std::string("C('excelSet', 42, 'edit.xlsx', 1, 2, 1, 0)"));
  code.push_back("P(C('excelSaveAs', 'edit.xlsx', 'edited.xlsx'))");
  RunOk(code, dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Peer("import openpyxl\n"
                 "ws = openpyxl.load_workbook(r'" + dir + "/typed.xlsx').active\n"
                 "for r in range(1, 14): print(repr(ws.cell(r, 1).value), ws.cell(r, 1).data_type)\n"
                 "ws = openpyxl.load_workbook(r'" + dir + "/edited.xlsx').active\n"
                 "print(repr(ws['A1'].value), repr(ws['A2'].value))\n"),
            "'007' s\n'007' s\n7 n\n3.5 n\n'1.50' s\n-2 n\n1e+20 n\n7 n\n'=1+1' f\n'=1' s\n'+5' s\n'0x10' s\n' 5' s\n"
            "'0042' 42\n");
}

TEST_F(ScriptExcel, PictureOverACellAndSavesNeverOverwriteUnasked) {
  const std::string dir = quortest::FreshDir("xlpic");
  officetest::WritePng(dir + "/red.png");
  quortest::WriteFile(dir + "/keep.xlsx", "old");
  RunOk(
      {
          "P(C('excelImage', 'red.png', '', 0, 2, 2, 0, '', '', 'png'))",
          "P(C('excelImage', 'none.png', '', 0, 2, 2, 0, '', '', 'png'))",
          "P(C('excelSave', 'keep.xlsx'), C('excelSaveAs', '', 'pic.xlsx'))",
      },
      dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "0", "0 1"}));
  EXPECT_EQ(quortest::ReadFile(dir + "/keep.xlsx"), "old");
  EXPECT_TRUE(fs::exists(dir + "/red.png"));
  const std::string dump = Peer("import openpyxl\nws = openpyxl.load_workbook(r'''" + dir +
                                "/pic.xlsx''').active\n"
                                "print(len(ws._images))\n"
                                "a = ws._images[0].anchor._from\nprint(a.col, a.row)\n");
  EXPECT_EQ(dump, "1\n1 1\n");
}

TEST_F(ScriptExcel, TheUsersOwnWorkbooksAreNeverTouched) {
  const std::string dir = quortest::FreshDir("xluser");
  const std::string src = Source(dir);
  // The person's spreadsheet, running with the same file open.
  xo::Application user = xo::Application::Create();
  user.SetUserControl(true);
  xo::Workbook theirs = user.GetWorkbooks().Open(src);
  ASSERT_TRUE(theirs.IsAttached());
  theirs.ActiveSheet().Cells().Item(1, 1).SetValue("unsaved edit");
  RunOk(
      {
          "P(C('excelGet', 'src.xlsx', 1, 2, 1, 1))",
          "P(C('excelOpen', 'src.xlsx', 1, 1, 1, 0))",
      },
      dir + "/s.qcf");
  out.Reset();
  EXPECT_EQ(lines, (std::vector<std::string>{"name", "1"}));
  ASSERT_EQ(user.GetWorkbooks().Count(), 1);
  EXPECT_EQ(user.GetWorkbooks().Item(1).ActiveSheet().Cells().Item(1, 1).Text(), "unsaved edit");
  user.Quit();
}

}  // namespace
