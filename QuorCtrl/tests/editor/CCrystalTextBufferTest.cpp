/*
 * Drives a text buffer through loading, editing, flagging and saving, and judges it by its lines,
 * by the bytes it writes and by the calls its views receive. WriteTemp makes a file for
 * LoadFromFile, ReadAll fetches what SaveToFile wrote, and BufferLines gives a vector to compare
 * whole. Edits take a line and then a byte offset, whereas a QPoint holds the offset in x and the
 * line in y. Tests that attach a view create the widget application first and detach the view at
 * the end, while the buffer still exists.
 */
#include "QuorCtrl/editor/CCrystalTextBuffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalTextView.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "QuorWidgetTest.h"

namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement, before a
// loader can open the path. Binary mode keeps CR and LF as given, and the string is written by its
// length, zero bytes included.
std::string WriteTemp(const std::string& bytes, const std::string& ext = ".lua") {
  const std::string path = plat::UniqueTempPath("buf", ext);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ReadAll(const std::string& path) {
  std::string data;
  plat::ReadWholeFile(path, data);
  return data;
}

// A text that ends in a line end gives a last empty string: "a\r\nb\r\n" becomes "a", "b" and "".
// Only a buffer without lines, as after FreeAll, gives an empty vector.
std::vector<std::string> BufferLines(const CCrystalTextBuffer& b) {
  std::vector<std::string> out;
  for (int i = 0; i < b.GetLineCount(); ++i) out.push_back(b.GetLineString(i));
  return out;
}

// Records what the buffer tells its views.
class RecordingView : public CCrystalTextView {
 public:
  struct Call {
    uint32_t flags;
    int line;
  };
  // Notes the call and then passes it on, so the view still reacts to the change as a plain one
  // would.
  void UpdateView(CCrystalTextView* src, CCrystalTextBuffer::CUpdateContext* ctx, uint32_t flags, int line) override {
    calls.push_back({flags, line});
    CCrystalTextView::UpdateView(src, ctx, flags, line);
  }
  std::vector<Call> calls;
};

}  // namespace

