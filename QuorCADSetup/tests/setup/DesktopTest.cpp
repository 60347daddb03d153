// The setup's part of the user's desktop: the script and menu file types (registry
// store, desktop entries, MIME types, the default application) and the package fonts.
#include "QuorCADSetup/SetupDesktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "QuorCADSetup/CadSetupStart.h"
#include "SetupTestTree.h"

namespace {

// Runs the setup against a folder tree of its own and reads the results back from the files below
// root and from the registry store. The paths must match where the code under test finds the
// user's data and configuration folders.
class DesktopSetup : public setuptest::SetupTree {
 protected:
  std::string Data() const { return root + "/xdgdata"; }
  std::string MimeApps() const { return root + "/xdgconfig/mimeapps.list"; }
  // The result of the query is dropped, so this suits comparing expected texts; that a key is gone
  // is checked with KeyExists.
  std::string Classes(const std::string& key) const {
    std::string v;
    setupreg::QueryText(plat::HKEY_CLASSES_ROOT, key, nullptr, v);
    return v;
  }
  int Run(const std::vector<std::string>& args) {
    // The runner stands in for the dialog and declines, so no window opens and the switches in
    // args alone decide what happens.
    return RunCadSetup(args, [](CCADSetupGlobeInfo&, CadSetupChoice&) { return false; }, install);
  }
};

// Both switches run on one tree, since "null" has to undo exactly what "all" made beside the
// user's own entries.
TEST_F(DesktopSetup, AllAssociatesBothTypesAndNullTakesOnlyOursAway) {
  // The user's own defaults, with a Windows line end and no end of line at the end.
  const std::string userApps =
      "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n\r\n[Default Applications]\r\n"
      "image/png=viewer.desktop;\r\napplication/x-quorvid-mni=other-menu.desktop;";
  setuptest::WriteFile(MimeApps(), userApps);
  ASSERT_EQ(Run({"all"}), 0);
  const std::string program = install + "QuorScript";
  // The store's keys quote the program: its folder has a blank and an "&".
  EXPECT_EQ(Classes(".qcf\\shell\\open\\command"), "\"" + program + "\" \"%1\"");
  // Icon 1 belongs to scripts and icon 0 to menus. Unlike the command, the icon path is expected
  // without quotes.
  EXPECT_EQ(Classes(".qcf\\DefaultIcon"), program + ",1");
  EXPECT_EQ(Classes(".mni\\shell\\open\\command"), "\"" + program + "\" \"%1\"");
  EXPECT_EQ(Classes(".mni\\DefaultIcon"), program + ",0");
  const std::string qcf = setuptest::ReadFile(Data() + "/applications/quorvid-quorscript-qcf.desktop");
  // The line ends in the searched text pin the whole line, so extra arguments after %f would fail
  // the check.
  EXPECT_NE(qcf.find("\nExec=\"" + program + "\" %f\n"), std::string::npos) << qcf;
  EXPECT_NE(qcf.find("\nMimeType=application/x-quorvid-qcf;\n"), std::string::npos) << qcf;
  const std::string mniXml = setuptest::ReadFile(Data() + "/mime/packages/quorvid-quorscript-mni.xml");
  EXPECT_NE(mniXml.find("<glob pattern=\"*.mni\"/>"), std::string::npos) << mniXml;
  // The whole file is compared, so a change to a foreign line shows too. The menu default is
  // replaced where it stood and gains a line end, which the script default needs to start on a
  // line of its own; the user's other lines keep their \r\n.
  const std::string apps = setuptest::ReadFile(MimeApps());
  EXPECT_EQ(apps,
            "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n\r\n[Default Applications]\r\n"
            "image/png=viewer.desktop;\r\napplication/x-quorvid-mni=quorvid-quorscript-mni.desktop;\n"
            "application/x-quorvid-qcf=quorvid-quorscript-qcf.desktop;\n");
  // The globs file is the work of this tool, so its content is checked only where the tool is
  // installed.
  if (::access("/usr/bin/update-mime-database", X_OK) == 0) {
    const std::string globs = setuptest::ReadFile(Data() + "/mime/globs");
    EXPECT_NE(globs.find("application/x-quorvid-mni:*.mni"), std::string::npos) << globs;
    EXPECT_NE(globs.find("application/x-quorvid-qcf:*.qcf"), std::string::npos) << globs;
  }

  ASSERT_EQ(Run({"null"}), 0);
  EXPECT_FALSE(setupreg::KeyExists(plat::HKEY_CLASSES_ROOT, ".qcf"));
  EXPECT_FALSE(setupreg::KeyExists(plat::HKEY_CLASSES_ROOT, ".mni"));
  EXPECT_FALSE(std::filesystem::exists(Data() + "/applications/quorvid-quorscript-qcf.desktop"));
  EXPECT_FALSE(std::filesystem::exists(Data() + "/mime/packages/quorvid-quorscript-mni.xml"));
  // Our defaults go; the user's lines stay as they were (the mni default was taken over).
  EXPECT_EQ(setuptest::ReadFile(MimeApps()),
            "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n\r\n[Default Applications]\r\n"
            "image/png=viewer.desktop;\r\n");
  // The streamed text is evaluated only when the check fails, so there is a message 0 to read.
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

// Everything the file types left in the user's folders, as paths below root.
std::vector<std::string> FilesBelow(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  // A folder that does not exist gives the same empty list as one with nothing in it.
  if (!std::filesystem::exists(root, ec)) return out;
  // Folders are listed as well as files, so an empty result also means that no empty folder was
  // left. An entry reads like "/applications/viewer.desktop", as the root is cut off the front.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
    out.push_back(e.path().string().substr(root.size()));
  // Directory iteration has no fixed order.
  std::sort(out.begin(), out.end());
  return out;
}

// A user who had no desktop settings of their own: "null" after "all" leaves the folders
// as they were, not a database of nothing or a list without entries.
TEST_F(DesktopSetup, NullLeavesNoEmptyDatabasesOrListsBehind) {
  // Taking away what was never registered must not create anything either.
  ASSERT_EQ(Run({"null"}), 0);
  EXPECT_EQ(FilesBelow(Data()), std::vector<std::string>()) << "nothing was there: nothing is made";
  EXPECT_FALSE(std::filesystem::exists(MimeApps()));
  ASSERT_EQ(Run({"all"}), 0);
  // Without proof that "all" wrote something, the empty folders after the next "null" would show
  // nothing.
  ASSERT_FALSE(FilesBelow(Data()).empty());
  ASSERT_TRUE(std::filesystem::exists(MimeApps()));
  ASSERT_EQ(Run({"null"}), 0);
  EXPECT_EQ(FilesBelow(Data()), std::vector<std::string>());
  EXPECT_FALSE(std::filesystem::exists(MimeApps())) << setuptest::ReadFile(MimeApps());
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;

  // The user's own types stay, and the databases that describe them.
  setuptest::WriteFile(Data() + "/applications/viewer.desktop",
                       "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=text/x-site;\n");
  setuptest::WriteFile(Data() + "/mime/packages/site.xml",
                       "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"text/x-site\"><glob pattern=\"*.site\"/></mime-type>\n</mime-info>\n");
  // A section with a comment but no entries is the user's own text, so the list must survive here
  // although it holds no default.
  setuptest::WriteFile(MimeApps(), "[Default Applications]\n# mine\n");
  ASSERT_EQ(Run({"all"}), 0);
  ASSERT_EQ(Run({"null"}), 0);
  // Only the presence of the user's files is asked for, because generated databases may rightly
  // remain beside them.
  const std::vector<std::string> left = FilesBelow(Data());
  for (const char* kept : {"/applications/viewer.desktop", "/mime/packages/site.xml"})
    EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end()) << kept;
  if (::access("/usr/bin/update-mime-database", X_OK) == 0) {
    const std::string globs = setuptest::ReadFile(Data() + "/mime/globs");
    EXPECT_NE(globs.find("text/x-site:*.site"), std::string::npos) << globs;
    EXPECT_EQ(globs.find("quorvid"), std::string::npos) << globs;
  }
  EXPECT_EQ(setuptest::ReadFile(MimeApps()), "[Default Applications]\n# mine\n");
}

TEST_F(DesktopSetup, TheEditorModeOpensScriptsWithItsSwitchAndMenusWithout) {
  CCADSetupGlobeInfo g;
  g.Init(install);
  // This call and the next differ in the third argument alone; at 1 it takes the menu type away.
  g.ApplySwitches(0, 1, 0, 1);
  const std::string program = "\"" + install + "QuorScript\"";
  // The switch stands between the program and the file, outside the quotes of both. The store
  // marks the file with %1, the desktop entry with %f.
  EXPECT_EQ(Classes(".qcf\\shell\\open\\command"), program + " /p \"%1\"");
  EXPECT_EQ(Classes(".mni\\shell\\open\\command"), program + " \"%1\"");
  EXPECT_NE(setuptest::ReadFile(Data() + "/applications/quorvid-quorscript-qcf.desktop").find("Exec=" + program + " /p %f\n"),
            std::string::npos);
  EXPECT_NE(setuptest::ReadFile(Data() + "/applications/quorvid-quorscript-mni.desktop").find("Exec=" + program + " %f\n"),
            std::string::npos);
  // Only the menu type taken away: the script type stays.
  g.ApplySwitches(0, 1, 1, 1);
  EXPECT_TRUE(std::filesystem::exists(Data() + "/applications/quorvid-quorscript-qcf.desktop"));
  EXPECT_FALSE(std::filesystem::exists(Data() + "/applications/quorvid-quorscript-mni.desktop"));
  EXPECT_FALSE(setupreg::KeyExists(plat::HKEY_CLASSES_ROOT, ".mni"));
  // The queries must agree with the files and keys checked above.
  EXPECT_FALSE(g.IsMniAssociated());
  EXPECT_TRUE(g.IsQcfAssociated());
}

TEST_F(DesktopSetup, AnAssociationThatCannotBeWrittenIsSaid) {
  // A plain file in the folder's place makes creating the folder fail whatever rights the test
  // runs with, which removing write permission would not do for root.
  setuptest::WriteFile(Data() + "/applications", "a file where the folder should be");
  CCADSetupGlobeInfo g;
  g.Init(install);
  // Drops anything Init may have said, so the count below belongs to ApplySwitches.
  ui.messages.clear();
  g.ApplySwitches(0, 0, 0, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("applications"), std::string::npos) << ui.messages[0].text;
}

// A blank, "&", "$", a quote or a backslash puts the program in quotes; a percent sign is doubled
// without them. Escaping happens twice, once for the quotes and once for the string value: one
// backslash in the path becomes two, then four, which the C++ literal shows as eight.
TEST(DesktopExec, ArgumentsAreQuotedAsTheEntryFormatAsks) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string exec;
  } cases[] = {
      {"/opt/quorvid/bin/QuorScript", {}, "/opt/quorvid/bin/QuorScript %f"},
      {"/opt/quor vid/bin/QuorScript", {"/p"}, "\"/opt/quor vid/bin/QuorScript\" /p %f"},
      {"/a&b/Quor$x", {}, "\"/a&b/Quor\\\\$x\" %f"},          // "\$" quoted, its backslash escaped again
      {"/a\\b\"c/Q", {}, "\"/a\\\\\\\\b\\\\\"c/Q\" %f"},      // backslash and quote
      {"/100%/Q", {}, "/100%%/Q %f"},
  };
  for (const Case& c : cases) EXPECT_EQ(setupdesk::ExecLine(c.program, c.args), c.exec) << c.program;
}

