#include <filesystem>
#include <string>
#include <vector>

#include "QcFileRun.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

namespace {

using qcfiletest::FileRun;

class FileDialogs : public FileRun {};

TEST_F(FileDialogs, ChoicesComeBackAsOneTextAndCancelAsZero) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  ui.fileDialogAnswers = {{true, {"/w/report.txt"}},
                          {true, {"/w/a.txt", "/w/b.txt", "/w/c.txt"}},
                          {false, {}},
                          {true, {"/w/d1", "/w/d2"}},
                          {true, {"/w/d1", "/w/d2"}}};
  ASSERT_EQ(Run({"show(qc('OpenFileDlg', '0', 'txt', 'report', '', 'Save it', '/w'))",
                 "show(qc('OpenFilesDlg', '1', '', '', 'Text (*.txt)|*.txt||'))",
                 "show(qc('OpenFileDlg', '1'))", "show(qc('OpenDirDlg', '1'))",
                 "show(qc('OpenDirDlg', '0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1|/w/report.txt", "1|/w/a.txt||/w/b.txt||/w/c.txt", "0",
                                             "1|/w/d1||/w/d2", "1|/w/d1"}));
  ASSERT_EQ(ui.fileDialogs.size(), 5u);
  const plat::FileDialogRequest& save = ui.fileDialogs[0];
  EXPECT_FALSE(save.open);
  EXPECT_EQ(save.defaultExt, "txt");
  EXPECT_EQ(save.title, "Save it");
  EXPECT_EQ(save.initialPath, "/w/report");
  EXPECT_EQ(save.filter, "All Files (*.*)|*.*||");
  EXPECT_TRUE(ui.fileDialogs[1].multiSelect);
  EXPECT_EQ(ui.fileDialogs[1].filter, "Text (*.txt)|*.txt||");
  EXPECT_TRUE(ui.fileDialogs[3].pickFolder);
  EXPECT_TRUE(ui.fileDialogs[3].multiSelect);
  EXPECT_FALSE(ui.fileDialogs[4].multiSelect);
}

TEST_F(FileDialogs, WithoutAWindowEveryDialogIsCancelled) {
  plat::HeadlessUiHost quiet;
  quiet.echo = false;
  plat::ScopedUiHost scope(&quiet);
  ASSERT_EQ(Run({"JCallFunction('QC_TestOne', '', '')", "show(qc('OpenFileDlg', '1'))",
                 "show(qc('OpenFilesDlg'))", "show(qc('OpenDirDlg', '1'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(FileDialogs, AFolderLinkIsAnsweredAsItsTarget) {
  const std::string dir = quortest::FreshDir("dlg-link");
  std::filesystem::create_directories(dir + "/real");
  std::filesystem::create_directory_symlink(dir + "/real", dir + "/short.lnk");
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  ui.fileDialogAnswers = {{true, {dir + "/short.lnk"}}};
  ASSERT_EQ(Run({"show(qc('OpenDirDlg', '0'))"}), 1) << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1|" + std::filesystem::canonical(dir + "/real").string()}));
}

}  // namespace
