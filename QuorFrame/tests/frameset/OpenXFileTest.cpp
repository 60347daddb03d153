#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"
#include "../ReplacedFunction.h"

namespace fs = std::filesystem;

namespace {

// Outlives each fixture, so SetUp empties it; entries stay in call order.
std::vector<std::string> g_calls;
// -1 is no possible row count, so a TableWindow that never ran cannot pass for an empty table.
int g_tableRows = -1;
std::string g_title;

// Leaves no trace in g_calls, so registering it makes a FrameOpeners name present without adding
// to the calls compared.
void NoWindow() {}

// Puts the name it was run under before the first parameter, so one recorder can serve several
// registered names and still show which was chosen.
void RecordCall() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g_calls.push_back(g->GetRunFunction() + ":" + g->GetParameter(0));
}
// The cast is unchecked: the object passed must be a CTableParam. Its size is copied during the
// call, so the test needs no access to the table afterwards.
void TableWindow() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g_tableRows = static_cast<CTableParam*>(g->GetObject())->GetSize();
  g->SetResult("1");
}
// Answers "0" for a drawing without entities, which lets the window itself turn a file down.
void ImageWindow() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g_title = g->GetParameter(1);
  g->SetResult(static_cast<JDatabase*>(g->GetObject())->m_ImageArray.GetSize() ? "1" : "0");
}

// The desktop opener is a recorder script that appends each path it was given to a log,
// a whole line at a time.
class OpenXFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("open");
    log = dir + "/opened.log";
    const std::string opener = dir + "/opener.sh";
    // The quotes round $1 keep a path with blanks on one line, and >> lets several starts add to
    // the same log.
    quortest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    setenv("QUORVID_OPENER", opener.c_str(), 1);
    g_calls.clear();
    host = std::make_unique<plat::ScopedUiHost>(&ui);
    // Must come before a test calls AddFunction, because it is the registrations of this moment
    // that are kept.
    for (const char* name : Openers()) kept.push_back(std::make_unique<frametest::KeptFunction>(name));
  }
  // The openers the tests put in go; those the library had come back.
  void TearDown() override {
    host.reset();
    unsetenv("QUORVID_OPENER");
    kept.clear();
  }
  static std::vector<const char*> Openers() {
    return {"QC_OpenFrameScript", "QC_OpenFrameParam", "QR_OPEN_TABLE_FRAME", "QR_OPEN_IMAGE_FRAME",
            FrameOpeners::kOpenScript, FrameOpeners::kOpenParam};
  }
  std::vector<std::unique_ptr<frametest::KeptFunction>> kept;
  // The content is the same whatever the name, so only the extension and the executable bit tell
  // these files apart. It also makes a .jif from here unreadable as a drawing.
  std::string File(const std::string& name, bool executable = false) {
    const std::string path = dir + "/" + name;
    quortest::WriteFile(path, "data\n");
    if (executable) fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  // The paths the opener was started with, once count of them have arrived (the opener
  // runs on its own).
  std::vector<std::string> Opened(size_t count) {
    std::vector<std::string> lines;
    // At most 3000 tries 10 ms apart, about 30 seconds. On timeout the lines found so far are
    // returned, and the caller's comparison shows what is absent.
    for (int i = 0; i < 3000; ++i) {
      lines.clear();
      CStringOpr::SpliteStrToAry(quortest::ReadFile(log), "\n", lines);
      // Each path ends in a newline, so "a\nb\n" may split into "a", "b" and an empty piece, which
      // would count as a third path.
      if (!lines.empty() && lines.back().empty()) lines.pop_back();
      if (lines.size() >= count) break;
      usleep(10000);
    }
    // The openers are separate processes and may write in another order than they were started;
    // callers sort their expectation too.
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  std::string dir, log;
  plat::UiRecorder ui;
  // Declared after ui, so it is destroyed first even if TearDown did not reset it.
  std::unique_ptr<plat::ScopedUiHost> host;
};

TEST_F(OpenXFile, DocumentsOpenProgramsNeverAndOtherFilesOnlyWhenThePersonAgrees) {
  struct Case {
    std::string path;
    int shell;
    std::vector<int> answers;  // to a question
    int result;
    bool asked;
    bool refusedMessage;
  };
  const std::vector<Case> cases = {
      {File("plan.pdf"), 1, {}, 1, false, false},
      {File("notes.TXT"), 0, {}, 1, false, false},  // text files open whatever the flag
      {File("book.xlsx"), 0, {}, 1, false, false},
      {File("report.pdf"), 0, {}, 0, false, false},  // other documents need the flag
      {File("install.sh"), 1, {}, 0, false, true},
      {File("tool.desktop"), 1, {}, 0, false, true},
      {File("helper.py"), 1, {}, 0, false, true},
      {File("looks-like.pdf", true), 1, {}, 0, false, true},  // executable bit
      {File("survey.xyz"), 1, {}, 0, true, false},            // no window: declined
      {File("points.xyz"), 1, {plat::IDYES}, 1, true, false},
      {File("other.xyz"), 0, {}, 0, false, false},
      {dir + "/missing.pdf", 1, {}, 0, false, false},
  };
  std::vector<std::string> expectOpened;
  for (const Case& c : cases) {
    ui.messages.clear();
    ui.messageAnswers = c.answers;
    EXPECT_EQ(CFrameGlobeInfo::OpenXFile(c.path, 0, c.shell), c.result) << c.path;
    // keepAnswer tells the two kinds of message apart: a question carries IDNO, a refusal carries
    // 0.
    const bool asked = !ui.messages.empty() && ui.messages[0].keepAnswer == plat::IDNO;
    EXPECT_EQ(asked, c.asked) << c.path;
    const bool refused = !ui.messages.empty() && ui.messages[0].keepAnswer == 0;
    EXPECT_EQ(refused, c.refusedMessage) << c.path;
    if (!ui.messages.empty()) {
      EXPECT_NE(ui.messages[0].text.find(c.path), std::string::npos) << ui.messages[0].text;
      EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
    }
    // Only paths answered with 1 belong in the log, so a start that was logged for a refused file
    // makes the final comparison fail.
    if (c.result) expectOpened.push_back(c.path);
  }
  std::sort(expectOpened.begin(), expectOpened.end());
  EXPECT_EQ(Opened(expectOpened.size()), expectOpened);
}

TEST_F(OpenXFile, ScriptsGoToTheEditorOrTheRunFrameAndReportWhetherOneTookThem) {
  // No script windows: nothing opened.
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(File("a.qcf"), 0, 1), 0);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(File("a.lua"), 1, 1), 0);

  CSTDGlobeInfo* g = STDGlobeInfo();
  // A window session's frames, and the script functions that open them.
  g->AddFunction(FrameOpeners::kOpenScript, &NoWindow, 0);
  g->AddFunction(FrameOpeners::kOpenParam, &NoWindow, 0);
  g->AddFunction("QC_OpenFrameScript", &RecordCall, 0);
  g->AddFunction("QC_OpenFrameParam", &RecordCall, 0);
  // The upper-case extension shows that the kind is found without regard to case.
  const std::string qcf = File("Road.QCF"), lua = File("lib.lua"), cpp = File("x.cxx");
  // With 0 as second argument a .qcf goes to the parameter frame, with 1 to the script editor;
  // .lua goes to the editor even with 0.
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(qcf, 0, 0), 1);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(qcf, 1, 0), 1);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(lua, 0, 0), 1);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(cpp, 2, 0), 1);
  const std::vector<std::string> expected = {
      "QC_OpenFrameParam:" + qcf + "|||||", "QC_OpenFrameScript:" + qcf,
      "QC_OpenFrameScript:" + lua, "QC_OpenFrameScript:" + cpp};
  EXPECT_EQ(g_calls, expected);

  // The named function the script editor calls opens files the same way.
  g_calls.clear();
  // Parameters travel as text here: "1" plays the part of the second argument, so the .qcf lands
  // in the editor.
  EXPECT_EQ(g->RunFunction("QR_OPEN_X_FILE", qcf, "1"), 1);
  EXPECT_EQ(g_calls, std::vector<std::string>{"QC_OpenFrameScript:" + qcf});
}

