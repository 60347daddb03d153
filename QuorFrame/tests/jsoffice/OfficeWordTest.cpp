// The Word output functions as scripts call them, on real .docx files read back with
// python-docx.
#include <gtest/gtest.h>

#include <filesystem>

#include "OfficeRun.h"
#include "QuorFrame/JAction.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JLine.h"
#include "platform/Folders.h"
#include "platform/OfficeWord.h"

namespace {

namespace fs = std::filesystem;
using officetest::OfficeRun;
using officetest::Peer;

// Drives the Word output functions by two routes and checks the answers, the files saved and the
// messages told. Tests on this fixture run Lua lines through RunOk, which leaves what the script
// printed in `lines`. Tests on ScriptWordDirect make their own collector the running script's
// output and call functions by registry name, so text, entities and pictures build up in that
// collector until a save call writes them out. Saved documents are then read by a small Python
// program, whose printed text is compared.
class ScriptWord : public OfficeRun {};

// The paragraphs of a .docx, one a line, and then one line a run: text, bold,
// italic, underline, subscript, strike.
std::string DocxDump(const std::string& path) {
  // Each kind of line is printed in its own loop, so neighbouring paragraphs can be matched as one
  // piece of text with no run lines between them. Runs without text are left out, and bool() turns
  // an attribute that is not set (None) into False. The path goes into a raw Python string, so it
  // must not contain three single quotes in a row.
  return Peer("import docx\nd = docx.Document(r'''" + path +
              "''')\n"
              "for p in d.paragraphs: print('P', p.text)\n"
              "for p in d.paragraphs:\n"
              "  for r in p.runs:\n"
              "    if r.text: print('R', r.text, bool(r.bold), bool(r.italic), bool(r.underline), "
              "bool(r.font.subscript), bool(r.font.strike))\n"
              "print('T', len(d.tables), 'I', len(d.inline_shapes))\n"
              "for s in d.inline_shapes: print('S', s.width, s.height)\n");
}

TEST_F(ScriptWord, TextReplacedAndFormattedOnlyWhereFound) {
  const std::string dir = quortest::FreshDir("wordtext");
  // Each P prints one line with its results parted by a space. A C without P prints nothing, so
  // `lines` has one entry for each P.
  RunOk(
      {
          "P(C('wordAdd', 'Title line\\nBody abc and ABC'))",
          "P(C('wordReplace', 'body', 'Text'), C('wordReplace', 'absent', 'x'))",
          "P(C('wordFont', 'abc', 'bold', 1))",
          // Not found: nothing is formatted, not even the text appended last.
          "P(C('wordFont', 'nowhere', 'italic', 1))",
          // One key, three attributes: subscript, underline and strike.
          "P(C('wordFont', 'Title', '下划线', 1))",
          "P(C('wordSave', 'out.docx'))",
      },
      dir + "/s.qcf");
  // 'body' finds "Body", so matching ignores case. In "1 0" the second search found nothing, and
  // the fourth line is the "0" for 'nowhere'.
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1 0", "1", "0", "1", "1"}));
  const std::string dump = DocxDump(dir + "/out.docx");
  EXPECT_NE(dump.find("P Title line\nP Text abc and ABC\n"), std::string::npos) << dump;
  // Formatting splits a paragraph into runs: "Title" gets its own, and " line" keeps its leading
  // space, hence the two spaces after R. Both "abc" and "ABC" are bold because wordFont ignores
  // case and takes each place it finds.
  for (const char* run :
       {"R Title False False True True True\n", "R  line False False False False False\n",
        "R Text False False False False False\n", "R abc True False False False False\n",
        "R  and  False False False False False\n", "R ABC True False False False False\n"})
    EXPECT_NE(dump.find(run), std::string::npos) << run << dump;
}

// A document whose text holds the marker it is inserted at.
std::string SourceWithMarker(const std::string& dir) {
  auto app = plat::office::WordApplication::Create();
  auto doc = app.GetDocuments().Add();
  // The marker inside the text is what makes this document hard to insert: a search that went back
  // over inserted text would find it again and again.
  doc.AddParagraph("in [[M]] x");
  // The tables let a test count the insertions, one table for each copy. Cell numbers start at 1.
  auto t = doc.AddTable(1, 2);
  t.Cell(1, 1).SetText("t1");
  t.Cell(1, 2).SetText("t2");
  doc.AddParagraph("end");
  const std::string path = dir + "/src.docx";
  EXPECT_TRUE(doc.SaveAs(path));
  app.Quit();
  return path;
}

TEST_F(ScriptWord, InsertingAtMarkersEndsAfterOnePass) {
  const std::string dir = quortest::FreshDir("wordinsert");
  SourceWithMarker(dir);
  RunOk(
      {
          "C('wordAdd', 'A [[M]] B\\nsecond [[m]]')",
          "P(C('wordInsert', '[[M]]', 'src.docx'))",
          "P(C('wordInsert', 'no such marker', 'src.docx'), C('wordInsert', '[[M]]', "
          "'missing.docx'))",
          "P(C('wordSave', 'out.docx'))",
          // The run's own document inserted into itself: every marker once, and done.
          "P(C('wordInsert', '[[M]]', 'out.docx'))",
          "P(C('wordSave', 'twice.docx'))",
      },
      dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "0 0", "1", "1", "1"}));
  const std::string once = DocxDump(dir + "/out.docx");
  // The first paragraph inserted joins the text before the marker and the last one joins the text
  // after it: "A " + "in [[M]] x", then "end" + " B". The marker written as [[m]] is replaced too.
  // Cell texts are missing here because python-docx lists only body paragraphs.
  EXPECT_NE(once.find("P A in [[M]] x\nP \nP end B\nP second in [[M]] x\nP \nP end\n"),
            std::string::npos)
      << once;
  EXPECT_NE(once.find("T 2 I 0"), std::string::npos) << once;
  const std::string twice = DocxDump(dir + "/twice.docx");
  // The document held 2 tables and 2 markers, and the file inserted at each marker holds 2 tables:
  // 2 + 2 × 2 = 6. Markers that came in with the copies are left alone, otherwise the count would
  // be higher.
  EXPECT_NE(twice.find("T 6 I 0"), std::string::npos) << twice;
  // The marker not found and the missing file were told.
  ASSERT_EQ(ui.messages.size(), 2u);
  // Messages are kept in the order of the calls. The later insertion into the run's own document
  // adds none, so the count stays at two.
  EXPECT_NE(ui.messages[0].text.find("no such marker"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("missing.docx"), std::string::npos);
}

