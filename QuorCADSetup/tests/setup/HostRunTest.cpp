// The registration as the host and the real loader see it: QuorHost started with a
// profile loads the registered loader by itself, and the loader the load list's modules
// exactly when the registration switched the suite on in that profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "QuorCADSetup/CadSetupStart.h"
#include "cadhost/CadHost.h"
#include "cadhost/SessionSettings.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "SetupTestTree.h"

namespace {

namespace fs = std::filesystem;

class RegisteredHost : public setuptest::SetupTree {
 protected:
  void SetUp() override {
    SetupTree::SetUp();
    fs::copy_file(LOADQUORCAD_MODULE, install + "LoadQuorCAD.so", fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(LOADTEST_MODULE_DIR) + "/LoadTestA.so", install + "A.so");
    setuptest::WriteFile(install + "../Acad.rx", "A.arx=1,module A\nLoadQuorCAD.so=101,the loader\n");
  }
  // registered: the loader is in the session (its EA command runs); else it is not.
  std::string RunHost(const std::string& profile, bool registered = true) {
    const std::string scr = root + "/run.scr";
    setuptest::WriteFile(scr, "EA\n");
    const quortest::ProgramResult r =
        quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--profile", profile,
                           "--script", scr},
                          root);
    if (registered)
      EXPECT_EQ(r.status, 0) << r.out << r.err;
    else
      EXPECT_NE(r.err.find("Unknown command \"EA\""), std::string::npos) << "no loader in the session\n" << r.err;
    // EA loads whatever the switch says: only what came before it is the start's pass.
    return r.out.substr(0, r.out.find("EA\n"));
  }
};

TEST_F(RegisteredHost, TheProfileSwitchDecidesTheStartPass) {
  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_EQ(g.m_aProducts.size(), 1u);
  EXPECT_EQ(RunHost("Work", false).find("module A started"), std::string::npos) << "nothing registered yet";
  g.m_aProducts[0].m_aProfiles[1].m_bLoad = 0;  // "Work" off, the unnamed profile on
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(RunHost("Work").find("module A started"), std::string::npos);
  EXPECT_NE(RunHost("").find("module A started"), std::string::npos);
  ASSERT_TRUE(g.UnregisterProduct());
  EXPECT_EQ(RunHost("", false).find("module A started"), std::string::npos);
}

}  // namespace

namespace {

// One load list: what the setup saves is the user's copy, and that copy is the one the
// loader in the session reads; the install's own list stays as shipped and is read
// only while the user has no copy.
TEST_F(RegisteredHost, TheLoaderReadsTheListTheSetupSaves) {
  const std::string shipped = install + "../Acad.rx", user = config + "/Acad.rx";
  const std::string shippedText = setuptest::ReadFile(shipped);
  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_NE(RunHost("").find("module A started"), std::string::npos) << "the shipped list, no copy yet";

  ASSERT_EQ(g.m_aArxFiles.hasFile("A.arx"), 0);
  g.m_aArxFiles[0].m_sInfo = "module A, renamed";
  ASSERT_EQ(g.m_aArxFiles.SaveIni(g.GetArxListFile()), 1);  // as the dialog's OK saves it
  EXPECT_EQ(setuptest::ReadFile(shipped), shippedText);
  CCADSetupGlobeInfo h;
  h.Init(install);
  ASSERT_FALSE(h.m_aArxFiles.empty());
  EXPECT_EQ(h.m_aArxFiles[0].m_sInfo, "module A, renamed") << "the next run reads the user's copy";

  // The host loads the user's list's modules from its own folder, where this test's A
  // is not; a copy that loads nothing for the host and that the loader refuses shows
  // which file the loader reads.
  setuptest::WriteFile(user, "A.arx=0,\xFF\xFF\n");
  const std::string out = RunHost("");
  EXPECT_NE(out.find("Unable to load arx list " + user + ": its text is neither UTF-8 nor GBK."), std::string::npos)
      << out;
  EXPECT_EQ(out.find("module A started"), std::string::npos) << out;
  ASSERT_TRUE(h.UnregisterProduct());
}

// The setup's add menu puts script files into the list; the host starts all the same
// (a LISP line is no module of its own) and the loader gets the list.
TEST_F(RegisteredHost, AScriptLineOfTheListDoesNotStopTheHost) {
  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_TRUE(g.RegisterProduct());
  setuptest::WriteFile(config + "/Acad.rx", "tools.lsp=1,tools\r\nA.arx=0,module A\r\nLoadQuorCAD.so=101,the loader\r\n");
  const std::string out = RunHost("");
  EXPECT_EQ(out.find("was not loaded"), std::string::npos) << out;
  ASSERT_TRUE(g.UnregisterProduct());
}

}  // namespace

