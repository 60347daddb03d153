/*
 * Checks how CAcSysFileOpr reads shape font folders, line type files and command alias files, and
 * how it writes the alias files back. The tests that touch files put literal bytes into a FreshDir
 * folder of their own, call the function and compare the resulting lists or the bytes on disk. The
 * alias tests go through load, edit and save: a record carries its parsed fields together with its
 * raw line, so untouched lines can return unchanged while edited ones are rebuilt. Saves that are
 * expected to fail run under a UiRecorder, which collects what would be reported.
 */
#include "QuorCtrl/cad/CAcSysFileOpr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "UiRecorder.h"
#include "../CtrlTestUtil.h"

namespace fs = std::filesystem;

namespace {

using ctrltest::FreshDir;

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next call reads them. Binary mode keeps "\r\n" as written.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
  std::string s;
  plat::ReadWholeFile(path, s);
  return s;
}

}  // namespace

TEST(CAcSysFileOpr, ShxFolderSplitsBigFontsAndSkipsDamagedFiles) {
  const std::string dir = FreshDir("shx");
  Write(dir + "/hztxt.shx", "AutoCAD-86 bigfont 1.0\r\n\x1a\x01");
  Write(dir + "/txt.shx", "AutoCAD-86 shapes 1.0\r\n\x1a");
  // The extension matches in either case, and the name is returned as spelled on disk.
  Write(dir + "/a.SHX", "AutoCAD-86 shapes 1.0\r\n");
  Write(dir + "/caps.shx", "AutoCAD-86 BIGFONT 1.0\r\n");  // capitals: a shape font
  Write(dir + "/.shx", "AutoCAD-86 bigfont 1.0\r\n");      // name too short
  Write(dir + "/notes.txt", "bigfont");
  Write(dir + "/empty.shx", "");                            // damaged: nothing in it
  fs::create_directories(dir + "/folder.shx");             // cannot be read as a file
  fs::create_symlink(dir + "/gone.bin", dir + "/dangling.shx");

  // Old entries show that both lists are emptied first, unlike ReadLineTypeFile, which appends.
  std::vector<std::string> normal{"stale"}, big{"stale"};
  int unreadable = -1;
  EXPECT_EQ(CAcSysFileOpr::EnumerateShxFonts(normal, big, dir + "/", &unreadable), 1);
  EXPECT_EQ(normal, (std::vector<std::string>{"a.SHX", "caps.shx", "txt.shx"}));
  EXPECT_EQ(big, (std::vector<std::string>{"hztxt.shx"}));
  // The empty file, the folder and the dangling link make three. ".shx" and "notes.txt" are passed
  // over without being counted.
  EXPECT_EQ(unreadable, 3);

  // A missing folder gives two empty lists and still 1.
  EXPECT_EQ(CAcSysFileOpr::EnumerateShxFonts(normal, big, dir + "/nowhere/"), 1);
  EXPECT_TRUE(normal.empty());
  EXPECT_TRUE(big.empty());
}

// A name line needs a star at its start and a comma. The note, the pattern line "A,.5,-.25", the
// line without a comma and the blank line add nothing.
TEST(CAcSysFileOpr, LineTypeFileSkipsCommentsAndStartsWithContinuous) {
  const std::string dir = FreshDir("lin");
  const std::string lin = dir + "/test.lin";
  Write(lin,
        ";;  *Note, a comment that names no line type\r\n"
        "*CONTINUOUS,Solid line\r\n"
        "*DASHED,Dashed __ __ __\r\n"
        "A,.5,-.25\r\n"
        "*NOCOMMA line\r\n"
        "\r\n"
        "*CENTER, Center ____ _ ____\r\n");
  JLayerArray list;
  list.push_back(JLayer());  // appended to, not replaced
  ASSERT_EQ(CAcSysFileOpr::ReadLineTypeFile(list, lin), 1);
  // One record was there before, one is the built-in Continuous, and three come from the file: 1 +
  // 1 + 3 = 5.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1].LineType, "Continuous");
  EXPECT_EQ(list[1].LineView, std::string(39, '_'));
  // The file's own CONTINUOUS is kept beside the built-in entry; the two are not merged.
  EXPECT_EQ(list[2].LineType, "CONTINUOUS");
  EXPECT_EQ(list[3].LineType, "DASHED");
  EXPECT_EQ(list[3].LineView, "Dashed __ __ __");
  EXPECT_EQ(list[4].LineType, "CENTER");
  // The description is the text after the comma with its leading space kept.
  EXPECT_EQ(list[4].LineView, " Center ____ _ ____");

  JLayerArray none;
  // A missing file is reported by 0, yet the built-in entry is still added, so the list is usable.
  EXPECT_EQ(CAcSysFileOpr::ReadLineTypeFile(none, dir + "/missing.lin"), 0);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].LineType, "Continuous");
}

