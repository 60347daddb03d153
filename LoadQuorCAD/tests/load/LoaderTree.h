#pragma once
// An install tree of the loader for one test: the loader and the test modules in the
// plug-in folder "bin/", the load list and "SupportPath.ini" in the root, and a
// settings folder of its own whose registry holds (or lacks) the profile's switch.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "cadhost/HostProfile.h"
#include "platform/Registry.h"

namespace loadertest {

namespace fs = std::filesystem;

class LoaderTree {
 public:
  explicit LoaderTree(const std::string& name) : root(quortest::FreshDir(name)) {
    fs::create_directories(root + "/bin");
    fs::create_directories(root + "/Sys");
    fs::copy_file(LOADQUORCAD_MODULE, root + "/bin/LoadQuorCAD.so");
    if (const char* d = std::getenv("QUORVID_CONFIG_DIR")) savedConfig_ = d;
    ::setenv("QUORVID_CONFIG_DIR", (root + "/config").c_str(), 1);
  }
  ~LoaderTree() { ::setenv("QUORVID_CONFIG_DIR", savedConfig_.c_str(), 1); }
  LoaderTree(const LoaderTree&) = delete;
  LoaderTree& operator=(const LoaderTree&) = delete;

  // A test module under a name of the list ("A.arx" is "A.so" beside the loader).
  void AddModule(const std::string& built, const std::string& as) {
    fs::copy_file(built, root + "/bin/" + as, fs::copy_options::overwrite_existing);
  }
  void AddTestModule(const std::string& tag, const std::string& as) {
    AddModule(std::string(LOADTEST_MODULE_DIR) + "/LoadTest" + tag + ".so", as);
  }
  void WriteList(const std::string& text) const { quortest::WriteFile(root + "/Acad.rx", text); }

  // The current profile's switch, as the configuration program writes it (type REG_SZ,
  // or a number when dword is set).
  void SetSwitch(const std::string& value, bool dword = false) const {
    const std::string key = std::string(cadhost::ProductRegistryKey()) + "\\Profiles";
    plat::HKEY k = nullptr;
    ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, key.c_str(), 0, plat::KEY_ALL_ACCESS, &k),
              plat::ERROR_SUCCESS);
    const std::string profile = cadhost::DefaultProfileName();
    plat::RegSetValueEx(k, nullptr, plat::REG_SZ, profile.c_str(), static_cast<std::uint32_t>(profile.size() + 1));
    plat::RegCloseKey(k);
    ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, (key + "\\" + profile).c_str(), 0,
                                   plat::KEY_ALL_ACCESS, &k),
              plat::ERROR_SUCCESS);
    if (dword) {
      const std::uint32_t v = static_cast<std::uint32_t>(std::stoul(value));
      plat::RegSetValueEx(k, "LoadQuorCAD", plat::REG_DWORD, &v, 4);
    } else {
      plat::RegSetValueEx(k, "LoadQuorCAD", plat::REG_SZ, value.c_str(), static_cast<std::uint32_t>(value.size() + 1));
    }
    plat::RegCloseKey(k);
  }

  // QuorHost with the loader loaded at start, running the command script.
  quortest::ProgramResult Run(const std::string& script) const {
    const std::string scr = root + "/run.scr";
    quortest::WriteFile(scr, script);
    return quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--load",
                              root + "/bin/LoadQuorCAD.arx", "--script", scr},
                             root);
  }

  const std::string root;

 private:
  std::string savedConfig_;
};

// Where in the output the text is (npos when absent).
inline std::size_t At(const std::string& out, const std::string& text, std::size_t from = 0) {
  return out.find(text, from);
}

}  // namespace loadertest
