#include <gtest/gtest.h>

#include <QDialog>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QuorCtrl/frame/CDFVCtrl.h"
#include "QuorCtrl/frame/CDFVDocument.h"
#include "QuorCtrl/frame/CDFVFrameWnd.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

namespace fs = std::filesystem;

// A project document holding one line of text; a save can be made to fail halfway.
struct ProjectDoc : CDFVDocument {
  int OnNewDocument() override {
    ++news;
    text = "new";
    return CDFVDocument::OnNewDocument();
  }
  bool OnSaveDocument(const std::string& path) override {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << (failSave ? "half" : text);  // a failing save still writes part of the file
    return out && !failSave;
  }
  bool OnOpenDocument(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::getline(in, text);
    return true;
  }
  int news = 0;
  bool failSave = false;
  std::string text;
};

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Folder(const char* name) {
  const std::string dir = std::string(std::getenv("QUORVID_TEST_ROOT")) + "/" + name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int FilesIn(const std::string& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

struct ProjectBar {
  ProjectBar() {
    dlg.resize(400, 300);
    placeholder = new QWidget(&dlg);
    placeholder->setGeometry(10, 20, 300, 250);
    CResizingDialog::SetDlgCtrlID(placeholder, 229);
    CDFVFrameWnd::SetStringResource(226, "Project\nProject files");
  }
  int Create(int id = 229) {
    return ctrl.Create(
        &dlg, id, 226, [] { return new ProjectDoc; }, [] { return new CDFVFrameWnd; },
        [](QWidget* p) { return new QTextEdit(p); }, 0x50800000, 0);
  }
  ProjectDoc* Doc() const { return static_cast<ProjectDoc*>(ctrl.GetTemplate()->GetDocument()); }
  int app = (quortest::WidgetApp(), 0);
  QDialog dlg;
  QWidget* placeholder;
  CDFVCtrl ctrl;  // after the dialog: the template goes first
};

TEST(DfvCtrl, HostsDocumentFrameAndViewInPlaceOfThePlaceholder) {
  ProjectBar bar;
  ASSERT_EQ(bar.Create(), 1);
  CDFVFrameWnd* frame = bar.ctrl.GetTemplate()->m_pFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), &bar.dlg);
  EXPECT_EQ(frame->geometry(), QRect(10, 20, 300, 250));
  EXPECT_EQ(frame->windowTitle().toStdString(), "Project");
  EXPECT_EQ(frame->GetHelpID(), 226u);
  ASSERT_NE(bar.Doc(), nullptr);
  EXPECT_EQ(frame->GetActiveDocument(), bar.Doc());
  EXPECT_EQ(bar.Doc()->news, 1);

  // File New re-initialises the same document in the same frame.
  frame->OnFileNew();
  EXPECT_EQ(bar.ctrl.GetTemplate()->m_pFrame, frame);
  EXPECT_EQ(frame->GetActiveDocument(), bar.Doc());
  EXPECT_EQ(bar.Doc()->news, 2);
}

TEST(DfvCtrl, MissingPlaceholderStillMakesTheDocumentButReportsFailure) {
  ProjectBar bar;
  EXPECT_EQ(bar.Create(999), 0);
  ASSERT_NE(bar.Doc(), nullptr);
  ASSERT_NE(bar.ctrl.GetTemplate()->m_pFrame, nullptr);
  EXPECT_TRUE(bar.ctrl.GetTemplate()->m_pFrame->geometry().isEmpty());
}

TEST(DfvCtrl, FailingViewIsReported) {
  quortest::WidgetApp();
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  QDialog dlg;
  auto* ph = new QWidget(&dlg);
  CResizingDialog::SetDlgCtrlID(ph, 229);
  CDFVCtrl ctrl;
  EXPECT_EQ(ctrl.Create(
                &dlg, 229, 226, [] { return new ProjectDoc; }, [] { return new CDFVFrameWnd; },
                [](QWidget*) -> QWidget* { return nullptr; }, 0, 0),
            0);
  ASSERT_GE(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "cannot load create the frame");
}

