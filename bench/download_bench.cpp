// Downloads from a loopback server, the parallel downloader beside curl in the same run:
// - 200 files of 4 KB from a keep-alive server at 20 and 100 workers, beside one
//   `curl --parallel` process with as many at once. The two take turns, a fresh folder
//   each, several rounds; counters: suite_ms and peer_ms (medians), their ratio, the
//   connections each opened on the server per round, and the files missing or wrong
//   after any round (lost, which must stay 0).
// - 100 files of 1 MB (100 workers) beside one curl process fetching them one after
//   another.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QuorFrame/DownloadThreads.h"
#include "KeepAliveHttpServer.h"
#include "TinyHttpServer.h"

// Times the parallel downloader against a curl process, both fetching from servers inside this
// program. The small-file benchmark alternates the two for several rounds, compares what reached
// the disk with what was served, and reports medians, connections and losses as counters; the
// large-file benchmarks are timed separately by the library. Fixtures live in function statics, so
// their servers and folders are shared between runs and removed at exit. Real time is measured,
// since the work happens in other threads or another process.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Fills a body with a repeatable pattern. The seed shifts the index by 7,919, more than the 4,096
// bytes of a small file: file 0 uses indices 0 to 4095 and file 1 starts at 7919. The small files
// thus differ, and content saved under the wrong name is noticed.
std::string Body(size_t bytes, int seed) {
  std::string body(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i)
    body[i] = static_cast<char>(((i + static_cast<size_t>(seed) * 7919u) * 2654435761u) >> 13);
  return body;
}

std::string FreshDir(const char* stem) {
  // An unset or empty TMPDIR falls back to /tmp. Without a folder no benchmark here can work, so
  // failure ends the program.
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

// Runs argv; its exit status, or -1 when it could not start.
int Spawn(std::vector<std::string> args) {
  // The pointers lead into args, which is this function's own copy and outlives the call; the list
  // must end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1 as well.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // An odd count uses the middle value twice: 7 values take index 3 both times, while 4 values
  // average indices 1 and 2. An empty list gives 0.
  return v.empty() ? 0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

// ---- many small files, kept connections ----

constexpr int kSmallFiles = 200;
constexpr size_t kSmallBytes = 4096;
constexpr int kRounds = 7;

struct SmallFixture {
  // Declared before the server because the handler reads it; members are destroyed in reverse
  // order, so the server goes first.
  std::vector<std::string> bodies;
  // A listen queue as long as a hundred waiting connections need.
  quortest::KeepAliveHttpServer server{256, [this](const std::string& path) {
    // "/s17" gives 17. Another prefix gives -1, and that or a number out of range is answered with
    // an empty body.
    const int i = path.rfind("/s", 0) == 0 ? std::atoi(path.c_str() + 2) : -1;
    return i >= 0 && i < kSmallFiles ? bodies[static_cast<size_t>(i)] : std::string();
  }};
  std::vector<std::string> urls;
  std::string dir = FreshDir("quor-dlbench-small");

  SmallFixture() {
    for (int i = 0; i < kSmallFiles; ++i) {
      // The bodies are complete before the first request, as the benchmark gets the fixture after
      // construction; from then on they are only read.
      bodies.push_back(Body(kSmallBytes, i));
      urls.push_back(server.Url("/s" + std::to_string(i)));
    }
  }
  ~SmallFixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Files of folder that are missing or differ from what was served.
  int Lost(const std::string& folder) const {
    int lost = 0;
    for (int i = 0; i < kSmallFiles; ++i) {
      std::ifstream in(folder + "/s" + std::to_string(i), std::ios::binary);
      const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A missing file reads as an empty string, which differs from the 4,096 bytes served, so one
      // comparison covers both missing and damaged files.
      lost += got != bodies[static_cast<size_t>(i)];
    }
    return lost;
  }
};

SmallFixture& Small() {
  static SmallFixture f;
  return f;
}

void BM_SmallFilesBesideCurl(benchmark::State& state) {
  SmallFixture& f = Small();
  const int workers = static_cast<int>(state.range(0));
  std::vector<double> suite, peer;
  double suiteConns = 0, peerConns = 0;
  int lost = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // Worker count and round, such as 20-0, name a separate folder, so a file left by an earlier
      // round cannot hide a loss.
      const std::string tag = std::to_string(workers) + "-" + std::to_string(round);
      // The suite.
      const std::string mine = f.dir + "/suite-" + tag;
      DownloadInfo info;
      info.SetThreadNum(workers);
      for (int i = 0; i < kSmallFiles; ++i)
        info.Add(BillItem(f.urls[static_cast<size_t>(i)], mine + "/s" + std::to_string(i), ""));
      // The server counts connections over its whole life, so each side's share is the difference
      // between two readings.
      size_t conns = static_cast<size_t>(f.server.Connections());
      auto t0 = std::chrono::steady_clock::now();
      {
        // The inner block destroys the downloader before the clock is read, so its tear-down
        // counts, as the exit of the curl process does.
        DownloadThreads dl;
        dl.DownLoad(info, 0);
      }
      suite.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      suiteConns += static_cast<double>(static_cast<size_t>(f.server.Connections()) - conns);
      lost += f.Lost(mine);
      // The peer.
      const std::string theirs = f.dir + "/curl-" + tag;
      // curl does not create folders for -o by itself, so this is done before its clock starts.
      // The suite's folder is not made here, which leaves that to the downloader.
      fs::create_directories(theirs);
      // With -f an HTTP error makes curl exit with a failure instead of saving the error page as
      // the file.
      std::vector<std::string> args = {"curl", "-s", "-f", "--parallel", "--parallel-max", std::to_string(workers)};
      for (int i = 0; i < kSmallFiles; ++i) {
        args.push_back("-o");
        args.push_back(theirs + "/s" + std::to_string(i));
        args.push_back(f.urls[static_cast<size_t>(i)]);
      }
      conns = static_cast<size_t>(f.server.Connections());
      t0 = std::chrono::steady_clock::now();
      const int status = Spawn(args);
      peer.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      peerConns += static_cast<double>(static_cast<size_t>(f.server.Connections()) - conns);
      if (status != 0) {
        state.SkipWithError(status < 0 ? "curl is not installed" : "curl failed");
        return;
      }
      lost += f.Lost(theirs);
      std::error_code ec;
      fs::remove_all(mine, ec);
      fs::remove_all(theirs, ec);
    }
  }
  const double s = Median(suite), p = Median(peer);
  state.counters["suite_ms"] = s;
  state.counters["peer_ms"] = p;
  // Below 1 the suite is faster: 40 ms against 50 ms gives 0.8.
  state.counters["ratio"] = p > 0 ? s / p : 0;
  // Connections are averaged over the rounds, while the times are medians, which one slow round
  // hardly moves.
  state.counters["suite_conns"] = suiteConns / static_cast<double>(suite.size());
  state.counters["peer_conns"] = peerConns / static_cast<double>(peer.size());
  state.counters["lost"] = lost;
  if (lost > 0) state.SkipWithError("files were lost");
}
BENCHMARK(BM_SmallFilesBesideCurl)
    ->Arg(20)
    ->Arg(100)
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// ---- large files ----