// Works on texts alone, without files. An empty text gains the section, and a missing section is
// added after a blank line. When another program's default is replaced, its \r\n becomes \n while
// the next line keeps its own. The last case recognises our entry without its closing semicolon
// and leaves the final line without a line end.
TEST(DesktopMimeApps, DefaultsAreSetAndTakenWithoutTouchingOtherLines) {
  const std::string m = "application/x-quorvid-qcf", e = "ours.desktop";
  struct Case {
    std::string text;
    bool set;
    std::string want;
  } cases[] = {
      {"", true, "[Default Applications]\napplication/x-quorvid-qcf=ours.desktop;\n"},
      {"[Added Associations]\na=b;\n", true,
       "[Added Associations]\na=b;\n\n[Default Applications]\napplication/x-quorvid-qcf=ours.desktop;\n"},
      // The section ends at the next one: the line goes in before it.
      {"[Default Applications]\nx=y;\n[Other]\nz=1\n", true,
       "[Default Applications]\nx=y;\napplication/x-quorvid-qcf=ours.desktop;\n[Other]\nz=1\n"},
      {"[Default Applications]\napplication/x-quorvid-qcf=theirs.desktop;\r\nx=y;\r\n", true,
       "[Default Applications]\napplication/x-quorvid-qcf=ours.desktop;\nx=y;\r\n"},
      // Taking ours away keeps another program's default and the same type elsewhere.
      {"[Default Applications]\napplication/x-quorvid-qcf=theirs.desktop;\n", false,
       "[Default Applications]\napplication/x-quorvid-qcf=theirs.desktop;\n"},
      {"[Added Associations]\napplication/x-quorvid-qcf=ours.desktop;\n[Default Applications]\n"
       "application/x-quorvid-qcf=ours.desktop\nx=y;",
       false, "[Added Associations]\napplication/x-quorvid-qcf=ours.desktop;\n[Default Applications]\nx=y;"},
  };
  for (const Case& c : cases) EXPECT_EQ(setupdesk::EditMimeApps(c.text, m, e, c.set), c.want) << c.text;
}

