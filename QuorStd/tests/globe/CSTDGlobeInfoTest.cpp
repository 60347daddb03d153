/*
 * Tests the object that holds the suite's paths, settings, running marker, windows and icon. The
 * tests work either on the shared object from STDGlobeInfo or on a local one; SetModuleFile
 * derives the install paths, while Init does the start-up work such as taking the marker and
 * reading the true-type scale. The user's config and data folders belong to the whole test
 * program, so a test that writes settings there removes them again, and the marker test puts back
 * what it closes.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/QuorStdModule.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace {

std::string ConfigRoot() { return plat::ConfigDir() + "/"; }
std::string DataRoot() { return plat::DataDir() + "/"; }

bool IsDir(const std::string& s) { return fs::is_directory(s); }

// An object whose install root is a fresh folder, as if the library sat in <root>/bin.
struct LocalInfo {
  // The library file itself is not created: SetModuleFile works on the path. Init is not called,
  // so such an object takes no running marker.
  CSTDGlobeInfo info;
  std::string sRoot;
  explicit LocalInfo(const std::string& sName) {
    sRoot = quortest::FreshDir(sName) + "/";
    info.SetModuleFile(sRoot + "bin/libQuorStd.so");
  }
};

TEST(CSTDGlobeInfo, StartUpTakesTheLibraryPlaceAndTheUserFolders) {
  CSTDGlobeInfo* p = STDGlobeInfo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, STDGlobeInfo());
  EXPECT_EQ(p->m_sModuleFile, QuorStdModule::LibraryFile());
  EXPECT_EQ(p->m_sRootPath, QuorStdModule::InstallRoot() + "/");
  EXPECT_EQ(p->m_sModulePath, p->m_sRootPath + "bin/");
  EXPECT_NE(p->m_hInstStd, nullptr);
  EXPECT_EQ(p->m_sSoftName, "QuorCAD");
  EXPECT_EQ(p->m_bNoWindow, 0);

  // The language folder is the user's, made at start-up.
  EXPECT_EQ(p->m_language.m_sPath, ConfigRoot() + "Support/Language/QuorSTD/");
  EXPECT_TRUE(IsDir(p->m_language.m_sPath));
  ASSERT_TRUE(p->m_hMutex);
  EXPECT_TRUE(p->m_hMutex->Held());
  EXPECT_EQ(p->m_hMutex->Name(), "QuorvidForAutoCAD");
  EXPECT_TRUE(p->HasFunction("PLATFORM_RUN_ACCMD"));
  EXPECT_TRUE(p->HasFunction("QRSTD_PLATFORM_FUNCTION_FINDFILE"));
  EXPECT_DOUBLE_EQ(p->m_dTrueTypeScale, 1.0);

  // The support-path record names the run-time's folders.
  ASSERT_EQ(p->m_billSupportPath.GetSize(), 4);
  EXPECT_EQ(p->m_billSupportPath.GetValue("InstallPath", "?"), p->m_sRootPath);
  EXPECT_EQ(p->m_billSupportPath.GetValue("SysLua", "?"), p->GetSysLuaPath());
}

// A finder registered before start-up is replaced by the built-in one; a runner is not.
TEST(CSTDGlobeInfo, StartUpReplacesTheFinderButKeepsAnEarlierRunner) {
  static int s_nMine = 0;
  CSTDGlobeInfo info;
  auto mine = [] { ++s_nMine; };
  info.AddFunction("PLATFORM_RUN_ACCMD", mine);
  info.AddFunction("QRSTD_PLATFORM_FUNCTION_FINDFILE", mine);
  // Both names are registered before Init, because the test is about what Init finds. The first
  // run raises the count to 1; the finder run leaves it there, as Init has put its own function in
  // that place.
  info.Init();
  info.RunFunction("PLATFORM_RUN_ACCMD", "QC_NOTHING");
  EXPECT_EQ(s_nMine, 1);
  info.RunFunction("QRSTD_PLATFORM_FUNCTION_FINDFILE", "/nowhere/x.shx");
  EXPECT_EQ(s_nMine, 1);
}

TEST(CSTDGlobeInfo, ModuleAndRootPathsComeFromTheLibraryFile) {
  struct Case {
    const char* file;
    const char* module;
    const char* root;
  };
  // The module path ends after the last separator, and the root path drops one more folder:
  // C:\App\Sys\QuorStd.dll gives C:/App/Sys/ and then C:/App/. At the top both stay /. A name
  // without any separator is returned unchanged for both. The percent sign must pass through as an
  // ordinary character.
  const Case cases[] = {
      {"/opt/App/bin/libQuorStd.so", "/opt/App/bin/", "/opt/App/"},
      {"C:\\App\\Sys\\QuorStd.dll", "C:/App/Sys/", "C:/App/"},
      {"/opt/50%App/bin/libQuorStd.so", "/opt/50%App/bin/", "/opt/50%App/"},
      {"/libQuorStd.so", "/", "/"},
      {"libQuorStd.so", "libQuorStd.so", "libQuorStd.so"},
  };
  for (const Case& c : cases) {
    CSTDGlobeInfo info;
    info.SetModuleFile(c.file);
    EXPECT_EQ(info.m_sModulePath, c.module) << c.file;
    EXPECT_EQ(info.m_sRootPath, c.root) << c.file;
  }
}

TEST(CSTDGlobeInfo, FoldersLieInTheInstallTreeOrWithTheUserAndAreMade) {
  for (const char* pName : {"App", "50%App"}) {
    // Other tests of this program write the settings file: start without it.
    fs::remove(ConfigRoot() + "Support/Location/QuorStd.ini");
    LocalInfo local(pName);
    const CSTDGlobeInfo& g = local.info;
    const std::string r = local.sRoot, c = ConfigRoot(), d = DataRoot();
    // Calling a getter also creates its folder, so filling this table makes the folders that the
    // loop then looks for. The first group lies under the install root r, the next under the
    // config folder c, and the store under the data folder d.
    const std::pair<std::string, std::string> cases[] = {
        {g.GetSysPath(), r + "Sys/"},
        {g.GetHelpPath(), r + "Help/"},
        {g.GetScriptHelpPath(), r + "Help/ScriptHelp/"},
        {g.GetLDrawsPath(), r + "Library/"},
        {g.GetLibsPath(), r + "Library/"},
        {g.GetFramesPath(), r + "Library/Frame/"},
        {g.GetLBlockPath(), r + "Library/Block/"},
        {g.GetLDictsPath(), r + "Library/Dict/"},
        {g.GetLDictCommPath(), r + "Library/Dict/Common/"},
        {g.GetLDictReplPath(), r + "Library/Dict/Replace/"},
        {g.GetLDictTranPath(), r + "Library/Dict/Translation/"},
        {g.GetLOtherPath(), r + "Library/Other/"},
        {g.GetLScripPath(), r + "Library/Script/"},
        {g.GetLSettsPath(), r + "Library/Setting/"},
        {g.GetLTablePath(), r + "Library/Table/"},
        {g.GetSuppPath(), r + "Support/"},
        {g.GetFontPath(), r + "Support/Fonts/"},
        {g.GetSampPath(), r + "Support/Sample/"},
        {g.GetScriPath(), r + "Support/Script/"},
        {g.GetSysLuaPath(), r + "Support/Lua/"},
        {g.GetShxsPath(), r + "Support/ShxFonts/"},
        {g.GetLangPath(), c + "Support/Language/"},
        {g.GetLocaPath(), c + "Support/Location/"},
        {g.GetMenuPath(), c + "Support/Menu/"},
        {g.GetMenuICONPath(), c + "Support/Menu/Images/"},
        {g.GetQcStore(), d + "Support/QcStore/"},
    };
    for (const auto& [sGot, sWant] : cases) {
      EXPECT_EQ(sGot, sWant);
      EXPECT_TRUE(IsDir(sWant)) << sWant;
    }
    EXPECT_EQ(g.GetSettFile(), c + "Support/Location/QuorStd.ini");
    EXPECT_EQ(g.GetCfgsFile(), c + "Support/Location/QuorCADCfg.ini");
    EXPECT_EQ(g.GetDefaultCfgsFile(), c + "Support/Location/QRDefaultCfg.ini");
    EXPECT_FALSE(fs::exists(g.GetSettFile()));  // named, not created
    EXPECT_EQ(g.GetRxFilePath(), c + "Acad.rx");
    EXPECT_EQ(g.GetQuorKey(), "Software\\Quorvid");
  }
}

TEST(CSTDGlobeInfo, HelpFilesByNumber) {
  LocalInfo local("Help");
  const std::string h = local.sRoot + "Help/";
  EXPECT_EQ(local.info.GetHelpFile(1), h + "Quorsheet.chm");
  EXPECT_EQ(local.info.GetHelpFile(2), h + "Quorcode.chm");
  for (int n : {0, 3, 7, -1}) EXPECT_EQ(local.info.GetHelpFile(n), h + "Quorvid.chm") << n;
}

// Help opens the installed file with the desktop's viewer; a missing one is said, or with
// the folder fallback the help folder opens when it holds any file.
TEST(CSTDGlobeInfo, HelpOpensTheFileOrSaysThereIsNone) {
  LocalInfo local("HelpOpen");
  const CSTDGlobeInfo& g = local.info;
  const std::string log = local.sRoot + "opened.txt";
  const std::string opener = local.sRoot + "opener.sh";
  quortest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log + "\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  setenv("QUORVID_OPENER", opener.c_str(), 1);
  // The destructor clears the variable on each way out, including the early return of a failed
  // ASSERT, so later tests do not start this script.
  struct Unset {
    ~Unset() { unsetenv("QUORVID_OPENER"); }
  } unset;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  // The opener runs beside the caller: wait (bounded) for the line it writes.
  auto opened = [&](size_t lines) {
    for (int i = 0; i < 1000; ++i) {
      std::string text = quortest::ReadFile(log);
      if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
      usleep(10000);
    }
    return quortest::ReadFile(log);
  };

  EXPECT_FALSE(g.ShowHelpFile(1));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Quorsheet.chm"), std::string::npos);
  EXPECT_FALSE(g.ShowHelpFile(0, true)) << "an empty help folder is said, not opened";
  EXPECT_EQ(ui.messages.size(), 2u);

  quortest::WriteFile(g.GetHelpPath() + "index.html", "<html></html>");
  EXPECT_TRUE(g.ShowHelpFile(0, true));
  const std::string folder = local.sRoot + "Help";
  EXPECT_EQ(opened(1), folder + "\n");
  quortest::WriteFile(g.GetHelpFile(2), "chm");
  EXPECT_TRUE(g.ShowHelpFile(2));
  EXPECT_EQ(opened(2), folder + "\n" + g.GetHelpFile(2) + "\n");
  EXPECT_EQ(ui.messages.size(), 2u) << "nothing said when a viewer opened";
}

TEST(CSTDGlobeInfo, ShippedSettingsSeedTheUserCopyOnceAndStayUntouched) {
  LocalInfo local("Shipped");
  const CSTDGlobeInfo& g = local.info;
  const std::string sShipped = local.sRoot + "Support/Location/QRDefaultCfg.ini";
  quortest::WriteFile(sShipped, "[FKEY_BASE_CFG]\nDWG_PREVIEW_TRUETYPE=2.5\n");
  quortest::WriteFile(local.sRoot + "Acad.rx", "QuorCADStd.arx=1,Main\n");

  // This is the first call of GetDefaultCfgsFile with a shipped file present, and it makes the
  // user's copy. The shipped file therefore has to be written before it. GetShippedPath swaps the
  // config or data folder for the install root and gives an empty text for a path outside both.
  EXPECT_EQ(g.GetShippedPath(g.GetDefaultCfgsFile()), sShipped);
  EXPECT_EQ(g.GetShippedPath(DataRoot() + "Support/QcStore/a.qcf"),
            local.sRoot + "Support/QcStore/a.qcf");
  EXPECT_EQ(g.GetShippedPath(plat::ConfigDir()), local.sRoot);
  EXPECT_EQ(g.GetShippedPath("/elsewhere/Support/x.ini"), "");

  const std::string sUser = g.GetDefaultCfgsFile();
  EXPECT_EQ(quortest::ReadFile(sUser), quortest::ReadFile(sShipped));
  EXPECT_DOUBLE_EQ(CDataFile(sUser).GetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", 0.0), 2.5);
  // 4.0 marks the copy as changed. If the next call copied again, the value would be back at 2.5.
  CDataFile(sUser).SetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", 4.0);
  // The user's copy is kept from now on; the install tree never changes.
  EXPECT_EQ(g.GetDefaultCfgsFile(), sUser);
  EXPECT_DOUBLE_EQ(CDataFile(sUser).GetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", 0.0), 4.0);
  EXPECT_EQ(quortest::ReadFile(sShipped), "[FKEY_BASE_CFG]\nDWG_PREVIEW_TRUETYPE=2.5\n");

  // The load list is read from the install until the user writes a copy: reading makes
  // none.
  EXPECT_EQ(g.GetRxFileToRead(), local.sRoot + "Acad.rx");
  EXPECT_EQ(quortest::ReadFile(g.GetRxFileToRead()), "QuorCADStd.arx=1,Main\n");
  EXPECT_FALSE(fs::exists(g.GetRxFilePath()));
  quortest::WriteFile(g.GetRxFilePath(), "Mine.arx=1,Mine\n");
  EXPECT_EQ(g.GetRxFileToRead(), g.GetRxFilePath());
  fs::remove(sUser);
  fs::remove(g.GetRxFilePath());
}

TEST(CSTDGlobeInfo, DownloadFolderHasOneTrailingSlashAndIsMade) {
  LocalInfo local("Download");
  const CSTDGlobeInfo& g = local.info;
  fs::remove(g.GetSettFile());
  EXPECT_EQ(g.GetDownload(), DataRoot() + "Support/Download/");
  EXPECT_TRUE(IsDir(DataRoot() + "Support/Download/"));

  const std::string sBase = quortest::FreshDir("dl");
  // The entry ends in three slashes and the result in one. The next case does the same with
  // backslashes, which also become slashes.
  CDataFile(g.GetSettFile()).SetData("SETTING", "DOWNLOADPATH", sBase + "/a///");
  EXPECT_EQ(g.GetDownload(), sBase + "/a/");
  EXPECT_TRUE(IsDir(sBase + "/a"));

  CDataFile(g.GetSettFile()).SetData("SETTING", "DOWNLOADPATH", sBase + "\\b\\c\\\\");
  EXPECT_EQ(g.GetDownload(), sBase + "/b/c/");
  EXPECT_TRUE(IsDir(sBase + "/b/c"));

  // An empty entry would otherwise name the file-system root.
  CDataFile(g.GetSettFile()).SetData("SETTING", "DOWNLOADPATH", "");
  EXPECT_EQ(g.GetDownload(), DataRoot() + "Support/Download/");

  g.SetDownload(sBase + "/set/here");
  EXPECT_TRUE(IsDir(sBase + "/set/here"));
  EXPECT_EQ(CDataFile(g.GetSettFile()).GetData("SETTING", "DOWNLOADPATH", ""), sBase + "/set/here");
  EXPECT_EQ(g.GetDownload(), sBase + "/set/here/");
  fs::remove(g.GetSettFile());
}

TEST(CSTDGlobeInfo, ValidDivisorReplacesOnlyNearZero) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The limit is 0.00001 and belongs to the kept side: 1e-5 stays, 0.000009 becomes 1.0. The sign
  // is lost in a replacement, so -0.000009 also gives 1.0 and not -1.0.
  const std::pair<double, double> cases[] = {
      {-0.00002, -0.00002}, {5.0, 5.0},       {1e-5, 1e-5}, {0.0, 1.0},
      {0.000009, 1.0},      {-0.000009, 1.0}, {-0.0, 1.0},
  };
  for (auto [dIn, dOut] : cases) {
    double d = dIn;
    CSTDGlobeInfo::ValidDivisor(d);
    EXPECT_EQ(d, dOut) << dIn;
  }
  // A NaN is not equal to itself, so it needs isnan and cannot sit in the table above. It is
  // passed through, not replaced by 1.0.
  double d = kNaN;
  CSTDGlobeInfo::ValidDivisor(d);
  EXPECT_TRUE(std::isnan(d));
}

TEST(CSTDGlobeInfo, TrueTypeScaleIsReadAtStartUpAndNeverZero) {
  const std::string sCfg = STDGlobeInfo()->GetCfgsFile();
  // The scale behaves like a checked divisor: 0.000001 is below 0.00001 and becomes 1.0, while -3
  // stays. Text that is no number and a missing entry give 1.0 too.
  const std::pair<const char*, double> cases[] = {{"2.5", 2.5}, {"0", 1.0},   {"0.000001", 1.0},
                                                  {"-3", -3.0}, {"abc", 1.0}, {nullptr, 1.0}};
  for (auto [pText, dWant] : cases) {
    fs::remove(sCfg);
    if (pText) CDataFile(sCfg).SetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", std::string(pText));
    CSTDGlobeInfo info;
    info.Init();
    EXPECT_DOUBLE_EQ(info.m_dTrueTypeScale, dWant) << (pText ? pText : "(none)");
  }
  fs::remove(sCfg);
}

// Texts follow the user's locale, numbers never do.
TEST(CSTDGlobeInfo, StartUpLeavesTheNumericLocaleAlone) {
  const char* pOld = std::getenv("LC_ALL");
  setenv("LC_ALL", "C.UTF-8", 1);
  {
    CSTDGlobeInfo info;
    info.Init();
    // The text is copied because a later setlocale call may overwrite the buffer it points to.
    std::string sCtype = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_NE(sCtype, "C");  // the user's locale was taken for texts
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  }
  if (pOld) {
    setenv("LC_ALL", pOld, 1);
  } else {
    unsetenv("LC_ALL");
  }
  // The locale belongs to the whole process, so later tests get the plain C locale back.
  std::setlocale(LC_ALL, "C");
}

TEST(CSTDGlobeInfo, RunningMarkerIsSeenByAnotherProcessUntilClosed) {
  CSTDGlobeInfo* p = STDGlobeInfo();
  ASSERT_TRUE(p->m_hMutex && p->m_hMutex->Held());
  // What another program of the suite does to learn whether the suite runs.
  auto childSees = [] {
    // The check needs a real second process. The child tries to create the same marker and reports
    // through its exit code: 1 if the name exists already, 0 if not. _exit ends it without running
    // the test program's exit handlers or flushing its buffers a second time.
    pid_t pid = fork();
    if (pid == 0) {
      int nErr = -1;
      auto m = plat::NamedMutex::Create("QuorvidForAutoCAD", &nErr);
      _exit(m && nErr == plat::kErrorAlreadyExists ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
  };
  EXPECT_TRUE(childSees());

  // A second object (a second load) opens the existing marker and both go on.
  {
    CSTDGlobeInfo second;
    second.Init();
    ASSERT_TRUE(second.m_hMutex);
    // The second object has the marker open but does not hold it, so its end must leave the first
    // one's hold in place, which the checks after the block confirm.
    EXPECT_FALSE(second.m_hMutex->Held());
  }
  EXPECT_TRUE(p->m_hMutex->Held());
  EXPECT_TRUE(childSees());

  p->Close();
  EXPECT_FALSE(p->m_hMutex);
  EXPECT_FALSE(childSees());
  int nErr = -1;
  // The shared object needs its marker back for later tests. An error of 0 shows that the name was
  // free and newly created.
  p->m_hMutex = plat::NamedMutex::Create("QuorvidForAutoCAD", &nErr);
  EXPECT_EQ(nErr, 0);
}

TEST(CSTDGlobeInfo, CloseDestroysLiveWindowsAndTheEndFreesCalculations) {
  struct Wnd : CRegWnd {
    bool bAlive = true;
    int nDestroyed = 0;
    bool HasWindow() const override { return bAlive; }
    void DestroyWindow() override {
      bAlive = false;
      ++nDestroyed;
    }
  };
  struct Calc {
    int* pFreed;
    ~Calc() { ++*pFreed; }
  };
  // The windows are declared before the inner block and outlive info, which holds their addresses.
  Wnd a, b, closed;
  closed.bAlive = false;
  int nFreed = 0;
  {
    CSTDGlobeInfo info;
    info.Init();
    info.WndSetAt("A", "", &a);
    info.WndSetAt("B", "x", &b);
    info.WndSetAt("C", "", &closed);
    EXPECT_EQ(info.WndLookUp("B", "x"), &b);
    // Ownership passes to info here. Close leaves the calculation alone, and the destructor of
    // info deletes it.
    info.AddCalc("calc", new Calc{&nFreed});
    info.Close();
    EXPECT_EQ(a.nDestroyed, 1);
    EXPECT_EQ(b.nDestroyed, 1);
    EXPECT_EQ(closed.nDestroyed, 0);
    EXPECT_FALSE(info.m_hMutex);
    EXPECT_EQ(nFreed, 0);
  }
  EXPECT_EQ(nFreed, 1);
  // The destructor does not destroy a window that Close has already ended.
  EXPECT_EQ(a.nDestroyed, 1);
}

TEST(CSTDGlobeInfo, CompanyIconIsCachedAtStandardSizeAndNewOtherwise) {
  CSTDGlobeInfo info;
  // -1 asks for the standard 32 pixel icon, which is kept in m_hCompanyIcon and returned again as
  // the same object. A size such as 16 gives a new object on each call, with equal pixels.
  CStdIconPtr p1 = info.GetCompanyIcon(-1);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1, info.GetCompanyIcon(-1));
  EXPECT_EQ(p1, info.m_hCompanyIcon);
  EXPECT_EQ(p1->nSize, 32);
  ASSERT_EQ(p1->aryArgb.size(), 32u * 32u);

  CStdIconPtr p16 = info.GetCompanyIcon(16), q16 = info.GetCompanyIcon(16);
  ASSERT_TRUE(p16 && q16);
  EXPECT_NE(p16, q16);
  EXPECT_EQ(p16->nSize, 16);
  EXPECT_EQ(p16->aryArgb, q16->aryArgb);

  // A picture: transparent corners, an opaque middle with two colours.
  const auto& px = p1->aryArgb;
  EXPECT_EQ(px[0] >> 24, 0u);
  // The index is row times width plus column: 16 * 32 + 16 = 528, near the middle. The top byte is
  // the opacity, 0 in the corner and 0xFF here.
  EXPECT_EQ(px[16 * 32 + 16] >> 24, 0xFFu);
  std::set<std::uint32_t> colours(px.begin(), px.end());
  EXPECT_GE(colours.size(), 3u);

  EXPECT_FALSE(info.GetCompanyIcon(0));
  EXPECT_FALSE(info.GetCompanyIcon(-5));
  // 1 << 20 is 1048576 pixels a side, too large to be served, so the result is empty like the ones
  // for 0 and -5.
  EXPECT_FALSE(info.GetCompanyIcon(1 << 20));
}

TEST(CSTDGlobeInfo, ProcessWordSize) {
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  if (std::string(name.machine) == "x86_64") {
    EXPECT_EQ(GetOSVerIs64Bit(), 1);
  }
  // Only a 32-bit process on a 64-bit system counts.
  if (sizeof(void*) == 8) {
    EXPECT_EQ(IsWow64(), 0);
  }
}

}  // namespace
