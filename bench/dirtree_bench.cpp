// The directory tree over 10^4 files on the offscreen platform: reading one folder of
// 10^4 scripts, showing it, finding its last script, refreshing it, and opening every
// folder of a tree of 100 folders of 100 scripts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorFrame/CDirListing.h"
#include "QuorFrame/ui/CViewDirTree.h"

namespace fs = std::filesystem;

namespace {

// Times listing, showing, selecting in, refreshing and expanding a directory tree over generated
// folders of small files. The files are made once, when Data is first called, and shared by the
// benchmarks; the ones that use a widget call App first, because Qt needs an application object
// before any widget exists. After changes to the tree they run processEvents, so that work Qt has
// queued is counted too.
constexpr int kFiles = 10000;

QApplication& App() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
  static int argc = 1;
  static char arg0[] = "dirtree_bench";
  static char* argv[] = {arg0, nullptr};
  // The platform must be chosen before the application is constructed. A value already set in the
  // environment wins, so the run can be watched on a real screen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Held by pointer and never deleted, so no Qt tear-down runs among the static destructors at
  // exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// flat/ holds 10^4 scripts; nested/ 100 folders of 100. Removed at exit.
struct Folders {
  std::string root;
  Folders() {
    std::string templ = (fs::temp_directory_path() / "dirtree_bench_XXXXXX").string();
    root = mkdtemp(templ.data());
    fs::create_directories(root + "/flat");
    char name[64];
    for (int i = 0; i < kFiles; ++i) {
      // The zero padding makes name order equal number order, so script09999.qcf is the last of
      // the folder.
      std::snprintf(name, sizeof name, "/flat/script%05d.qcf", i);
      std::ofstream(root + name) << "x";
    }
    for (int d = 0; d < 100; ++d) {
      std::snprintf(name, sizeof name, "/nested/f%03d", d);
      // Creates nested/ as well on the first turn, as missing parents are made along the way.
      fs::create_directories(root + name);
      for (int i = 0; i < 100; ++i) {
        char file[96];
        std::snprintf(file, sizeof file, "%s/s%03d.qcf", name, i);
        std::ofstream(root + file) << "x";
      }
    }
  }
  ~Folders() {
    std::error_code ec;
    // The form with an error code does not throw on a file system error, which matters inside a
    // destructor.
    fs::remove_all(root, ec);
  }
};

const Folders& Data() {
  static Folders folders;
  return folders;
}

CViewDirTree* NewTree() {
  auto* tree = new CViewDirTree;
  tree->setAttribute(Qt::WA_DontShowOnScreen);
  tree->resize(300, 700);
  // The extension is set before the callers set a root path, so the first fill already has the
  // filter.
  tree->SetFileExt(".qcf");
  return tree;
}

void BM_ListFolder(benchmark::State& state) {
  // Calling Data before the loop keeps the creation of 20,000 files out of the measurement.
  const std::string folder = Data().root + "/flat";
  std::vector<CDirListing::Entry> out;
  std::string error;
  for (auto _ : state) {
    CDirListing::List(folder, {".qcf"}, CDirListing::kFiles, {}, out, error);
    benchmark::DoNotOptimize(out.size());
  }
  state.counters["files"] = static_cast<double>(out.size());
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_ShowFolderOfTenThousand(benchmark::State& state) {
  App();
  const std::string folder = Data().root + "/flat";
  for (auto _ : state) {
    CViewDirTree* tree = NewTree();
    tree->SetRootPath(folder);
    tree->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(tree->model()->rowCount());
    // Deleting the tree with its rows is part of the measured time.
    delete tree;
  }
}
BENCHMARK(BM_ShowFolderOfTenThousand)->Unit(benchmark::kMillisecond);

void BM_SelectLastAndRefresh(benchmark::State& state) {
  App();
  CViewDirTree* tree = NewTree();
  tree->SetRootPath(Data().root + "/flat");
  tree->show();
  QCoreApplication::processEvents();
  char last[64];
  // Gives script09999.qcf, the far end of the list for a search from the top.
  std::snprintf(last, sizeof last, "/flat/script%05d.qcf", kFiles - 1);
  const std::string path = Data().root + last;
  for (auto _ : state) {
    tree->SelectPath(path);
    // An invalid index is Qt's way of naming the root of a model.
    tree->OnDirReflash(QModelIndex());
    QCoreApplication::processEvents();
  }
  delete tree;
}
BENCHMARK(BM_SelectLastAndRefresh)->Unit(benchmark::kMillisecond);

void BM_OpenEveryFolderOfANestedTree(benchmark::State& state) {
  App();
  for (auto _ : state) {
    CViewDirTree* tree = NewTree();
    tree->SetRootPath(Data().root + "/nested");
    tree->show();
    char name[64];
    for (int d = 0; d < 100; ++d) {
      // Names the last script of each folder, such as /nested/f007/s099.qcf, so reaching it needs
      // the contents of that folder and not just its row.
      std::snprintf(name, sizeof name, "/nested/f%03d/s099.qcf", d);
      tree->PopulateTree(Data().root + name);
    }
    QCoreApplication::processEvents();
    delete tree;
  }
}
BENCHMARK(BM_OpenEveryFolderOfANestedTree)->Unit(benchmark::kMillisecond);

}  // namespace