TEST(CCrystalTextBuffer, LoadSplitsAtEveryLineEndAndDetectsTheStyle) {
  struct Case {
    std::string bytes;
    // In each row with line ends this is the style of the first one, so the mixed "a\r\nb\nc\rd"
    // counts as DOS and "x\r\r\ny" as MAC. The empty file has none and comes out as DOS.
    int style;
    std::vector<std::string> lines;
  } cases[] = {
      {"", CCrystalTextBuffer::CRLF_DOS, {""}},
      {"a\r\nb\r\n", CCrystalTextBuffer::CRLF_DOS, {"a", "b", ""}},
      {"a\nb\nc", CCrystalTextBuffer::CRLF_UNIX, {"a", "b", "c"}},
      // The Windows editor's "UNIX" files: LF CR between lines.
      {"a\n\rb\n\r", CCrystalTextBuffer::CRLF_UNIX, {"a", "b", ""}},
      // Classic CR-only files break at every CR.
      {"a\rb\rc", CCrystalTextBuffer::CRLF_MAC, {"a", "b", "c"}},
      // CR CR LF is a lone CR and then a CR LF: two line ends, no CR kept in a line.
      {"x\r\r\ny", CCrystalTextBuffer::CRLF_MAC, {"x", "", "y"}},
      {"a\r\nb\nc\rd", CCrystalTextBuffer::CRLF_DOS, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    CCrystalTextBuffer b;
    ASSERT_TRUE(b.LoadFromFile(WriteTemp(c.bytes))) << c.bytes;
    EXPECT_EQ(b.GetCRLFMode(), c.style) << c.bytes;
    EXPECT_EQ(BufferLines(b), c.lines) << c.bytes;
    EXPECT_FALSE(b.IsModified());
    EXPECT_TRUE(b.IsInitialized());
  }
}

TEST(CCrystalTextBuffer, LongLinesAndLineEndsAcrossReadChunksLoadWhole) {
  // With 32767 letters the CR is byte 32767 and the LF byte 32768, counted from zero. A reader
  // taking 32768 bytes at a time finds the pair split between two reads and must still count one
  // line end, or the text would have four lines.
  std::string first(32767, 'a');
  const std::string bytes = first + "\r\n" + std::string(300, 'b') + "\r\nend";
  CCrystalTextBuffer b;
  ASSERT_TRUE(b.LoadFromFile(WriteTemp(bytes)));
  ASSERT_EQ(b.GetLineCount(), 3);
  EXPECT_EQ(b.GetLineLength(0), 32767);
  EXPECT_EQ(b.GetLineLength(1), 300);
  EXPECT_EQ(b.GetLineString(2), "end");
}

TEST(CCrystalTextBuffer, SaveWritesTheStylesLineEndsAndNoneAfterTheLastLine) {
  struct Case {
    int style;
    std::string bytes;
  } cases[] = {
      {CCrystalTextBuffer::CRLF_DOS, "a\r\n"},
      {CCrystalTextBuffer::CRLF_UNIX, "a\n"},  // LF, as a Unix file has it
      {CCrystalTextBuffer::CRLF_MAC, "a\r"},
  };
  for (const auto& c : cases) {
    CCrystalTextBuffer b;
    b.InitNew(c.style);
    int el = 0, ec = 0;
    // The inserted LF only splits the text into "a" and an empty line; the style given to InitNew
    // decides which bytes SaveToFile puts between the two.
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "a\n", el, ec, CCrystalTextBuffer::ACTION_TYPING));
    const std::string path = plat::UniqueTempPath("save", ".lua");
    ASSERT_TRUE(b.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), c.bytes) << c.style;
    EXPECT_FALSE(b.IsModified());
  }
  // An empty text writes an empty file; a loaded DOS file comes back byte for byte.
  CCrystalTextBuffer empty;
  empty.InitNew();
  const std::string path = plat::UniqueTempPath("empty", ".lua");
  ASSERT_TRUE(empty.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), "");
  CCrystalTextBuffer dos;
  ASSERT_TRUE(dos.LoadFromFile(WriteTemp("a\r\nb\r\n")));
  ASSERT_TRUE(dos.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), "a\r\nb\r\n");
  // A legacy LF CR file is written back with LF.
  CCrystalTextBuffer legacy;
  ASSERT_TRUE(legacy.LoadFromFile(WriteTemp("a\n\rb")));
  // The path still holds the six bytes of the DOS save, so the three-byte result also shows that a
  // save replaces the old content whole.
  ASSERT_TRUE(legacy.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), "a\nb");
}

TEST(CCrystalTextBuffer, CodePage936FilesAreConvertedOnLoadAndWrittenBackIn936) {
  const std::string utf8 = "-- \xE4\xB8\xAD\xE6\x96\x87\r\nprint(1)";  // "中文"
  const std::string gbk = plat::Utf8ToGbk(utf8);
  // The test rests on this: bytes that were also valid UTF-8 could be loaded as such, and the
  // encoding check below would prove nothing.
  ASSERT_FALSE(plat::IsValidUtf8(gbk));
  CCrystalTextBuffer b;
  ASSERT_TRUE(b.LoadFromFile(WriteTemp(gbk)));
  EXPECT_EQ(b.GetFileEncoding(), CCrystalTextBuffer::ENC_CP936);
  // Lines are held as UTF-8 whatever the file's encoding, so offsets into them count UTF-8 bytes.
  EXPECT_EQ(b.GetLineString(0), "-- \xE4\xB8\xAD\xE6\x96\x87");
  const std::string path = plat::UniqueTempPath("gbk", ".lua");
  ASSERT_TRUE(b.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), gbk);
  // A character 936 cannot hold makes the file UTF-8 rather than lose it.
  int el = 0, ec = 0;
  ASSERT_TRUE(b.InsertText(nullptr, 1, 0, "\xF0\x9F\x98\x80", el, ec, 0));  // U+1F600
  ASSERT_TRUE(b.SaveToFile(path));
  // The whole file changes encoding, the two older characters included; a mix of both encodings
  // would be unreadable. The CR LF stays.
  EXPECT_EQ(ReadAll(path), "-- \xE4\xB8\xAD\xE6\x96\x87\r\n\xF0\x9F\x98\x80print(1)");
}