constexpr int kFiles = 100;
// One MiB, so a pass over the 100 files moves 100 MiB.
constexpr size_t kBytes = 1 << 20;

struct Fixture {
  quortest::TinyHttpServer server;
  std::string dir = FreshDir("quor-dlbench");
  std::vector<std::string> urls;

  Fixture() {
    const std::string body = Body(kBytes, 0);
    // All paths serve the same body; these benchmarks look at success and speed, not at contents.
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = "/f" + std::to_string(i);
      server.Serve(path, body);
      urls.push_back(server.Url(path));
    }
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The kind keeps the files of the two benchmarks in separate folders, pool and curl.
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
  for (int i = 0; i < kFiles; ++i) info.Add(BillItem(f.urls[static_cast<size_t>(i)], f.Target("pool", i), ""));
  for (auto _ : state) {
    // A new downloader in each pass makes starting and ending its threads part of the time.
    DownloadThreads dl;
    if (!dl.DownLoad(info, 0)) state.SkipWithError("a download failed");
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_DownloadThreads100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlProcessSequential(benchmark::State& state) {
  Fixture& f = Shared();
  fs::create_directories(f.dir + "/curl");
  // Without --parallel curl fetches the addresses in turn, which makes this the one-at-a-time
  // baseline for the 100 workers.
  std::vector<std::string> args = {"curl", "-s", "-f"};
  for (int i = 0; i < kFiles; ++i) {
    args.push_back("-o");
    args.push_back(f.Target("curl", i));
    args.push_back(f.urls[static_cast<size_t>(i)]);
  }
  for (auto _ : state) {
    const int status = Spawn(args);
    if (status != 0) state.SkipWithError(status < 0 ? "curl is not installed" : "curl failed");
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_CurlProcessSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