// A valid line has an alias, one comma and then a starred command. "A,B,*ARC" fails because the
// star does not follow the first comma, and "A,*" because no command is left.
TEST(CAcSysFileOpr, AliasLinesParse) {
  struct Case {
    const char* line;
    int valid;
  } cases[] = {
      {"A,\t*ARC", 1}, {" A ,  *ARC ", 1}, {"*X,Y", 1},    {"; A,*ARC", 0},      {"", 0},
      {",*ARC", 0},    {"A,B,*ARC", 0},    {"A,ARC", 0},   {"A,*ARC ; note", 0}, {"A,*", 0},
      {"A,\t*  ", 0},  {"  ,*ARC", 0},     {"A,*AR\nC", 0}};
  for (const Case& c : cases) EXPECT_EQ(CAcSysFileOpr::IsValidSimCmdString(c.line), c.valid) << c.line;

  std::string cmd = "old", alias = "old";
  // With the star in front, the two parts overlap: the alias is the text before the comma, the
  // command is what follows the star.
  EXPECT_EQ(CAcSysFileOpr::GetCmdAndSimCmd("*X,Y", cmd, alias), 1);
  EXPECT_EQ(alias, "*X");
  EXPECT_EQ(cmd, "X,Y");
  cmd = alias = "old";
  // A line that fails to parse leaves both outputs untouched, so callers must look at the result
  // first.
  EXPECT_EQ(CAcSysFileOpr::GetCmdAndSimCmd("no comma *", cmd, alias), 0);
  EXPECT_EQ(cmd, "old");
  EXPECT_EQ(alias, "old");

  CJButtonParam rec;
  rec.m_sInfo = "A";
  EXPECT_EQ(CAcSysFileOpr::IsValidSimCmdString(rec), 0);  // no command
  rec.m_sInfo.clear();
  rec.m_sCommand = "ARC";
  // A record may lack its alias, although the text ",*ARC" is refused above.
  EXPECT_EQ(CAcSysFileOpr::IsValidSimCmdString(rec), 1);
  rec.m_sCommand = "AR\nC";
  EXPECT_EQ(CAcSysFileOpr::IsValidSimCmdString(rec), 0);  // would be two lines
}

