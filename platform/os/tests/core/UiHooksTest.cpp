#include "platform/UiHooks.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/Entropy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "QuorFullDisk.h"
#include "QuorTestUtil.h"

namespace {

TEST(UiHooks, DefaultButtons) {
  struct Case { unsigned style; int answer; };
  const Case cases[] = {
      {plat::MB_OK, plat::IDOK},
      {plat::MB_YESNO, plat::IDYES},
      {plat::MB_YESNO | plat::MB_DEFBUTTON2, plat::IDNO},
      {plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3, plat::IDCANCEL},
      {plat::MB_OKCANCEL | plat::MB_ICONQUESTION, plat::IDOK},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::DefaultButtonOf(c.style), c.answer) << c.style;
}

TEST(UiHooks, RecorderSeesTextsAndAnswers) {
  plat::UiRecorder rec;
  rec.messageAnswers = {plat::IDNO};
  {
    plat::ScopedUiHost scope(&rec);
    EXPECT_EQ(plat::Ui().MessageBox("文件已存在", "提示", plat::MB_YESNO), plat::IDNO);
    EXPECT_EQ(plat::Ui().MessageBox("again", "", plat::MB_YESNO), plat::IDYES);
    plat::ProgressScope p("work", 1000);
    rec.cancelProgressAtStep = 2;
    int i = 0;
    for (; i < 1000 && p.Step(i); ++i) {
    }
    EXPECT_EQ(i, 200);  // steps at 0 and 100 pass, the third report stops it
  }
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[0].text, "文件已存在");
  EXPECT_EQ(rec.messages[0].caption, "提示");
  ASSERT_EQ(rec.progress.size(), 1u);
  EXPECT_EQ(rec.progress[0].hint, plat::kProgressHint);
  EXPECT_TRUE(rec.progress[0].ended);
  // Back to the headless host once the scope ends.
  EXPECT_NE(&plat::Ui(), static_cast<plat::UiHost*>(&rec));
}

TEST(UiHooks, QuestionsShowTheSameBoxButNobodyLosesData) {
  // A window host keeps UiHost's Question: the person sees the plain message box
  // (here one who presses Enter, taking the default button).
  struct WindowHost : plat::HeadlessUiHost {
    int MessageBox(const std::string& text, const std::string&, unsigned style) override {
      shown.push_back(text);
      styles.push_back(style);
      return plat::DefaultButtonOf(style);
    }
    int Question(const std::string& text, const std::string& caption, unsigned style,
                 int keep) override {
      return UiHost::Question(text, caption, style, keep);
    }
    std::vector<std::string> shown;
    std::vector<unsigned> styles;
  } window;
  EXPECT_EQ(window.Question("重新加载？", "", plat::MB_YESNO, plat::IDNO), plat::IDYES);
  EXPECT_EQ(window.shown, std::vector<std::string>{"重新加载？"});
  EXPECT_EQ(window.styles, std::vector<unsigned>{plat::MB_YESNO});

  plat::HeadlessUiHost headless;
  headless.echo = false;
  EXPECT_EQ(headless.Question("q", "", plat::MB_YESNO, plat::IDNO), plat::IDNO);
  EXPECT_EQ(headless.Question("q", "", plat::MB_YESNOCANCEL, plat::IDCANCEL), plat::IDCANCEL);

  plat::UiRecorder rec;
  rec.messageAnswers = {plat::IDYES};
  EXPECT_EQ(rec.Question("first", "c", plat::MB_YESNO, plat::IDNO), plat::IDYES);
  EXPECT_EQ(rec.Question("second", "c", plat::MB_YESNO, plat::IDNO), plat::IDNO);
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[1].text, "second");
  EXPECT_EQ(rec.messages[1].keepAnswer, plat::IDNO);
}

TEST(UiHooks, DiagnosticsAreRecordedAndNeverAsk) {
  plat::UiRecorder rec;
  {
    plat::ScopedUiHost scope(&rec);
    plat::Ui().Diagnostic("索引缺失");
    plat::Ui().Diagnostic("second");
  }
  EXPECT_EQ(rec.diagnostics, (std::vector<std::string>{"索引缺失", "second"}));
  EXPECT_TRUE(rec.messages.empty());

  // Headless: the text goes to standard error, and nowhere when echo is off.
  plat::HeadlessUiHost host;
  testing::internal::CaptureStderr();
  host.Diagnostic("note one");
  host.echo = false;
  host.Diagnostic("note two");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "note one\n");
}