namespace {

// A real install: the loader lies in the host's own module folder, so the user's list
// names modules both could load. The registered loader alone loads them, and only in a
// profile whose switch is on; the host itself leaves the list to it.
class InstalledHost : public setuptest::SetupTree {
 protected:
  // What "ARX ?" lists before EA, one name a line; the host given extra arguments.
  std::string Loaded(const std::string& profile, const std::vector<std::string>& more = {}) {
    const std::string scr = root + "/list.scr";
    setuptest::WriteFile(scr, "ARX\n?\nEA\n");
    std::vector<std::string> argv{(quortest::StageDir() / "bin" / "QuorHost").string(), "--profile", profile};
    argv.insert(argv.end(), more.begin(), more.end());
    argv.insert(argv.end(), {"--script", scr});
    const quortest::ProgramResult r = quortest::RunArgv(argv, root);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return r.out.substr(0, r.out.find("EA\n"));
  }
};

TEST_F(InstalledHost, TheLoaderAloneLoadsTheListAsTheSwitchSays) {
  const std::string bin = (quortest::StageDir() / "bin").string();
  ASSERT_TRUE(fs::exists(bin + "/LoadQuorCAD.so"));
  setuptest::WriteFile(config + "/Acad.rx", "Quorsheet.arx=1,tables\nLoadQuorCAD.so=101,the loader\n");
  CCADSetupGlobeInfo g;
  g.Init(bin);
  ASSERT_EQ(g.m_aProducts.size(), 1u);
  g.m_aProducts[0].m_aProfiles[1].m_bLoad = 0;  // "Work" off, the unnamed profile on
  ASSERT_TRUE(g.RegisterProduct());
  struct Unregister {
    CCADSetupGlobeInfo& g;
    ~Unregister() { g.UnregisterProduct(); }
  } unregister{g};

  const std::string on = Loaded("");
  const std::size_t loader = on.find("LoadQuorCAD"), sheet = on.find("Quorsheet");
  ASSERT_NE(loader, std::string::npos) << on;
  ASSERT_NE(sheet, std::string::npos) << "switched on: the list's module is in the session\n" << on;
  EXPECT_GT(sheet, loader) << "loaded by the loader, not before it by the host\n" << on;

  const std::string off = Loaded("Work");
  EXPECT_NE(off.find("LoadQuorCAD"), std::string::npos) << off;
  EXPECT_EQ(off.find("Quorsheet"), std::string::npos) << "switched off: nobody loads the list\n" << off;

  // The loader named on the command line instead of registered: the same rule.
  ASSERT_TRUE(g.UnregisterProduct());
  const std::string given = Loaded("Work", {"--load", bin + "/LoadQuorCAD.so"});
  EXPECT_NE(given.find("LoadQuorCAD"), std::string::npos) << given;
  EXPECT_EQ(given.find("Quorsheet"), std::string::npos) << "no switch: nobody loads the list\n" << given;
}

}  // namespace