TEST(CAcSysFileOpr, PgpRoundTripKeepsEveryLineAndBacksUpTheOldFile) {
  const std::string dir = FreshDir("pgp");
  const std::string pgp = dir + "/acad.pgp";
  const std::string original =
      "; Command alias file\r\n"
      "\r\n"
      "3A,        *3DARRAY\r\n"
      "A,\t*ARC\r\n"
      " C , *CIRCLE \r\n"
      "*X,Y\r\n"
      ",*NOALIAS\r\n"
      "L,*LINE ; a note\r\n"
      "NOTEPAD,  NOTEPAD,  1,*File to edit: ,\r\n";
  Write(pgp, original);

  JButtonArray list;
  ASSERT_EQ(CAcSysFileOpr::LoadPgpFile(list, pgp), 1);
  // Nine lines give nine records: blank lines, notes and unparsable lines get one too, which lets
  // a save put them back in place.
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[2].m_sInfo, "3A");
  EXPECT_EQ(list[2].m_sCommand, "3DARRAY");
  EXPECT_EQ(CAcSysFileOpr::IsAliasRecord(list[2]), 1);
  EXPECT_EQ(list[4].m_sInfo, " C ");
  // Spaces before the star are dropped but those after the command stay, as do the ones around the
  // alias " C ".
  EXPECT_EQ(list[4].m_sCommand, "CIRCLE ");
  EXPECT_EQ(list[5].m_sInfo, "*X");
  EXPECT_EQ(list[5].m_sCommand, "X,Y");
  // A line that is no alias keeps its whole text in m_sCommand, and IsAliasRecord tells it apart.
  EXPECT_EQ(list[7].m_sCommand, "L,*LINE ; a note");
  EXPECT_EQ(CAcSysFileOpr::IsAliasRecord(list[7]), 0);

  // Unedited: the file comes back byte for byte.
  ASSERT_EQ(CAcSysFileOpr::SavePgpFile(list, pgp), 1);
  // The fields no longer hold the run of spaces in the "3A" line, so an unedited record has to be
  // written from its raw line.
  EXPECT_EQ(Read(pgp), original);
  EXPECT_EQ(Read(pgp + ".bak"), original);

  // An edited alias is written in the standard form; the others stay as they were.
  list[3].m_sCommand = "ARCTIC";
  list[2].m_sInfo = "3AR";
  ASSERT_EQ(CAcSysFileOpr::SavePgpFile(list, pgp), 1);
  JButtonArray again;
  ASSERT_EQ(CAcSysFileOpr::LoadPgpFile(again, pgp), 1);
  ASSERT_EQ(again.size(), 9u);
  // m_sFile holds the raw line; the edited one now has a comma, a tab and a star, its former
  // spacing gone.
  EXPECT_EQ(again[2].m_sFile, "3AR,\t*3DARRAY");
  EXPECT_EQ(again[3].m_sFile, "A,\t*ARCTIC");
  EXPECT_EQ(again[4].m_sFile, " C , *CIRCLE ");
  EXPECT_EQ(Read(pgp + ".bak"), original);
}

