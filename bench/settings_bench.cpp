// Reading every key of a settings file of 10^4 keys through CDataFile, the way the
// suite reads its settings: one call per key, each going to the file by name.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "QuorStd/CDataFile.h"
#include "platform/Folders.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 100;

std::string Key(int k) { return "Key" + std::to_string(k); }
std::string Section(int s) { return "Section" + std::to_string(s); }

std::string MakeFile() {
  std::string path = plat::UniqueTempPath("settings-bench", "ini");
  std::string text;
  for (int s = 0; s < kSections; ++s) {
    text += "[" + Section(s) + "]\r\n";
    for (int k = 0; k < kKeysPerSection; ++k)
      text += Key(k) + "=" + std::to_string(s * kKeysPerSection + k) + "\r\n";
  }
  plat::WriteFileAtomic(path, text);
  // A settings file in use was written long before it is read; a file written within
  // the last moments is confirmed by its content on every read instead.
  struct stat st {};
  stat(path.c_str(), &st);
  timespec old[2] = {st.st_atim, st.st_mtim};
  old[0].tv_sec -= 60;
  old[1].tv_sec -= 60;
  utimensat(AT_FDCWD, path.c_str(), old, 0);
  return path;
}

void BM_ReadEveryKey(benchmark::State& state) {
  std::string path = MakeFile();
  CDataFile df(path);
  std::vector<std::string> sections, keys;
  for (int s = 0; s < kSections; ++s) sections.push_back(Section(s));
  for (int k = 0; k < kKeysPerSection; ++k) keys.push_back(Key(k));
  for (auto _ : state) {
    long sum = 0;
    for (const std::string& s : sections)
      for (const std::string& k : keys) sum += df.GetData(s, k, -1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSections * kKeysPerSection);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

}  // namespace
