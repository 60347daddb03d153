#pragma once
// Runs Lua lines that call the office functions through the registry and reads the
// peer programs' view of the files they wrote.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "QuorScriptRun.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/NumText.h"

namespace officetest {

// C(name, ...) calls QC_<name> with the arguments and answers all its results joined
// by "|"; P(...) prints its arguments separated by blanks.
class OfficeRun : public quortest::ScriptRunBase {
 protected:
  void SetUp() override {
    ScriptRunBase::SetUp();
    CRunJSOffice::InstallOfficeBackend();
  }
  std::string Prelude() const override {
    return "local function C(n, ...) local a = {...} for i = 1, #a do a[i] = tostring(a[i]) end "
           "JCallFunction(n, table.concat(a, '=|='), '') local r = {} "
           "for i = 0, JGetResult(-1) - 1 do r[#r + 1] = JGetResult(i) end return table.concat(r, "
           "'|') end "
           "local function P(...) local a = {...} for i = 1, #a do a[i] = tostring(a[i]) end "
           "print(table.concat(a, ' ')) end";
  }
  // Runs the lines; the run must succeed.
  void RunOk(std::vector<std::string> code, const std::string& path = std::string()) {
    ASSERT_EQ(Run(std::move(code), path), 1) << out.m_sError;
  }
  plat::UiRecorder ui;
  plat::ScopedUiHost scope{&ui};
};

// Runs a Python script with Debian's interpreter (python-docx, openpyxl); its output
// is returned. A missing interpreter fails the calling test with the reason.
inline std::string Peer(const std::string& script) {
  std::string output;
  const int rc = quortest::RunPython(script, output);
  EXPECT_EQ(rc, 0) << output << "\n(scripts/setup installs python3-docx and python3-openpyxl)";
  return rc == -1 ? std::string() : output;
}

// A small PNG file (8 x 4, red).
inline std::string WritePng(const std::string& path) {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x3C,
      0xAF, 0xE9, 0xA7, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
      0xCF, 0xC0, 0x80, 0x15, 0x61, 0x17, 0x25, 0x4B, 0x02, 0x00, 0x5A, 0x5E, 0x1F, 0xE1, 0x1E,
      0x42, 0x84, 0x28, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  quortest::WriteFile(path, std::string(reinterpret_cast<const char*>(png), sizeof png));
  return path;
}

}  // namespace officetest