TEST_F(DesktopSetup, FontsAreCopiedOnRequestAndNeverOverTheUsers) {
  const std::string pkg = install + "../Support/";
  setuptest::WriteFile(pkg + "Fonts/Survey.ttf", "ttf survey");
  // The same name as the user's font below but other content, so an overwrite would show in the
  // text read back.
  setuptest::WriteFile(pkg + "Fonts/Mine.ttf", "ttf package");
  setuptest::WriteFile(pkg + "Fonts/readme.txt", "not a font");
  setuptest::WriteFile(pkg + "Fonts/sub/Deep.ttf", "in a subfolder");
  // The upper-case extension must be accepted too, and this kind goes to the host's folder, not to
  // the user's fonts.
  setuptest::WriteFile(pkg + "ShxFonts/quorhz.SHX", "shx");
  const std::string userFonts = root + "/xdgdata/fonts/", hostShx = root + "/data/Support/ShxFonts/";
  setuptest::WriteFile(userFonts + "Mine.ttf", "the user's own");

  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_FALSE(g.m_aProducts.empty());
  // The first registration runs without the font request, the second with it; that the font
  // appears only after the second ties the copying to the flag.
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_FALSE(std::filesystem::exists(userFonts + "Survey.ttf")) << "fonts only when asked for";
  g.m_aProducts.m_bInstallFonts = 1;
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(setuptest::ReadFile(userFonts + "Survey.ttf"), "ttf survey");
  EXPECT_EQ(setuptest::ReadFile(userFonts + "Mine.ttf"), "the user's own");
  EXPECT_EQ(setuptest::ReadFile(hostShx + "quorhz.SHX"), "shx");
  EXPECT_FALSE(std::filesystem::exists(userFonts + "readme.txt"));
  // Subfolders of the package's font folder are not searched.
  EXPECT_FALSE(std::filesystem::exists(userFonts + "Deep.ttf"));
  EXPECT_TRUE(ui.messages.empty());

  // A font folder that cannot be made: said, with the font named.
  std::filesystem::remove_all(root + "/xdgdata/fonts");
  setuptest::WriteFile(root + "/xdgdata/fonts", "a file");
  // With a file where the folder should be, no font can be copied, and the failure must reach the
  // caller as well as the user.
  EXPECT_FALSE(g.InstallFonts());
  // One message is expected although two .ttf files wait to be copied. The list was empty just
  // before, so the message comes from this call.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Survey.ttf"), std::string::npos) << ui.messages[0].text;
}

}  // namespace