TEST(CCrystalTextBuffer, ByteOrderMarksAreReadAndWrittenBack) {
  const std::string bom = "\xEF\xBB\xBFx\n";
  CCrystalTextBuffer b;
  ASSERT_TRUE(b.LoadFromFile(WriteTemp(bom)));
  EXPECT_EQ(b.GetLineString(0), "x");
  const std::string path = plat::UniqueTempPath("bom", ".lua");
  ASSERT_TRUE(b.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), bom);

  // The length is given because a plain C string would end at the first zero byte. Ten bytes are
  // the mark and four two-byte units. The literal is split after \xFE since the "a" that follows
  // is a hex digit and would be read into the escape.
  const std::string utf16(std::string("\xFF\xFE" "a\0\r\0\n\0\x2D\x4E", 10));  // "a" CR LF "中"
  CCrystalTextBuffer w;
  ASSERT_TRUE(w.LoadFromFile(WriteTemp(utf16)));
  EXPECT_EQ(BufferLines(w), (std::vector<std::string>{"a", "\xE4\xB8\xAD"}));
  ASSERT_TRUE(w.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), utf16);
}

TEST(CCrystalTextBuffer, FailedLoadLeavesTextAndViewsUntouched) {
  quortest::WidgetApp();
  CCrystalTextBuffer b;
  ASSERT_TRUE(b.LoadFromFile(WriteTemp("keep\nme")));
  RecordingView view;
  view.AttachToBuffer(&b);
  int el = 0, ec = 0;
  // Leaves a modified text with an undo record, so a failed load that reset either would show
  // below.
  b.InsertText(nullptr, 0, 0, "x", el, ec, 0);
  view.calls.clear();
  const std::string dir = plat::ProcessTempDir();
  EXPECT_FALSE(b.LoadFromFile(dir + "/missing.lua"));
  EXPECT_FALSE(b.LoadFromFile(dir));                                      // a folder
  // The length of 7 keeps the zero byte and the letters after it; without it the file would hold
  // just the text "bin".
  EXPECT_FALSE(b.LoadFromFile(WriteTemp(std::string("bin\0ary", 7))));  // binary data
  EXPECT_EQ(BufferLines(b), (std::vector<std::string>{"xkeep", "me"}));
  EXPECT_TRUE(b.IsModified());
  EXPECT_TRUE(b.CanUndo());
  EXPECT_TRUE(view.calls.empty());
  view.DetachFromBuffer();
}

TEST(CCrystalTextBuffer, ReadOnlyFileLoadsReadOnlyAndRefusesEdits) {
  const std::string path = WriteTemp("a");
  ::chmod(path.c_str(), 0444);
  CCrystalTextBuffer b;
  ASSERT_TRUE(b.LoadFromFile(path));
  EXPECT_TRUE(b.GetReadOnly());
  int el = -1, ec = -1;
  EXPECT_FALSE(b.InsertText(nullptr, 0, 0, "x", el, ec, 0));
  EXPECT_FALSE(b.DeleteText(nullptr, 0, 0, 0, 1, 0));
  EXPECT_EQ(b.GetLineString(0), "a");
  // A refused edit leaves no trace: neither the modified flag nor an undo record.
  EXPECT_FALSE(b.IsModified());
  EXPECT_FALSE(b.CanUndo());
}

TEST(CCrystalTextBuffer, InsertedTextBreaksAtLfCrLfAndCr) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    int endLine, endChar;
  } cases[] = {
      {"x\ny", {"x", "y12"}, 1, 1},
      {"x\r\ny", {"x", "y12"}, 1, 1},
      {"x\ry", {"x", "y12"}, 1, 1},
      {"a\n\nb\r\n", {"a", "", "b", "12"}, 3, 0},
      {"xy", {"xy12"}, 0, 2},
  };
  for (const auto& c : cases) {
    CCrystalTextBuffer b;
    b.InitNew();
    int el = 0, ec = 0;
    b.InsertText(nullptr, 0, 0, "12", el, ec, 0);
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, c.text, el, ec, 0)) << c.text;
    EXPECT_EQ(BufferLines(b), c.lines) << c.text;
    EXPECT_EQ(el, c.endLine) << c.text;
    EXPECT_EQ(ec, c.endChar) << c.text;
  }
}

