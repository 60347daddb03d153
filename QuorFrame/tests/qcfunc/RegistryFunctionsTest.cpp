#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QcFuncTestRun.h"
#include "QuorStd/CReg.h"
#include "platform/Registry.h"

namespace {

using qctest::ScriptRun;

class RegistryFunctions : public ScriptRun {
 protected:
  static std::string Call(const char* name, std::vector<std::string> args) {
    STDGlobeInfo()->RunFunction(name, args);
    std::string s = STDGlobeInfo()->GetResult(0);
    for (int i = 1; i < STDGlobeInfo()->GetResultCount(); ++i) s += "|" + STDGlobeInfo()->GetResult(i);
    return s;
  }
  static bool KeyExists(plat::HKEY root, const std::string& path) {
    plat::HKEY k = nullptr;
    if (plat::RegOpenKeyEx(root, path.c_str(), 0, plat::KEY_READ, &k) != plat::ERROR_SUCCESS)
      return false;
    plat::RegCloseKey(k);
    return true;
  }
};

TEST_F(RegistryFunctions, WriteReadAndDeleteFromAScript) {
  const std::string printed = Run({
      "local function J(n, a, t) return table.concat({JCallFunction(n, a, t)}, '|') end",
      "local k = 'HKEY_CURRENT_USER\\\\Software\\\\Quorvid\\\\QcTest'",
      "print(JCallFunction('regWrite', k .. '=|=n=|=12abc', 's'))",
      "print(J('regRead', k .. '=|=n', 's|s'))",
      "print(JCallFunction('regWrite', k .. '=|=t=|=文字 x=|=0=|=string', 's'))",
      "print(J('regRead', k .. '=|=t', 's|s'))",
      "print(JCallFunction('regWrite', k .. '=|=z=|=abc=|=0=|=2', 's'))",
      "print(J('regRead', 'current_user/Software/Quorvid/QcTest=|=z', 's|s'))",
      "print(JCallFunction('regWrite', k .. '\\\\Sub1=|=x=|=1=|=0=|=1', 's'))",
      "JCallFunction('regWrite', k .. '\\\\Sub2=|=x=|=1', 's')",
      "print(JCallFunction('regEnum', 'CURRENT_USER\\\\Software\\\\Quorvid\\\\QcTest', 's'))",
      "print('[' .. JCallFunction('regEnum', k .. '\\\\Sub1', 's') .. ']')",
      "print(JCallFunction('regDel', k .. '=|=n', 's'))",
      "print(J('regRead', k .. '=|=n', 's|s'))",
  });
  EXPECT_EQ(printed,
            "0\n12|4\n0\n文字 x|1\n0\n0|4\n0\nSub1=|=Sub2\n[]\n0\n|0");
}

TEST_F(RegistryFunctions, KeyPathForms) {
  // One component: a key of that name below HKEY_LOCAL_MACHINE.
  EXPECT_EQ(Call("QC_regWrite", {"QcSingle", "v", "3"}), "0");
  std::string value;
  EXPECT_EQ(CReg::QueryValueEx(plat::HKEY_LOCAL_MACHINE, "QcSingle", "v", value), 0);
  EXPECT_EQ(value, "3");
  EXPECT_EQ(Call("QC_regRead", {"LOCAL_MACHINE/QcSingle", "v"}), "3|4");
  EXPECT_EQ(Call("QC_regRead", {"HKEY_LOCAL_MACHINE\\QcSingle", "v"}), "3|4");
}

TEST_F(RegistryFunctions, UnknownAndUnkeptRootsAreRefusedNeverMapped) {
  for (const char* path : {"Software\\Quorvid\\QcX", "HKEY_DYN_DATA\\QcX",
                           "PERFORMANCE_DATA\\QcX", "\\Software\\QcX", ""}) {
    EXPECT_EQ(Call("QC_regWrite", {path, "v", "1"}), "161") << path;
    EXPECT_EQ(Call("QC_regDel", {path, "v"}), "161") << path;
    EXPECT_EQ(Call("QC_regRead", {path, "v"}), "|0") << path;
    EXPECT_EQ(Call("QC_regEnum", {path}), "") << path;
  }
  EXPECT_FALSE(KeyExists(plat::HKEY_LOCAL_MACHINE, "Quorvid\\QcX"));
  EXPECT_FALSE(KeyExists(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid\\QcX"));
}

TEST_F(RegistryFunctions, DeleteNeverCreatesAndReportsWhatIsMissing) {
  EXPECT_EQ(Call("QC_regDel", {"HKEY_CURRENT_USER\\QcNoSuchKey", "v"}), "2");
  EXPECT_FALSE(KeyExists(plat::HKEY_CURRENT_USER, "QcNoSuchKey"));
  ASSERT_EQ(Call("QC_regWrite", {"HKEY_CURRENT_USER\\QcDelKey", "keep", "1"}), "0");
  EXPECT_EQ(Call("QC_regDel", {"HKEY_CURRENT_USER\\QcDelKey", "missing"}), "2");
  EXPECT_EQ(Call("QC_regDel", {"HKEY_CURRENT_USER\\QcDelKey", "keep"}), "0");
  EXPECT_TRUE(KeyExists(plat::HKEY_CURRENT_USER, "QcDelKey"));  // keys are never deleted
}

}  // namespace