TEST(Folders, PerUserFoldersFollowTheEnvironment) {
  EXPECT_EQ(plat::ConfigDir(), std::getenv("QUORVID_CONFIG_DIR"));
  EXPECT_EQ(plat::DataDir(), std::getenv("QUORVID_DATA_DIR"));
}

TEST(Folders, PrivateTempFolderAndUniqueNames) {
  std::string dir = plat::ProcessTempDir();
  ASSERT_FALSE(dir.empty());
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string a = plat::UniqueTempPath("x", "txt");
  quortest::WriteFile(a, "1");
  std::string b = plat::UniqueTempPath("x", "txt");
  EXPECT_NE(a, b);
  EXPECT_EQ(std::filesystem::path(a).parent_path().string(), dir);
}

TEST(Folders, AtomicWriteReplacesWholeOrNothing) {
  std::string dir = quortest::FreshDir("atomic");
  std::string f = dir + "/a.ini";
  ASSERT_TRUE(plat::WriteFileAtomic(f, "old"));
  ASSERT_TRUE(plat::WriteFileAtomic(f, "new text"));
  std::string data;
  ASSERT_TRUE(plat::ReadWholeFile(f, data));
  EXPECT_EQ(data, "new text");
  // A folder that does not exist: the call fails and nothing is left behind.
  EXPECT_FALSE(plat::WriteFileAtomic(dir + "/missing/b.ini", "x"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// Temporary files are made new beside their target under unguessable names with the
// target's mode; a link at the target is replaced, never written through; a write that
// fails (a full disk, a file size limit) says why and leaves the target as it was.
TEST(Folders, TemporaryFilesAreMadeNewBesideTheTargetAndLinksAreReplaced) {
  namespace fs = std::filesystem;
  const std::string dir = quortest::FreshDir("tempbeside"), elsewhere = quortest::FreshDir("tempbeside-victim");
  const std::string target = dir + "/a.dxf";
  ASSERT_TRUE(plat::WriteFileAtomic(target, "old"));
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::string t1, t2;
  const int f1 = plat::OpenTempBeside(target, t1), f2 = plat::OpenTempBeside(target, t2);
  ASSERT_GE(f1, 0);
  ASSERT_GE(f2, 0);
  EXPECT_NE(t1, t2);
  for (const std::string& t : {t1, t2}) {
    EXPECT_EQ(fs::path(t).parent_path(), fs::path(dir));
    EXPECT_EQ(fs::path(t).filename().string().rfind(".a.dxf.part-", 0), 0u) << t;
    EXPECT_EQ(fs::path(t).filename().string().size(), std::string(".a.dxf.part-").size() + 16) << t;
  }
  struct stat st {};
  ASSERT_EQ(::fstat(f1, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  plat::AbandonTempBeside(f1, t1);
  plat::AbandonTempBeside(f2, t2);
  EXPECT_FALSE(fs::exists(t1));
  EXPECT_FALSE(fs::exists(t2));

  // A link where the file goes: the link is replaced, the file it named keeps its bytes.
  ASSERT_TRUE(plat::WriteFileAtomic(elsewhere + "/victim", "precious"));
  fs::create_symlink(elsewhere + "/victim", dir + "/b.dxf");
  ASSERT_TRUE(plat::WriteFileAtomic(dir + "/b.dxf", "new"));
  EXPECT_FALSE(fs::is_symlink(dir + "/b.dxf"));
  std::string data;
  ASSERT_TRUE(plat::ReadWholeFile(dir + "/b.dxf", data));
  EXPECT_EQ(data, "new");
  ASSERT_TRUE(plat::ReadWholeFile(elsewhere + "/victim", data));
  EXPECT_EQ(data, "precious");

  // A file that cannot grow: false with the reason, the old file as it was, nothing left.
  const int why = quortest::RunWithFileSizeLimit(16, [&] {
    if (plat::WriteFileAtomic(target, std::string(4096, 'x'))) return 0;
    return errno == EFBIG ? 1 : 2;
  });
  EXPECT_EQ(why, 1);
  ASSERT_TRUE(plat::ReadWholeFile(target, data));
  EXPECT_EQ(data, "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
}

TEST(Entropy, FixedSeedRepeats) {
  plat::FixRandomSeed(42);
  uint64_t a = plat::RandomU64();
  plat::FixRandomSeed(42);
  EXPECT_EQ(plat::RandomU64(), a);
  plat::UnfixRandom();
  auto t = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  plat::FixClock(t);
  EXPECT_EQ(plat::Now(), t);
  plat::UnfixClock();
  EXPECT_NE(plat::Now(), t);
}

}  // namespace