TEST(CCrystalTextBuffer, StalePositionsAreRefusedOrClamped) {
  CCrystalTextBuffer b;
  b.InitNew();
  int el = 0, ec = 0;
  ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "ab\xE4\xB8\xAD" "c\nxyz", el, ec, 0));
  const auto before = BufferLines(b);
  // Lines outside the text are refused.
  EXPECT_FALSE(b.InsertText(nullptr, 5, 0, "q", el, ec, 0));
  EXPECT_FALSE(b.InsertText(nullptr, -1, 0, "q", el, ec, 0));
  EXPECT_FALSE(b.DeleteText(nullptr, 0, 0, 7, 0, 0));
  EXPECT_FALSE(b.DeleteText(nullptr, 1, 0, 0, 0, 0));  // end before start
  EXPECT_EQ(BufferLines(b), before);
  // Offsets past the end are clamped; one inside a character moves to its start.
  ASSERT_TRUE(b.InsertText(nullptr, 1, 99, "!", el, ec, 0));
  EXPECT_EQ(b.GetLineString(1), "xyz!");
  // Offset 3 is the second byte of the character, so the bar goes in at 2.
  ASSERT_TRUE(b.InsertText(nullptr, 0, 3, "|", el, ec, 0));
  EXPECT_EQ(b.GetLineString(0), "ab|\xE4\xB8\xAD" "c");
  // A deletion never leaves half a character: start snaps back, end forward.
  ASSERT_TRUE(b.DeleteText(nullptr, 0, 5, 0, 6, 0));
  EXPECT_EQ(b.GetLineString(0), "ab|c");
  EXPECT_EQ(b.GetLineLength(-1), 0);
  EXPECT_EQ(b.GetLineLength(2), 0);
  EXPECT_EQ(b.GetLineChars(2), nullptr);
  EXPECT_EQ(b.GetLineFlags(7), 0u);
}

TEST(CCrystalTextBuffer, UpdateContextsMovePoints) {
  // Insertion from (2,1) to (3,2).
  CCrystalTextBuffer::CInsertContext ins(QPoint(2, 1), QPoint(3, 2));
  struct Case {
    QPoint in, out;
  } insCases[] = {{{5, 0}, {5, 0}}, {{4, 3}, {4, 4}}, {{2, 1}, {2, 1}}, {{1, 1}, {1, 1}}, {{4, 1}, {5, 2}}};
  for (auto c : insCases) {
    QPoint p = c.in;
    ins.AdjustPoint(p);
    EXPECT_EQ(p, c.out) << c.in.x() << "," << c.in.y();
  }
  // Deletion from (2,1) to (3,2).
  CCrystalTextBuffer::CDeleteContext del(QPoint(2, 1), QPoint(3, 2));
  Case delCases[] = {{{5, 0}, {5, 0}}, {{4, 4}, {4, 3}}, {{5, 2}, {4, 1}}, {{1, 2}, {2, 1}},
                     {{4, 1}, {2, 1}}, {{1, 1}, {1, 1}}};
  for (auto c : delCases) {
    QPoint p = c.in;
    del.AdjustPoint(p);
    EXPECT_EQ(p, c.out) << c.in.x() << "," << c.in.y();
  }
}

