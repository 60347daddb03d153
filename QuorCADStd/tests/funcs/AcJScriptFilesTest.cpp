// Drawing files and documents as scripts ask for them: names taken from the script's
// folder, new drawings never written over existing files, and every answer the host's:
// "1" only for what was done.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbLine.h"

namespace {

namespace fs = std::filesystem;

class ScriptFiles : public funcstest::DrawingRun {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    dir = quortest::FreshDir("funcs-files");
  }
  std::string Call(const std::string& call) {
    EXPECT_EQ(Run({"print(qc(" + call + "))"}, dir + "/run.qcf"), 1) << call;
    return lines.empty() ? std::string("<nothing>") : lines[0];
  }
  std::string CurrentFile() const {
    AcApDocument* doc = acDocManager->curDocument();
    return doc ? doc->fileName() : std::string();
  }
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
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_EQ(Call("'AcadFileNew', 'sub/deeper/new.dxf'"), "1");
  EXPECT_TRUE(CAcOpr::SamePath(CurrentFile(), made)) << "made current again, not written";
}

TEST_F(ScriptFiles, AnExistingFileIsOpenedAndLeftAsItWas) {
  AcDbDatabase other(true, true);
  cadstdtest::Append(other.modelSpaceId(), new AcDbLine(funcstest::kSite, funcstest::kSite + AcGeVector3d(1, 1, 0)));
  const std::string path = dir + "/site.dxf";
  ASSERT_EQ(other.saveAs(path.c_str()), Acad::eOk);
  const std::string bytes = quortest::ReadFile(path);
  EXPECT_EQ(Call("'AcadFileNew', 'site.dxf'"), "1");
  EXPECT_EQ(quortest::ReadFile(path), bytes);
  EXPECT_TRUE(CAcOpr::SamePath(CurrentFile(), path));
  EXPECT_EQ(Call("'AcadFileOpen', 'missing.dxf'"), "0");
}

TEST_F(ScriptFiles, SaveAndSaveAsWriteTheSameAndAFailedSaveAnswersZero) {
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
  EXPECT_EQ(Call("'AcadFileSaveAs', 'keep.dxf/c.dxf'"), "0");
  EXPECT_EQ(quortest::ReadFile(dir + "/keep.dxf"), "mine");
}

TEST_F(ScriptFiles, CloseByNameClosesThatDrawingNotTheCurrentOne) {
  ASSERT_EQ(Call("'AcadFileNew', 'one.dxf'"), "1");
  ASSERT_EQ(Call("'AcadFileNew', 'two.dxf'"), "1");
  ASSERT_TRUE(CAcOpr::SamePath(CurrentFile(), dir + "/two.dxf"));
  EXPECT_EQ(Call("'AcadFileClose', 'one.dxf'"), "1");
  EXPECT_EQ(CAcOpr::IsOpenFile(dir + "/one.dxf", 0), 0);
  EXPECT_EQ(CAcOpr::IsOpenFile(dir + "/two.dxf", 0), 1);
  EXPECT_EQ(Call("'AcadFileClose', 'never-opened.dxf'"), "0");
}

}  // namespace
