/*
 * Checks Windows-style module calls against what the dynamic loader itself reports. The path of
 * the library that contains plat::ProgramFile gives the expected file, and LoadedHandleOf turns
 * that path into the handle the plat look-ups must return. Look-ups by name come first, then loads
 * that take a reference, then suite libraries loaded on demand. The address of plat::ProgramFile
 * also serves as the anchor there, so a suite library is expected in the same folder as the one
 * holding that function.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/Folders.h"
#include "platform/Modules.h"

namespace {

// The suite library that holds this layer is loaded in every test program.
std::string SuiteLibrary() { return plat::ModuleFileOf(reinterpret_cast<const void*>(&plat::ProgramFile)); }

// RTLD_NOLOAD gives a handle only for an object that is already loaded, and null otherwise. A
// successful dlopen still counts as a reference, so it is closed at once. The pointer returned is
// good for comparing and stays valid only while something else keeps the library loaded.
void* LoadedHandleOf(const std::string& path) {
  void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h) ::dlclose(h);
  return h;
}

TEST(Modules, ProgramNamesGiveTheRunningProgramWithItsLibraries) {
  plat::HMODULE self = plat::GetModuleHandle(nullptr);
  ASSERT_NE(self, nullptr);
  // The empty name and names ending in .exe, in either case and with either path style, must give
  // the same handle as null.
  for (const char* name : {"", "Host.EXE", "C:\\Program Files\\Suite\\host.exe", "/opt/x/prog.exe"})
    EXPECT_EQ(plat::GetModuleHandle(name), self) << name;
  EXPECT_EQ(plat::GetModuleHandleW(L"host.exe"), self);
  EXPECT_EQ(plat::ModuleFileName(self), plat::ProgramFile());
  // The program's look-ups reach the libraries it started with.
  EXPECT_EQ(plat::GetProcAddress(self, "strlen"), reinterpret_cast<plat::FARPROC>(&std::strlen));
  EXPECT_EQ(plat::GetProcAddress(self, "noSuchFunctionAnywhere"), nullptr);
}

TEST(Modules, PlugInNamesStandForTheSharedObjectOfTheirBaseName) {
  const std::string file = SuiteLibrary();
  ASSERT_FALSE(file.empty());
  void* expected = LoadedHandleOf(file);
  ASSERT_NE(expected, nullptr);
  // Folder, ending and letter case play no part in the match: C:\bin\quorstd.crx must find the
  // same object as libQuorStd.so.
  for (const char* name : {"QuorStd.dll", "QUORSTD.ARX", "C:\\bin\\quorstd.crx", "QuorStd.dbx", "libQuorStd.so",
                           "QuorStd"})
    EXPECT_EQ(plat::GetModuleHandle(name), expected) << name;
  EXPECT_EQ(plat::GetModuleHandleW(L"QuorStd.dll"), expected);
  EXPECT_EQ(plat::ModuleFileName(expected), file);
  // Asking for a handle adds no reference: the module's own count is unchanged.
  EXPECT_EQ(LoadedHandleOf(file), expected);
}

TEST(Modules, ModulesThatAreNotLoadedHaveNoHandle) {
  EXPECT_EQ(plat::GetModuleHandle("NoSuchModule.arx"), nullptr);
  // The loaded library's name is only a prefix of this one, so the match has to cover the whole
  // base name.
  EXPECT_EQ(plat::GetModuleHandle("QuorStdX.dll"), nullptr);
  EXPECT_EQ(plat::GetProcAddress(nullptr, "strlen"), nullptr);
  EXPECT_EQ(plat::GetProcAddress(plat::GetModuleHandle(nullptr), nullptr), nullptr);
  EXPECT_EQ(plat::ModuleFileName(nullptr), "");
}

TEST(Modules, LoadLibraryTakesAReferenceThatFreeLibraryGivesBack) {
  plat::HMODULE h = plat::LoadLibrary("QuorStd.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, plat::GetModuleHandle("QuorStd.dll"));
  EXPECT_TRUE(plat::FreeLibrary(h));
  EXPECT_NE(plat::GetModuleHandle("QuorStd.dll"), nullptr);  // still held by the program

  EXPECT_EQ(plat::LoadLibrary("NoSuchModule.dll"), nullptr);
  EXPECT_FALSE(plat::FreeLibrary(nullptr));
}

}  // namespace

namespace {

TEST(Modules, SuiteLibrariesLoadFromTheCallersFolderOncePerName) {
  const void* anchor = reinterpret_cast<const void*>(&plat::ProgramFile);
  // A library of the suite that this test program does not link.
  std::string why;
  ASSERT_TRUE(plat::LoadSuiteLibrary("QuorDxf", anchor, &why)) << why;
  const std::string file = plat::ModuleFileName(plat::GetModuleHandle("libQuorDxf.so"));
  std::string dir = SuiteLibrary();
  // The + 1 keeps the slash: /a/b/libX.so becomes /a/b/, ready for a file name to be added.
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  EXPECT_EQ(file, dir + "libQuorDxf.so");
  EXPECT_TRUE(plat::LoadSuiteLibrary("QuorDxf", anchor));

  // What cannot be loaded says why, and says it again without another try.
  for (int i = 0; i < 2; ++i) {
    // Emptied on each pass, so the second failure has to supply the reason itself.
    why.clear();
    EXPECT_FALSE(plat::LoadSuiteLibrary("NoSuchSuitePart", anchor, &why));
    EXPECT_NE(why.find("libNoSuchSuitePart.so"), std::string::npos) << why;
  }
  EXPECT_FALSE(plat::LoadSuiteLibrary("", anchor, &why));
  EXPECT_FALSE(why.empty());
}

TEST(Modules, ASuiteLibraryPartIsWhatTheLibraryRegisteredOrSaysWhyNot) {
  const void* anchor = reinterpret_cast<const void*>(&plat::ProgramFile);
  int registered = 7;
  std::atomic<int*> slot{&registered};
  // A filled slot is enough: the named library cannot be loaded, yet the registered object itself
  // comes back. Addresses are compared, so a copy holding 7 would fail.
  EXPECT_EQ(&plat::SuiteLibraryPart(slot, "NoSuchSuitePart", anchor, "a test"), &registered);

  // Nothing registered: the library is loaded, and one that registers nothing says so.
  slot.store(nullptr);
  // Turns the outcome into text to compare: the message of the runtime_error, or "no error" if the
  // call returns.
  auto failure = [&](const char* name) {
    try {
      plat::SuiteLibraryPart(slot, name, anchor, "a test's part");
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(failure("QuorDxf"), "a test's part: libQuorDxf.so loaded but registered nothing for it");
  const std::string missing = failure("NoSuchSuitePart");
  // rfind with position 0 can match only at the start, which makes this a starts-with check.
  EXPECT_EQ(missing.rfind("a test's part: libNoSuchSuitePart.so did not load: ", 0), 0u) << missing;
  EXPECT_NE(missing.find("libNoSuchSuitePart.so: cannot open"), std::string::npos) << missing;
}

}  // namespace
