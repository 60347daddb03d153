/*
 * Runs JMuliThread over lists of small jobs and checks how many run at once, what is printed, and
 * how cancelling, batching and a throwing job turn out. Jobs built by MakeJob write what they did
 * into a Record that lives on the test's stack, and they can hold each other back until enough of
 * them overlap. The tests read that Record without locking once the runner has returned, so they
 * depend on the workers being finished by then. Progress is checked through captured standard
 * output, whose exact Chinese text is part of the expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JMuliThread.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

// What the workers did, shared by the copies of the jobs.
struct Record {
  // Guards the fields below while workers run. A release predicate is called with it held, so it
  // must not lock it again.
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  // A high-water mark that never falls. Predicates test this and not running, because running may
  // have dropped again before a waiting job wakes.
  int maxRunning = 0;
  int finished = 0;
  std::vector<std::string> ran;
  std::vector<std::pair<int, void*>> slots;
};

// Counts live copies of the functions a job carries, so a leaked or doubly deleted
// job copy shows.
struct LiveCounter {
  explicit LiveCounter(std::atomic<int>* n) : live(n) { ++*live; }
  LiveCounter(const LiveCounter& o) : live(o.live) { ++*live; }
  // Assigning creates and destroys no object, so the count stays as it is.
  LiveCounter& operator=(const LiveCounter&) = default;
  ~LiveCounter() { --*live; }
  std::atomic<int>* live;
};

// A job that marks itself running, waits until release() allows (or five seconds have
// passed: then the expectations on maxRunning fail), and records its input.
JThreadInfo MakeJob(Record* rec, const std::string& name, const std::string& text,
                    std::function<bool(Record&)> release = nullptr) {
  JThreadInfo job;
  job.m_asIn = {name};
  job.m_sText = text;
  // The pointer is captured, not the Record, so copies of the job report to one place; the Record
  // must outlive the run.
  job.m_pfnPrepare = [rec](JThreadInfo* self) {
    std::lock_guard<std::mutex> lock(rec->mutex);
    rec->slots.emplace_back(self->m_nSlot, self->m_pSlotObject);
  };
  job.m_pfnRun = [rec, release](std::vector<std::string>* in, std::vector<std::string>* out) {
    std::unique_lock<std::mutex> lock(rec->mutex);
    ++rec->running;
    rec->maxRunning = std::max(rec->maxRunning, rec->running);
    rec->changed.notify_all();
    // Waiting gives the mutex up, which lets other jobs enter and raise maxRunning. The result is
    // ignored: after a timeout the job still finishes, so a wrong runner gives a failed
    // expectation and not a hang.
    if (release) rec->changed.wait_for(lock, std::chrono::seconds(5), [&] { return release(*rec); });
    // Stay running a moment, so a job started beside it would be counted.
    lock.unlock();
    // Sleeping with the mutex held would keep a neighbouring job from counting itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lock.lock();
    rec->ran.push_back(in->at(0));
    out->push_back(in->at(0) + " done");
    --rec->running;
    ++rec->finished;
    rec->changed.notify_all();
  };
  return job;
}

void Push(JMuliThreadInfo& list, JThreadInfo job) { list.Add(job); }

// The run state is reset on both sides of a test, so an abort requested in one does not reach the
// next.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    STDGlobeInfo()->m_bNoWindow = 1;
    RunningScript()->Reset();
  }
  void TearDown() override {
    STDGlobeInfo()->m_bNoWindow = 0;
    RunningScript()->Reset();
  }
  // Runs fn with standard output captured and returns what it wrote.
  template <class Fn>
  std::string Captured(Fn fn) {
    // gtest allows one capture of standard output at a time, so fn must not call Captured itself.
    // An exception leaving fn would skip the closing call and leave the capture open.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(BatchTest, ThreadCountIsClampedToOneThroughHundred) {
  struct Case {
    int in, stored;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {50, 50}, {100, 100}, {101, 100}, {500, 100}};
  for (const Case& c : cases) {
    JMuliThreadInfo list;
    list.SetThreadCount(c.in);
    EXPECT_EQ(list.m_nThreadCount, c.stored) << c.in;
  }
  // This default is the 20 in the start lines expected by tests that set no count.
  EXPECT_EQ(JMuliThreadInfo().m_nThreadCount, 20);
}

TEST_F(BatchTest, ThreeJobsInTwentySlotsStartTogetherAndReportTheirSlots) {
  Record rec;
  JMuliThreadInfo list;
  // Each job holds on until all three run at once: they can only finish if none waited.
  for (const char* name : {"a", "b", "c"})
    Push(list, MakeJob(&rec, name, std::string("tile-") + name, [](Record& r) { return r.maxRunning >= 3; }));
  JMuliThread runner;
  int result = 0;
  const std::string out = Captured([&] { result = runner.StartThreads(list); });

  EXPECT_EQ(result, 1);
  EXPECT_EQ(rec.maxRunning, 3);
  EXPECT_EQ(rec.finished, 3);
  EXPECT_EQ(runner.GetStartedCount(), 3);
  // Slots and jobs are printed counting from 1, while m_nSlot counts from 0. The start lines are
  // expected in list order, whatever order the jobs finish in.
  const std::string expectedStarts =
      "\n开启进程[ 1 / 20 ]运行数据[ 1 / 3 ]tile-a"
      "\n开启进程[ 2 / 20 ]运行数据[ 2 / 3 ]tile-b"
      "\n开启进程[ 3 / 20 ]运行数据[ 3 / 3 ]tile-c";
  EXPECT_EQ(out.substr(0, expectedStarts.size()), expectedStarts);
  const std::string done = "\n进程完成[ 3 / 3 ]";
  // Must be fatal: with a shorter output the unsigned subtraction below would wrap.
  ASSERT_GE(out.size(), done.size());
  EXPECT_EQ(out.substr(out.size() - done.size()), done);
  // Only waiting lines may lie between.
  std::string between = out.substr(expectedStarts.size(), out.size() - expectedStarts.size() - done.size());
  // How many waiting lines appear depends on timing, so all are cut out and nothing may remain.
  for (size_t at; (at = between.find("\n等待进程结束...")) != std::string::npos;)
    between.erase(at, std::string("\n等待进程结束...").size());
  EXPECT_EQ(between, "");
}

TEST_F(BatchTest, NeverMoreJobsAtOnceThanTheLimitAndEachRunsOnceInItsSlot) {
  Record rec;
  JMuliThreadInfo list;
  list.SetThreadCount(2);
  int objA = 0, objB = 0;
  // One object per slot, matched by index; only the addresses are compared.
  list.m_slotObjects = {&objA, &objB};
  for (int i = 0; i < 8; ++i)
    Push(list, MakeJob(&rec, "job" + std::to_string(i), "", [](Record& r) { return r.maxRunning >= 2; }));
  JMuliThread runner;
  // These jobs have an empty m_sText, and for such jobs no start line is expected.
  EXPECT_EQ(Captured([&] { EXPECT_EQ(runner.StartThreads(list), 1); }).find("开启进程"), std::string::npos);

  EXPECT_EQ(rec.maxRunning, 2);
  // A multiset keeps duplicates, so a job run twice shows in both the size and its count.
  std::multiset<std::string> ran(rec.ran.begin(), rec.ran.end());
  EXPECT_EQ(ran.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ran.count("job" + std::to_string(i)), 1u);
  ASSERT_EQ(rec.slots.size(), 8u);
  for (auto [slot, object] : rec.slots) {
    ASSERT_TRUE(slot == 0 || slot == 1);
    EXPECT_EQ(object, slot == 0 ? static_cast<void*>(&objA) : static_cast<void*>(&objB));
  }
  // The caller's list is left alone: the workers wrote into their own copies.
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_TRUE(list[i].m_asOut.empty());
}

TEST_F(BatchTest, EveryJobCopyIsDeletedOnceAndEveryWorkerJoined) {
  std::atomic<int> live{0};
  {
    JMuliThreadInfo list;
    list.SetThreadCount(3);
    LiveCounter counter(&live);
    for (int i = 0; i < 10; ++i) {
      JThreadInfo job;
      // Capturing the counter by value puts one LiveCounter into each copy of the function.
      job.m_pfnRun = [counter](std::vector<std::string>*, std::vector<std::string>*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      };
      list.Add(job);
    }
    const int inList = live.load();  // the counter and the ten jobs
    JMuliThread runner;
    Captured([&] { EXPECT_EQ(runner.StartThreads(list), 1); });
    // Back from the run: only the runner's copy of the list was added.
    EXPECT_EQ(live.load(), inList + 10);
  }
  EXPECT_EQ(live.load(), 0);
}

TEST_F(BatchTest, EmptyListStartsNothing) {
  JMuliThreadInfo list;
  JMuliThread runner;
  const std::string out = Captured([&] { EXPECT_EQ(runner.StartThreads(list), 0); });
  EXPECT_EQ(out, "");
}

TEST_F(BatchTest, AFailingJobDoesNotStopTheOthers) {
  Record rec;
  JMuliThreadInfo list;
  JThreadInfo bad;
  // An exception leaving a thread's function ends the program, so this also needs the runner to
  // catch it in the worker.
  bad.m_pfnRun = [](std::vector<std::string>*, std::vector<std::string>*) { throw std::runtime_error("bad tile"); };
  list.Add(bad);
  Push(list, MakeJob(&rec, "good", ""));
  JMuliThread runner;
  Captured([&] { EXPECT_EQ(runner.StartThreads(list), 1); });
  EXPECT_EQ(rec.ran, std::vector<std::string>{"good"});
}

TEST_F(BatchTest, CancelStopsNewStartsAndWaitsForTheRunningJobs) {
  enum Source { kRunner, kRunState };
  for (Source source : {kRunner, kRunState}) {
    SCOPED_TRACE(source == kRunner ? "runner" : "run state");
    RunningScript()->Reset();
    Record rec;
    JMuliThread runner;
    JMuliThreadInfo list;
    list.SetThreadCount(1);
    JThreadInfo first = MakeJob(&rec, "first", "first");
    // Copied out first, because the assignment below replaces the function it wraps.
    auto work = first.m_pfnRun;
    first.m_pfnRun = [&, work, source](std::vector<std::string>* in, std::vector<std::string>* out) {
      // Cancelled from the worker: allowed, the flags are atomic.
      if (source == kRunner)
        runner.RequestCancel();
      else
        RunningScript()->RequestAbort();
      // The single slot stays taken after the cancel, giving the runner time to notice it before
      // another job could start.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      work(in, out);
    };
    list.Add(first);
    for (int i = 0; i < 4; ++i) Push(list, MakeJob(&rec, "later" + std::to_string(i), "later"));

    const std::string out = Captured([&] { EXPECT_EQ(runner.StartThreads(list), 1); });
    EXPECT_EQ(rec.ran, std::vector<std::string>{"first"});
    EXPECT_EQ(runner.GetStartedCount(), 1);
    EXPECT_NE(out.find("\n取消进程..."), std::string::npos);
    EXPECT_EQ(out.find("later"), std::string::npos);
    // The total remains the whole list: one of five finished.
    EXPECT_NE(out.find("\n进程完成[ 1 / 5 ]"), std::string::npos);
  }
}

TEST_F(BatchTest, BatchesKeepTheSizeAndTheThreadLimit) {
  struct Case {
    int batch;
    std::vector<std::string> doneLines;
  } cases[] = {
      {3, {"[ 3 / 3 ]", "[ 3 / 3 ]", "[ 1 / 1 ]"}},
      {7, {"[ 7 / 7 ]"}},
      {0, {"[ 7 / 7 ]"}},
      {10, {"[ 7 / 7 ]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batch);
    Record rec;
    JMuliThreadInfo list;
    list.SetThreadCount(2);
    for (int i = 0; i < 7; ++i)
      Push(list, MakeJob(&rec, "j" + std::to_string(i), "", [](Record& r) { return r.maxRunning >= 2; }));
    JMuliThread runner;
    const std::string out = Captured([&] { EXPECT_EQ(runner.StartStepThreads(list, c.batch), 1); });
    std::vector<std::string> done;
    const std::string mark = "进程完成";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
      done.push_back(out.substr(at + mark.size(), out.find(']', at) + 1 - at - mark.size()));
    EXPECT_EQ(done, c.doneLines);
    EXPECT_EQ(rec.finished, 7);
    EXPECT_EQ(rec.maxRunning, 2);
  }
}

TEST_F(BatchTest, CancelBetweenBatchesStopsTheRest) {
  Record rec;
  JMuliThread runner;
  JMuliThreadInfo list;
  JThreadInfo stopper = MakeJob(&rec, "stopper", "");
  auto work = stopper.m_pfnRun;
  stopper.m_pfnRun = [&, work](std::vector<std::string>* in, std::vector<std::string>* out) {
    runner.RequestCancel();
    work(in, out);
  };
  list.Add(stopper);
  for (int i = 0; i < 3; ++i) Push(list, MakeJob(&rec, "rest" + std::to_string(i), ""));
  // With one job per batch the cancel falls in the first batch and has to hold for the later ones.
  Captured([&] { EXPECT_EQ(runner.StartStepThreads(list, 1), 1); });
  EXPECT_EQ(rec.ran, std::vector<std::string>{"stopper"});
}

TEST_F(BatchTest, WithoutAnApplicationEveryLineGoesToTheConsole) {
  // No QApplication exists in this program: windowless even without the flag.
  STDGlobeInfo()->m_bNoWindow = 0;
  Record rec;
  JMuliThreadInfo list;
  Push(list, MakeJob(&rec, "x", "only"));
  JMuliThread runner;
  const std::string out = Captured([&] { runner.StartThreads(list); });
  // Searching backwards from position 0 matches at the start or not at all.
  EXPECT_EQ(out.rfind("\n开启进程[ 1 / 20 ]运行数据[ 1 / 1 ]only", 0), 0u);
  EXPECT_NE(out.find("\n进程完成[ 1 / 1 ]"), std::string::npos);
}

}  // namespace
