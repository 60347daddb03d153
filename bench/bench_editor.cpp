// Script editor: opening and colouring a 10^5-line script, typing at its end, and a key
// press with its repaint beside QPlainTextEdit on the same script.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalEditView.h"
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

// ---- A key press and its repaint, ours beside QPlainTextEdit ---------------------------

// Lua colouring with state across lines: long comments and long strings (--[[ ]], [[ ]]),
// line comments, strings, numbers and keywords.
class LuaEditView : public CCrystalEditView {
 public:
  uint32_t ParseLine(uint32_t cookie, int line, std::vector<TEXTBLOCK>* runs) override {
    const char* s = GetLineChars(line);
    const int n = GetLineLength(line);
    if (!s) return cookie;
    auto add = [&](int at, int colour) {
      if (runs) runs->push_back({at, colour});
    };
    int i = 0;
    if (cookie) {  // inside a long comment (1) or string (2)
      add(0, cookie == 1 ? COLORINDEX_COMMENT : COLORINDEX_STRING);
      const char* close = static_cast<const char*>(memmem(s, n, "]]", 2));
      if (!close) return cookie;
      i = static_cast<int>(close - s) + 2;
      add(i, COLORINDEX_NORMALTEXT);
      cookie = 0;
    }
    static const char* const kKeywords[] = {"local", "function", "end", "if", "then", "else", "elseif",
                                            "for", "do", "while", "return", "and", "or", "not", "nil"};
    while (i < n) {
      const char c = s[i];
      if (c == '-' && i + 1 < n && s[i + 1] == '-') {
        add(i, COLORINDEX_COMMENT);
        if (i + 3 < n && s[i + 2] == '[' && s[i + 3] == '[') {
          const char* close = static_cast<const char*>(memmem(s + i + 4, n - i - 4, "]]", 2));
          if (!close) return 1;
          i = static_cast<int>(close - s) + 2;
          add(i, COLORINDEX_NORMALTEXT);
          continue;
        }
        return 0;
      }
      if (c == '[' && i + 1 < n && s[i + 1] == '[') {
        add(i, COLORINDEX_STRING);
        const char* close = static_cast<const char*>(memmem(s + i + 2, n - i - 2, "]]", 2));
        if (!close) return 2;
        i = static_cast<int>(close - s) + 2;
        add(i, COLORINDEX_NORMALTEXT);
        continue;
      }
      if (c == '"' || c == '\'') {
        int j = i + 1;
        while (j < n && s[j] != c) j += s[j] == '\\' ? 2 : 1;
        add(i, COLORINDEX_STRING);
        i = std::min(j + 1, n);
        add(i, COLORINDEX_NORMALTEXT);
        continue;
      }
      if (c >= '0' && c <= '9') {
        int j = i;
        while (j < n && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
        add(i, COLORINDEX_NUMBER);
        add(j, COLORINDEX_NORMALTEXT);
        i = j;
        continue;
      }
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
        int j = i;
        while (j < n && ((s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z') || s[j] == '_' ||
                         (s[j] >= '0' && s[j] <= '9')))
          ++j;
        const std::string_view word(s + i, j - i);
        for (const char* k : kKeywords)
          if (word == k) {
            add(i, COLORINDEX_KEYWORD);
            add(j, COLORINDEX_NORMALTEXT);
            break;
          }
        i = j;
        continue;
      }
      ++i;
    }
    return 0;
  }
};

// A site-layout script of a few thousand lines: functions with tabs, long comments,
// strings with Chinese text, survey coordinates.
const std::vector<std::string>& TypingScript() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    char buf[256];
    for (int f = 0; out.size() < 3000; ++f) {
      out.push_back("--[[ Block " + std::to_string(f) + ": pad and drainage for one building.");
      out.push_back("     Levels are metres above datum; \xE5\x9D\x90\xE6\xA0\x87 in the site grid. ]]");
      snprintf(buf, sizeof buf, "function Block%d(origin, width, depth)", f);
      out.push_back(buf);
      out.push_back("\tlocal pts = {}");
      for (int k = 0; k < 8; ++k) {
        snprintf(buf, sizeof buf, "\tpts[%d] = QC_Point(origin.x + %d.25 * width, 4012345.5 + %d.5, 0) -- \xE8\xA7\x92\xE7\x82\xB9 %d",
                 k + 1, k, 500000 + k * 3, k);
        out.push_back(buf);
      }
      out.push_back("\tif width > 12.5 and depth > 8 then");
      out.push_back("\t\tQC_Print(\"\xE5\xAE\xBD\xE5\xBA\xA6\" .. width .. \" m, depth \" .. depth)");
      out.push_back("\telse");
      out.push_back("\t\treturn nil");
      out.push_back("\tend");
      out.push_back("\treturn QC_Polyline(pts, true)");
      out.push_back("end");
      out.push_back("");
    }
    return out;
  }();
  return lines;
}

