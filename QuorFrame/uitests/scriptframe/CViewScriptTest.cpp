// The code page: its text in and out (lines, the string form, error marks) and the
// colouring of Lua source.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QuorFrame/ui/CViewScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorWidgetTest.h"

namespace {

using Block = CCrystalTextView::TEXTBLOCK;
constexpr int N = CCrystalTextView::COLORINDEX_NORMALTEXT;

// The colour of every byte of a line as the view would draw it.
std::string Colours(const char* line, uint32_t cookie = 0, uint32_t* next = nullptr) {
  std::vector<Block> blocks;
  const int n = static_cast<int>(std::strlen(line));
  const uint32_t out = CViewScript::ParseText(cookie, line, n, &blocks, nullptr);
  if (next) *next = out;
  std::string colours(n, '?');
  for (int i = 0; i < n; ++i) {
    int c = N;
    for (const Block& b : blocks)
      if (b.m_nStart <= i) c = b.m_nColor;
    const char* code = "??n???kcd?sp";  // normal, keyword, comment, number, string, preprocessor
    colours[i] = code[c];
  }
  return colours;
}

std::vector<std::string> Lines(CViewScript& v) {
  std::vector<std::string> out;
  v.GetScript(out);
  return out;
}

}  // namespace

TEST(ViewScript, TextGoesInAndOutUnchanged) {
  quortest::WidgetApp();
  CViewScript v;
  v.SetScript({});
  EXPECT_EQ(Lines(v), std::vector<std::string>{""});
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 0));

  const std::vector<std::string> code = {"local a = 1", "", "print(\"道路\")"};
  v.SetScript(code);
  EXPECT_EQ(Lines(v), code);
  EXPECT_FALSE(v.Buffer().IsModified());
  EXPECT_FALSE(v.Buffer().CanUndo()) << "a new text has nothing to undo";

  // Reading the page takes the error mark off its lines.
  v.Buffer().SetLineFlag(2, CCrystalTextBuffer::LF_ERROR_LINE, true, true);
  Lines(v);
  EXPECT_EQ(v.Buffer().GetLineFlags(2) & CCrystalTextBuffer::LF_ERROR_LINE, 0u);

  EXPECT_EQ(v.GetString(), "local a = 1\r\n\r\nprint(\"道路\")\r\n");
  // The string form goes back as it came, however often.
  for (int round = 0; round < 3; ++round) v.SetString(v.GetString());
  EXPECT_EQ(Lines(v), code);
  v.SetString("a\r\nb");
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"a", "b"}));
  v.SetString("");
  EXPECT_EQ(Lines(v), std::vector<std::string>{""});
}

TEST(ViewScript, LuaLinesAreColouredByTheirParts) {
  struct Case {
    const char* line;
    const char* colours;
  } cases[] = {
      {"x = 1 -- note", "nnnndnccccccc"},
      {"if a then return 0x1F end", "kknnnnnnnnkkkkkknddddnnnn"},
      {"y = 0x1G", "nnnnnnnn"},
      {"z = 1.5e+3", "nnnnddddnd"},
      {"s = \"a--b\" .. 'c'", "nnnnssssssnnnnsss"},
      {"#define X 1", "ppppppppppp"},
      {"  --[[ block", "nnnncccccccc"},
      {"a = b // c", "nnnnnncccc"},
  };
  for (const Case& c : cases) EXPECT_EQ(Colours(c.line), c.colours) << c.line;
}

TEST(ViewScript, BlockCommentsAndContinuationsCarryToTheNextLine) {
  uint32_t state = 0;
  Colours("x = 1 --[[ open", 0, &state);
  EXPECT_EQ(state, 4u);
  EXPECT_EQ(Colours("still inside", state, &state), "cccccccccccc");
  EXPECT_EQ(state, 4u);
  EXPECT_EQ(Colours("end --]] y = 2", state, &state).substr(0, 8), "cccccccc");
  EXPECT_EQ(state, 0u);
  // An open string passes on only over a trailing backslash.
  Colours("s = \"abc\\", 0, &state);
  EXPECT_EQ(state, 8u);
  Colours("s = \"abc", 0, &state);
  EXPECT_EQ(state, 0u);
  // An empty line keeps only an open block comment.
  EXPECT_EQ(CViewScript::ParseText(4 | 8, "", 0, nullptr, nullptr), 4u);
}

// The keyword file the install ships names Lua's words; a page made the way the editor
// makes it colours them, and a word the file does not name stays plain.
TEST(ViewScript, ThePagesColourTheShippedLuaKeywords) {
  quortest::WidgetApp();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString help = root.filePath("Help/ScriptHelp");
  ASSERT_TRUE(QDir().mkpath(help));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_TEST_SOURCE_DIR "/../data/Help/ScriptHelp/Lua.html"),
                          help + "/Lua.html"));
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string oldModule = g->m_sModuleFile;
  g->SetModuleFile(root.filePath("bin/QuorScript").toStdString());
  struct Restore {
    CSTDGlobeInfo* g;
    std::string file;
    ~Restore() { g->SetModuleFile(file); }
  } restore{g, oldModule};

  struct Page : CViewScript {
    using CViewScript::ParseLine;
  } page;
  page.OnInitialUpdate();
  const std::string line = "local function f() if a then return nil end end";
  page.SetScript({line});
  std::vector<CCrystalTextView::TEXTBLOCK> blocks;
  page.ParseLine(0, 0, &blocks);
  auto colourAt = [&](size_t i) {
    int c = N;
    for (const Block& b : blocks)
      if (b.m_nStart <= static_cast<int>(i)) c = b.m_nColor;
    return c;
  };
  constexpr int K = CCrystalTextView::COLORINDEX_KEYWORD;
  for (const char* w : {"local", "function", "if", "then", "return", "nil", "end"})
    EXPECT_EQ(colourAt(line.find(w)), K) << w;
  EXPECT_EQ(colourAt(line.find(" f(") + 1), N);
  EXPECT_EQ(colourAt(line.find(" a ") + 1), N);
}