TEST_F(ScriptWord, OpenAppendsADocumentAndPicturesGoToTheEndAndToMarkers) {
  const std::string dir = quortest::FreshDir("wordpic");
  SourceWithMarker(dir);
  officetest::WritePng(dir + "/red.png");
  quortest::WriteFile(dir + "/notes.txt", "note 1\r\nnote 2\r\n");
  RunOk(
      {
          "C('wordAdd', 'start ')",
          "P(C('wordOpen', 'src.docx'))",
          "C('wordAdd', '\\n')",
          "P(C('wordOpen', 'notes.txt'))",
          "C('wordAdd', '\\nphoto [[P]] and [[P]]')",
          "P(C('wordAddImage', 'red.png', 0, 0, '', '', 'png'))",
          "P(C('wordReplaceImage', '[[P]]', 'red.png', 60, 30, '', '', 'png'))",
          "P(C('wordAddImage', 'nothing.png', 10, 10, '', '', 'png'))",
          "P(C('wordSave', 'out.docx'))",
      },
      dir + "/s.qcf");
  // A picture function nobody registered made nothing: "0".
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1", "1|0|0", "1|60|30", "0", "1"}));
  const std::string dump = DocxDump(dir + "/out.docx");
  // 'start ' had no line break after it, so the first paragraph of the opened document continues
  // that line.
  EXPECT_NE(dump.find("P start in [[M]] x\n"), std::string::npos) << dump;
  // The line break at the end of notes.txt makes no paragraph of its own; otherwise an empty one
  // would stand before "photo". The two markers are gone from the text, which leaves the two
  // spaces before "and".
  EXPECT_NE(dump.find("P end\nP note 1\nP note 2\nP photo  and \n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("P photo  and \n"), std::string::npos) << dump;
  // One picture at the end and one at each of the two markers. The picture file that does not
  // exist adds none.
  EXPECT_NE(dump.find("T 1 I 3"), std::string::npos) << dump;
  // Two at the markers, 60 x 30 points (12700 EMU each), then 8 x 4 pixels at 96 an inch.
  EXPECT_NE(dump.find("S 762000 381000\nS 762000 381000\nS 76200 38100"), std::string::npos)
      << dump;
  // Pictures made for a call are removed afterwards, but a file the script named itself must stay.
  EXPECT_TRUE(fs::exists(dir + "/red.png"));
}

TEST_F(ScriptWord, SavingNeverOverwritesUnaskedNorLeavesAHalfFile) {
  const std::string dir = quortest::FreshDir("wordsave");
  // Plain bytes rather than a real document, so the check below shows that the file was not
  // touched at all.
  quortest::WriteFile(dir + "/keep.docx", "old");
  fs::create_directories(dir + "/ro");
  // Without write permission on the folder no new file can be created in it, which makes the
  // second save fail.
  fs::permissions(dir + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
  RunOk(
      {
          "C('wordAdd', 'x')",
          "P(C('wordSave', 'keep.docx'))",
          "P(C('wordSave', 'ro/new.docx'))",
          "P(C('wordSave', 'out.odt'))",
      },
      dir + "/s.qcf");
  // Given back before the checks, so the folder can be written to and emptied again even if one of
  // them fails.
  fs::permissions(dir + "/ro", fs::perms::owner_all);
  // Root is not held back by permission bits, so for that user the save into the read-only folder
  // succeeds. The last "0" is for an extension that wordSave does not write.
  EXPECT_EQ(lines, (std::vector<std::string>{"0", ::geteuid() == 0 ? "1" : "0", "0"}));
  EXPECT_EQ(quortest::ReadFile(dir + "/keep.docx"), "old");
  EXPECT_FALSE(fs::exists(dir + "/out.odt"));
  // A name containing ".part-" would be a partly written file left behind. The loop looks at the
  // top folder only, not into "ro".
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
  // Asked, and agreed: replaced whole.
  ui.messageAnswers = {plat::IDYES};
  // This run starts with an empty document and fresh `lines`, so the one "1" belongs to the save.
  RunOk({"C('wordAdd', 'x')", "P(C('wordSave', 'keep.docx'))"}, dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"1"}));
  EXPECT_NE(DocxDump(dir + "/keep.docx").find("P x\n"), std::string::npos);
}

TEST_F(ScriptWord, WithoutAWordProcessorTheTextOutputStandsIn) {
  // An empty factory takes the place of the registered one, so the run gets no word processor.
  RegisterOfficeFactory(OfficeFactory());
  const std::string dir = quortest::FreshDir("wordnone");
  quortest::WriteFile(dir + "/in.txt", "line1\r\nline2\r\n");
  RunOk(
      {
          "P(C('wordAdd', 'abc '))",
          "P(C('wordReplace', 'b', 'X'))",
          "P(C('wordOpen', 'in.txt'))",
          "P(C('wordFont', 'abc', 'bold', 1))",
          "P(C('wordSave', 'out.txt'))",
      },
      dir + "/s.qcf");
  // The "0" is for wordFont: after the replacement the text reads "aXc", so 'abc' is no longer
  // there.
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1", "1", "0", "1"}));
  EXPECT_EQ(out.m_sText, "aXc line1\nline2");
  // The saved file ends in a line break that the collected text does not have, while the break
  // inside the text stays a bare "\n".
  EXPECT_EQ(quortest::ReadFile(dir + "/out.txt"), "aXc line1\nline2\r\n");
}

// Calls through the registry with the collector as the run's, outside Lua.
class ScriptWordDirect : public ::testing::Test {
 protected:
  // The order matters: the collector is built from the script, so the Word action has to be added
  // and made current first. m_pOut then points at the member itself, which stays in place for the
  // whole test.
  void SetUp() override {
    CRunJSOffice::InstallOfficeBackend();
    RunningScript()->Reset();
    JAction act;
    act.m_nKind = JAction::kWord;
    script.m_actions.Add(act);
    script.SetCurrentAction(0);
    out = CRunJScriptOut(script);
    RunningScript()->m_pOut = &out;
  }
  // The running script outlives the fixture, so it must not keep a pointer to `out`.
  void TearDown() override { RunningScript()->m_pOut = nullptr; }
  // Joins all results of the call with "|", so "1|100|25" is a success followed by a width and a
  // height. A call that leaves no result gives the empty text.
  std::string Call(const std::string& name, std::vector<std::string> params) {
    STDGlobeInfo()->RunFunction("QC_" + name, params, nullptr, 0);
    std::string r;
    for (int i = 0; i < STDGlobeInfo()->GetResultCount(); ++i)
      r += (i ? "|" : "") + STDGlobeInfo()->GetResult(i);
    return r;
  }
  JScript script;
  CRunJScriptOut out;
  plat::UiRecorder ui;
  // Declared after `ui` so that it is destroyed first, while the recorder it points to still
  // exists.
  plat::ScopedUiHost scope{&ui};
};

TEST_F(ScriptWordDirect, MetafilesOfEntitiesAndAFailureIsNeverAStaleSuccess) {
  // The line is 40 wide and 10 high, so a width of 50 with height 0 is answered with 50 × 10 / 40
  // = 12.5.
  out.m_db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(40, 10, 0), "0"));
  const int id = out.m_db.m_ImageArray.getID(1).back();
  const std::string dir = quortest::FreshDir("wmf");
  // Height from the extent: 100 x 10 / 40.
  EXPECT_EQ(Call("SaveWmfImage", {plat::CFormat("%d", id), dir + "/a.emf", "100", "0"}),
            "1|100|25");
  const std::string emf = quortest::ReadFile(dir + "/a.emf");
  // The signature of an EMF header is at bytes 40 to 43, so the file must be longer than that
  // before they are cut out.
  ASSERT_GT(emf.size(), 44u);
  EXPECT_EQ(emf.substr(40, 4), " EMF");
  // No entity has this id. The call before it succeeded, so a result left over from that call
  // would show here as "1".
  EXPECT_EQ(Call("SaveWmfImage", {"999", dir + "/b.emf", "100", "0"}), "0");
  // The picture goes into the document through the metafile function.
  EXPECT_EQ(Call("wordAddImage", {plat::CFormat("%d", id), "50", "0", "", "", "WMF"}), "1|50|12.5");
  EXPECT_EQ(Call("wordSave", {dir + "/pic.docx"}), "1");
  EXPECT_NE(DocxDump(dir + "/pic.docx").find("I 1"), std::string::npos);
  // No temporary picture stays behind.
  for (const auto& e : fs::directory_iterator(plat::ProcessTempDir()))
    EXPECT_EQ(e.path().filename().string().find("QrQcWmf"), std::string::npos) << e.path();
}

