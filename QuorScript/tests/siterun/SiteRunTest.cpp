// Runs the staged sample site design as scripts/run does and checks its results with
// peer readers: the drawing with ezdxf, the model with the glTF validator.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

Result RunArgv(const std::vector<std::string>& argv, const std::string& workDir = std::string()) {
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  opt.workDir = workDir;
  Result r;
  if (!p.Start(argv, opt)) return r;
  while (!p.OutputClosed()) {
    if (p.Read(r.out, r.err, -1) < 0) break;
  }
  r.status = p.Wait();
  return r;
}

// Tests run in <build>/tests; the install tree is staged in <build>/stage.
fs::path Stage() { return fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage"; }
fs::path SourceRoot() { return fs::path(QUOR_TEST_SOURCE_DIR).parent_path().parent_path().parent_path(); }

// The sample run with its data from dataDir and its results into outDir.
Result RunSample(const std::string& dataDir, const std::string& outDir,
                 const std::string& workDir = std::string()) {
  const fs::path sample = Stage() / "samples" / "site";
  setenv("QUOR_SITE_DATA", dataDir.c_str(), 1);
  setenv("QUOR_SITE_OUT", outDir.c_str(), 1);
  Result r = RunArgv({(Stage() / "bin" / "QuorScript").string(), "/pt", (sample / "site.qcf").string(),
                  (sample / "site.lua").string()},
                     workDir);
  unsetenv("QUOR_SITE_DATA");
  unsetenv("QUOR_SITE_OUT");
  return r;
}

// The number printed after label (e.g. "cut volume "), or NaN when it is not printed.
double Printed(const std::string& out, const std::string& label) {
  const std::regex re(label + "(-?[0-9.]+)");
  std::smatch m;
  if (!std::regex_search(out, m, re)) return std::nan("");
  return plat::CStrtod(m[1].str().c_str(), nullptr);
}

const char* const kDxfCheck = R"(
import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
for e in audit.errors: print('audit error:', e.message)
kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
layers = set(e.dxf.layer for e in doc.modelspace())
print('errors', len(audit.errors))
for k in sorted(kinds): print('kind', k, kinds[k])
for l in sorted(layers): print('layer', l)
)";

class SiteRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = quortest::FreshDir("siterun");
    result_ = RunSample((Stage() / "samples" / "site").string(), dir_);
  }
  static std::string dir_;
  static Result result_;
};
std::string SiteRun::dir_;
Result SiteRun::result_;

TEST_F(SiteRun, RunsAndReportsPlausibleVolumes) {
  ASSERT_EQ(result_.status, 0) << result_.out << result_.err;
  // Cut is printed as earth taken away (negative), fill as earth brought in. The
  // platform sits at the mean ground level of a hillside: both are of the same order.
  const double cut = Printed(result_.out, "cut volume ");
  const double fill = Printed(result_.out, "fill volume ");
  EXPECT_LT(cut, -100) << result_.out;
  EXPECT_GT(fill, 100) << result_.out;
  EXPECT_LT(std::fabs(cut), 20 * 1200) << result_.out;
  EXPECT_LT(fill, 20 * 1200) << result_.out;
  EXPECT_LT(std::fabs(fill + cut), std::max(fill, -cut)) << result_.out;
  EXPECT_GT(Printed(result_.out, "contour segments "), 100) << result_.out;
  EXPECT_GT(Printed(result_.out, "road length "), 100) << result_.out;
  // The table of quantities carries the same figures.
  const std::string csv = quortest::ReadFile(dir_ + "/quantities.csv");
  EXPECT_NE(csv.find(plat::CFormat("Cut volume,%.2f", -cut)), std::string::npos) << csv;
  EXPECT_NE(csv.find(plat::CFormat("Fill volume,%.2f", fill)), std::string::npos) << csv;
  const std::string json = quortest::ReadFile(dir_ + "/quantities.json");
  EXPECT_NE(json.find("{\"item\":\"Fill volume\",\"quantity\":\"" + plat::CFormat("%.2f", fill)),
            std::string::npos)
      << json;
}

TEST_F(SiteRun, DrawingReadsInEzdxfWithTheDesignedEntities) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  ASSERT_EQ(RunArgv({"/usr/bin/python3", "-c", "import ezdxf"}).status, 0)
      << "the peer reader ezdxf is missing: run scripts/setup";
  const Result r = RunArgv({"/usr/bin/python3", "-c", kDxfCheck, dir_ + "/site.dxf"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("errors 0\n"), std::string::npos) << r.out;
  for (const char* kind : {"3DFACE", "LINE", "LWPOLYLINE", "TEXT", "DIMENSION"})
    EXPECT_NE(r.out.find(std::string("kind ") + kind + " "), std::string::npos) << kind << "\n" << r.out;
  for (const char* layer : {"Terrain", "Contour", "Contour major", "Cut slope", "Fill slope",
                            "Daylight", "Road centre line", "Dimension", "Platform"})
    EXPECT_NE(r.out.find(std::string("layer ") + layer + "\n"), std::string::npos) << layer << "\n" << r.out;
}

TEST_F(SiteRun, ModelPassesTheGltfValidator) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  // The test main gives HOME a fresh folder; the validator lives under the real one.
  if (!std::getenv("QUORVID_NPM_DIR"))
    if (const passwd* pw = ::getpwuid(::getuid()))
      setenv("QUORVID_NPM_DIR", (std::string(pw->pw_dir) + "/.cache/quorvid/npm").c_str(), 1);
  const Result r = RunArgv({(SourceRoot() / "scripts" / "gltf-validate").string(), dir_ + "/site.glb"});
  ASSERT_NE(r.status, 2) << "the glTF validator is missing: run scripts/setup";
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\"numErrors\": 0"), std::string::npos) << r.out;
}

// Run from another folder with relative folder names and under a decimal-comma locale,
// the sample reads the same points and writes the same quantities.
TEST_F(SiteRun, RelativeFoldersAndCommaLocaleGiveTheSameQuantities) {
  ASSERT_EQ(result_.status, 0) << result_.err;
  if (!quortest::CommaLocaleExists()) GTEST_SKIP() << "no " << quortest::kCommaLocale << " locale";
  const std::string dir = quortest::FreshDir("siterun-relative");
  fs::create_directories(dir + "/out");
  fs::copy_file(Stage() / "samples" / "site" / "hill.xyz", dir + "/hill.xyz");
  // PWD as a shell sets it on entering the folder: the script takes it as its current one.
  const char* pwd = std::getenv("PWD");
  const std::string oldPwd = pwd ? pwd : "";
  setenv("LC_ALL", quortest::kCommaLocale, 1);
  setenv("PWD", dir.c_str(), 1);
  const Result r = RunSample(".", "out", dir);
  unsetenv("LC_ALL");
  setenv("PWD", oldPwd.c_str(), 1);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(quortest::ReadFile(dir + "/out/quantities.csv"), quortest::ReadFile(dir_ + "/quantities.csv"));
}

// Without its points the run fails with a message naming the file and writes nothing.
TEST(SiteRunBadInput, MissingPointsFailsAndWritesNothing) {
  const std::string dir = quortest::FreshDir("siterun-bad");
  fs::create_directories(dir + "/out");
  const Result r = RunSample(dir + "/nodata", dir + "/out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(dir + "/nodata/hill.xyz"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(dir + "/out"));
}

}  // namespace
