/*
 * Checks the file classes against real files in fresh folders, and the memory file on its own. The
 * disk tests prepare a folder, act through the class under test and then read the result back with
 * separate helpers, so a wrong write cannot be hidden by a matching wrong read. Scopes matter
 * here: several tests let a file object go out of scope before they look at what it left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "QuorFullDisk.h"
#include "QuorTestUtil.h"
#include "platform/ArchiveFile.h"

using plat::CFile;

TEST(ArchiveFile, PathsAcceptBackslashesAndIgnoreCaseWhenMissing) {
  std::string dir = quortest::FreshDir("paths");
  quortest::WriteFile(dir + "/Sub/Data.TXT", "x");
  EXPECT_EQ(CFile::ResolvePath(dir + "/Sub/Data.TXT"), dir + "/Sub/Data.TXT");
  // Separators and case both differ from the disk, and the result takes the spelling found there
  // for the folder and the file.
  EXPECT_EQ(CFile::ResolvePath(dir + "\\sub\\data.txt"), dir + "/Sub/Data.TXT");
  // A new file in an existing folder keeps its own name.
  EXPECT_EQ(CFile::ResolvePath(dir + "/SUB/new.txt"), dir + "/Sub/new.txt");
  CFile f;
  ASSERT_TRUE(f.Open(dir + "/sub/DATA.txt", CFile::modeRead));
  EXPECT_EQ(f.GetLength(), 1u);
}

TEST(ArchiveFile, OpenFailureFillsTheErrorRecord) {
  std::string dir = quortest::FreshDir("openfail");
  CFile f;
  plat::CFileException e;
  EXPECT_FALSE(f.Open(dir + "/missing.bin", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, plat::CFileException::fileNotFound);
  EXPECT_NE(e.GetErrorMessage().find("missing.bin"), std::string::npos);
  EXPECT_FALSE(f.Open(dir, CFile::modeRead, &e));  // a folder is not a file
  // The constructor has no result to return, so it throws where Open gives false. Even modeCreate
  // does not make the missing folder.
  EXPECT_THROW(CFile(dir + "/nope/x", CFile::modeCreate | CFile::modeWrite), plat::CFileException);
}

TEST(ArchiveFile, AtomicFileReplacesOnlyOnClose) {
  std::string path = quortest::FreshDir("atomic") + "/out.bin";
  quortest::WriteFile(path, "old");
  {
    plat::CAtomicFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
    f.Write("new!", 4);
    // Until Close the target still holds its earlier bytes, although the write has already been
    // accepted.
    EXPECT_EQ(quortest::ReadFile(path), "old");
    // Destroyed without Close: the old file stays and no temporary is left.
  }
  EXPECT_EQ(quortest::ReadFile(path), "old");
  {
    plat::CAtomicFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
    f.Write("new!", 4);
    f.Close();
  }
  EXPECT_EQ(quortest::ReadFile(path), "new!");
  // Counts everything in the folder: out.bin alone gives 1, and a leftover temporary would make it
  // 2.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(ArchiveFile, AtomicFileKeepsTheTargetAfterAFailedWrite) {
  // The disk fills while the new content is written: Close reports the failure,
  // renames nothing and leaves no temporary file beside the target.
  std::string dir = quortest::FreshDir("atomicfull");
  std::string path = dir + "/out.bin";
  quortest::WriteFile(path, "old content");
  struct Case {
    const char* name;
    bool retryAfterFailure;  // a later write that happens to fit must not clear the failure
  };
  for (const Case& c : {Case{"fail then close", false}, Case{"fail, write again, close", true}}) {
    SCOPED_TRACE(c.name);
    // The body answers with a code instead of using test macros: 0 is the one good result, and
    // each other number tells which step went wrong. The 200 bytes written below cannot fit under
    // the limit of 64.
    int code = quortest::RunWithFileSizeLimit(64, [&] {
      plat::CAtomicFile f;
      if (!f.Open(path, CFile::modeCreate | CFile::modeWrite)) return 1;
      std::string big(200, 'n');
      try {
        f.Write(big.data(), big.size());
        return 2;  // the limit did not bite
      } catch (const plat::CFileException& e) {
        if (e.m_cause != plat::CFileException::diskFull) return 3;
      }
      if (c.retryAfterFailure) {
        // Rewinding and cutting the file to nothing makes room, so the single byte fits under the
        // limit. Close must still report the earlier diskFull.
        f.Seek(0, CFile::begin);
        f.SetLength(0);
        f.Write("x", 1);
      }
      try {
        f.Close();
        return 4;  // the incomplete file replaced the target
      } catch (const plat::CFileException& e) {
        return e.m_cause == plat::CFileException::diskFull ? 0 : 5;
      }
    });
    EXPECT_EQ(code, 0);
    // The target is written once, before the loop, so the second case also relies on the first
    // having left it intact.
    EXPECT_EQ(quortest::ReadFile(path), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(ArchiveFile, MemFileReadsWritesAndSeeks) {
  plat::CMemFile m(16);
  m.Write("hello world", 11);
  EXPECT_EQ(m.GetLength(), 11u);
  m.Seek(6, CFile::begin);
  char buf[16] = {};
  // From position 6 of 11 only 5 bytes remain, so the count is short and nothing is thrown. The
  // zeroed buffer supplies the terminator that the string comparison needs.
  EXPECT_EQ(m.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(m.Read(buf, 1), 0u);
  // Five back from the end of 11 is position 6, the 'w'. The write replaces it in place and the
  // length stays 11.
  m.Seek(-5, CFile::end);
  m.Write("W", 1);
  EXPECT_EQ(m.ToString(), "hello World");
  EXPECT_THROW(m.Seek(-1, CFile::begin), plat::CFileException);
  m.SetLength(20);  // grows with zeros
  EXPECT_EQ(m.ToString(), std::string("hello World") + std::string(9, '\0'));
}

TEST(ArchiveFile, StdioTextModeTranslatesLineEnds) {
  std::string path = quortest::FreshDir("stdio") + "/t.txt";
  {
    plat::CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    f.WriteString("a\nb\n");
  }
  EXPECT_EQ(quortest::ReadFile(path), "a\r\nb\r\n");

  // The last line has no line end: it must still be returned as a line, and only the call after it
  // gives false.
  quortest::WriteFile(path, "one\r\ntwo\rx\nlast");
  plat::CStdioFile f(path, CFile::modeRead | CFile::typeText);
  std::string line;
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "two\rx");  // a lone carriage return is data
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(f.ReadString(line));

  // Binary mode also splits at the line feed but removes nothing before it, so the carriage return
  // stays in the line.
  plat::CStdioFile b(path, CFile::modeRead | CFile::typeBinary);
  ASSERT_TRUE(b.ReadString(line));
  EXPECT_EQ(line, "one\r");
}
