// Memory of the table plug-in's workbook import beside openpyxl's reading of the same
// workbook: survey sheets of 10^4 and 10^5 rows by 10 columns (a point name and nine
// numbers at survey coordinates). At 10^4 rows the whole sheet is imported; at 10^5 rows
// the import takes the most one read takes (10^4 rows, 10^5 cells) out of the workbook of
// 10^6 cells, and openpyxl loads the workbook and reads the same range. Each side runs
// in a fresh process of its own and reports the same two figures from /proc/self/status:
// its resident size before the read and its peak (VmHWM) after it. Printed: both peaks,
// both growths (peak less the size before), and the suite's over openpyxl's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "Quorsheet/CPickCADTable.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"
#include "platform/UiHooks.h"

extern char** environ;

namespace {

constexpr int kCols = 10;
constexpr int kMostRows = 10000;  // the most rows of 10 cells one import takes
constexpr const char* kChildEnv = "QUOR_BENCH_SHEET_IMPORT";

double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::char_traits<char>::length(key);
  while (std::getline(status, line))
    if (line.compare(0, n, key) == 0) return std::atof(line.c_str() + n) / 1024;
  return 0;
}

// The survey sheet of a size, written once by the suite's own writer.
const std::string& Workbook(int rows) {
  static std::map<int, std::string> made;
  auto it = made.find(rows);
  if (it != made.end()) return it->second;
  const std::string path = plat::UniqueTempPath("importmem", ".xlsx");
  plat::office::Application app = plat::office::Application::Create();
  plat::office::Workbook book = app.GetWorkbooks().Add();
  plat::office::Range cells = book.ActiveSheet().Cells();
  for (int r = 1; r <= rows; ++r) {
    cells.Item(r, 1).SetValue(plat::CFormat("P%d", r));
    for (int c = 2; c <= kCols; ++c) cells.Item(r, c).SetValue(512345.125 + r * 0.25 + c * 1000.5);
  }
  const bool saved = book.SaveAs(path);
  app.Quit();
  return made[rows] = saved ? path : std::string();
}

// Runs argv with an extra environment entry and reads three numbers it prints.
bool Run(const std::vector<std::string>& args, const std::string& env, double out[3]) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  if (!env.empty()) envp.push_back(const_cast<char*>(env.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return false;
  }
  FILE* in = ::fdopen(fds[0], "r");
  const bool read = in && std::fscanf(in, "%lf %lf %lf", &out[0], &out[1], &out[2]) == 3;
  if (in) std::fclose(in);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Started again with kChildEnv = "rows:path", this program imports the sheet as the
// table plug-in does, prints its size before, its peak and the cells read, and ends
// before any benchmark runs.
const bool g_child = [] {
  const char* spec = std::getenv(kChildEnv);
  if (!spec) return false;
  const int rows = std::atoi(spec);
  const std::string path = std::strchr(spec, ':') + 1;
  static plat::HeadlessUiHost quiet;
  quiet.echo = false;
  plat::SetUiHost(&quiet);
  const double before = StatusMb("VmRSS:");
  CTableParam table;
  int rc = 0;
  if (rows <= kMostRows) {
    rc = CPickCADTable::ReadExcelFile(table, path, 0);
  } else {
    CLinkExcelInfo link;
    rc = CPickCADTable::ImportRange(path, 1, plat::CFormat("A1:J%d", kMostRows), table, link);
  }
  std::printf("%.1f %.1f %d\n", before, StatusMb("VmHWM:"), rc == 1 ? table.m_nRow * table.m_nCol : 0);
  std::fflush(stdout);
  ::_exit(0);
}();

const char* const kPeer =
    "import sys\n"
    "def mb(key):\n"
    "    for line in open('/proc/self/status'):\n"
    "        if line.startswith(key): return int(line.split()[1]) / 1024\n"
    "import openpyxl\n"
    "before = mb('VmRSS:')\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
    "table = [[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=int(sys.argv[2]), max_col=10)]\n"
    "print('%.1f %.1f %d' % (before, mb('VmHWM:'), sum(len(r) for r in table)))\n";

void BM_ImportMemory(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& path = Workbook(rows);
  if (path.empty()) {
    state.SkipWithError("the workbook could not be written");
    return;
  }
  const std::string script = plat::UniqueTempPath("importmem", ".py");
  std::ofstream(script) << kPeer;
  const int read = std::min(rows, kMostRows) * kCols;
  double suite[3] = {0, 0, 0}, peer[3] = {0, 0, 0};
  for (auto _ : state) {
    if (!Run({"/proc/self/exe"}, std::string(kChildEnv) + "=" + std::to_string(rows) + ":" + path, suite) ||
        suite[2] != read) {
      state.SkipWithError("the suite's import failed");
      return;
    }
    if (!Run({"/usr/bin/python3", script, path, std::to_string(std::min(rows, kMostRows))}, std::string(), peer) ||
        peer[2] != read) {
      state.SkipWithError("openpyxl did not read the workbook");
      return;
    }
  }
  state.counters["suite_peak_MB"] = suite[1];
  state.counters["openpyxl_peak_MB"] = peer[1];
  state.counters["peak_ratio"] = suite[1] / peer[1];
  state.counters["suite_growth_MB"] = suite[1] - suite[0];
  state.counters["openpyxl_growth_MB"] = peer[1] - peer[0];
  state.counters["growth_ratio"] = (suite[1] - suite[0]) / (peer[1] - peer[0]);
  state.counters["cells_read"] = read;
}
BENCHMARK(BM_ImportMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
