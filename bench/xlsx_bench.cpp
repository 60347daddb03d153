// A table of 10^5 cells with 10^3 merges exported to a workbook file and imported back,
// and a workbook of 10^6 cells opened, beside openpyxl reading it in read-only mode.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/CTableParam.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

extern char** environ;

using namespace plat::office;

namespace {

constexpr int kRows = 1000, kCols = 100;

CTableParam MakeTable() {
  CTableParam t;
  for (int r = 0; r < kRows; ++r) {
    RowCell row;
    for (int c = 0; c < kCols; ++c) row.Add(sCellText(plat::CFormat("%d.%d", r, c)));
    t.Add(row);
  }
  t.m_nRow = kRows;
  t.m_nCol = kCols;
  t.m_aRowHeight.assign(kRows, 10.0);
  t.m_aColWidth.assign(kCols, 30.0);
  // 10^3 merges of two cells each, spread over the table.
  for (int k = 0; k < 1000; ++k) t.m_aHorUnion.Add(sUnion(k, (k % 49) * 2, (k % 49) * 2 + 1));
  return t;
}

// Export into a sheet and save it as .xlsx.
void BM_ExportXlsx(benchmark::State& state) {
  CTableParam t = MakeTable();
  const std::string path = plat::UniqueTempPath("bench", ".xlsx");
  for (auto _ : state) {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Add();
    Worksheet ws = wb.ActiveSheet();
    if (!CTableOffice::WriteExcelFile(t, ws) || !wb.SaveAs(path)) state.SkipWithError("export failed");
    app.Quit();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

// Open the .xlsx file and import the whole sheet into a table.
void BM_ImportXlsx(benchmark::State& state) {
  CTableParam t = MakeTable();
  const std::string path = plat::UniqueTempPath("bench", ".xlsx");
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Add();
    Worksheet ws = wb.ActiveSheet();
    CTableOffice::WriteExcelFile(t, ws);
    wb.SaveAs(path);
    app.Quit();
  }
  for (auto _ : state) {
    CTableParam back;
    if (!CTableOffice::ReadExcelFile(back, path, 1) || back.m_nRow != kRows || back.m_aHorUnion.GetSize() != 1000)
      state.SkipWithError("import failed");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond);

// A workbook of 1000 x 1000 numbers at survey coordinates, laid out by Python's zipfile
// (no spreadsheet library), made once.
const std::string& MillionCellBook() {
  static const std::string path = [] {
    const std::string p = plat::UniqueTempPath("bench-million", ".xlsx");
    const std::string script = plat::UniqueTempPath("bench-million", ".py");
    std::ofstream(script) <<
        "import zipfile, sys\n"
        "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
        "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>')\n"
        "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"' + rel + 'officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
        "z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
        "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"' + rel + 'worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
        "def col(c):\n"
        "    s = ''\n"
        "    while c:\n"
        "        c, m = divmod(c - 1, 26)\n"
        "        s = chr(65 + m) + s\n"
        "    return s\n"
        "cols = [col(c) for c in range(1, 1001)]\n"
        "rows = []\n"
        "for r in range(1, 1001):\n"
        "    rows.append('<row r=\"%d\">' % r + ''.join('<c r=\"%s%d\"><v>%.3f</v></c>' % (cols[c], r, 512345.125 + r * 1000 + c) for c in range(1000)) + '</row>')\n"
        "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>' + ''.join(rows) + '</sheetData></worksheet>')\n"
        "z.close()\n";
    if (std::system(("/usr/bin/python3 " + script + " " + p).c_str()) != 0) return std::string();
    return p;
  }();
  return path;
}

// The peak resident size of this process, from its own memory map: unlike getrusage's
// maximum, which survives fork and exec, it starts afresh in a new program image.
double OwnPeakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

// Runs argv in a new process and reads two numbers from its standard output.
bool RunFresh(const std::vector<std::string>& args, const char* envAssign, double out[2]) {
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
  if (envAssign) envp.push_back(const_cast<char*>(envAssign));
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
  const bool read = in && std::fscanf(in, "%lf %lf", &out[0], &out[1]) == 2;
  if (in) std::fclose(in);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr const char* kOpenEnv = "QUOR_BENCH_XLSX_OPEN";

// Started again as its own fresh process with kOpenEnv naming a workbook, this program
// opens it, prints its peak and the cells read, and ends before any benchmark runs.
const bool g_openChild = [] {
  const char* path = std::getenv(kOpenEnv);
  if (!path) return false;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  const double n =
      wb.IsAttached() && wb.ActiveSheet().Cells().Item(1000, 1000).Value().num > 0 ? 1e6 : 0;
  std::printf("%.1f %.0f\n", OwnPeakMb(), n);
  std::fflush(stdout);
  ::_exit(0);
}();

// Opens the workbook in a new process of this program, so the peak is the read's own.
void BM_OpenMillionCells(benchmark::State& state) {
  const std::string& path = MillionCellBook();
  if (path.empty()) {
    state.SkipWithError("python3 could not make the workbook");
    return;
  }
  const std::string env = std::string(kOpenEnv) + "=" + path;
  double out[2] = {0, 0};
  for (auto _ : state)
    if (!RunFresh({"/proc/self/exe"}, env.c_str(), out)) break;
  if (out[1] != 1e6) state.SkipWithError("the workbook did not open");
  state.counters["peak_MB"] = out[0];
}
BENCHMARK(BM_OpenMillionCells)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: openpyxl in read-only mode reading every value of the same workbook, in a
// process of its own that reports its own peak the same way.
void BM_OpenMillionCellsOpenpyxl(benchmark::State& state) {
  const std::string& path = MillionCellBook();
  const std::string script = plat::UniqueTempPath("bench-peer", ".py");
  std::ofstream(script) << "import openpyxl, sys\n"
                           "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                           "n = sum(1 for row in wb.active.iter_rows(values_only=True) for v in row if v is not None)\n"
                           "hwm = [l for l in open('/proc/self/status') if l.startswith('VmHWM:')][0]\n"
                           "print(int(hwm.split()[1]) / 1024.0, n)\n";
  double out[2] = {0, 0};
  for (auto _ : state)
    if (!RunFresh({"/usr/bin/python3", script, path}, nullptr, out)) break;
  if (out[1] != 1e6) state.SkipWithError("openpyxl did not read the workbook");
  state.counters["peak_MB"] = out[0];
}
BENCHMARK(BM_OpenMillionCellsOpenpyxl)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// A column of running totals read from a file, one input changed, the book saved: the
// formulas that read the change lose their cached results. range(0) 1: each total reads
// the row below it (B1 = B2 + A1), so what went stale reaches the top one row at a time;
// 0: the row above (B2 = B1 + A2).
void BM_SaveAfterAChangeUnderAFormulaChain(benchmark::State& state) {
  const bool upward = state.range(0) != 0;
  const int rows = static_cast<int>(state.range(1));
  const std::string source = plat::UniqueTempPath("bench-chain", ".xlsx");
  const std::string saved = plat::UniqueTempPath("bench-chain-saved", ".xlsx");
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Add();
    Worksheet ws = wb.ActiveSheet();
    for (int r = 1; r <= rows; ++r) {
      ws.Cells().Item(r, 1).SetValue(1.0);
      const int other = upward ? r + 1 : r - 1;
      const bool end = upward ? r == rows : r == 1;
      ws.Cells().Item(r, 2).SetFormula(end ? plat::CFormat("=A%d", r)
                                           : plat::CFormat("=B%d+A%d", other, r));
    }
    if (!wb.SaveAs(source)) state.SkipWithError("the book could not be written");
    app.Quit();
  }
  for (auto _ : state) {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Open(source);
    Worksheet ws = wb.ActiveSheet();
    ws.Cells().Item(upward ? rows : 1, 1).SetValue(2.0);
    const auto start = std::chrono::steady_clock::now();
    if (!wb.SaveAs(saved)) state.SkipWithError("the book could not be saved");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    app.Quit();
  }
  std::remove(source.c_str());
  std::remove(saved.c_str());
}
BENCHMARK(BM_SaveAfterAChangeUnderAFormulaChain)
    ->Args({0, 2000})->Args({1, 2000})->Args({0, 20000})->Args({1, 20000})
    ->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
