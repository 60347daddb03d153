/*
 * Drives QcsArray::DownQcStore from end to end against a LoopbackStore, which serves the catalogue
 * and the zips and records requests and messages. Tests publish releases, run actions by mode
 * (down, update, uninstall, open, save) and compare the package folder, the local list, the
 * history and the messages. An update or uninstall works on what an earlier down recorded, so the
 * order of the actions matters. The openers of menus and scripts are replaced by recorders while a
 * test runs, so opening a package only adds a line to g_opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/QcsArray.h"
#include "StoreTestSupport.h"
#include "../ReplacedFunction.h"

namespace {

namespace fs = std::filesystem;
using quortest::ReadFile;
using quortest::WriteFile;
using storetest::Line;
using storetest::LoopbackStore;
using storetest::MakeZip;

// The recorders are plain functions without arguments, so what they see has to go into a global.
// It outlives a test, which is why SetUp clears it.
std::vector<std::string> g_opened;
void RecordMenu() { g_opened.push_back("mni:" + STDGlobeInfo()->GetParameter(0)); }
void RecordScript() { g_opened.push_back("qcf:" + STDGlobeInfo()->GetParameter(0)); }

// The fixture holds two releases of one package, which the tests publish as they need them. From
// v1 to v2 demo.qcf and readme.txt change, old.qcf goes and menu.mni comes, so a single update
// covers replacing, removing and adding. The member next receives the page to show after an
// action: empty after a down, the store page after an update or uninstall.
class DownQcStore : public ::testing::Test {
 protected:
  void SetUp() override {
    g_opened.clear();
    menuOpener = std::make_unique<frametest::ReplacedFunction>("QC_OpenMniMenu", &RecordMenu);
    scriptOpener = std::make_unique<frametest::ReplacedFunction>("QC_OpenRunScript", &RecordScript);
    v1 = MakeZip({{"Tools/", ""},
                  {"Tools/demo.qcf", "v1 script"},
                  {"Tools/old.qcf", "old"},
                  {"readme.txt", "r1"}});
    v2 = MakeZip(
        {{"Tools/demo.qcf", "v2 script"}, {"Tools/menu.mni", "menu"}, {"readme.txt", "r2"}});
  }
  // The library's openers come back for the tests after these.
  void TearDown() override {
    menuOpener.reset();
    scriptOpener.reset();
  }
  std::unique_ptr<frametest::ReplacedFunction> menuOpener, scriptOpener;
  bool Act(const std::string& key, const std::string& mode, const std::string& zip = "demo.zip") {
    // Cleared first, so that a page left by the action before cannot pass for the result of this
    // one.
    next.clear();
    return QcsArray::DownQcStore(key, zip, next, mode);
  }
  // The package folder and the store folder hold exactly these files.
  void ExpectFiles(const std::vector<std::string>& packages) {
    // FilesBelow lists files only, so a folder left empty does not show here; tests that care
    // about folders compare LoopbackStore::Tree instead.
    EXPECT_EQ(LoopbackStore::FilesBelow(store.packages), packages);
    for (const std::string& f : LoopbackStore::FilesBelow(STDGlobeInfo()->GetQcStore()))
      EXPECT_TRUE(f.rfind("Cache/", 0) != 0) << "left in the cache: " << f;
  }
  // Gives the files kept by updates and uninstalls without the first part of their path, the
  // folder whose name holds the time of the action and cannot be predicted:
  // "demo2020-1-1-10-00[...]/Tools/old.qcf" becomes "Tools/old.qcf". Setup/ is left out because it
  // holds the history of downloads. A name kept by two actions appears twice.
  std::vector<std::string> History() {
    std::vector<std::string> out;
    for (const std::string& f : LoopbackStore::FilesBelow(QcsArray::GetQcsHistory()))
      if (f.rfind("Setup/", 0) != 0) out.push_back(f.substr(f.find('/') + 1));
    return out;
  }

  LoopbackStore store;
  std::string v1, v2, next;
};

TEST_F(DownQcStore, InstallUpdateAndUninstallRoundTrip) {
  // The two releases have ids of their own; the shared group key grp is what lets an update asked
  // for d1 arrive at d2.
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1, "grp"),
                   Line("d2", "Demo", "2020-1-1 10:01", v2, "grp")});
  store.Package("d1", v1);
  store.Package("d2", v2);
  // The user's file lies in a folder the package uses too, so Tools/ itself must outlive the
  // uninstall.
  WriteFile(store.packages + "Tools/mine.qcf", "the user's own");

  ASSERT_TRUE(Act("d1", "down"));
  EXPECT_EQ(next, "");
  ExpectFiles({"Tools/demo.qcf", "Tools/mine.qcf", "Tools/old.qcf", "readme.txt"});
  QcsArray local = store.Local();
  ASSERT_EQ(local.GetSize(), 1);
  EXPECT_EQ(local[0].m_sID, "d1");
  const std::string R = store.packages;
  // The record holds full paths, with a slash at the end of a folder, and finishes with an empty
  // entry that loops over m_aFile have to skip.
  EXPECT_EQ(local[0].m_aFile,
            (std::vector<std::string>{R + "Tools/", R + "Tools/demo.qcf", R + "Tools/old.qcf",
                                      R + "readme.txt", ""}));
  EXPECT_TRUE(store.ui.messages.empty());

  // One minute newer is newer: the group's release d2 replaces d1.
  ASSERT_TRUE(Act("d1", "update"));
  EXPECT_EQ(next, CQcStoreSite::StorePage());
  ExpectFiles({"Tools/demo.qcf", "Tools/menu.mni", "Tools/mine.qcf", "readme.txt"});
  EXPECT_EQ(ReadFile(R + "Tools/demo.qcf"), "v2 script");
  EXPECT_EQ(ReadFile(R + "Tools/mine.qcf"), "the user's own");
  local = store.Local();
  ASSERT_EQ(local.GetSize(), 1);
  EXPECT_EQ(local[0].m_sID, "d2");
  EXPECT_EQ(local[0].m_sVer, "2020-1-1 10:01");
  // What the update replaced is kept.
  EXPECT_EQ(History(), (std::vector<std::string>{"Tools/demo.qcf", "Tools/old.qcf", "readme.txt"}));

  // Uninstall removes what the package put there and nothing else.
  ASSERT_TRUE(Act("d2", "uninstall"));
  EXPECT_EQ(next, CQcStoreSite::StorePage());
  ExpectFiles({"Tools/mine.qcf"});
  EXPECT_TRUE(store.Local().empty());
  EXPECT_TRUE(store.ui.messages.empty());
}

// The new release's last item meets a folder of the user's where it would go, after its
// other items have been moved in (one into folders of its own) and an old file removed.
TEST_F(DownQcStore, AFailedUpdatePutsTheOldReleaseBackByteForByte) {
  const std::string v3 = MakeZip({{"New/deep/n.qcf", "new"},
                                  {"Tools/demo.qcf", "v3 script"},
                                  {"Tools/menu.mni", "menu"},
                                  {"readme.txt", "r3"},
                                  {"zz.txt", "blocked"}});
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1, "grp"),
                   Line("d3", "Demo", "2020-1-1 10:02", v3, "grp")});
  store.Package("d1", v1);
  store.Package("d3", v3);
  WriteFile(store.packages + "Tools/mine.qcf", "the user's own");
  // v1 has no zz.txt, so this folder does not disturb the first install; only v3 wants to put a
  // file in its place.
  WriteFile(store.packages + "zz.txt/inside.txt", "the user's folder");
  ASSERT_TRUE(Act("d1", "down"));
  // Tree maps each file to its content and each folder to an empty text, so the comparison after
  // the failure also catches a New/deep/ left behind, not just changed files.
  const std::map<std::string, std::string> before = LoopbackStore::Tree(store.packages);
  ASSERT_EQ(before.at("Tools/demo.qcf"), "v1 script");
  ASSERT_EQ(before.at("Tools/old.qcf"), "old");
  const std::string keptZip = QcsArray::GetQcsDownLoad() + "demo.zip";
  ASSERT_TRUE(ReadFile(keptZip) == v1);
  const QcsArray local = store.Local();

  EXPECT_FALSE(Act("d1", "update"));
  EXPECT_EQ(LoopbackStore::Tree(store.packages), before);
  EXPECT_TRUE(ReadFile(keptZip) == v1) << "the kept download changed";
  EXPECT_EQ(LoopbackStore::FilesBelow(QcsArray::GetQcsDownLoad()),
            (std::vector<std::string>{"demo.zip"}));
  EXPECT_TRUE(LoopbackStore::FilesBelow(QcsArray::GetQcsCache()).empty());
  // The files had already been put aside in the history when the last item failed. Undoing the
  // update has to take them out again, or the history would tell of an update that never happened.
  EXPECT_TRUE(LoopbackStore::FilesBelow(QcsArray::GetQcsHistory()).empty());
  EXPECT_EQ(store.Local(), local);
  EXPECT_EQ(store.Local()[0].m_aFile, local[0].m_aFile);
  ASSERT_EQ(store.ui.messages.size(), 1u);
  EXPECT_NE(store.ui.messages[0].text.find("zz.txt"), std::string::npos)
      << store.ui.messages[0].text;
  EXPECT_NE(store.ui.messages[0].text.find("已恢复"), std::string::npos)
      << store.ui.messages[0].text;

  // With the way clear the same update goes through.
  fs::remove_all(store.packages + "zz.txt");
  store.ui.messages.clear();
  // The key is still d1, because the failed update left that release as the installed one.
  ASSERT_TRUE(Act("d1", "update"));
  EXPECT_EQ(ReadFile(store.packages + "Tools/demo.qcf"), "v3 script");
  EXPECT_EQ(ReadFile(store.packages + "zz.txt"), "blocked");
  EXPECT_TRUE(ReadFile(keptZip) == v3);
  EXPECT_TRUE(store.ui.messages.empty());
}

// A package's folders go with it, however deep and whether or not the archive lists
// them; folders holding the user's files, and the user's own empty ones, stay.
TEST_F(DownQcStore, UpdateAndUninstallLeaveNoEmptyFolderOfThePackage) {
  // This archive lists Tools/ and Tools/sub/ but not Deep/, Deep/a/, Deep/a/b/ or Old/. Those
  // folders come into being only through the paths of their files, so the package's folders cannot
  // be taken from the archive's folder entries alone.
  const std::string a = MakeZip({{"Tools/", ""},
                                 {"Tools/sub/", ""},
                                 {"Tools/t.qcf", "t"},
                                 {"Deep/a/b/x.qcf", "x"},
                                 {"Old/o/o.qcf", "o"}});
  const std::string b = MakeZip({{"Tools/t.qcf", "t2"}, {"Deep/a/b/x.qcf", "x2"}});
  store.Catalogue({Line("a", "Demo", "2020-1-1 10:00", a, "grp"),
                   Line("b", "Demo", "2020-1-1 10:01", b, "grp")});
  store.Package("a", a);
  store.Package("b", b);
  WriteFile(store.packages + "Tools/mine.qcf", "the user's own");
  // An empty folder that the package never made: a cleanup that removed every empty folder it met
  // would take this one too.
  fs::create_directories(store.packages + "Keep");
  using Tree = std::map<std::string, std::string>;

  ASSERT_TRUE(Act("a", "down"));
  EXPECT_EQ(LoopbackStore::Tree(store.packages),
            (Tree{{"Deep/", ""}, {"Deep/a/", ""}, {"Deep/a/b/", ""}, {"Deep/a/b/x.qcf", "x"},
                  {"Keep/", ""}, {"Old/", ""}, {"Old/o/", ""}, {"Old/o/o.qcf", "o"},
                  {"Tools/", ""}, {"Tools/mine.qcf", "the user's own"}, {"Tools/sub/", ""},
                  {"Tools/t.qcf", "t"}}));

  // The new release has neither Old/ nor Tools/sub/.
  ASSERT_TRUE(Act("a", "update"));
  // Old/o/ has to go before Old/, which is empty only then. Deep/a/b/ stays because the new
  // release still has a file in it.
  EXPECT_EQ(LoopbackStore::Tree(store.packages),
            (Tree{{"Deep/", ""}, {"Deep/a/", ""}, {"Deep/a/b/", ""}, {"Deep/a/b/x.qcf", "x2"},
                  {"Keep/", ""}, {"Tools/", ""}, {"Tools/mine.qcf", "the user's own"},
                  {"Tools/t.qcf", "t2"}}));

  // The update replaced the local record, so the installed package now answers to b and no longer
  // to a.
  ASSERT_TRUE(Act("b", "uninstall"));
  EXPECT_EQ(LoopbackStore::Tree(store.packages),
            (Tree{{"Keep/", ""}, {"Tools/", ""}, {"Tools/mine.qcf", "the user's own"}}));
  EXPECT_TRUE(store.ui.messages.empty()) << store.ui.messages[0].text;
}

// History folders are named to the second: an earlier action's folders for every second
// this one can run in are there already, and none of them takes this action's files.
TEST_F(DownQcStore, ActionsInOneSecondKeepTheirFilesInFoldersOfTheirOwn) {
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1)});
  store.Package("d1", v1);
  ASSERT_TRUE(Act("d1", "down"));
  const std::string history = QcsArray::GetQcsHistory();
  std::vector<std::string> earlier;
  const std::time_t now = std::time(nullptr);
  // The loop makes 125 folders, from five seconds before now to 119 seconds after. Whichever
  // second the uninstall runs in, its folder name is taken, even if the machine is slow.
  for (std::time_t t = now - 5; t < now + 120; ++t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "[%Y%m%d%H%M%S]", &tm);
    // The name must match the one DownQcStore would choose, or nothing collides and the test
    // proves nothing. In it the blank and the colon of the stamp become dashes: "2020-1-1 10:00"
    // turns into "2020-1-1-10-00".
    earlier.push_back(history + "demo2020-1-1-10-00" + stamp);
    WriteFile(earlier.back() + "/earlier.txt", "an earlier action's");
  }
  ASSERT_TRUE(Act("d1", "uninstall"));
  ExpectFiles({});
  for (const std::string& e : earlier)
    EXPECT_EQ(LoopbackStore::FilesBelow(e), (std::vector<std::string>{"earlier.txt"})) << e;
  std::vector<std::string> kept;
  // Whatever is neither an earlier folder nor Setup was made by this uninstall. It must be exactly
  // one folder holding the whole of v1, not files spread over several.
  for (const auto& entry : fs::directory_iterator(history))
    if (std::find(earlier.begin(), earlier.end(), entry.path().string()) == earlier.end() &&
        entry.path().filename() != "Setup")
      kept.push_back(entry.path().string());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(LoopbackStore::Tree(kept[0]),
            (std::map<std::string, std::string>{{"Tools/", ""},
                                                {"Tools/demo.qcf", "v1 script"},
                                                {"Tools/old.qcf", "old"},
                                                {"readme.txt", "r1"}}));
}

// A store file that cannot be written stops the action, and what it changed goes back:
// the history (taken before anything is replaced), the history of downloads and the
// package list (written last, after the swap). A package with empty folders inside one
// another gets every one of them back, outermost first.
TEST_F(DownQcStore, WhenTheStoreCannotBeWrittenNothingInstalledChanges) {
  // Each case blocks one place the action must write to. A file standing where a folder is needed
  // stops the folder from being made, and a folder standing where the list file belongs stops the
  // list from being written.
  const struct Case {
    const char* what;
    const char* blocked;  // below the store folder
    bool folder;          // blocked by a folder, else by a file
    const char* mode;
  } cases[] = {
      {"update, no history", "History", false, "update"},
      {"uninstall, no history", "History", false, "uninstall"},
      {"update, no history of downloads", "History/Setup", false, "update"},
      {"uninstall, no history of downloads", "History/Setup", false, "uninstall"},
      {"update, no package list", "QcStore.lst", true, "update"},
      {"uninstall, no package list", "QcStore.lst", true, "uninstall"},
  };
  const std::string nested = MakeZip({{"Tools/", ""},
                                      {"Tools/demo.qcf", "v1 script"},
                                      {"Docs/", ""},
                                      {"Docs/img/", ""},
                                      {"Docs/img/old/", ""},
                                      {"Deep/a/b/x.qcf", "x"}});
  const struct Package {
    const char* what;
    const std::string& installed;
  } packages[] = {{"folders one deep", v1}, {"empty folders inside one another", nested}};
  for (const Package& p : packages)
    for (const Case& c : cases) {
      SCOPED_TRACE(p.what);
      LoopbackStore fresh;
      fresh.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", p.installed, "grp"),
                       Line("d2", "Demo", "2020-1-1 10:01", v2, "grp")});
      fresh.Package("d1", p.installed);
      fresh.Package("d2", v2);
      // The install comes before the block, since it has to write the history of downloads and the
      // list itself.
      ASSERT_TRUE(QcsArray::DownQcStore("d1", "demo.zip", next, "down")) << c.what;
      const auto before = LoopbackStore::Tree(fresh.packages);
      const std::string list = ReadFile(QcsArray::GetQcsListFile());
      const std::string keptZip = QcsArray::GetQcsDownLoad() + "demo.zip";
      const std::string blocked = STDGlobeInfo()->GetQcStore() + c.blocked;
      // What the install put at this path has to go first, as a file and a folder cannot share one
      // name. For QcStore.lst this throws the package list itself away.
      fs::remove_all(blocked);
      if (c.folder)
        WriteFile(blocked + "/x", "a folder");
      else
        WriteFile(blocked, "a file");

      EXPECT_FALSE(QcsArray::DownQcStore("d1", "demo.zip", next, c.mode)) << c.what;
      EXPECT_EQ(LoopbackStore::Tree(fresh.packages), before) << c.what;
      EXPECT_TRUE(ReadFile(keptZip) == p.installed) << c.what << ": the kept download changed";
      // The list file's writer has its own word for the failure first.
      EXPECT_EQ(fresh.ui.messages.size(), c.folder ? 2u : 1u) << c.what;
      ASSERT_FALSE(fresh.ui.messages.empty()) << c.what;
      EXPECT_EQ(fresh.ui.messages.back().text.rfind(
                    std::string(c.mode) == "update" ? "无法安装 “Demo”" : "无法卸载 “Demo”", 0),
                0u)
          << fresh.ui.messages.back().text;
      EXPECT_TRUE(LoopbackStore::FilesBelow(QcsArray::GetQcsCache()).empty()) << c.what;
      fs::remove_all(blocked);
      // With a folder as the block the test itself removed the list, so there is nothing to
      // compare. In the other cases the list must be byte for byte the one the install wrote.
      if (!c.folder) {
        EXPECT_EQ(ReadFile(QcsArray::GetQcsListFile()), list) << c.what;
      }
    }
}

TEST_F(DownQcStore, AnUnknownActionIsRefusedAndDoesNothing) {
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1)});
  store.Package("d1", v1);
  // Modes are matched exactly: "Save" differs from the valid "save" only in its capital, and "down
  // " from "down" only in the blank at its end.
  for (const char* mode : {"delete", "Save", "down "}) {
    store.ui.messages.clear();
    EXPECT_FALSE(Act("d1", mode)) << mode;
    ASSERT_EQ(store.ui.messages.size(), 1u) << mode;
    EXPECT_NE(store.ui.messages[0].text.find(std::string("“") + mode + "”"), std::string::npos)
        << store.ui.messages[0].text;
  }
  EXPECT_TRUE(store.ui.fileDialogs.empty());
  // The mode is judged before anything else happens, so not even the catalogue is asked for.
  EXPECT_EQ(store.server.RequestCount(), 0u);
  ExpectFiles({});
  EXPECT_TRUE(store.Local().empty());
}

TEST_F(DownQcStore, ABadDownloadLeavesTheInstalledReleaseAsItWas) {
  quortest::TinyHttpServer::Response truncated, dead;
  truncated.body = v2;
  truncated.cutAfter = static_cast<long>(v2.size() / 2);
  dead.hang = true;
  // Each case pairs a catalogue line for d2 with the server's answer to its download. A body 7
  // bytes shorter than the published size is reported as a failed check that names SHA-256, while
  // one 9 bytes longer is reported as a failed download, like a broken or silent connection.
  struct Case {
    const char* what;
    std::string line;
    quortest::TinyHttpServer::Response response;
    const char* message;
  } cases[] = {
      {"wrong hash",
       "d2|Demo|2020-1-1 10:01||grp|" + std::to_string(v2.size()) + "|" +
           CAutoUpdater::Sha256Hex(v2 + "x"),
       {},
       "SHA-256"},
      {"wrong size",
       "d2|Demo|2020-1-1 10:01||grp|" + std::to_string(v2.size() + 7) + "|" +
           CAutoUpdater::Sha256Hex(v2),
       {},
       "SHA-256"},
      {"longer than published",
       "d2|Demo|2020-1-1 10:01||grp|" + std::to_string(v2.size() - 9) + "|" +
           CAutoUpdater::Sha256Hex(v2),
       {},
       "失败"},
      {"truncated", Line("d2", "Demo", "2020-1-1 10:01", v2, "grp"), truncated, "失败"},
      {"never answers", Line("d2", "Demo", "2020-1-1 10:01", v2, "grp"), dead, "失败"},
  };
  // The first three answers are the intact v2, so only the size or the hash in the catalogue line
  // is at fault.
  cases[0].response.body = v2;
  cases[1].response.body = v2;
  cases[2].response.body = v2;
  for (Case& c : cases) {
    LoopbackStore fresh;
    // A small timeout lets the case whose server never answers end soon. It is set anew for each
    // fresh store.
    storetest::SetStoreSetting(CQcStoreSite::kTimeoutKey, "1");
    fresh.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1, "grp"), c.line});
    fresh.Package("d1", v1);
    fresh.Package("d2", c.response);
    ASSERT_TRUE(QcsArray::DownQcStore("d1", "demo.zip", next, "down")) << c.what;
    const QcsArray before = fresh.Local();
    EXPECT_FALSE(QcsArray::DownQcStore("d1", "demo.zip", next, "update")) << c.what;
    EXPECT_EQ(LoopbackStore::FilesBelow(fresh.packages),
              (std::vector<std::string>{"Tools/demo.qcf", "Tools/old.qcf", "readme.txt"}))
        << c.what;
    EXPECT_EQ(ReadFile(fresh.packages + "Tools/demo.qcf"), "v1 script") << c.what;
    EXPECT_EQ(fresh.Local(), before) << c.what;
    EXPECT_EQ(fresh.Local()[0].m_aFile, before[0].m_aFile) << c.what;
    ASSERT_EQ(fresh.ui.messages.size(), 1u) << c.what;
    EXPECT_NE(fresh.ui.messages[0].text.find(c.message), std::string::npos)
        << fresh.ui.messages[0].text;
    for (const std::string& f : LoopbackStore::FilesBelow(QcsArray::GetQcsCache()))
      ADD_FAILURE() << c.what << ": " << f;
  }
}

// A line without its size or hash cannot be checked: refused before any download, with
// the setting named, unless the user allows unchecked packages.
TEST_F(DownQcStore, AnUncheckedPackageInstallsOnlyWhenTheSettingAllowsIt) {
  const std::string head = "d1|Demo|2020-1-1 10:00||grp";
  // The three lines lack both values, the hash, or the size. In the last one the double bar keeps
  // the size field in place but empty, so the hash is still read from its own field.
  const std::string lines[] = {head, head + "|" + std::to_string(v1.size()),
                               head + "||" + CAutoUpdater::Sha256Hex(v1)};
  for (const std::string& line : lines) {
    LoopbackStore fresh;
    fresh.Catalogue({line});
    fresh.Package("d1", v1);
    EXPECT_FALSE(QcsArray::DownQcStore("d1", "demo.zip", next, "down")) << line;
    EXPECT_TRUE(LoopbackStore::FilesBelow(fresh.packages).empty()) << line;
    EXPECT_TRUE(fresh.Local().empty()) << line;
    ASSERT_EQ(fresh.ui.messages.size(), 1u) << line;
    const std::string& said = fresh.ui.messages[0].text;
    EXPECT_NE(said.find("SHA-256"), std::string::npos) << said;
    EXPECT_NE(said.find("[QcStore] 中设置 AllowUncheckedPackages=1"), std::string::npos) << said;
    for (const std::string& r : fresh.server.Requests())
      EXPECT_EQ(r.find("qcdown.php"), std::string::npos) << r;

    // Nothing but the setting changes between the two tries, so the install that follows is due to
    // it alone.
    storetest::SetStoreSetting(CQcStoreSite::kUncheckedKey, "1");
    fresh.ui.messages.clear();
    ASSERT_TRUE(QcsArray::DownQcStore("d1", "demo.zip", next, "down")) << line;
    EXPECT_EQ(LoopbackStore::FilesBelow(fresh.packages),
              (std::vector<std::string>{"Tools/demo.qcf", "Tools/old.qcf", "readme.txt"}));
    EXPECT_TRUE(fresh.ui.messages.empty()) << line;
  }
}

TEST_F(DownQcStore, HostilePackagesInstallNothing) {
  // The package folder's path ends in a slash: the first parent_path only takes that off and the
  // second goes up one level, to the folder that holds the package folder.
  const std::string outside = fs::path(store.packages).parent_path().parent_path().string();
  // Two of the archives begin with a harmless ok.qcf, and still no file may arrive: one bad name
  // refuses the whole package, not just its own entry. The backslash and drive names are refused
  // too, although on a POSIX system they would be ordinary file names.
  struct Case {
    const char* what;
    std::string zip;
  } cases[] = {
      {"dot-dot", storetest::HandMadeZip({{"ok.qcf", "x"}, {"../escaped.txt", "bad"}})},
      {"deep dot-dot", storetest::HandMadeZip({{"a/../../escaped.txt", "bad"}})},
      {"absolute", storetest::HandMadeZip({{"ok.qcf", "x"}, {outside + "/escaped.txt", "bad"}})},
      {"backslash", storetest::HandMadeZip({{"..\\escaped.txt", "bad"}})},
      {"drive", storetest::HandMadeZip({{"C:/escaped.txt", "bad"}})},
      {"not a zip", std::string("PK\3\4 this is no archive")},
  };
  for (const Case& c : cases) {
    LoopbackStore fresh;
    fresh.Catalogue({Line("h", "Hostile", "2020-1-1 10:00", c.zip)});
    fresh.Package("h", c.zip);
    EXPECT_FALSE(QcsArray::DownQcStore("h", "h.zip", next, "down")) << c.what;
    EXPECT_TRUE(LoopbackStore::FilesBelow(fresh.packages).empty()) << c.what;
    EXPECT_TRUE(fresh.Local().empty()) << c.what;
    EXPECT_EQ(fresh.ui.messages.size(), 1u) << c.what;
    EXPECT_TRUE(LoopbackStore::FilesBelow(QcsArray::GetQcsCache()).empty()) << c.what;
    for (const std::string& f : LoopbackStore::FilesBelow(outside))
      EXPECT_EQ(f.find("escaped"), std::string::npos) << c.what << ": " << f;
  }
}

// A release stamp names the history folders of an action: one that climbs out is still
// one folder name inside the history.
TEST_F(DownQcStore, AHostileReleaseStampKeepsTheHistoryInsideTheStore) {
  const std::string climb = "/../../../../../escaped";
  // d1 has no group key, and d2 names d1's id as its group. That is enough for the update of d1 to
  // find d2.
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00" + climb, v1),
                   Line("d2", "Demo", "2021-1-1 1:00", v2, "d1")});
  store.Package("d1", v1);
  store.Package("d2", v2);
  // The history is written twice here: the update keeps the files of v1 and the uninstall those of
  // v2, each in a folder of its own.
  ASSERT_TRUE(Act("d1", "down"));
  ASSERT_TRUE(Act("d1", "update"));
  ASSERT_TRUE(Act("d2", "uninstall"));
  EXPECT_TRUE(store.ui.messages.empty()) << store.ui.messages[0].text;
  // What the update and the removal replaced is kept below the history folder ...
  EXPECT_EQ(History(),
            (std::vector<std::string>{"Tools/demo.qcf", "Tools/old.qcf", "readme.txt",
                                      "Tools/demo.qcf", "Tools/menu.mni", "readme.txt"}));
  // ... and nothing where the stamp would have led.
  for (const std::string& base : {QcsArray::GetQcsHistory(), QcsArray::GetQcsHistorySetup()}) {
    // This works out where the path would lead if the stamp were used as it stands. A folder made
    // there could carry the time after "escaped", so the names are compared by their beginning
    // only. The error code lets a parent folder that does not exist count as empty instead of
    // throwing.
    const fs::path led = fs::path(base + "demo2020-1-1-10-00" + climb).lexically_normal();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(led.parent_path(), ec))
      EXPECT_NE(e.path().filename().string().rfind("escaped", 0), 0u) << e.path();
  }
}

TEST_F(DownQcStore, LinksInAPackageAreNotUnpacked) {
  // The second entry carries the Unix mode of a symbolic link, with its target as the content.
  // Unlike a name that leaves the folder, a link does not refuse the package: it is skipped, left
  // out of the record, and the rest is installed.
  const std::string zip =
      storetest::HandMadeZip({{"tool.qcf", "x"}, {"passwd", "/etc/passwd", 0120777}});
  store.Catalogue({Line("l", "Links", "2020-1-1 10:00", zip)});
  store.Package("l", zip);
  ASSERT_TRUE(Act("l", "down", "l.zip"));
  ExpectFiles({"tool.qcf"});
  EXPECT_EQ(store.Local()[0].m_aFile, (std::vector<std::string>{store.packages + "tool.qcf", ""}));
}

TEST_F(DownQcStore, TheSuitesInstallerInAPackageIsNeitherUnpackedNorListed) {
  // The name is written in another case than QuorSetup.exe, so the installer has to be recognised
  // without regard to case.
  const std::string zip = MakeZip({{"quorsetup.EXE", "MZ"}, {"Tools/a.qcf", "a"}});
  store.Catalogue({Line("s", "Setup", "2020-1-1 10:00", zip)});
  store.Package("s", zip);
  ASSERT_TRUE(Act("s", "down", "s.zip"));
  ExpectFiles({"Tools/a.qcf"});
  // The archive has no entry for Tools/, so the folder is recorded from the path of its file,
  // after the files. Uninstall can then remove it.
  EXPECT_EQ(store.Local()[0].m_aFile, (std::vector<std::string>{store.packages + "Tools/a.qcf",
                                                                store.packages + "Tools/", ""}));
}

TEST_F(DownQcStore, AZipBombIsRefusedBeforeAnythingIsWritten) {
  plat::WritePrivateProfileString("Files", "UnzipLimitMB", "1",
                                  STDGlobeInfo()->GetSettFile().c_str());
  // The content is 3 << 20 = 3145728 zero bytes, three times the limit of 1 MB set above, yet it
  // packs into a very small zip. The size of the download therefore says nothing about what it
  // unpacks to.
  const std::string zip = MakeZip({{"big.bin", std::string(3u << 20, '\0')}});
  store.Catalogue({Line("b", "Bomb", "2020-1-1 10:00", zip)});
  store.Package("b", zip);
  EXPECT_FALSE(Act("b", "down", "b.zip"));
  // Passing nullptr removes the key. This stands before the checks because a failing ASSERT leaves
  // the test at once, and the low limit would then stay in the settings.
  plat::WritePrivateProfileString("Files", "UnzipLimitMB", nullptr,
                                  STDGlobeInfo()->GetSettFile().c_str());
  ExpectFiles({});
  ASSERT_EQ(store.ui.messages.size(), 1u);
  EXPECT_NE(store.ui.messages[0].text.find("UnzipLimitMB"), std::string::npos);
}

TEST_F(DownQcStore, OnlyRecordedFilesInsideThePackageFolderAreEverRemoved) {
  const std::string victim = quortest::FreshDir("victim") + "/keep.txt";
  WriteFile(victim, "precious");
  // An online line naming files to take part in the install is not believed.
  store.Catalogue({"d1|Demo|2020-1-1 10:00|" + victim + "?../../keep.txt?|d1|" +
                   std::to_string(v1.size()) + "|" + CAutoUpdater::Sha256Hex(v1)});
  store.Package("d1", v1);
  ASSERT_TRUE(Act("d1", "down"));
  QcsArray local = store.Local();
  // The paths come from unpacking the zip and not from the file field of the catalogue line, so
  // each one lies below the package folder. The empty entry at the end is skipped.
  for (const std::string& f : local[0].m_aFile)
    if (!f.empty()) { EXPECT_EQ(f.rfind(store.packages, 0), 0u) << f; }
  // A local list edited to name an outside file does not make uninstall delete it.
  local[0].m_aFile.push_back(victim);
  // This path begins with the package folder and climbs out of it only afterwards. Comparing the
  // beginning of the text would let it through, so the path has to be resolved before it is
  // judged.
  local[0].m_aFile.push_back(store.packages + "../" +
                             fs::path(victim).parent_path().filename().string() + "/keep.txt");
  ASSERT_EQ(QcsArray::SetLocalQcsList(local), 1);
  ASSERT_TRUE(Act("d1", "uninstall"));
  EXPECT_EQ(ReadFile(victim), "precious");
  ExpectFiles({});
}

TEST_F(DownQcStore, InvalidKeysAndFileNamesReachNoServer) {
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1)});
  EXPECT_FALSE(Act("", "down"));
  // Put into an address as it stands, this key would add a parameter of its own to the request.
  EXPECT_FALSE(Act("d1&downmode=2", "down"));
  EXPECT_FALSE(Act("d1", "down", "../../x.zip"));
  EXPECT_FALSE(Act("d1", "down", "a/b.zip"));
  // Counted before the next call on purpose: "unknown" is a well-formed key, so it does reach the
  // server and fails only because the catalogue has no such package.
  EXPECT_EQ(store.server.RequestCount(), 0u);
  EXPECT_EQ(store.ui.messages.size(), 3u);  // the empty key is no request at all
  EXPECT_FALSE(Act("unknown", "down"));
  EXPECT_EQ(store.ui.messages.back().text, "商店目录中没有这个包：unknown");
  ExpectFiles({});
}

TEST_F(DownQcStore, OpeningADownloadedPackageNeedsTrust) {
  store.Catalogue({Line("d2", "Demo", "2020-1-1 10:01", v2)});
  store.Package("d2", v2);
  // Without a person (the headless answer), nothing runs and the setting is named.
  ASSERT_TRUE(Act("d2", "open"));
  EXPECT_TRUE(g_opened.empty());
  ASSERT_EQ(store.ui.messages.size(), 2u);
  EXPECT_EQ(store.ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_NE(store.ui.messages[1].text.find("TrustDownloaded=1"), std::string::npos)
      << store.ui.messages[1].text;
  ExpectFiles({"Tools/demo.qcf", "Tools/menu.mni", "readme.txt"});

  // Confirmed once, the release opens (its menu first) and is not asked about again;
  // the installed release is opened without another download.
  store.ui.messages.clear();
  // One answer is queued for two opens, so the second has to manage without a question.
  store.ui.messageAnswers = {plat::IDYES};
  const std::size_t requests = store.server.RequestCount();
  ASSERT_TRUE(Act("d2", "open"));
  ASSERT_TRUE(Act("d2", "open"));
  EXPECT_EQ(store.ui.messages.size(), 1u);
  EXPECT_EQ(store.server.RequestCount(), requests + 2);  // the catalogue only, twice
  // The replaced opener finds the full path followed by five bars in parameter 0. v2 also holds
  // demo.qcf, but with a menu in the package no script is opened.
  const std::string button = store.packages + "Tools/menu.mni|||||";
  EXPECT_EQ(g_opened, (std::vector<std::string>{"mni:" + button, "mni:" + button}));
}

// The confirmation is remembered under the package's group key; a group key that is no
// bare name (it could open a section of the settings file) is not used as a key.
TEST_F(DownQcStore, AConfirmationNeverWritesACatalogueTextAsASettingsLine) {
  store.Catalogue({Line("d2", "Demo", "2020-1-1 10:01", v2, "[QcStore]")});
  store.Package("d2", v2);
  store.ui.messageAnswers = {plat::IDYES};
  ASSERT_TRUE(Act("d2", "open"));
  ASSERT_EQ(g_opened.size(), 1u);
  const std::string sett = ReadFile(FrameGlobeInfo()->GetSettFile());
  // Used as a key, the group "[QcStore]" would give a line that begins like a section heading. The
  // id d2 takes its place, and the value is the stamp of the release that was confirmed.
  EXPECT_EQ(sett.find("[QcStore]="), std::string::npos) << sett;
  EXPECT_NE(sett.find("d2=2020-1-1 10:01"), std::string::npos) << sett;
  // Remembered all the same: the next open does not ask.
  store.ui.messages.clear();
  ASSERT_TRUE(Act("d2", "open"));
  EXPECT_TRUE(store.ui.messages.empty());
  EXPECT_EQ(g_opened.size(), 2u);
}

TEST_F(DownQcStore, TrustSettingOpensScriptsWithoutAsking) {
  storetest::SetStoreSetting(CQcStoreSite::kTrustAllKey, "1");
  store.Catalogue({Line("d1", "Demo", "2020-1-1 10:00", v1)});
  store.Package("d1", v1);
  ASSERT_TRUE(Act("d1", "open"));
  EXPECT_TRUE(store.ui.messages.empty());
  // v1 has no menu, so a script is opened, and just one of its two: demo.qcf, which comes first in
  // the archive.
  EXPECT_EQ(g_opened, (std::vector<std::string>{"qcf:" + store.packages + "Tools/demo.qcf|||||"}));
}

TEST_F(DownQcStore, ASavedCopyGoesWhereThePersonChose) {
  // No catalogue is published here: saving a copy needs only the package, and no local record has
  // to exist.
  store.Package("d1", v1);
  const std::string target = quortest::FreshDir("save") + "/copy.zip";
  store.ui.fileDialogAnswers = {{true, {target}}};
  EXPECT_TRUE(Act("d1", "save"));
  EXPECT_EQ(ReadFile(target), v1);
  ASSERT_EQ(store.ui.fileDialogs.size(), 1u);
  // The dialog proposes the zip name given to the action, but the copy goes to the path that the
  // dialog returns.
  EXPECT_EQ(store.ui.fileDialogs[0].initialPath, "demo.zip");
  EXPECT_EQ(store.ui.fileDialogs[0].filter, "ZIP 文件(*.zip)|*.zip||");
}

}  // namespace