// Hand-laid metafiles of a 2:1 drawing, 144 × 72 pt: a placeable WMF (box in twips) and
// an EMF (frame in hundredths of a millimetre).
std::string PlaceableWmf() {
  std::string b;
  // Writes the low byte first, as the format requires on any machine.
  auto u16 = [&](unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
  u16(0xCDD7), u16(0x9AC6), u16(0);
  // Handle 0 ends on the line above; here come left, top, right and bottom, then the units per
  // inch. 2880 / 1440 = 2 inches by 1 inch, which is 144 × 72 pt.
  for (unsigned v : {0u, 0u, 2880u, 1440u, 1440u}) u16(v);
  u16(0), u16(0), u16(0);
  // Sizes in this header count 16-bit words: 9 for the header itself and 12 for the whole
  // metafile, which is the header plus the 3 words of the end record. Adding a record means
  // changing the 12.
  for (unsigned v : {1u, 9u, 0x300u, 12u, 0u, 0u, 3u, 0u, 0u}) u16(v);  // header, then EOF
  u16(3), u16(0), u16(0);
  return b;
}
std::string FramedEmf() {
  std::string b;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) b += char((v >> (8 * k)) & 0xFF);
  };
  u32(1), u32(88);
  // Bounds in pixels, inclusive, then the frame: 5080 × 2540 hundredths of a millimetre is 50.8 ×
  // 25.4 mm, or 2 × 1 inches.
  for (uint32_t v : {0u, 0u, 191u, 95u, 0u, 0u, 5080u, 2540u}) u32(v);
  // The signature and version are followed by the file's length in bytes and its number of
  // records: 88 for the header and 20 for the end record make 108. These must change together with
  // the records.
  u32(0x464D4520), u32(0x10000), u32(108), u32(2);
  while (b.size() < 88) b += '\0';
  u32(14), u32(20), u32(0), u32(16), u32(20);  // EMR_EOF
  return b;
}

