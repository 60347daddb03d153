// File associations through the global settings object: registry keys and the desktop's
// .desktop entry and MIME package. The desktop tools are replaced by recording scripts,
// so the tests neither need them nor touch a real desktop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

std::string Query(plat::HKEY root, const std::string& key) {
  std::string value = "<missing>";
  CReg::QueryValueEx(root, key, "", value);
  return value;
}

std::string DataHome() { return fs::path(plat::DataDir()).parent_path().string(); }

// The arguments an Exec value stands for, decoded by the desktop entry rules: string
// escapes first, then quoting; field codes are returned as written ("%f").
std::vector<std::string> ExecArgs(const std::string& value) {
  std::string s;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char c = value[++i];
      s += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      s += value[i];
    }
  }
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      // Inside quotes "\", "`", "$" and '"' must be escaped and "%" doubled; anything
      // else would be read differently by a desktop.
      if (c == '\\') {
        if (i + 1 >= s.size() || std::string("\"`$\\").find(s[i + 1]) == std::string::npos)
          return {"<bad escape>"};
        cur += s[++i];
      } else if (c == '"') {
        quoted = false;
      } else if (c == '`' || c == '$') {
        return {"<unescaped>"};
      } else if (c == '%') {
        if (i + 1 >= s.size() || s[i + 1] != '%') return {"<field code in quotes>"};
        cur += s[++i];
      } else {
        cur += c;
      }
    } else if (c == ' ') {
      if (inArg) args.push_back(cur);
      cur.clear();
      inArg = false;
    } else if (c == '"') {
      quoted = inArg = true;
    } else {
      cur += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(cur);
  return args;
}

std::string EntryLine(const std::string& entry, const std::string& key) {
  size_t at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return "<missing>";
  at += key.size() + 2;
  return entry.substr(at, entry.find('\n', at) - at);
}

class FileRelation : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    tools_ = quortest::FreshDir("tools");
    log_ = tools_ + "/calls.log";
    for (const char* tool : {"xdg-mime", "update-mime-database", "update-desktop-database"}) {
      std::string script = tools_ + "/" + tool;
      quortest::WriteFile(script, std::string("#!/bin/sh\nprintf '%s' '") + tool + "' >> '" + log_ +
                                      "'\nfor a in \"$@\"; do printf '|%s' \"$a\" >> '" + log_ +
                                      "'; done\necho >> '" + log_ + "'\n");
      ::chmod(script.c_str(), 0755);
    }
    setenv("PATH", (tools_ + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  std::string Calls() { return quortest::ReadFile(log_); }

  plat::UiRecorder ui_;
  plat::ScopedUiHost scope_{&ui_};
  std::string oldPath_, tools_, log_;
};

}  // namespace

namespace {

TEST_F(FileRelation, WindowsProgramPathGivesRegistryKeysOnly) {
  EXPECT_EQ(CSTDGlobeInfo::RegisterFileRelation(".qcf", "C:\\App\\x.exe", "QcFile", "",
                                                "Quorcode script"),
            1);
  plat::HKEY cr = plat::HKEY_CLASSES_ROOT;
  EXPECT_EQ(Query(cr, ".qcf"), "QcFile");
  EXPECT_EQ(Query(cr, "QcFile"), "Quorcode script");
  EXPECT_EQ(Query(cr, "QcFile\\DefaultIcon"), "\"C:\\App\\x.exe\",3");
  EXPECT_EQ(Query(cr, "QcFile\\Shell"), "Open");
  EXPECT_EQ(Query(cr, "QcFile\\Shell\\Open\\Command"), "\"C:\\App\\x.exe\" \"%1\"");
  EXPECT_FALSE(fs::exists(DataHome() + "/applications/quorvid-qcf.desktop"));
  EXPECT_TRUE(ui_.messages.empty());

  // An icon text is stored as given.
  EXPECT_EQ(CSTDGlobeInfo::RegisterFileRelation(".qcf", "C:\\App\\x.exe", "QcFile",
                                                "C:\\App\\icons.dll,1", "Quorcode script"),
            1);
  EXPECT_EQ(Query(cr, "QcFile\\DefaultIcon"), "C:\\App\\icons.dll,1");
}

TEST_F(FileRelation, LinuxProgramGetsDesktopEntryAndMimePackage) {
  const char* programs[] = {
      "/opt/Quor App/quorvid",
      "/opt/q$HOME`id`/run;me&now",
      "/opt/50%/it's (new)/quorvid",
      "/opt/\xE5\xBA\x94\xE7\x94\xA8/quorvid",
  };
  for (const char* program : programs) {
    fs::remove(log_);
    ASSERT_EQ(CSTDGlobeInfo::RegisterFileRelation(".qdx", program, "QdxFile", "/opt/q/doc.png,0",
                                                  "Quorvid drawing <set> & more"),
              1)
        << program;
    EXPECT_EQ(Query(plat::HKEY_CLASSES_ROOT, "QdxFile\\Shell\\Open\\Command"),
              "\"" + std::string(program) + "\" \"%1\"");

    std::string entry = quortest::ReadFile(DataHome() + "/applications/quorvid-qdx.desktop");
    ASSERT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_EQ(ExecArgs(EntryLine(entry, "Exec")), (std::vector<std::string>{program, "%f"}))
        << EntryLine(entry, "Exec");
    EXPECT_EQ(EntryLine(entry, "MimeType"), "application/x-quorvid-qdx;");
    EXPECT_EQ(EntryLine(entry, "Name"), "Quorvid drawing <set> & more");
    EXPECT_EQ(EntryLine(entry, "Icon"), "/opt/q/doc.png");

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataHome() + "/mime/packages/quorvid-qdx.xml").c_str()));
    pugi::xml_node type = doc.child("mime-info").child("mime-type");
    EXPECT_STREQ(doc.child("mime-info").attribute("xmlns").value(),
                 "http://www.freedesktop.org/standards/shared-mime-info");
    EXPECT_STREQ(type.attribute("type").value(), "application/x-quorvid-qdx");
    EXPECT_STREQ(type.child("glob").attribute("pattern").value(), "*.qdx");
    EXPECT_STREQ(type.child_value("comment"), "Quorvid drawing <set> & more");

    EXPECT_EQ(Calls(), "update-mime-database|" + DataHome() + "/mime\nupdate-desktop-database|" +
                           DataHome() +
                           "/applications\nxdg-mime|default|quorvid-qdx.desktop|application/"
                           "x-quorvid-qdx\n");
  }
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FileRelation, InvalidArgumentsWriteNothing) {
  struct Case {
    const char *ext, *program, *type;
  } cases[] = {
      {"", "/opt/q", "QbadFile"},
      {".", "/opt/q", "QbadFile"},
      {".a\\b", "/opt/q", "QbadFile"},
      {".q x", "/opt/q", "QbadFile"},
      {"*.qb", "/opt/q", "QbadFile"},
      {".qb", "/opt/a\"b", "QbadFile"},
      {".qb", "/opt/a\nb", "QbadFile"},
      {".qb", "", "QbadFile"},
      {".qb", "/opt/q", ""},
      {".qb", "/opt/q", "Qbad\\File"},
  };
  for (const Case& c : cases) {
    ui_.messages.clear();
    EXPECT_EQ(CSTDGlobeInfo::RegisterFileRelation(c.ext, c.program, c.type, "", "d"), 0)
        << c.ext << " " << c.program << " " << c.type;
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("not valid"), std::string::npos);
  }
  EXPECT_EQ(Query(plat::HKEY_CLASSES_ROOT, ".qb"), "<missing>");
  EXPECT_EQ(Query(plat::HKEY_CLASSES_ROOT, "QbadFile"), "<missing>");
  EXPECT_FALSE(fs::exists(DataHome() + "/applications/quorvid-qb.desktop"));
  EXPECT_EQ(Calls(), "");
}

