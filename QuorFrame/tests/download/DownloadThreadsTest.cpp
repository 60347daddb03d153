/*
 * Runs batches of downloads against loopback servers and checks what reached the disk, what the
 * counters say and what was reported. A test fills a DownloadInfo with BillItem pairs of URL and
 * target path, sets options on a DownloadThreads and calls DownLoad, which blocks and returns 1
 * when the batch had no failure and 0 otherwise. Counters and error texts are read from that same
 * object after the call. A FakeBatchWindow is not passed in, yet its log fills during DownLoad, so
 * it has to exist before the call; tests without one look at standard error instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "QuorFakeBatchWindow.h"
#include "QuorFrame/DownloadThreads.h"
#include "QuorTestUtil.h"
#include "KeepAliveHttpServer.h"
#include "TinyHttpServer.h"

namespace fs = std::filesystem;
using quortest::TinyHttpServer;

namespace {

// Two-second limits keep a stuck transfer from holding up the run. Tests that need another limit
// change that single field after taking this set.
DownloadOptions FastBatch() {
  DownloadOptions o;
  o.connectTimeoutMs = 2000;
  o.readTimeoutMs = 2000;
  return o;
}

// Length and fill letter both depend on i, so swapped, cut or mixed bodies do not compare equal.
// For i = 39 this gives "file 39" and 2443 times 'n' (39 % 26 = 13), 2450 bytes in all.
std::string Content(int i) {
  return "file " + std::to_string(i) + std::string(1000 + i * 37, 'a' + i % 26);
}

// The search resumes one character after the last hit, not after its end, so overlapping matches
// would count separately. The messages searched for here do not overlap themselves.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Goes down into subfolders and counts files but not the folders themselves, so a leftover
// temporary file at any depth changes the number. The folder must exist, because the iterator
// throws otherwise.
int FilesIn(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) ++n;
  return n;
}

}  // namespace

// The kept range is 1 to 100: 0 and -7 become 1, 500 becomes 100, and the ends themselves pass
// unchanged. A new DownloadInfo in each turn also shows the starting value of 20 before it is set.
TEST(DownloadInfo, ThreadNumIsClamped) {
  const std::pair<int, int> cases[] = {{0, 1}, {-7, 1}, {1, 1}, {7, 7}, {100, 100}, {500, 100}};
  for (const auto& [given, kept] : cases) {
    DownloadInfo info;
    EXPECT_EQ(info.m_nThreadNum, 20);
    info.SetThreadNum(given);
    EXPECT_EQ(info.m_nThreadNum, kept) << given;
  }
}

TEST(DownloadThreads, ParallelJobsAllArriveIntact) {
  TinyHttpServer server;
  const std::string dir = quortest::FreshDir("dl-parallel");
  DownloadInfo info;
  // Eight slots for forty jobs make slots be used again within the batch, so a mix-up between one
  // job and the next would show in the contents.
  info.SetThreadNum(8);
  const int n = 40;
  for (int i = 0; i < n; ++i) {
    TinyHttpServer::Response r;
    r.body = Content(i);
    // The two conditions overlap on purpose-built indexes: 0, 15 and 30 are chunked and also sent
    // in pieces, 3 is only chunked, 5 only in pieces, 1 neither.
    r.chunked = i % 3 == 0;
    r.pieceBytes = i % 5 == 0 ? 300 : 0;
    r.pieceDelayMs = 5;
    server.Serve("/f" + std::to_string(i), r);
    // The targets spread over d0 to d3, which the test does not create, so the downloader has to
    // make them, with several workers possibly wanting the same folder at once. File 39 goes to
    // d3.
    info.Add(BillItem(server.Url("/f" + std::to_string(i)),
                      dir + "/d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".bin", ""));
  }
  quortest::FakeBatchWindow wnd;
  DownloadThreads dl;
  dl.m_options = FastBatch();
  EXPECT_EQ(dl.DownLoad(info, 0), 1);
  EXPECT_EQ(dl.GetWrittenCount(), n);
  EXPECT_EQ(dl.GetFailedCount(), 0);
  EXPECT_EQ(dl.GetStartedCount(), n);
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(
        quortest::ReadFile(dir + "/d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".bin"),
        Content(i))
        << i;
  // Exactly n files means that no temporary file is left next to the finished ones.
  EXPECT_EQ(FilesIn(dir), n);
  EXPECT_EQ(wnd.Count("开启进程["), n);
  // The log counts from 1 while the URLs count from 0, so job 40 is /f39.
  EXPECT_NE(wnd.log.find("下载第 40 / 40 文件: " + server.Url("/f39")), std::string::npos);
  EXPECT_NE(wnd.log.find("\n下载完成[ 40 / 40 ]文件"), std::string::npos);
  // The last position equals the upper end of the range, so the bar is full when the batch ends.
  EXPECT_EQ(wnd.positions.back(), 100);
  EXPECT_EQ(wnd.hi, 100);
}

TEST(DownloadThreads, FailedJobsAreErrorLinesAndNotCountedAsWritten) {
  TinyHttpServer server;
  server.Serve("/ok", "fine");
  TinyHttpServer::Response cut;
  cut.body = std::string(10000, 'z');
  // The body is announced as 10000 bytes long by its content but the transfer breaks after 100,
  // which must count as a failure and not as a short file.
  cut.cutAfter = 100;
  server.Serve("/cut", cut);
  const std::string dir = quortest::FreshDir("dl-fail");
  // This file stands at the target of the 404 job. It must keep its text, so a target may be
  // replaced only once its download has succeeded.
  quortest::WriteFile(dir + "/missing.txt", "previous");
  DownloadInfo info;
  info.Add(BillItem(server.Url("/ok"), dir + "/ok.txt", ""));
  info.Add(BillItem(server.Url("/nothing-here"), dir + "/missing.txt", ""));
  info.Add(BillItem(server.Url("/cut"), dir + "/cut.txt", ""));
  info.Add(BillItem(server.Url("/ok"), "", ""));  // no partner file
  quortest::FakeBatchWindow wnd;
  DownloadThreads dl;
  dl.m_options = FastBatch();
  // One failed job is enough for a result of 0, but the others still run: here one file is written
  // and three jobs fail, for a 404, a broken transfer and an empty target.
  EXPECT_EQ(dl.DownLoad(info, 0), 0);
  EXPECT_EQ(dl.GetWrittenCount(), 1);
  EXPECT_EQ(dl.GetFailedCount(), 3);
  ASSERT_EQ(dl.GetErrors().size(), 3u);
  EXPECT_EQ(quortest::ReadFile(dir + "/ok.txt"), "fine");
  EXPECT_EQ(quortest::ReadFile(dir + "/missing.txt"), "previous");
  EXPECT_FALSE(fs::exists(dir + "/cut.txt"));
  EXPECT_EQ(wnd.Count("\n下载失败: "), 3);
  EXPECT_NE(wnd.log.find(server.Url("/nothing-here") + ": HTTP status 404"), std::string::npos);
  EXPECT_NE(wnd.log.find("\n下载完成[ 1 / 4 ]文件"), std::string::npos);
  // The two files are ok.txt and the older missing.txt.
  EXPECT_EQ(FilesIn(dir), 2);  // no partial or temporary file stayed
}

TEST(DownloadThreads, EmptyListSucceedsAndSaysSo) {
  quortest::FakeBatchWindow wnd;
  DownloadThreads dl;
  // No job means no failure, so the result is 1. The log is compared as a whole below, so the
  // closing line must be the sole output.
  EXPECT_EQ(dl.DownLoad(DownloadInfo(), 0), 1);
  EXPECT_EQ(wnd.log, "\n下载完成[ 0 / 0 ]文件");
}

TEST(DownloadThreads, OneSlotRunsOneAfterAnother) {
  TinyHttpServer server;
  const std::string dir = quortest::FreshDir("dl-one");
  DownloadInfo info;
  // 0 is raised to 1, which leaves a single slot.
  info.SetThreadNum(0);
  for (int i = 0; i < 5; ++i) {
    server.Serve("/s" + std::to_string(i), Content(i));
    info.Add(BillItem(server.Url("/s" + std::to_string(i)), dir + "/s" + std::to_string(i), ""));
  }
  quortest::FakeBatchWindow wnd;
  DownloadThreads dl;
  dl.m_options = FastBatch();
  EXPECT_EQ(dl.DownLoad(info, 0), 1);
  // Both counts are 5: each of the five start lines names slot 1 of 1, and there is no start line
  // with another slot number.
  EXPECT_EQ(Count(wnd.log, "开启进程[ 1 / 1 ]"), 5);
  EXPECT_EQ(wnd.Count("开启进程["), 5);
}

TEST(DownloadThreads, CancelStopsQueueingAndAbortsRunningTransfers) {
  TinyHttpServer server;
  TinyHttpServer::Response hang;
  hang.hang = true;
  server.Serve("/hang", hang);
  const std::string dir = quortest::FreshDir("dl-cancel");
  DownloadInfo info;
  // The slot count must match cancelAfter below. With more slots than that, the press would come
  // before the slots are full and the started count would differ.
  info.SetThreadNum(3);
  for (int i = 0; i < 10; ++i)
    info.Add(BillItem(server.Url("/hang"), dir + "/h" + std::to_string(i), ""));
  quortest::FakeBatchWindow wnd;
  // The three slots are all taken by transfers that never end on their own; the press
  // comes while the fourth job waits for a slot.
  wnd.cancelAfter = 3;
  DownloadThreads dl;
  dl.m_options = FastBatch();
  // Ten minutes, so that the read limit cannot be what ends the hanging transfers. If cancelling
  // did not abort them, the test would stall instead of passing by timeout.
  dl.m_options.readTimeoutMs = 600000;
  EXPECT_EQ(dl.DownLoad(info, 0), 0);
  EXPECT_TRUE(dl.WasCancelled());
  // Jobs four to ten never start, yet the closing line still gives the whole list as its total, 0
  // / 10.
  EXPECT_EQ(dl.GetStartedCount(), 3);
  EXPECT_EQ(dl.GetWrittenCount(), 0);
  EXPECT_EQ(wnd.Count("开启进程["), 3);
  EXPECT_NE(wnd.log.find("\n取消进程..."), std::string::npos);
  EXPECT_NE(wnd.log.find("\n下载完成[ 0 / 10 ]文件"), std::string::npos);
  EXPECT_EQ(FilesIn(dir), 0);
}

TEST(DownloadThreads, CancelFromAnotherThreadEndsTheWait) {
  TinyHttpServer server;
  TinyHttpServer::Response hang;
  hang.hang = true;
  server.Serve("/hang", hang);
  const std::string dir = quortest::FreshDir("dl-cancel2");
  DownloadInfo info;
  // One slot for each job. The presser waits for four requests, and with fewer slots the fourth
  // would not come while the others hang, so its loop would not end.
  info.SetThreadNum(4);
  for (int i = 0; i < 4; ++i)
    info.Add(BillItem(server.Url("/hang"), dir + "/h" + std::to_string(i), ""));
  DownloadThreads dl;
  dl.m_options = FastBatch();
  dl.m_options.readTimeoutMs = 600000;
  // The cancel is held back until the server has seen all four requests, so it meets running
  // transfers and not an idle batch. The thread uses dl and server by reference and is joined
  // before either goes out of scope.
  std::thread presser([&] {
    while (server.RequestCount() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    dl.RequestCancel();
  });
  EXPECT_EQ(dl.DownLoad(info, 0), 0);
  presser.join();
  EXPECT_TRUE(dl.WasCancelled());
  // Transfers ended by a cancel count as failed.
  EXPECT_EQ(dl.GetFailedCount(), 4);
  EXPECT_EQ(FilesIn(dir), 0);
}

TEST(DownloadThreads, TargetsStayInsideTheRoot) {
  TinyHttpServer server;
  server.Serve("/x", "payload");
  const std::string base = quortest::FreshDir("dl-root");
  const std::string root = base + "/root";
  const std::string outside = base + "/outside";
  fs::create_directories(root);
  fs::create_directories(outside);
  // The link lies inside the root but leads out of it. A check that compares only the text of the
  // path would accept root/link/through.txt; the link has to be resolved to see where the file
  // would land.
  fs::create_directory_symlink(outside, root + "/link");
  DownloadInfo info;
  // Five ways out: a parent step right after the root, an absolute path elsewhere, a link, parent
  // steps hidden behind a subfolder, and a relative path that climbs. root/a/../../up.txt comes
  // out as base/up.txt, even though a does not exist at that point.
  const std::vector<std::string> refused = {root + "/../escape.txt", outside + "/abs.txt",
                                            root + "/link/through.txt", root + "/a/../../up.txt",
                                            "../rel-escape.txt"};
  for (const std::string& t : refused) info.Add(BillItem(server.Url("/x"), t, ""));
  info.Add(BillItem(server.Url("/x"), root + "/a/b/inside.txt", ""));
  // A relative target is joined to m_sRoot and not to the working directory, so this one arrives
  // as root/rel/inside.txt.
  info.Add(BillItem(server.Url("/x"), "rel/inside.txt", ""));  // relative to the root
  DownloadThreads dl;
  dl.m_options = FastBatch();
  dl.m_sRoot = root;
  // Refusing a target fails that job alone; the two good ones are still written, and the batch
  // returns 0 because of the five refusals.
  EXPECT_EQ(dl.DownLoad(info, 0), 0);
  EXPECT_EQ(dl.GetFailedCount(), static_cast<int>(refused.size()));
  EXPECT_EQ(dl.GetWrittenCount(), 2);
  EXPECT_EQ(quortest::ReadFile(root + "/a/b/inside.txt"), "payload");
  EXPECT_EQ(quortest::ReadFile(root + "/rel/inside.txt"), "payload");
  EXPECT_EQ(FilesIn(outside), 0);
  EXPECT_FALSE(fs::exists(base + "/escape.txt"));
  EXPECT_FALSE(fs::exists(base + "/up.txt"));
  // Refused targets cost no request.
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST(DownloadThreads, BatchesOnTwoThreadsKeepTheirOwnState) {
  TinyHttpServer server;
  const std::string dir = quortest::FreshDir("dl-two");
  DownloadInfo a, b;
  // Different slot counts for the two batches, so shared slot bookkeeping would be more likely to
  // disturb one of them.
  a.SetThreadNum(3);
  b.SetThreadNum(5);
  for (int i = 0; i < 30; ++i) {
    TinyHttpServer::Response r;
    r.body = Content(i);
    r.pieceBytes = 200;
    r.pieceDelayMs = 2;
    server.Serve("/t" + std::to_string(i), r);
    (i % 2 ? a : b)
        .Add(BillItem(server.Url("/t" + std::to_string(i)), dir + "/t" + std::to_string(i), ""));
  }
  // One batch fails every job of its own; the other must not see those failures.
  b.Add(BillItem(server.Url("/none"), dir + "/none", ""));
  // Batch a holds the 15 odd files, batch b the 15 even ones and /none. Counters shared between
  // the two objects would not give 15 and 0 on one side and 15 and 1 on the other.
  DownloadThreads da, db;
  da.m_options = db.m_options = FastBatch();
  // -1 is neither result of DownLoad, so a call that did not store its result would show. Each
  // thread writes its own variable, and rb is read only after the join.
  int ra = -1, rb = -1;
  std::thread other([&] { rb = db.DownLoad(b, 0); });
  ra = da.DownLoad(a, 0);
  other.join();
  EXPECT_EQ(ra, 1);
  EXPECT_EQ(rb, 0);
  EXPECT_EQ(da.GetWrittenCount(), 15);
  EXPECT_EQ(da.GetFailedCount(), 0);
  EXPECT_EQ(db.GetWrittenCount(), 15);
  EXPECT_EQ(db.GetFailedCount(), 1);
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(quortest::ReadFile(dir + "/t" + std::to_string(i)), Content(i)) << i;
}

TEST(DownloadThreads, CopiesTakeTheJobsAndLimitsNotTheResults) {
  // DownloadThreads takes jobs and the slot count by itself, as DownloadInfo does. Nothing is
  // downloaded here, so neither the URL nor the paths need to exist.
  DownloadThreads a;
  a.Add(BillItem("http://127.0.0.1:1/x", "/nowhere/x", ""));
  a.SetThreadNum(9);
  a.m_sRoot = "/root";
  a.m_options.readTimeoutMs = 123;
  const DownloadThreads b(a);
  EXPECT_EQ(b.GetSize(), 1);
  EXPECT_EQ(b.m_nThreadNum, 9);
  EXPECT_EQ(b.m_sRoot, "/root");
  EXPECT_EQ(b.m_options.readTimeoutMs, 123);
  DownloadThreads c;
  // Assignment is checked apart from the copy constructor above. The item's m_sValue is the target
  // path given as the second argument.
  c = a;
  EXPECT_EQ(c.GetItem(0).m_sValue, "/nowhere/x");
}

// Without a window every file that does not arrive is said on standard error, the
// refused targets as well as the failed transfers.
TEST(DownloadThreads, RefusalsWithoutAWindowGoToStandardError) {
  TinyHttpServer server;
  server.Serve("/x", "payload");
  const std::string base = quortest::FreshDir("dl-stderr");
  const std::string root = base + "/root";
  fs::create_directories(root);
  // The fields are the download root, the target, the URL, and the text that the error line must
  // contain.
  struct Case {
    std::string root, target, url, said;
  };
  const Case cases[] = {
      {root, base + "/elsewhere.txt", server.Url("/x"), "outside the download folder"},
      {"", "", server.Url("/x"), "no target file"},
      {root, root + "/gone.txt", server.Url("/gone"), server.Url("/gone") + ": HTTP status 404"},
  };
  for (const Case& c : cases) {
    DownloadInfo info;
    info.Add(BillItem(c.url, c.target, ""));
    // A good job follows the bad one in each batch, so the expected result is one failure and one
    // file written. A failure must not stop the rest of the list.
    info.Add(BillItem(server.Url("/x"), root + "/inside.txt", ""));
    DownloadThreads dl;
    dl.m_options = FastBatch();
    dl.m_sRoot = c.root;
    // Only one capture of standard error can be active at a time, so it is ended with
    // GetCapturedStderr before the next turn starts another.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dl.DownLoad(info, 0), 0) << c.said;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dl.GetFailedCount(), 1) << c.said;
    EXPECT_EQ(dl.GetWrittenCount(), 1) << c.said;
    // The failure is said exactly once, not once by the check and again by the summary.
    EXPECT_EQ(Count(err, "下载失败: "), 1) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(base + "/elsewhere.txt"));
}

// Many small files against a server with a two-place listen queue: every file arrives,
// over kept connections (never more than the workers), at a modest and a large count of
// workers.
TEST(DownloadThreads, ManySmallFilesThroughAShortListenQueueAllArriveOverKeptConnections) {
  for (const int workers : {20, 100}) {
    // rfind with position 0 tests for the prefix only. For "/f17" the number is read from the
    // third character on, giving Content(17); other paths get the empty answer, which the server
    // turns into a 404.
    quortest::KeepAliveHttpServer server(2, [](const std::string& path) {
      return path.rfind("/f", 0) == 0 ? Content(std::atoi(path.c_str() + 2)) : std::string();
    });
    const std::string dir = quortest::FreshDir("dl-backlog-" + std::to_string(workers));
    DownloadInfo info;
    info.SetThreadNum(workers);
    const int n = 200;
    for (int i = 0; i < n; ++i)
      info.Add(BillItem(server.Url("/f" + std::to_string(i)), dir + "/f" + std::to_string(i), ""));
    DownloadThreads dl;
    dl.m_options = FastBatch();
    // When the listen queue is full, Linux drops the connect request and the client repeats it
    // after about one second and then at growing intervals. The usual 2000 ms could run out before
    // a place comes free.
    dl.m_options.connectTimeoutMs = 15000;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dl.DownLoad(info, 0), 1) << workers;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dl.GetWrittenCount(), n) << workers << err;
    EXPECT_EQ(dl.GetFailedCount(), 0) << workers;
    EXPECT_TRUE(dl.GetErrors().empty()) << workers;
    EXPECT_EQ(err, "");
    // The matches are added up so that a broken run gives one number and not up to 200 dumps of
    // file contents.
    int intact = 0;
    for (int i = 0; i < n; ++i)
      intact += quortest::ReadFile(dir + "/f" + std::to_string(i)) == Content(i);
    EXPECT_EQ(intact, n) << workers;
    EXPECT_EQ(FilesIn(dir), n);
    // One request for each file: none was fetched twice. With 20 workers, 200 files over at most
    // 20 connections means at least ten files per connection on average.
    EXPECT_EQ(server.Requests(), n);
    EXPECT_LE(server.Connections(), workers);
  }
}

// Connections reset at once are asked again; a server nobody listens on makes every file
// a named failure after the attempts, and nothing is left behind.
TEST(DownloadThreads, RefusedConnectsAreRetriedAndEveryFileThatDidNotArriveIsNamed) {
  {
    // The queue has eight places, and the first five accepted connections are reset before a
    // request is read.
    quortest::KeepAliveHttpServer server(
        8, [](const std::string& path) { return "body of " + path; }, 5);
    const std::string dir = quortest::FreshDir("dl-reset");
    DownloadInfo info;
    info.SetThreadNum(4);
    for (int i = 0; i < 12; ++i)
      info.Add(BillItem(server.Url("/r" + std::to_string(i)), dir + "/r" + std::to_string(i), ""));
    DownloadThreads dl;
    dl.m_options = FastBatch();
    EXPECT_EQ(dl.DownLoad(info, 0), 1);
    EXPECT_EQ(dl.GetWrittenCount(), 12);
    EXPECT_EQ(dl.GetFailedCount(), 0);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(quortest::ReadFile(dir + "/r" + std::to_string(i)), "body of /r" + std::to_string(i));
    // The server counts the reset connections too, so more than five shows that the resets took
    // place and that later connections did the work.
    EXPECT_GT(server.Connections(), 5);
  }
  {
    // A port that was just free: nothing listens there.
    int port = 0;
    {
      // This server lives only to be given a port by the system. Its destructor closes the socket
      // at the end of the block, after the number has been cut out of the URL behind the host
      // part.
      quortest::KeepAliveHttpServer gone(1, [](const std::string&) { return std::string(); });
      port = std::atoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()).c_str());
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
    const std::string dir = quortest::FreshDir("dl-refused");
    DownloadInfo info;
    info.SetThreadNum(3);
    for (int i = 0; i < 5; ++i) info.Add(BillItem(url + std::to_string(i), dir + "/x" + std::to_string(i), ""));
    DownloadThreads dl;
    dl.m_options = FastBatch();
    testing::internal::CaptureStderr();
    EXPECT_EQ(dl.DownLoad(info, 0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dl.GetWrittenCount(), 0);
    EXPECT_EQ(dl.GetFailedCount(), 5);
    ASSERT_EQ(dl.GetErrors().size(), 5u);
    for (int i = 0; i < 5; ++i) {
      // Three workers may finish in any order, so entry i is not matched with job i. The attempt
      // count is looked for in each entry, and each URL in the whole of the captured text.
      const std::string& e = dl.GetErrors()[static_cast<size_t>(i)];
      EXPECT_NE(e.find("(6 attempts)"), std::string::npos) << e;
      EXPECT_NE(err.find("下载失败: " + url + std::to_string(i) + ": "), std::string::npos) << err;
    }
    EXPECT_EQ(FilesIn(dir), 0);
  }
}

// A trickling server holds one slot only as long as the total bound allows; the other
// files arrive, and the message names the setting.
TEST(DownloadThreads, ATricklingServerIsStoppedByTheTotalBound) {
  TinyHttpServer server;
  TinyHttpServer::Response trickle;
  // One byte every 100 ms makes 300 bytes last about 30 seconds. The 5000 ms read limit does not
  // end this, since data keeps arriving well within it; the 500 ms total does, after roughly five
  // bytes.
  trickle.body = std::string(300, 't');
  trickle.pieceBytes = 1;
  trickle.pieceDelayMs = 100;
  server.Serve("/slow", trickle);
  server.Serve("/a", "first");
  server.Serve("/b", "second");
  const std::string dir = quortest::FreshDir("dl-trickle");
  DownloadInfo info;
  // The slow file ties up one slot while /a and /b pass through the other. With a single slot they
  // would have to wait for the bound to strike first.
  info.SetThreadNum(2);
  info.Add(BillItem(server.Url("/slow"), dir + "/slow", ""));
  info.Add(BillItem(server.Url("/a"), dir + "/a", ""));
  info.Add(BillItem(server.Url("/b"), dir + "/b", ""));
  quortest::FakeBatchWindow wnd;
  DownloadThreads dl;
  dl.m_options = FastBatch();
  dl.m_options.readTimeoutMs = 5000;
  dl.m_options.totalTimeoutMs = 500;
  EXPECT_EQ(dl.DownLoad(info, 0), 0);
  EXPECT_EQ(dl.GetWrittenCount(), 2);
  ASSERT_EQ(dl.GetErrors().size(), 1u);
  EXPECT_NE(dl.GetErrors()[0].find(server.Url("/slow") + ": not complete within 500 ms in total"),
            std::string::npos)
      << dl.GetErrors()[0];
  // The log must name the key and its section, so that the reader knows which setting to raise.
  EXPECT_NE(wnd.log.find("TotalTimeoutMs of [FKEY_DOWNLOAD]"), std::string::npos) << wnd.log;
  EXPECT_FALSE(fs::exists(dir + "/slow"));
  EXPECT_EQ(quortest::ReadFile(dir + "/b"), "second");
}