namespace {

// The user's own trusted folders, kept by the host in its session file: registering adds
// only the suite's folder to them, and unregistering takes only that one away, in the
// profile's list as in the session file, so the host's next session has the user's list.
class UsersTrust : public setuptest::SetupTree {
 protected:
  void SetUp() override {
    SetupTree::SetUp();
    // The registered loader comes into the host's session.
    fs::copy_file(LOADQUORCAD_MODULE, install + "LoadQuorCAD.so", fs::copy_options::overwrite_existing);
  }
  // TRUSTEDPATHS as the host's session sees it, through the variable's prompt.
  std::string HostTrust() {
    const std::string scr = root + "/trust.scr";
    setuptest::WriteFile(scr, "TRUSTEDPATHS\n\n");
    const quortest::ProgramResult r =
        quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--script", scr}, root);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string head = "Enter new value for TRUSTEDPATHS <\"";
    const std::size_t at = r.out.find(head);
    if (at == std::string::npos) return "(not asked) " + r.out;
    const std::size_t from = at + head.size();
    return r.out.substr(from, r.out.find("\">", from) - from);
  }
  std::string SessionTrust() const {
    std::string v;
    cadhost::ReadKeptVariable("TRUSTEDPATHS", v);
    return v;
  }
  int Setup(const std::string& word) {
    return RunCadSetup({word}, [](CCADSetupGlobeInfo&, CadSetupChoice&) { return false; }, install);
  }
};

TEST_F(UsersTrust, RegistrationAddsAndTakesOnlyTheSuitesFolder) {
  const std::string mine = "/home/u/drawings;/srv/site a...";
  setuptest::WriteFile(config + "/cadhost/session.ini", "[Variables]\nPICKBOX=9\nTRUSTEDPATHS=" + mine + "\n");
  ASSERT_EQ(HostTrust(), mine) << "a profile without a list of its own has the session's";

  ASSERT_EQ(Setup("all"), 0);
  const std::string withOurs = mine + ";" + InstallNoSlash();
  EXPECT_EQ(Trusted("<<Unnamed Profile>>"), withOurs);
  EXPECT_EQ(Trusted("Work"), withOurs);
  EXPECT_EQ(SessionTrust(), withOurs);
  EXPECT_EQ(HostTrust(), withOurs);
  // Registering again adds nothing twice.
  ASSERT_EQ(Setup("all"), 0);
  EXPECT_EQ(Trusted("<<Unnamed Profile>>"), withOurs);
  EXPECT_EQ(SessionTrust(), withOurs);

  ASSERT_EQ(Setup("null"), 0);
  EXPECT_EQ(Trusted("<<Unnamed Profile>>"), mine);
  EXPECT_EQ(Trusted("Work"), mine);
  EXPECT_EQ(SessionTrust(), mine);
  EXPECT_EQ(HostTrust(), mine);
  const std::string session = setuptest::ReadFile(config + "/cadhost/session.ini");
  EXPECT_NE(session.find("PICKBOX=9\n"), std::string::npos) << "the user's other settings stay\n" << session;
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// A host that runs while the suite is registered keeps the registration's folders when its
// session ends (it changed nothing of them); what the session did change is kept too.
TEST_F(UsersTrust, AHostRunningMeanwhileKeepsTheRegistrationsFolders) {
  const std::string mine = "/home/u/drawings";
  setuptest::WriteFile(config + "/cadhost/session.ini", "[Variables]\nPICKBOX=9\nTRUSTEDPATHS=" + mine + "\n");
  const std::string withOurs = mine + ";" + InstallNoSlash();
  {
    cadhost::Host running;
    ASSERT_TRUE(cadhost::LoadSessionSettings(running));
    ASSERT_EQ(Setup("all"), 0);
    running.Vars().Set("PICKBOX", cadhost::SysVarValue::Short(4));
    ASSERT_TRUE(cadhost::SaveSessionSettings(running));
  }
  EXPECT_EQ(SessionTrust(), withOurs);
  EXPECT_EQ(Trusted("<<Unnamed Profile>>"), withOurs);
  std::string pickbox;
  ASSERT_TRUE(cadhost::ReadKeptVariable("PICKBOX", pickbox));
  EXPECT_EQ(pickbox, "4");
  EXPECT_EQ(HostTrust(), withOurs);

  // A session that sets the list itself has the last word.
  {
    cadhost::Host running;
    ASSERT_TRUE(cadhost::LoadSessionSettings(running));
    ASSERT_EQ(Setup("null"), 0);
    running.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text("/srv/plans"));
    ASSERT_TRUE(cadhost::SaveSessionSettings(running));
  }
  EXPECT_EQ(SessionTrust(), "/srv/plans");
  EXPECT_EQ(Trusted("<<Unnamed Profile>>"), "/srv/plans");
}

}  // namespace