TEST_F(FileRelation, UnwritableRegistryStopsAtFirstStep) {
  std::string reg = plat::RegistryFilePath();
  std::string saved;
  bool had = plat::ReadWholeFile(reg, saved);
  quortest::WriteFile(reg, "not a registry");
  EXPECT_EQ(CSTDGlobeInfo::RegisterFileRelation(".qz", "/opt/q", "QzFile", "", "d"), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "errors11!");
  EXPECT_EQ(quortest::ReadFile(reg), "not a registry");
  EXPECT_FALSE(fs::exists(DataHome() + "/applications/quorvid-qz.desktop"));
  if (had)
    quortest::WriteFile(reg, saved);
  else
    fs::remove(reg);
}

TEST_F(FileRelation, SetRegFileTypeWritesQuotedCommandAndRemoves) {
  CSTDGlobeInfo* info = STDGlobeInfo();
  const std::string base = "Software\\Classes\\";
  plat::HKEY lm = plat::HKEY_LOCAL_MACHINE;
  info->SetRegFileType("/opt/Quor App/quorvid", ".qsa", 0, 2);
  info->SetRegFileType("/opt/Quor App/quorvid", ".qsb", 0, 0);
  EXPECT_EQ(Query(lm, base + ".qsa\\DefaultIcon"), "/opt/Quor App/quorvid,2");
  EXPECT_EQ(Query(lm, base + ".qsa\\shell\\open\\command"), "\"/opt/Quor App/quorvid\" \"%1\"");
  EXPECT_EQ(Query(lm, base + ".qsa\\shell\\open\\ddeexec"), "[open(\"%1\")]");
  std::string entry = quortest::ReadFile(DataHome() + "/applications/quorvid-qsa.desktop");
  EXPECT_EQ(ExecArgs(EntryLine(entry, "Exec")),
            (std::vector<std::string>{"/opt/Quor App/quorvid", "%f"}));
  EXPECT_EQ(EntryLine(entry, "Icon"), "<missing>");

  // Removing a type nobody registered changes nothing, nor does an empty extension,
  // which would otherwise name every class.
  std::string before = quortest::ReadFile(plat::RegistryFilePath());
  fs::remove(log_);
  info->SetRegFileType("", ".qnone", 1, 0);
  info->SetRegFileType("", "", 1, 0);
  EXPECT_EQ(quortest::ReadFile(plat::RegistryFilePath()), before);
  EXPECT_EQ(Calls(), "");

  info->SetRegFileType("", ".qsa", 1, 0);
  std::vector<std::string> names;
  ASSERT_EQ(CReg::enumKeyName(lm, "Software\\Classes", names), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".qsa"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".qsb"), 1);
  EXPECT_FALSE(fs::exists(DataHome() + "/applications/quorvid-qsa.desktop"));
  EXPECT_FALSE(fs::exists(DataHome() + "/mime/packages/quorvid-qsa.xml"));
  EXPECT_TRUE(fs::exists(DataHome() + "/applications/quorvid-qsb.desktop"));
  EXPECT_EQ(Calls(), "update-mime-database|" + DataHome() + "/mime\nupdate-desktop-database|" +
                         DataHome() + "/applications\n");
}

}  // namespace
