/*
 * Redirects the process environment to a temporary folder, fills it with stub programs and
 * registry keys, and puts the environment back afterwards. SetUp must run before the query
 * helpers, because they build their keys from the release path it sets. Derived fixtures call this
 * SetUp first and this TearDown last.
 */
#pragma once
// A fresh install folder and registry store for one test: the host's release with two
// profiles, and the programs the setup looks for beside itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "QuorCADSetup/SetupRegistry.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace setuptest {

namespace fs = std::filesystem;

inline void WriteFile(const std::string& path, const std::string& text, bool program = false) {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // mode changes or a program reads it.
  std::ofstream(path, std::ios::binary) << text;
  if (program) ::chmod(path.c_str(), 0755);
}

inline std::string ReadFile(const std::string& path) {
  std::string s;
  plat::ReadWholeFile(path, s);
  return s;
}

class SetupTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = plat::UniqueTempPath("setup-tree");
    config = root + "/config";
    fs::create_directories(config);
    // The per-user folders the setup writes: settings, data, fonts, file types.
    for (const auto& [name, dir] : {std::pair<const char*, std::string>{"QUORVID_CONFIG_DIR", config},
                                    {"QUORVID_DATA_DIR", root + "/data"},
                                    {"XDG_DATA_HOME", root + "/xdgdata"},
                                    {"XDG_CONFIG_HOME", root + "/xdgconfig"}}) {
      const char* old = std::getenv(name);
      // The old value is copied because setenv may invalidate the pointer from getenv. An unset
      // variable is kept as nullopt, apart from one set to empty text, so TearDown can unset it
      // again.
      savedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::setenv(name, dir.c_str(), 1);
    }
    // The spaces and the ampersand put awkward characters in every program path. The trailing
    // slash lets tests append a file name directly.
    install = root + "/Quor vid & Co/bin/";
    for (const char* p : {"QuorHost", "LoadQuorCAD.so", "QuorScript"}) WriteFile(install + p, "#!/bin/sh\n", true);
    release = "Software\\Quorvid\\QuorHost\\R24.1";
    for (const char* prof : {"<<Unnamed Profile>>", "Work"})
      setupreg::SetText(plat::HKEY_CURRENT_USER, release + "\\Profiles\\" + prof, "Marker", "1");
    // A null value name writes to the Profiles key itself, not to a named value under it.
    setupreg::SetText(plat::HKEY_CURRENT_USER, release + "\\Profiles", nullptr, "<<Unnamed Profile>>");
  }
  void TearDown() override {
    for (const auto& [name, old] : savedEnv) {
      if (old)
        ::setenv(name.c_str(), old->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    savedEnv.clear();
    // With an error code, remove_all reports failure without throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string Vars(const std::string& profile) const { return release + "\\Profiles\\" + profile + "\\Variables"; }
  std::string Trusted(const std::string& profile) const {
    std::string v;
    setupreg::QueryText(plat::HKEY_CURRENT_USER, Vars(profile), "TRUSTEDPATHS", v);
    return v;
  }
  std::string Text(const std::string& key, const char* name) const {
    std::string v;
    setupreg::QueryText(plat::HKEY_CURRENT_USER, key, name, v);
    return v;
  }
  // The suite's product key and the application entries live in the machine part.
  std::string Machine(const std::string& key, const char* name) const {
    std::string v;
    setupreg::QueryText(plat::HKEY_LOCAL_MACHINE, key, name, v);
    return v;
  }
  std::string InstallNoSlash() const { return install.substr(0, install.size() - 1); }

  plat::UiRecorder ui;
  // Declared after ui because it holds its address: members are destroyed in reverse, so the scope
  // ends while the recorder still exists.
  plat::ScopedUiHost scope{&ui};
  std::string root, config, install, release;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
};

}  // namespace setuptest
