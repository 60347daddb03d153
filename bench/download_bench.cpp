// 100 downloads of 1 MB from a loopback server: the parallel downloader (100 workers)
// against one curl process fetching the same files one after another, in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/DownloadThreads.h"
#include "TinyHttpServer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 100;
constexpr size_t kBytes = 1 << 20;

struct Fixture {
  quortest::TinyHttpServer server;
  std::string dir;
  std::vector<std::string> urls;

  Fixture() {
    std::string body(kBytes, '\0');
    for (size_t i = 0; i < kBytes; ++i) body[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = "/f" + std::to_string(i);
      server.Serve(path, body);
      urls.push_back(server.Url(path));
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/quor-dlbench-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Target(const char* kind, int i) const {
    return dir + "/" + kind + "/f" + std::to_string(i);
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_DownloadThreads100(benchmark::State& state) {
  Fixture& f = Shared();
  DownloadInfo info;
  info.SetThreadNum(100);
  for (int i = 0; i < kFiles; ++i) info.Add(BillItem(f.urls[i], f.Target("pool", i), ""));
  for (auto _ : state) {
    DownloadThreads dl;
    if (!dl.DownLoad(info, 0)) state.SkipWithError("a download failed");
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_DownloadThreads100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlProcessSequential(benchmark::State& state) {
  Fixture& f = Shared();
  fs::create_directories(f.dir + "/curl");
  std::vector<std::string> args = {"curl", "-s", "-f"};
  for (int i = 0; i < kFiles; ++i) {
    args.push_back("-o");
    args.push_back(f.Target("curl", i));
    args.push_back(f.urls[i]);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("curl is not installed");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_CurlProcessSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