namespace {

// A fresh user of the installed tree (the staged tree stands for it): the host runs the
// sample's QC_RUN with no --load, from the load list the install ships; after
// registration the registered loader loads that list, with the same result.
class FreshInstall : public setuptest::SetupTree {
 protected:
  void SetUp() override {
    SetupTree::SetUp();
    // The host never ran for this user.
    setupreg::DeleteTree(plat::HKEY_CURRENT_USER, "Software\\Quorvid\\QuorHost");
    bin = (quortest::StageDir() / "bin").string() + "/";
    work = root + "/work";
    fs::create_directories(work);
    for (const char* f : {"site.qcf", "site.lua", "hill.xyz"})
      fs::copy_file(quortest::StageDir() / "samples" / "site" / f, fs::path(work) / f);
  }
  // QC_RUN of the sample at the survey point, then the list of loaded modules; the saved
  // drawing as the peer reads it: "count xmin ymin".
  std::string RunSample(std::string& loaded) {
    setuptest::WriteFile(work + "/run.scr", "QC_RUN\n\"site.qcf\"\n\n500000,4000000\nARX\n?\n");
    fs::remove(work + "/site-out.dxf");
    const quortest::ProgramResult r =
        quortest::RunArgv({bin + "QuorHost", "--script", work + "/run.scr", work + "/site-out.dxf"}, work);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    loaded = r.out.substr(r.out.rfind("[?/Load/Unload]: ?") + 1);
    std::string peer;
    EXPECT_EQ(quortest::RunPython("import sys, ezdxf\nfrom ezdxf import bbox\n"
                                  "m = ezdxf.readfile(sys.argv[1]).modelspace()\n"
                                  "b = bbox.extents(m)\n"
                                  "print(len(m) > 0, '%.3f %.3f' % (b.extmin.x, b.extmin.y))\n",
                                  {work + "/site-out.dxf"}, peer),
              0)
        << peer;
    return peer;
  }
  std::string bin, work;
};

TEST_F(FreshInstall, TheHostRunsTheSampleWithTheShippedPluginsAndSoDoesTheRegisteredLoader) {
  ASSERT_TRUE(fs::exists(bin + "../Acad.rx")) << "the install ships its load list";
  ASSERT_FALSE(fs::exists(config + "/Acad.rx"));
  std::string loaded;
  EXPECT_EQ(RunSample(loaded), "True 500000.000 4000000.000\n");
  EXPECT_NE(loaded.find("QuorCADStd.arx\nQuorcode.arx\nQuorsheet.arx\n"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("LoadQuorCAD"), std::string::npos) << "nothing registered yet";
  EXPECT_FALSE(fs::exists(config + "/Acad.rx")) << "reading the list makes no copy";

  CCADSetupGlobeInfo g;
  g.Init(bin);
  ASSERT_EQ(g.m_aProducts.size(), 1u);
  ASSERT_TRUE(g.RegisterProduct());
  struct Unregister {
    CCADSetupGlobeInfo& g;
    ~Unregister() { g.UnregisterProduct(); }
  } unregister{g};
  EXPECT_EQ(RunSample(loaded), "True 500000.000 4000000.000\n");
  const std::size_t loader = loaded.find("LoadQuorCAD"), scripts = loaded.find("Quorcode.arx");
  ASSERT_NE(loader, std::string::npos) << loaded;
  ASSERT_NE(scripts, std::string::npos) << loaded;
  EXPECT_LT(loader, scripts) << "the loader loaded the list\n" << loaded;
}

}  // namespace
