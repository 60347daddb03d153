// Drawing files and documents as scripts ask for them: names taken from the script's
// folder, new drawings never written over existing files, and every answer the host's:
// "1" only for what was done.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CLuaRestricted.h"
#include "cadhost/AcDbLine.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

// Runs one script call at a time from a file in a fresh folder, so relative names in the calls
// resolve against that folder. The results are then checked on disk, through the host's current
// document, or by a separate reader of the saved file.
class ScriptFiles : public funcstest::DrawingRun {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    dir = quortest::FreshDir("funcs-files");
  }
  // Gives back the first printed line. A run that printed nothing gives "<nothing>", which cannot
  // be mistaken for an empty answer or for "0".
  std::string Call(const std::string& call) {
    EXPECT_EQ(Run({"print(qc(" + call + "))"}, dir + "/run.qcf"), 1) << call;
    return lines.empty() ? std::string("<nothing>") : lines[0];
  }
  std::string CurrentFile() const {
    AcApDocument* doc = acDocManager->curDocument();
    return doc ? doc->fileName() : std::string();
  }
  // Counts the lines of a saved drawing with a Python library, so that a file is not judged by the
  // same code that wrote it. The answer ends with a newline, as in "1\n".
  std::string Lines(const std::string& file) {
    return funcstest::RunPeer("import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                              "print(len(d.modelspace().query('LINE')))\n",
                              {file});
  }
  std::string dir;
};

TEST_F(ScriptFiles, ANewDrawingMakesItsFoldersAndIsOpenedThenOnlyMadeCurrent) {
  EXPECT_EQ(Call("'AcadFileNew', 'sub/deeper/new.dxf'"), "1");
  const std::string made = dir + "/sub/deeper/new.dxf";
  EXPECT_TRUE(fs::exists(made));
  EXPECT_TRUE(CAcOpr::SamePath(CurrentFile(), made)) << CurrentFile();
  EXPECT_EQ(Lines(made), "0\n");
  // Another document becomes current first; without it the second call would have nothing to
  // switch and the check after it would prove nothing.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_EQ(Call("'AcadFileNew', 'sub/deeper/new.dxf'"), "1");
  EXPECT_TRUE(CAcOpr::SamePath(CurrentFile(), made)) << "made current again, not written";
}

TEST_F(ScriptFiles, AnExistingFileIsOpenedAndLeftAsItWas) {
  // Built and saved apart from the host's documents, so the file exists on disk but is not open
  // when the script asks for it.
  AcDbDatabase other(true, true);
  cadstdtest::Append(other.modelSpaceId(), new AcDbLine(funcstest::kSite, funcstest::kSite + AcGeVector3d(1, 1, 0)));
  const std::string path = dir + "/site.dxf";
  ASSERT_EQ(other.saveAs(path.c_str()), Acad::eOk);
  // The whole content is compared before and after: opening an existing file under 'AcadFileNew'
  // must not save it again, even with the same entities.
  const std::string bytes = quortest::ReadFile(path);
  EXPECT_EQ(Call("'AcadFileNew', 'site.dxf'"), "1");
  EXPECT_EQ(quortest::ReadFile(path), bytes);
  EXPECT_TRUE(CAcOpr::SamePath(CurrentFile(), path));
  EXPECT_EQ(Call("'AcadFileOpen', 'missing.dxf'"), "0");
}

TEST_F(ScriptFiles, SaveAndSaveAsWriteTheSameAndAFailedSaveAnswersZero) {
  // One line in the current drawing, so each of the two files must show a count of 1.
  cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(funcstest::kSite, funcstest::kSite + AcGeVector3d(3, 4, 0)));
  EXPECT_EQ(Call("'AcadFileSave', 'a.dxf'"), "1");
  EXPECT_EQ(Call("'AcadFileSaveAs', 'b.dxf'"), "1");
  EXPECT_EQ(Lines(dir + "/a.dxf"), "1\n");
  EXPECT_EQ(Lines(dir + "/b.dxf"), "1\n");

  // Another existing file is not written over without the user's yes (none here).
  quortest::WriteFile(dir + "/keep.dxf", "mine");
  EXPECT_EQ(Call("'AcadFileSave', 'keep.dxf'"), "0");
  EXPECT_EQ(quortest::ReadFile(dir + "/keep.dxf"), "mine");

  // A place no drawing can be written to: below a file.
  EXPECT_EQ(Call("'AcadFileSave', 'keep.dxf/c.dxf'"), "0");
  // Since keep.dxf is a plain file, no folder of that name can be made. Both functions must report
  // the failure and leave the file's content as it is.
  EXPECT_EQ(Call("'AcadFileSaveAs', 'keep.dxf/c.dxf'"), "0");
  EXPECT_EQ(quortest::ReadFile(dir + "/keep.dxf"), "mine");
}