TEST(CCrystalTextBuffer, ChangesAreReportedToEveryViewWithTheirHints) {
  quortest::WidgetApp();
  CCrystalTextBuffer b;
  RecordingView v1, v2;
  v1.AttachToBuffer(&b);
  v2.AttachToBuffer(&b);
  // Comes after the views attach, so that they receive the reset as their first call.
  b.InitNew();
  ASSERT_EQ(v1.calls.size(), 1u);
  EXPECT_EQ(v1.calls[0].flags, 0x1000u);
  EXPECT_EQ(v1.calls[0].line, -1);
  int el = 0, ec = 0;
  b.InsertText(nullptr, 0, 0, "ab", el, ec, 0);
  b.InsertText(nullptr, 0, 1, "\n", el, ec, 0);
  b.DeleteText(nullptr, 0, 1, 1, 0, 0);
  b.DeleteText(nullptr, 0, 0, 0, 1, 0);
  for (auto* v : {&v1, &v2}) {
    ASSERT_EQ(v->calls.size(), 5u);
    // The edits that keep the number of lines, calls 1 and 4, carry 0x0101; the two that add or
    // remove a line end carry 0x0003.
    EXPECT_EQ(v->calls[1].flags, 0x0101u);
    EXPECT_EQ(v->calls[2].flags, 0x0003u);
    EXPECT_EQ(v->calls[3].flags, 0x0003u);
    EXPECT_EQ(v->calls[4].flags, 0x0101u);
  }
  // A cursor right of an insertion point moves with the text; one on it stays.
  b.InitNew();
  b.InsertText(nullptr, 0, 0, "abcd", el, ec, 0);
  v1.SetCursorPos(QPoint(2, 0));
  v2.SetCursorPos(QPoint(3, 0));
  b.InsertText(nullptr, 0, 2, "XY", el, ec, 0);
  EXPECT_EQ(v1.GetCursorPos(), QPoint(2, 0));
  EXPECT_EQ(v2.GetCursorPos(), QPoint(5, 0));
  // A deleted range holding the cursor leaves it at the range's start.
  b.DeleteText(nullptr, 0, 1, 0, 6, 0);
  EXPECT_EQ(v2.GetCursorPos(), QPoint(1, 0));
  v2.DetachFromBuffer();
  // Cleared after v2 has left, so what the lists hold next comes from the one insertion below.
  v1.calls.clear();
  v2.calls.clear();
  b.InsertText(nullptr, 0, 0, "z", el, ec, 0);
  EXPECT_EQ(v1.calls.size(), 1u);
  EXPECT_TRUE(v2.calls.empty());
  v1.DetachFromBuffer();
}

TEST(CCrystalTextBuffer, LineFlagsTakeOneBitAndCanMarkASingleLine) {
  quortest::WidgetApp();
  CCrystalTextBuffer b;
  b.InitNew();
  for (int i = 0; i < 6; ++i) b.InsertLine("l");
  RecordingView v;
  v.AttachToBuffer(&b);
  v.calls.clear();
  // The mask has two bits set, so the call is refused without changing a flag or telling a view.
  b.SetLineFlag(1, 0x30000, true, false);
  EXPECT_EQ(b.GetLineFlags(1), 0u);
  EXPECT_TRUE(v.calls.empty());
  b.SetLineFlag(2, CCrystalTextBuffer::LF_ERROR_LINE, true, false);
  v.calls.clear();
  b.SetLineFlag(5, CCrystalTextBuffer::LF_ERROR_LINE, true, true);
  EXPECT_EQ(b.GetLineFlags(2), 0u);
  EXPECT_EQ(b.GetLineFlags(5), CCrystalTextBuffer::LF_ERROR_LINE);
  ASSERT_EQ(v.calls.size(), 2u);
  EXPECT_EQ(v.calls[0].flags, 0x0300u);
  EXPECT_EQ(v.calls[0].line, 2);
  EXPECT_EQ(v.calls[1].line, 5);
  EXPECT_EQ(b.GetLineWithFlag(CCrystalTextBuffer::LF_ERROR_LINE), 5);
  EXPECT_EQ(b.GetLineWithFlag(0x3), -1);
  // -1 means the line that carries the flag.
  b.SetLineFlag(-1, CCrystalTextBuffer::LF_ERROR_LINE, false, true);
  EXPECT_EQ(b.GetLineWithFlag(CCrystalTextBuffer::LF_ERROR_LINE), -1);
  // Flags move with their line.
  b.SetLineFlag(3, 0x4, true, false);
  int el = 0, ec = 0;
  b.InsertText(nullptr, 0, 0, "new\n", el, ec, 0);
  EXPECT_EQ(b.GetLineWithFlag(0x4), 4);
  v.DetachFromBuffer();
}

