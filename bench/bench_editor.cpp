// Script editor: opening and colouring a 10^5-line script, typing at its end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "platform/Folders.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "bench_editor";
  static char* argv[] = {arg0, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// A small Lua colouring: keywords, comments to the end of the line, strings.
class LuaView : public CCrystalTextView {
 public:
  uint32_t ParseLine(uint32_t cookie, int line, std::vector<TEXTBLOCK>* runs) override {
    const char* s = GetLineChars(line);
    const int n = GetLineLength(line);
    if (!s) return cookie;
    for (int i = 0; i < n; ++i) {
      if (s[i] == '-' && i + 1 < n && s[i + 1] == '-') {
        if (runs) runs->push_back({i, COLORINDEX_COMMENT});
        return 0;
      }
      if (s[i] == '"') {
        int j = i + 1;
        while (j < n && s[j] != '"') ++j;
        if (runs) {
          runs->push_back({i, COLORINDEX_STRING});
          runs->push_back({std::min(j + 1, n), COLORINDEX_NORMALTEXT});
        }
        i = j;
      } else if (i + 5 <= n && std::string_view(s + i, 5) == "local") {
        if (runs) {
          runs->push_back({i, COLORINDEX_KEYWORD});
          runs->push_back({i + 5, COLORINDEX_NORMALTEXT});
        }
        i += 4;
      }
    }
    return 0;
  }
};

const std::string& ScriptPath() {
  static const std::string path = [] {
    const std::string p = plat::UniqueTempPath("bench_editor", ".lua");
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < 100000; ++i)
      out << "local v" << i << " = QC_Point(" << i << ", 2.5) -- \xE4\xB8\xAD\xE6\x96\x87 \"text\"\r\n";
    return p;
  }();
  return path;
}

void BM_OpenAndColour(benchmark::State& state) {
  App();
  const std::string& path = ScriptPath();
  LuaView view;
  view.resize(800, 600);
  view.show();
  for (auto _ : state) {
    CCrystalTextBuffer buffer;
    view.AttachToBuffer(&buffer);
    if (!buffer.LoadFromFile(path)) state.SkipWithError("load failed");
    // Colouring the last screen needs every line's end state before it.
    view.ScrollToLine(buffer.GetLineCount() - view.GetScreenLines());
    QPixmap shot = view.viewport()->grab();
    benchmark::DoNotOptimize(shot);
    view.DetachFromBuffer();
  }
}
BENCHMARK(BM_OpenAndColour)->Unit(benchmark::kMillisecond);

void BM_TypeAtEnd(benchmark::State& state) {
  App();
  CCrystalTextBuffer buffer;
  LuaView view;
  view.resize(800, 600);
  view.AttachToBuffer(&buffer);
  buffer.LoadFromFile(ScriptPath());
  view.show();
  view.MoveCtrlEnd(false);
  view.viewport()->repaint();
  for (auto _ : state) {
    const int last = buffer.GetLineCount() - 1;
    int el = 0, ec = 0;
    buffer.BeginUndoGroup(true);
    buffer.InsertText(&view, last, buffer.GetLineLength(last), "x", el, ec, CCrystalTextBuffer::ACTION_TYPING);
    buffer.FlushUndoGroup(&view);
    view.SetCursorPos(QPoint(ec, el));
    view.viewport()->repaint();
  }
}
BENCHMARK(BM_TypeAtEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
