// A batch of script variants run through GNU parallel with the batch scripts, as the
// README shows: every run in its own folders, every exit status kept, a failed run named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "../ScriptTestUtil.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

using Result = quortest::ProgramResult;
using quortest::RunArgv;
using scripttest::Stage;
fs::path Scripts() {
  return fs::path(QUOR_TEST_SOURCE_DIR).parent_path().parent_path() / "scripts";
}

// Squares its parameter into its output folder; variant 37 fails on purpose.
const char* const kVariant = R"(
local p = tonumber(os.getenv('PARAM'))
if p == 37 then error('deliberate failure in variant ' .. p) end
local f = assert(io.open(os.getenv('QUOR_BATCH_OUT') .. '/result.txt', 'w'))
f:write(string.format('%s %d\n', os.getenv('QUOR_BATCH_RUN'), p * p))
f:close()
print('variant ' .. p .. ' with settings in ' .. os.getenv('QUORVID_CONFIG_DIR'))
)";

std::string Name(int i) { return plat::CFormat("v%02d", i); }

TEST(Batch, FiftyVariantsThroughGnuParallel) {
  ASSERT_EQ(RunArgv({"/bin/sh", "-c", "command -v parallel"}, "/").status, 0)
      << "GNU parallel is missing: run scripts/setup";
  const std::string dir = quortest::FreshDir("batch");
  JScript script;
  ASSERT_TRUE(script.SaveFile(dir + "/design.qcf", 0));
  quortest::WriteFile(dir + "/design.lua", kVariant);
  std::string variants;
  for (int i = 1; i <= 50; ++i) variants += Name(i) + "\t" + std::to_string(i) + "\n";
  quortest::WriteFile(dir + "/variants.tsv", variants);
  setenv("QUORSCRIPT", (Stage() / "bin" / "QuorScript").c_str(), 1);
  const std::string batchOne = (Scripts() / "batch-one").string();
  const std::string summary = (Scripts() / "batch-summary").string();

  // As the README runs it, with relative paths from the batch's own folder.
  const Result r = RunArgv({"parallel", "--jobs", "4", "--colsep", "\t", "--joblog", "joblog", batchOne,
                            "batch", "{1}", "design.qcf", "design.lua", "PARAM={2}", "::::", "variants.tsv"},
                           dir);
  // parallel's status is the number of runs that failed.
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  for (int i = 1; i <= 50; ++i) {
    const std::string run = dir + "/batch/" + Name(i);
    SCOPED_TRACE(run);
    if (i == 37) {
      EXPECT_EQ(quortest::ReadFile(run + "/status"), "1\n");
      EXPECT_NE(quortest::ReadFile(run + "/stderr.txt").find("deliberate failure in variant 37"), std::string::npos);
      EXPECT_FALSE(fs::exists(run + "/out/result.txt"));
      continue;
    }
    EXPECT_EQ(quortest::ReadFile(run + "/status"), "0\n");
    EXPECT_EQ(quortest::ReadFile(run + "/out/result.txt"), Name(i) + " " + std::to_string(i * i) + "\n");
    EXPECT_EQ(quortest::ReadFile(run + "/stdout.txt"),
              "variant " + std::to_string(i) + " with settings in " + run + "/config\n");
  }
  // The scheduler's own record: 50 runs, one of them with exit value 1.
  const std::string log = quortest::ReadFile(dir + "/joblog");
  const std::regex row("\n[0-9]+\t[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t([0-9]+)\t");
  int rows = 0, failedRows = 0;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), row); it != std::sregex_iterator(); ++it) {
    ++rows;
    if ((*it)[1] != "0") ++failedRows;
  }
  EXPECT_EQ(rows, 50) << log;
  EXPECT_EQ(failedRows, 1) << log;

  // The failed run is named with the last line of its messages.
  std::string err = quortest::ReadFile(dir + "/batch/v37/stderr.txt");
  while (!err.empty() && err.back() == '\n') err.pop_back();
  const std::string lastLine = err.substr(err.rfind('\n') + 1);
  EXPECT_NE(lastLine.find("deliberate failure"), std::string::npos) << err;
  Result s = RunArgv({summary, "batch", "50"}, dir);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.out, "FAILED v37: exit status 1: " + lastLine + "\n50 runs: 49 succeeded, 1 failed, 0 missing\n");
  s = RunArgv({summary, "batch", "52"}, dir);
  EXPECT_NE(s.out.find("2 missing"), std::string::npos) << s.out;
  EXPECT_EQ(s.status, 1);

  // The failed variant run again with a sound parameter: the batch is whole.
  EXPECT_EQ(RunArgv({batchOne, "batch", "v37", "design.qcf", "design.lua", "PARAM=38"}, dir).status, 0);
  s = RunArgv({summary, "batch", "50"}, dir);
  EXPECT_EQ(s.out, "50 runs: 50 succeeded, 0 failed, 0 missing\n");
  EXPECT_EQ(s.status, 0);

  // A run name is never a path, nor a parameter a command.
  EXPECT_EQ(RunArgv({batchOne, "batch", "../escaped", "design.qcf", "design.lua"}, dir).status, 2);
  EXPECT_EQ(RunArgv({batchOne, "batch", "v99", "design.qcf", "design.lua", "touch"}, dir).status, 2);
  EXPECT_FALSE(fs::exists(dir + "/escaped"));
  EXPECT_FALSE(fs::exists(dir + "/batch/v99"));
  unsetenv("QUORSCRIPT");
}

}  // namespace
