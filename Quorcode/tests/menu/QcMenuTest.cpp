// QC_MENU's page: Enter keeps the current page, a page of the menu is stored, a page
// outside the menu is asked again.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"
#include "QuorFrame/JImgMenuArray.h"
#include "Quorcode/CQcGlobeInfo.h"

namespace {

// Drives QC_MENU with typed answers and judges it by the page stored in the menu file and by the
// prompts printed. Each case gets a fresh three-page file, which is reloaded after the command.
class QcMenu : public qctest::HostFixture {
 protected:
  // A menu of three pages.
  std::string ThreePages() {
    const std::string path = quortest::FreshDir("qcmenu") + "/m.mni";
    std::vector<std::string> lines;
    JImgMenuArray::GetDefaultContent(lines);
    JImgMenuArray menu;
    EXPECT_TRUE(menu.LoadToolbarLines(lines, path, 0, 0));
    while (menu.GetSize() < 3) menu.push_back(menu[0]);
    // The loop pads a short default menu with copies of its first page and this cuts a long one,
    // since the prompt text and the cases count on three.
    menu.resize(3);
    EXPECT_TRUE(menu.SaveToolbarFile(path));
    return path;
  }
  int StoredPage(const std::string& path) {
    JImgMenuArray m;
    EXPECT_TRUE(m.LoadToolbarFile(path, 0, 0));
    return m.m_nCurGroup;
  }
};

TEST_F(QcMenu, ThePageIsKeptStoredOrAskedAgain) {
  struct Case {
    const char* answers;
    int page;  // stored, from 0
    int asked;
  } cases[] = {{"\n", 0, 1}, {" 2 \n", 1, 1}, {"7\n0\n-1\n3\n", 2, 4}, {"9\n\n", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const std::string path = ThreePages();
    // The cases share one host, so leftover input would answer the next prompts and old output
    // would be counted again.
    host.Input().Clear();
    host.ClearOutput();
    host.Input().Type("\"" + path + "\"\n" + c.answers);
    EXPECT_TRUE(host.RunCommand("QC_MENU"));
    EXPECT_EQ(StoredPage(path), c.page);
    const std::string out = host.Output();
    int asked = 0;
    for (size_t at = out.find("请选择分页，共3页"); at != std::string::npos;
         at = out.find("请选择分页，共3页", at + 1))
      ++asked;
    EXPECT_EQ(asked, c.asked) << out;
    // The path was typed in quotes but is remembered without them.
    EXPECT_EQ(QcGlobeInfo()->ReadIni("QC_MENU", "MENUFILE"), path);
  }
}

TEST_F(QcMenu, AMissingMenuFileIsSaid) {
  host.ClearOutput();
  host.Input().Type("/no/such.mni\n");
  EXPECT_TRUE(host.RunCommand("QC_MENU"));
  EXPECT_NE(host.Output().find("找不到文件/no/such.mni!"), std::string::npos) << host.Output();
}

}  // namespace