// The same script with one line in the middle far longer than the view is wide.
const std::vector<std::string>& LongLineScript() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out = TypingScript();
    out[out.size() / 2] += " -- " + std::string(400, 'a');
    return out;
  }();
  return lines;
}

// The script a case types into: range(0) 2 is the long line's.
const std::vector<std::string>& ScriptFor(int kind) { return kind == 2 ? LongLineScript() : TypingScript(); }

// Where the typing goes: the middle of a code line in the middle of the file (a byte
// offset that starts a character), the end of the file, or (kind 2) the end of the long
// line, past the view's right edge.
QPoint TypingPoint(const std::vector<std::string>& lines, int kind) {
  if (kind == 2) {
    const int line = static_cast<int>(lines.size()) / 2;
    return QPoint(static_cast<int>(lines[line].size()), line);
  }
  const bool middle = kind == 0;
  if (!middle) return QPoint(static_cast<int>(lines.back().size()), static_cast<int>(lines.size()) - 1);
  int line = static_cast<int>(lines.size()) / 2;
  while (lines[line].find("QC_Point") == std::string::npos) ++line;
  const std::string& s = lines[line];
  int x = static_cast<int>(s.size()) / 2;
  while (x > 0 && (static_cast<unsigned char>(s[x]) & 0xC0) == 0x80) --x;
  return QPoint(x, line);
}

void SendKey(QWidget* w, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void Show(QWidget* w) {
  w->resize(900, 700);
  w->show();
  w->activateWindow();
  w->setFocus();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Each iteration is one key press and the repaint it asks for: a character, then a
// Backspace that takes it away again, so the text stays the same size. range(0): 0 types
// in the middle of a line in the middle of the file, 1 at the end of the file, 2 at the
// end of a line longer than the view is wide (each character scrolls the view).
void BM_KeyPressOurs(benchmark::State& state) {
  App();
  const std::vector<std::string>& lines = ScriptFor(static_cast<int>(state.range(0)));
  CCrystalTextBuffer buffer;
  buffer.InitNew();
  buffer.Load(lines);
  LuaEditView view;
  view.AttachToBuffer(&buffer);
  Show(&view);
  const QPoint at = TypingPoint(lines, static_cast<int>(state.range(0)));
  view.SetAnchor(at);
  view.SetCursorPos(at);
  view.SetSelection(at, at);
  view.EnsureVisible(at);
  QApplication::processEvents();
  bool type = true;
  for (auto _ : state) {
    if (type) SendKey(&view, Qt::Key_X, QStringLiteral("x"));
    else SendKey(&view, Qt::Key_Backspace, QString());
    type = !type;
    QApplication::processEvents();
  }
  if (buffer.GetLineCount() != static_cast<int>(lines.size())) state.SkipWithError("typing changed the line count");
  view.DetachFromBuffer();
}

void BM_KeyPressPlainTextEdit(benchmark::State& state) {
  App();
  const std::vector<std::string>& lines = ScriptFor(static_cast<int>(state.range(0)));
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  text.pop_back();
  QPlainTextEdit edit;
  edit.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setPlainText(QString::fromStdString(text));
  Show(&edit);
  const QPoint at = TypingPoint(lines, static_cast<int>(state.range(0)));
  QTextCursor c(edit.document()->findBlockByNumber(at.y()));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                 static_cast<int>(QString::fromUtf8(lines[at.y()].data(), at.x()).size()));
  edit.setTextCursor(c);
  edit.ensureCursorVisible();
  QApplication::processEvents();
  bool type = true;
  for (auto _ : state) {
    if (type) SendKey(&edit, Qt::Key_X, QStringLiteral("x"));
    else SendKey(&edit, Qt::Key_Backspace, QString());
    type = !type;
    QApplication::processEvents();
  }
}

}  // namespace

BENCHMARK(BM_KeyPressOurs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPressPlainTextEdit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
