// Reading every key of a settings file of 10^4 keys through CDataFile, the way the
// suite reads its settings: one call per key, each going to the file by name. Once
// just after this process wrote the file, once long after; beside each, the peer
// figure: Python's configparser reading the same file and every key, timed inside the
// Python process (counters peer_ms and ratio = ours / peer).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "QuorStd/CDataFile.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Process.h"
#include "platform/Profile.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 100;

std::string Key(int k) { return plat::CFormat("Key%d", k); }
std::string Section(int s) { return plat::CFormat("Section%d", s); }

// The file as this process writes it: one write per section.
std::string MakeFile() {
  std::string path = plat::UniqueTempPath("settings-bench", "ini");
  for (int s = 0; s < kSections; ++s) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int k = 0; k < kKeysPerSection; ++k)
      entries.emplace_back(Key(k), plat::CFormat("%d", s * kKeysPerSection + k));
    plat::WriteProfileStrings(path, Section(s), entries);
  }
  return path;
}

void AgeFile(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  timespec old[2] = {st.st_atim, st.st_mtim};
  old[0].tv_sec -= 60;
  old[1].tv_sec -= 60;
  utimensat(AT_FDCWD, path.c_str(), old, 0);
}

// Milliseconds configparser takes to read the file and every key (best of five runs
// inside one Python process), or a negative value when Python is not there.
double PeerMilliseconds(const std::string& path) {
  static const char* kScript =
      "import configparser, sys, time\n"
      "best = None\n"
      "for _ in range(5):\n"
      "    t = time.perf_counter()\n"
      "    cp = configparser.ConfigParser(interpolation=None)\n"
      "    cp.read(sys.argv[1], encoding='utf-8')\n"
      "    n = 0\n"
      "    for s in cp.sections():\n"
      "        for k in cp[s]:\n"
      "            n += len(cp[s][k])\n"
      "    t = time.perf_counter() - t\n"
      "    best = t if best is None else min(best, t)\n"
      "print(best * 1000.0)\n";
  plat::Process p;
  if (!p.Start({"/usr/bin/python3", "-c", kScript, path})) return -1;
  std::string out;
  while (!p.OutputClosed())
    if (p.Read(out, 1000) < 0) break;
  if (p.Wait() != 0) return -1;
  return plat::CAtof(out.c_str());
}

void ReadEveryKey(benchmark::State& state, bool justWritten) {
  std::string path = MakeFile();
  if (!justWritten) AgeFile(path);
  double peer = PeerMilliseconds(path);
  CDataFile df(path);
  std::vector<std::string> sections, keys;
  for (int s = 0; s < kSections; ++s) sections.push_back(Section(s));
  for (int k = 0; k < kKeysPerSection; ++k) keys.push_back(Key(k));
  double oursMs = 0;
  int round = 0;
  for (auto _ : state) {
    if (justWritten) {
      // This process writes the file again moments before every pass.
      state.PauseTiming();
      plat::WritePrivateProfileString("Section0", "Touched", plat::CFormat("%d", ++round).c_str(),
                                      path.c_str());
      state.ResumeTiming();
    }
    auto start = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (const std::string& s : sections)
      for (const std::string& k : keys) bytes += df.GetData(s, k, std::string()).size();
    oursMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kSections * kKeysPerSection);
  if (peer > 0 && state.iterations() > 0) {
    state.counters["peer_ms"] = peer;
    state.counters["ratio"] = oursMs / static_cast<double>(state.iterations()) / peer;
  }
  std::remove(path.c_str());
}

void BM_ReadEveryKeyJustWritten(benchmark::State& state) { ReadEveryKey(state, true); }
void BM_ReadEveryKeyLongAfter(benchmark::State& state) { ReadEveryKey(state, false); }
BENCHMARK(BM_ReadEveryKeyJustWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryKeyLongAfter)->Unit(benchmark::kMillisecond);

}  // namespace