TEST_F(OpenXFile, TablesAndDrawingsAreReadAndHandedToTheirWindows) {
  const std::string table = dir + "/t.qsf";
  CTableParam t;
  // Rows 0 and 1 give the size of 2 that TableWindow must see.
  t.InsertItem(0, 0, sCellText("a"));
  t.InsertItem(1, 0, sCellText("b"));
  ASSERT_EQ(t.SaveFile(table), 1);
  const std::string drawing = dir + "/d.jif";
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500010, 4000010, 0), "0"));
  ASSERT_EQ(db.SaveFile(drawing, 0), 1);

  // A run without windows opens neither.
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(table, 0, 1), 0);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(drawing, 0, 1), 0);

  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction("QR_OPEN_TABLE_FRAME", &TableWindow, 0);
  g->AddFunction("QR_OPEN_IMAGE_FRAME", &ImageWindow, 0);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(table, 0, 0), 1);
  EXPECT_EQ(g_tableRows, 2);
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(drawing, 0, 0), 1);
  // Read back separately to learn the GUID that the title is compared with.
  JDatabase back;
  ASSERT_EQ(back.ReadFile(drawing, "", 0), 1);
  // The drawing file keeps no name: the title starts with the blank before the GUID.
  ASSERT_FALSE(back.m_sGUID.empty());
  EXPECT_EQ(g_title, " " + back.m_sGUID);
  // A window that did not take the file answers 0.
  EXPECT_EQ(CFrameGlobeInfo::OpenXFile(File("broken.jif"), 0, 0), 0);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