// Pictures keep the proportions of their drawing: a drawn metafile takes the size the
// metafile function answered, a metafile file the size its header states.
TEST_F(ScriptWordDirect, PicturesKeepTheSizeOfTheirDrawing) {
  out.m_db.AddImgToDb(new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500048, 4000015, 0), "0"));
  const int id = out.m_db.m_ImageArray.getID(1).back();
  const std::string dir = quortest::FreshDir("picsize");
  quortest::WriteFile(dir + "/p.wmf", PlaceableWmf());
  quortest::WriteFile(dir + "/f.emf", FramedEmf());
  // Width and height 0 leave the size to the picture. Only the success mark is compared here; the
  // real size is read from the saved document below.
  EXPECT_EQ(Call("wordAddImage", {dir + "/p.wmf", "0", "0", "", "", "wmf"}).substr(0, 1), "1");
  EXPECT_EQ(Call("wordAddImage", {dir + "/f.emf", "0", "0", "", "", "wmf"}).substr(0, 1), "1");
  EXPECT_EQ(Call("wordSave", {dir + "/pic.docx"}), "1");
  EXPECT_EQ(Peer("import docx\nfor s in docx.Document(r'" + dir +
                 "/pic.docx').inline_shapes: print('%.2f %.2f' % (s.width.pt, s.height.pt))\n"),
            "144.00 72.00\n144.00 72.00\n");

  // Over a default cell (48 × 15 pt) a drawing of 48 × 15 fills it.
  EXPECT_EQ(Call("excelImage", {plat::CFormat("%d", id), "", "0", "2", "2", "0", "", "", "wmf"}), "1");
  // A 2:1 metafile file fits the cell on its tighter side: 30 × 15.
  EXPECT_EQ(Call("excelImage", {dir + "/f.emf", "", "0", "4", "2", "0", "", "", "emf"}), "1");
  EXPECT_EQ(Call("excelSaveAs", {"", dir + "/pic.xlsx"}), "1");
  // An .xlsx file is a zip archive, and the drawing part gives each picture's extent in EMU;
  // dividing by 12700 turns that into points.
  EXPECT_EQ(Peer("import re, zipfile\n"
                 "x = zipfile.ZipFile(r'" + dir + "/pic.xlsx').read('xl/drawings/drawing1.xml').decode()\n"
                 "for cx, cy in re.findall(r'<xdr:ext cx=\"(\\d+)\" cy=\"(\\d+)\"', x):\n"
                 "    print('%.2f %.2f' % (int(cx) / 12700, int(cy) / 12700))\n"),
            "48.00 15.00\n30.00 15.00\n");
}