TEST(DfvCtrl, SaveUnderAChosenNameWritesTheFile) {
  ProjectBar bar;
  ASSERT_EQ(bar.Create(), 1);
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string dir = Folder("dfv-save");
  bar.ctrl.GetTemplate()->m_strFilterName = "Projects (*.prj)";
  bar.ctrl.GetTemplate()->m_strFilterExt = ".prj";
  bar.Doc()->SetTitle("Site plan #2");
  bar.Doc()->text = "roads";
  ui.fileDialogAnswers.push_back({true, {dir + "/site.prj"}});
  ASSERT_TRUE(bar.Doc()->DoSave("", true));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].initialPath, "Site.prj");  // the title up to its blank
  EXPECT_FALSE(ui.fileDialogs[0].open);
  EXPECT_EQ(ui.fileDialogs[0].defaultExt, "prj");
  EXPECT_EQ(ui.fileDialogs[0].filter, "Projects (*.prj)|*.prj|All Files (*.*)|*.*||");
  EXPECT_EQ(ReadFileBytes(dir + "/site.prj"), "roads");
  EXPECT_EQ(bar.Doc()->GetPathName(), dir + "/site.prj");
  EXPECT_EQ(FilesIn(dir), 1);  // no temporary file left

  ui.fileDialogAnswers.push_back({false, {}});  // cancelled: nothing happens
  EXPECT_FALSE(bar.Doc()->DoSave("", true));
}

TEST(DfvCtrl, FailingSaveKeepsTheOldFile) {
  ProjectBar bar;
  ASSERT_EQ(bar.Create(), 1);
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string dir = Folder("dfv-fail");
  const std::string target = dir + "/existing.prj";
  { std::ofstream(target) << "the user's old project"; }
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Chosen in the dialog to overwrite, then the save fails.
  bar.Doc()->failSave = true;
  ui.fileDialogAnswers.push_back({true, {target}});
  EXPECT_FALSE(bar.Doc()->DoSave("", true));
  EXPECT_EQ(ReadFileBytes(target), "the user's old project");
  EXPECT_EQ(FilesIn(dir), 1);
  EXPECT_EQ(bar.Doc()->GetPathName(), "");
  // A given path fails the same way.
  EXPECT_FALSE(bar.Doc()->DoSave(target, true));
  EXPECT_EQ(ReadFileBytes(target), "the user's old project");

  bar.Doc()->failSave = false;
  bar.Doc()->text = "new roads";
  EXPECT_TRUE(bar.Doc()->DoSave(target, false));
  EXPECT_EQ(ReadFileBytes(target), "new roads");
  EXPECT_EQ(bar.Doc()->GetPathName(), "");  // a copy does not rename the document
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesIn(dir), 1);
}

TEST(DfvCtrl, FileOpenReadsTheChosenFile) {
  ProjectBar bar;
  ASSERT_EQ(bar.Create(), 1);
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string dir = Folder("dfv-open");
  { std::ofstream(dir + "/a.prj") << "bridges"; }
  ui.fileDialogAnswers.push_back({true, {dir + "/a.prj"}});
  bar.ctrl.GetTemplate()->m_pFrame->OnFileOpen();
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].open);
  EXPECT_EQ(bar.Doc()->text, "bridges");
  EXPECT_EQ(bar.Doc()->GetPathName(), dir + "/a.prj");
  // A modified document asks first; cancelling keeps it.
  bar.Doc()->SetModifiedFlag(true);
  ui.messageAnswers.push_back(plat::IDCANCEL);
  EXPECT_EQ(bar.ctrl.GetTemplate()->OpenDocumentFile(dir + "/a.prj"), nullptr);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDCANCEL);
  EXPECT_TRUE(bar.Doc()->IsModified());
}

}  // namespace
