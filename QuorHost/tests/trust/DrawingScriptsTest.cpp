#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingScripts.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;
using cadhost::Host;

std::string Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "0\nEOF\n";
  return path;
}

TEST(DrawingScriptsTest, TrustedPathsTrustTheirFolderAndWithDotsTheirSubfolders) {
  Host host;
  const std::string d = quortest::FreshDir("trusted");
  fs::create_directories(d + "/real");
  fs::create_symlink(d + "/real", d + "/link");
  host.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text(d + "/flat; " + d + "/tree\\...;relative;;" + d +
                                                                   "/link/"));
  struct Case {
    std::string file;
    bool trusted;
  };
  const Case cases[] = {
      {Touch(d + "/flat/a.dxf"), true},
      {Touch(d + "/flat/sub/a.dxf"), false},  // no "...": the folder itself only
      {Touch(d + "/tree/a.dxf"), true},
      {Touch(d + "/tree/x/y/a.dxf"), true},
      {Touch(d + "/real/a.dxf"), true},        // trusted through the link to it
      {d + "/flat/../other/a.dxf", false},     // ".." leaves the trusted folder
      {Touch(d + "/flatter/a.dxf"), false},    // a name that only begins alike
      {"relative/a.dxf", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(cadhost::IsInTrustedPaths(c.file), c.trusted) << c.file;
}

TEST(DrawingScriptsTest, AScriptOutsideTrustedPathsRunsOnceThePersonConfirmedThatScript) {
  const std::string d = quortest::FreshDir("drawings");
  AcDbDatabase db(false, true);
  db.cadhostSetFilename(Touch(d + "/from mail/site.dxf"));
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  {
    Host host;
    ui.messageAnswers = {plat::IDYES};
    EXPECT_TRUE(cadhost::MayRunDrawingScript(&db, "print('hello')"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(d + "/from mail/site.dxf"), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("TRUSTEDPATHS"), std::string::npos);
    EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO) << "without a person the script does not run";
    EXPECT_TRUE(ui.messages[0].style & plat::MB_DEFBUTTON2) << "No is the default button";
  }
  {
    // A later session: the same script in the same drawing is not asked about again.
    Host host;
    EXPECT_TRUE(cadhost::MayRunDrawingScript(&db, "print('hello')"));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(host.Failures(), 0);

    // A changed script is asked about; "no" refuses it, once, and is not asked again.
    ui.messageAnswers = {plat::IDNO};
    EXPECT_FALSE(cadhost::MayRunDrawingScript(&db, "os.remove('x')"));
    EXPECT_FALSE(cadhost::MayRunDrawingScript(&db, "os.remove('x')"));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(host.Failures(), 2);
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_NE(host.Messages().back().find("was not run"), std::string::npos);
    EXPECT_NE(host.Messages().back().find("TRUSTEDPATHS"), std::string::npos);

    // The confirmed script copied into another drawing is that drawing's question.
    AcDbDatabase other(false, true);
    other.cadhostSetFilename(Touch(d + "/other.dxf"));
    ui.messageAnswers = {plat::IDNO};
    EXPECT_FALSE(cadhost::MayRunDrawingScript(&other, "print('hello')"));
    EXPECT_EQ(ui.messages.size(), 3u);

    // Once its folder is trusted, the drawing runs any of its scripts unasked.
    host.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text(d + "/from mail"));
    EXPECT_TRUE(cadhost::MayRunDrawingScript(&db, "os.remove('x')"));
    EXPECT_EQ(ui.messages.size(), 3u);
  }
}

// Trust follows the drawing a script came from: copied into a trusted drawing from an
// untrusted one, it is asked about (named by its origin) until the person confirms it
// there; an origin can narrow trust, never widen it.
TEST(DrawingScriptsTest, AScriptCopiedFromAnUntrustedDrawingIsAskedAboutUntilConfirmed) {
  const std::string d = quortest::FreshDir("origins");
  const std::string mail = Touch(d + "/mail/received.dxf"), site = Touch(d + "/site/plan.dxf"),
                    lib = Touch(d + "/site/lib.dxf");
  AcDbDatabase trusted(false, true), received(false, true), unsaved(false, true);
  trusted.cadhostSetFilename(site);
  received.cadhostSetFilename(mail);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  Host host;
  host.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text(d + "/site"));

  // What a copy carries: the first untrusted drawing on its way.
  struct Case {
    const AcDbDatabase* from;
    std::string origin, copy;
  } cases[] = {
      {&received, "", mail},  {&received, lib, mail}, {&trusted, "", ""},
      {&trusted, mail, mail}, {&trusted, lib, lib},   {&unsaved, mail, mail},
      {&unsaved, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cadhost::ScriptOriginOfCopy(c.from, c.origin), c.copy) << c.from->filename() << " / " << c.origin;
  EXPECT_TRUE(cadhost::IsDrawingScriptTrusted(&trusted, lib));
  EXPECT_FALSE(cadhost::IsDrawingScriptTrusted(&trusted, mail));
  EXPECT_FALSE(cadhost::IsDrawingScriptTrusted(&received, lib)) << "a trusted origin widens nothing";

  ui.messageAnswers = {plat::IDNO};
  EXPECT_FALSE(cadhost::MayRunDrawingScript(&trusted, "print(1)", mail));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("copied from " + mail), std::string::npos) << ui.messages[0].text;
  ASSERT_FALSE(host.Messages().empty());
  EXPECT_NE(host.Messages().back().find("it was copied from " + mail + ", which is not in a folder of TRUSTEDPATHS"),
            std::string::npos)
      << host.Messages().back();
  EXPECT_TRUE(cadhost::MayRunDrawingScript(&trusted, "print(1)")) << "the drawing's own script of that code";

  ui.messageAnswers = {plat::IDYES};
  EXPECT_TRUE(cadhost::MayRunDrawingScript(&trusted, "print(2)", mail));
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(cadhost::MayRunDrawingScript(&trusted, "print(2)", mail)) << "confirmed here, not asked again";
  EXPECT_EQ(ui.messages.size(), 2u);
}

TEST(DrawingScriptsTest, WithoutAWindowUntrustedScriptsAreRefusedWithTheReason) {
  Host host;
  const std::string d = quortest::FreshDir("headless");
  AcDbDatabase db(false, true);
  db.cadhostSetFilename(Touch(d + "/site.dxf"));
  plat::HeadlessUiHost headless;
  headless.echo = false;
  plat::ScopedUiHost scoped(&headless);
  std::string confirmedBefore;
  plat::ReadWholeFile(cadhost::ConfirmedScriptsFile(), confirmedBefore);
  EXPECT_FALSE(cadhost::MayRunDrawingScript(&db, "print(1)"));
  EXPECT_EQ(host.Failures(), 1);
  EXPECT_NE(host.Messages().back().find(d + "/site.dxf was not run"), std::string::npos) << host.Messages().back();
  EXPECT_NE(host.Messages().back().find("TRUSTEDPATHS"), std::string::npos);
  std::string confirmedAfter;
  plat::ReadWholeFile(cadhost::ConfirmedScriptsFile(), confirmedAfter);
  EXPECT_EQ(confirmedAfter, confirmedBefore) << "nothing was confirmed";
  // A drawing never saved has no folder to trust.
  AcDbDatabase unsaved(false, true);
  EXPECT_FALSE(cadhost::MayRunDrawingScript(&unsaved, "print(1)"));
  EXPECT_NE(host.Messages().back().find("unsaved drawing"), std::string::npos);
}

}  // namespace