// A metafile the suite saved is placed at the size its function answered, in both
// directions of the drawing, at survey coordinates.
TEST_F(ScriptWordDirect, SavedMetafilesArePlacedAtTheAnsweredSize) {
  out.m_db.AddImgToDb(new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500048, 4000015, 0), "0"));
  const int wide = out.m_db.m_ImageArray.getID(1).back();
  out.m_db.AddImgToDb(new JLine(JPoint3d(500100, 4000000, 0), JPoint3d(500115, 4000030, 0), "0"));
  const int tall = out.m_db.m_ImageArray.getID(1).back();
  const std::string dir = quortest::FreshDir("wmfsize");
  // 200 × 15 / 48 = 62.5 for the wide line, and 100 × 30 / 15 = 200 for the tall one below.
  EXPECT_EQ(Call("SaveWmfImage", {plat::CFormat("%d", wide), dir + "/w.emf", "200", "0"}),
            "1|200|62.5");
  EXPECT_EQ(Call("SaveWmfImage", {plat::CFormat("%d", tall), dir + "/t.emf", "100", "0"}),
            "1|100|200");
  EXPECT_EQ(Call("wordAddImage", {dir + "/w.emf", "0", "0", "", "", "wmf"}).substr(0, 1), "1");
  EXPECT_EQ(Call("wordAddImage", {dir + "/t.emf", "0", "0", "", "", "wmf"}).substr(0, 1), "1");
  EXPECT_EQ(Call("wordSave", {dir + "/placed.docx"}), "1");
  // One decimal is enough: an EMF frame counts in hundredths of a millimetre, each about 0.03 pt,
  // so a second decimal could differ by rounding.
  EXPECT_EQ(Peer("import docx\nfor s in docx.Document(r'" + dir +
                 "/placed.docx').inline_shapes: print('%.1f %.1f' % (s.width.pt, s.height.pt))\n"),
            "200.0 62.5\n100.0 200.0\n");
}