// A save must keep the encoding, the byte order mark, the style of line end and a missing final
// line end, each taken from the loaded file.
TEST(CAcSysFileOpr, PgpKeepsItsCodePageAndLineEnds) {
  const std::string dir = FreshDir("pgpform");
  const std::string pgp = dir + "/acad.pgp";
  // "; 命令别名" and the alias "YX" for 圆 (code page 936 bytes, or UTF-8).
  const std::string gbkNote = "; \xC3\xFC\xC1\xEE\xB1\xF0\xC3\xFB";
  const std::string utfNote = "; \xE5\x91\xBD\xE4\xBB\xA4\xE5\x88\xAB\xE5\x90\x8D";
  struct Case {
    const char* name;
    std::string before, after;  // A renamed to AA
  } cases[] = {
      {"936 CRLF", gbkNote + "\r\nA,\t*ARC\r\nC,*CIRCLE\r\n",
       gbkNote + "\r\nAA,\t*ARC\r\nC,*CIRCLE\r\n"},
      {"936 LF", gbkNote + "\nA,\t*ARC\nC,*CIRCLE\n", gbkNote + "\nAA,\t*ARC\nC,*CIRCLE\n"},
      {"UTF-8 LF, no final line end", utfNote + "\nA,\t*ARC\nC,*CIRCLE",
       utfNote + "\nAA,\t*ARC\nC,*CIRCLE"},
      {"UTF-8 with a mark, CR", "\xEF\xBB\xBF" + utfNote + "\rA,\t*ARC\rC,*CIRCLE\r",
       "\xEF\xBB\xBF" + utfNote + "\rAA,\t*ARC\rC,*CIRCLE\r"},
  };
  for (const Case& c : cases) {
    Write(pgp, c.before);
    JButtonArray list;
    ASSERT_EQ(CAcSysFileOpr::LoadPgpFile(list, pgp), 1) << c.name;
    // A note and two aliases: neither a final line end nor its absence changes the count.
    ASSERT_EQ(list.size(), 3u) << c.name;
    // Text in memory is UTF-8 whichever encoding the file has.
    EXPECT_EQ(list[0].m_sCommand, utfNote) << c.name;
    ASSERT_EQ(CAcSysFileOpr::SavePgpFile(list, pgp), 1) << c.name;
    EXPECT_EQ(Read(pgp), c.before) << c.name << ": unedited, byte for byte";
    list[1].m_sInfo = "AA";
    ASSERT_EQ(CAcSysFileOpr::SavePgpFile(list, pgp), 1) << c.name;
    EXPECT_EQ(Read(pgp), c.after) << c.name;
  }

  // A character code page 936 cannot hold: the file is left as it was.
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  Write(pgp, cases[0].before);
  JButtonArray list;
  ASSERT_EQ(CAcSysFileOpr::LoadPgpFile(list, pgp), 1);
  // The file was loaded as code page 936 and is saved as that, so this character makes the save
  // fail before the old bytes are replaced.
  list[1].m_sCommand = "ARC \xF0\x9F\x98\x80";
  EXPECT_EQ(CAcSysFileOpr::SavePgpFile(list, pgp), 0);
  EXPECT_EQ(Read(pgp), cases[0].before);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

TEST(CAcSysFileOpr, PgpLineBreaksInARecordAddNoRecord) {
  const std::string dir = FreshDir("pgpbreak");
  const std::string pgp = dir + "/acad.pgp";
  Write(pgp, "A,\t*ARC\r\n; note\r\n");
  JButtonArray list;
  ASSERT_EQ(CAcSysFileOpr::LoadPgpFile(list, pgp), 1);
  list[0].m_sCommand = "ARC\r\nERASE";
  list[1].m_sCommand = "; two\nlines";
  ASSERT_EQ(CAcSysFileOpr::SavePgpFile(list, pgp), 1);
  // A "\r\n" pair turns into one space, not two, in an alias and in a note alike; a break left in
  // would load as an additional record.
  EXPECT_EQ(Read(pgp), "A,\t*ARC ERASE\r\n; two lines\r\n");
  JButtonArray again;
  ASSERT_EQ(CAcSysFileOpr::LoadPgpFile(again, pgp), 1);
  EXPECT_EQ(again.size(), 2u);
}

TEST(CAcSysFileOpr, LineTypeNamesStartALine) {
  const std::string dir = FreshDir("linbin");
  const std::string bin = dir + "/binary.lin";
  // An archive's bytes under a .lin name: "*" and "," everywhere but at a line start.
  std::string bytes = "PK\x03\x04\x14\x00\x08\x00";
  // The explicit length keeps the zero byte in the string. Lines end in "\n", so the next one
  // begins with \x89 and its stars stand inside the line.
  for (int i = 0; i < 100; ++i)
    bytes += std::string("\x89\x00*", 3) + char('A' + i % 26) + ",\x01\xFE*X,Y\n";
  bytes += std::string("*\x01\x02,\x00\n", 6);  // a star first, then control bytes
  Write(bin, bytes);
  JLayerArray list;
  CAcSysFileOpr::ReadLineTypeFile(list, bin);
  // Only the built-in entry: even the last line, which does begin with a star, is refused for its
  // control bytes.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].LineType, "Continuous");

  // Text files: only lines that begin with the name count.
  const std::string lin = dir + "/text.lin";
  Write(lin,
        "*BORDER,Border __ __ . __\r\n  *INDENTED,not a name\r\nA,.5,-.25,*X\r\n*,no name\r\n");
  JLayerArray text;
  ASSERT_EQ(CAcSysFileOpr::ReadLineTypeFile(text, lin), 1);
  // Continuous and BORDER: an indented star, a star inside a pattern line and an empty name do not
  // count.
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].LineType, "BORDER");
}

TEST(CAcSysFileOpr, PgpSaveFailureLeavesNothingBehind) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string dir = FreshDir("pgpfail");
  JButtonArray list;
  CJButtonParam rec;
  rec.m_sCommand = "ARC";
  rec.m_sInfo = "A";
  list.push_back(rec);
  EXPECT_EQ(CAcSysFileOpr::SavePgpFile(list, dir + "/no/such/folder/acad.pgp"), 0);
  // A save does not create missing folders on the way to its target.
  EXPECT_FALSE(fs::exists(dir + "/no"));
  JButtonArray loaded;
  // A record put in beforehand shows that a failed load empties the list instead of leaving old
  // data in it.
  loaded.push_back(rec);
  EXPECT_EQ(CAcSysFileOpr::LoadPgpFile(loaded, dir + "/missing.pgp"), 0);
  EXPECT_TRUE(loaded.empty());
}