// A restricted run (a script kept in a drawing) writes drawings only into the run's
// temporary folder, the current drawing's own file too; a full run writes anywhere.
TEST_F(ScriptFiles, ARestrictedRunWritesDrawingsOnlyInItsTemporaryFolder) {
  cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(funcstest::kSite, funcstest::kSite + AcGeVector3d(3, 4, 0)));
  // The folder under the temporary path stands for the place a restricted run may write to; dir
  // stands for everywhere else.
  const std::string inside = plat::UniqueTempPath("restricted-drawings");
  fs::create_directories(inside);
  const char* const functions[] = {"AcadFileNew", "AcadFileSave", "AcadFileSaveAs", "EntSaveDwg"};
  for (int mode = 0; mode < 3; ++mode) {
    // 0: restricted, outside; 1: restricted, inside; 2: full run, outside.
    const std::string folder = (mode == 1 ? inside : dir) + "/m" + std::to_string(mode);
    // Made by the test itself, so a "0" in the first mode comes from the restriction and not from
    // a folder that is not there.
    fs::create_directories(folder);
    for (const char* f : functions) {
      const std::string target = folder + "/" + f + ".dxf";
      SCOPED_TRACE(target);
      // Made anew for each call and filled in modes 0 and 1, so the restriction ends with each
      // round and mode 2 runs without it.
      std::optional<CLuaRestricted::Scope> scope;
      if (mode < 2) scope.emplace();
      EXPECT_EQ(Call("'" + std::string(f) + "', '" + target + "'"), mode == 0 ? "0" : "1");
      // The answer and the disk must agree: a refused call may not leave a file behind, and an
      // answer of "1" needs one.
      EXPECT_EQ(fs::exists(target), mode != 0);
    }
  }
  // The drawing made current above lies outside: saved under its own name only unrestricted.
  const std::string own = dir + "/m2/AcadFileNew.dxf";
  // Of the four functions AcadFileNew makes its file current, and the saves after it in the last
  // mode do not change that. The steps below depend on this, hence ASSERT.
  ASSERT_TRUE(CAcOpr::SamePath(CurrentFile(), own)) << CurrentFile();
  const std::string before = quortest::ReadFile(own);
  // The drawing now differs from its file, so a save that went through by mistake would show in
  // the bytes.
  cadstdtest::Append(acDocManager->curDocument()->database()->modelSpaceId(),
                     new AcDbLine(funcstest::kSite, funcstest::kSite + AcGeVector3d(1, 0, 0)));
  {
    CLuaRestricted::Scope scope;
    // An empty name means the current drawing's own file.
    EXPECT_EQ(Call("'AcadFileSave', ''"), "0");
  }
  EXPECT_EQ(quortest::ReadFile(own), before);
  EXPECT_EQ(Call("'AcadFileSave', ''"), "1");
  // The file was made without lines, so 1 is the line added above, now written by the unrestricted
  // save.
  EXPECT_EQ(Lines(own), "1\n");
  std::error_code ec;
  // With an error code a folder that cannot be removed does not throw and fail the test.
  fs::remove_all(inside, ec);
}

TEST_F(ScriptFiles, CloseByNameClosesThatDrawingNotTheCurrentOne) {
  // The order matters: the file made last is current, so closing one.dxf by name can be told apart
  // from closing the current drawing.
  ASSERT_EQ(Call("'AcadFileNew', 'one.dxf'"), "1");
  ASSERT_EQ(Call("'AcadFileNew', 'two.dxf'"), "1");
  ASSERT_TRUE(CAcOpr::SamePath(CurrentFile(), dir + "/two.dxf"));
  EXPECT_EQ(Call("'AcadFileClose', 'one.dxf'"), "1");
  EXPECT_EQ(CAcOpr::IsOpenFile(dir + "/one.dxf", 0), 0);
  EXPECT_EQ(CAcOpr::IsOpenFile(dir + "/two.dxf", 0), 1);
  EXPECT_EQ(Call("'AcadFileClose', 'never-opened.dxf'"), "0");
}

std::vector<std::string>& SplitterCalls() {
  // The registered function takes no arguments and returns nothing, so it leaves its notes in this
  // list. The list outlives a test, which is why the test clears it first.
  static std::vector<std::string> calls;
  return calls;
}
// Stands in for the tile splitter: notes its parameters and whether its first file exists.
void RecordingSplitter() {
  std::vector<std::string> params;
  STDGlobeInfo()->GetParameter(params);
  std::string text;
  // Each parameter stands in brackets, so a call with three reads [path][x][y] and a call without
  // any reads as an empty text.
  for (const std::string& p : params) text += "[" + p + "]";
  SplitterCalls().push_back(text);
  STDGlobeInfo()->SetResult("split");
}

TEST_F(ScriptFiles, TilesGoThroughAPictureFileOfTheCallsOwn) {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  const auto before = reg->FindFunction("QC_SpliteBitmap");
  reg->AddFunction("QC_SpliteBitmap", &RecordingSplitter);
  SplitterCalls().clear();
  const std::string a = Call("'ExportTilePic', 'x', 'y'");
  const std::string b = Call("'ExportTilePic', 'x', 'y'");
  // Called through the registry with an empty list. The splitter still runs, which makes the third
  // entry, but no path may be put in front.
  reg->RunFunction("QC_ExportTilePic", std::vector<std::string>{});
  if (before) reg->AddFunction("QC_SpliteBitmap", before); else reg->DelFunction("QC_SpliteBitmap");
  EXPECT_EQ(a, "split");
  ASSERT_EQ(SplitterCalls().size(), 3u);
  const std::string first = SplitterCalls()[0], second = SplitterCalls()[1];
  EXPECT_NE(first, second) << "a file per call";
  // "][x][y]" has 7 characters, so finding it 7 before the end means that the script's own
  // parameters come last, in order, behind one leading path.
  EXPECT_EQ(first.rfind("][x][y]"), first.size() - 7) << first;
  // Cuts the path out of the first pair of brackets: in "[/t/a][x][y]" the first closing bracket
  // is at 5, so 4 characters are taken from position 1.
  const std::string path = first.substr(1, first.find(']') - 1);
  EXPECT_EQ(path.find("QuorTableTemp"), std::string::npos) << path;
  EXPECT_FALSE(fs::exists(path)) << "removed afterwards";
  EXPECT_EQ(SplitterCalls()[2], "") << "no parameters, no picture file put first";
}

}  // namespace