TEST(CCrystalTextBuffer, BookmarkSearchWrapsAround) {
  CCrystalTextBuffer b;
  b.InitNew();
  for (int i = 0; i < 9; ++i) b.InsertLine("l");
  EXPECT_EQ(b.FindNextBookmarkLine(0), -1);
  b.SetLineFlag(3, CCrystalTextBuffer::LF_BOOKMARKS, true, false);
  // The search starts on the next line and looks at the given one last, after wrapping, so a lone
  // bookmark finds itself. With no bookmark it ends after one round with -1.
  EXPECT_EQ(b.FindNextBookmarkLine(3), 3);  // the only bookmark, on the current line
  EXPECT_EQ(b.FindPrevBookmarkLine(3), 3);
  b.SetLineFlag(7, CCrystalTextBuffer::LF_BOOKMARKS, true, false);
  EXPECT_EQ(b.FindNextBookmarkLine(3), 7);
  EXPECT_EQ(b.FindNextBookmarkLine(7), 3);
  EXPECT_EQ(b.FindNextBookmarkLine(5), 7);
  EXPECT_EQ(b.FindPrevBookmarkLine(7), 3);
  EXPECT_EQ(b.FindPrevBookmarkLine(3), 7);
  EXPECT_EQ(b.FindPrevBookmarkLine(5), 3);
}

TEST(CCrystalTextBuffer, GetTextJoinsLinesAndRawOperationsTouchNoState) {
  CCrystalTextBuffer b;
  b.InitNew();
  b.AppendLine(0, "first");
  b.InsertLine("second");
  b.InsertLine("zero", -1, 0);
  b.AppendLine(9, "ignored");
  EXPECT_FALSE(b.IsModified());
  EXPECT_FALSE(b.CanUndo());
  std::string text;
  // The end offset is exclusive: "zero" from 2, all of "first", and "second" up to 3. The string
  // is replaced, not added to, as the next call shows.
  b.GetText(0, 2, 2, 3, text);
  EXPECT_EQ(text, "ro\r\nfirst\r\nsec");
  b.GetText(0, 2, 2, 3, text, "\n");
  EXPECT_EQ(text, "ro\nfirst\nsec");
  b.GetText(1, 1, 1, 3, text);
  EXPECT_EQ(text, "ir");
  std::vector<std::string> arr;
  ASSERT_TRUE(b.Save(arr, true));
  EXPECT_EQ(arr, (std::vector<std::string>{"zero", "first", "second"}));
  b.Load({"x", "y"});
  EXPECT_EQ(b.GetLineCount(), 2);
  b.SetLineCount(4);
  EXPECT_EQ(b.GetLineCount(), 4);
  EXPECT_EQ(b.GetLineLength(3), 0);
  // Unlike InitNew, which leaves one empty line, this leaves no lines at all.
  b.FreeAll();
  EXPECT_FALSE(b.IsInitialized());
  EXPECT_EQ(b.GetLineCount(), 0);
}

TEST(CCrystalTextBuffer, BackupKeepsThePreviousFile) {
  const std::string path = WriteTemp("old");
  CCrystalTextBuffer b;
  ASSERT_TRUE(b.LoadFromFile(path));
  b.SetMakeBackup(true);
  int el = 0, ec = 0;
  b.InsertText(nullptr, 0, 0, "new ", el, ec, 0);
  ASSERT_TRUE(b.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), "new old");
  // The suffix is added to the full name, so the extension stays in front of it.
  EXPECT_EQ(ReadAll(path + ".bak"), "old");
  // A save that cannot write keeps the modified state.
  b.InsertText(nullptr, 0, 0, "x", el, ec, 0);
  EXPECT_FALSE(b.SaveToFile(plat::ProcessTempDir() + "/no/such/folder/f.lua"));
  EXPECT_TRUE(b.IsModified());
}