TEST_F(ScriptWordDirect, CapturedOutputIsRichText) {
  out.m_nOutMode = 1;
  EXPECT_EQ(Call("wordAdd", {"Hello 世界 {x}\nnext"}), "1");
  EXPECT_EQ(Call("wordFont", {"Hello", "bold", "1"}), "1");
  EXPECT_EQ(Call("wordFont", {"next", "color", "6"}), "1");
  // This call builds the rich text; m_baResult is read only after it.
  EXPECT_EQ(out.ShowReusltData(), 1);
  const std::string rtf(out.m_baResult.begin(), out.m_baResult.end());
  // rfind with position 0 can match only at the start, so this checks the opening of the text.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("\\b Hello}"), std::string::npos) << rtf;
  // RTF writes a character outside ASCII as its decimal code and a substitute for older readers:
  // U+4E16 is 19990 and U+754C is 30028.
  EXPECT_NE(rtf.find("\\u19990?\\u30028?"), std::string::npos) << rtf;  // 世界
  // Braces open and close groups in RTF, so those in the text must be escaped.
  EXPECT_NE(rtf.find("\\{x\\}"), std::string::npos) << rtf;
  // Colour number 6 becomes red in the colour table, and \cf1 below refers to that entry.
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf1 next}"), std::string::npos) << rtf;
  for (const auto& e : fs::directory_iterator(plat::ProcessTempDir()))
    EXPECT_EQ(e.path().filename().string().find("QcQrTemp"), std::string::npos) << e.path();
}

TEST_F(ScriptWordDirect, OutsideARunEveryFunctionAnswersNo) {
  // A null collector is what "outside a run" means to these functions.
  RunningScript()->m_pOut = nullptr;
  STDGlobeInfo()->SetResult("1");
  for (const char* f :
       {"wordAdd", "wordReplace", "wordOpen", "wordInsert", "wordSave", "wordFont", "wordAddImage",
        "wordReplaceImage", "SaveWmfImage", "tableSet", "excelSetCur"})
    EXPECT_EQ(Call(f, {"a", "b", "1", "1"}).substr(0, 1), "0") << f;
  // Getters answer their value, which is the empty text, never an earlier "1".
  for (const char* f : {"tableGet", "excelGet"}) EXPECT_EQ(Call(f, {"a", "b", "1", "1"}), "") << f;
}

}  // namespace
