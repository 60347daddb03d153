/*
 * Exercises external references one at a time and as a list: deriving kind and paths from the file
 * name, equality and reset, unique names, loading elevation points, describing a model, and
 * preparing drawings. The folder tests share a list whose m_sFolder points at a fresh directory,
 * while source files are in a second one. Adding goes through LoadFile, which may ask the recorded
 * user interface first, and PrepareDrawing then turns a listed source into a .Jif that JDatabase
 * reads back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "QuorLocaleTest.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JXRef.h"
#include "UiRecorder.h"

namespace {

// Leaves m_nType at its default, since assigning m_sFile does not derive the kind. Tests that need
// points or a script set the type themselves.
JXRef NamedXRef(const std::string& name, const std::string& file = "m.obj") {
  JXRef r;
  r.m_sName = name;
  r.m_sFile = file;
  return r;
}

TEST(JXRef, KindsAndPaths) {
  struct {
    const char* file;
    int kind;
  } cases[] = {{"Site.OBJ", 0}, {"hill.txt", 1}, {"a/b/road.Qcf", 2}, {"site.dwg", -1}, {"noext", -1}};
  for (const auto& c : cases) {
    JXRef r;
    r.m_sFile = c.file;
    // A value outside the real kinds shows that JustType only returns its answer and never stores
    // it.
    r.m_nType = 7;
    EXPECT_EQ(r.JustType(), c.kind) << c.file;
    EXPECT_EQ(r.m_nType, 7);
  }
  // Name and file differ on purpose: the .Jif path is built from the file name, the script path
  // from the reference name.
  JXRef hill = NamedXRef("other", "hill.txt");
  EXPECT_EQ(hill.GetJifPath("D:\\proj\\xref\\"), "D:\\proj\\xref\\hill.Jif");
  EXPECT_EQ(hill.GetQcfPath("<", ">"), "<other>");
  JXRef unnamed = NamedXRef("", "road.qcf");
  EXPECT_EQ(unnamed.GetQcfPath("", ".qcf"), "road.qcf");
  EXPECT_EQ(unnamed.m_sName, "road");  // the call fills the name
  std::vector<std::string> views;
  JXRef::GetViewList(views);
  EXPECT_EQ(views, (std::vector<std::string>{"消失", "随层", "随线"}));
}

TEST(JXRef, ResetEqualityAndUniqueNames) {
  JXRef a = NamedXRef("a");
  a.m_nWord = 9;
  a.m_aPoint.Add(JPoint3d(1, 2, 3));
  JXRef b = NamedXRef("a");
  EXPECT_TRUE(a == b);  // loaded points take no part
  b.m_ptScale = JPoint3d(1, 1, 2);
  EXPECT_TRUE(a != b);
  a.m_nViewMode = 2;
  a.m_nDisplayStyle = 1;
  a.Reset();
  EXPECT_EQ(a.m_nViewMode, 1);
  EXPECT_EQ(a.m_nDisplayStyle, 17);
  EXPECT_EQ(a.m_aPoint.GetSize(), 0);
  EXPECT_EQ(a.m_sFile, "");
  EXPECT_EQ(a.m_nWord, 9);  // not part of a reset

  // A taken name has its trailing number stepped until it is free: "bridge" becomes "bridge1",
  // which is taken too, then "bridge2". The second argument is an index to leave out of the
  // comparison, so entry 2 may keep its own name "pier2". The result is 1 whether or not the name
  // changed.
  JXRefArray refs;
  refs.push_back(NamedXRef("bridge", "bridge.obj"));
  refs.push_back(NamedXRef("bridge1", "x.obj"));
  refs.push_back(NamedXRef("pier2", "pier.obj"));
  struct {
    const char* in;
    int skip;
    const char* out;
  } cases[] = {{"bridge", -1, "bridge2"}, {"pier2", -1, "pier3"}, {"pier2", 2, "pier2"}, {"new", -1, "new"}};
  for (const auto& c : cases) {
    std::string name = c.in;
    EXPECT_EQ(refs.GetValidName(name, c.skip), 1);
    EXPECT_EQ(name, c.out) << c.in;
  }
  refs.push_back(NamedXRef("abc", "a.obj"));
  refs.push_back(NamedXRef("abc1", "b.obj"));
  std::string name = "abc";  // no number to step: "1" is added, then stepped
  refs.GetValidName(name, -1);
  EXPECT_EQ(name, "abc2");
  // Here too the second argument is an index to pass over, so the sole match is not found when it
  // is skipped. This search respects letter case, unlike the replacement check in LoadFile.
  EXPECT_EQ(refs.FindByFile("x.obj", -1), 1);
  EXPECT_EQ(refs.FindByFile("x.obj", 1), -1);
  EXPECT_EQ(refs.FindByFile("X.obj", -1), -1);
  EXPECT_EQ(refs.FindByName("pier2"), 2);
}

class JXRefComma : public quortest::CommaLocaleTest {};

// The comma separates fields and the point marks decimals in these files, so parsing must not
// follow the decimal sign of the current locale.
TEST_F(JXRefComma, ElevationPointsLoadInAnyLocale) {
  const std::string dir = quortest::FreshDir("points") + "/";
  // Four lines give four points: the empty third line still takes a place, a missing z reads as 0,
  // and the final line break adds no fifth point.
  quortest::WriteFile(dir + "hill.txt", "1.5,2.25,3\r\n4,5,6.125\r\n\r\n7,8\r\n");
  JXRef r = NamedXRef("hill", "hill.txt");
  r.m_nType = 1;
  r.m_nFlag = 1;
  EXPECT_EQ(r.LoadFile(0, dir), 0);
  ASSERT_EQ(r.m_aPoint.GetSize(), 4);
  EXPECT_EQ(r.m_aPoint[0], JPoint3d(1.5, 2.25, 3));
  EXPECT_EQ(r.m_aPoint[1], JPoint3d(4, 5, 6.125));
  EXPECT_EQ(r.m_aPoint[2], JPoint3d(0, 0, 0));  // a line without numbers
  EXPECT_EQ(r.m_aPoint[3], JPoint3d(7, 8, 0));
  EXPECT_EQ(r.m_nPointCount, 4);
  EXPECT_EQ(r.m_bLoaded, 1);
  EXPECT_EQ(r.m_nFlag, 0);

  // Loaded once, a second call without force reads nothing; forced, it reads again.
  quortest::WriteFile(dir + "hill.txt", "9,9,9\n");
  r.LoadFile(0, dir);
  EXPECT_EQ(r.m_nPointCount, 4);
  r.LoadFile(1, dir);
  EXPECT_EQ(r.m_nPointCount, 1);

  // A missing file loads nothing and still counts as loaded; a folder in the stored
  // file name is not followed.
  quortest::WriteFile(dir + "sub/x.txt", "1,1,1\n");
  JXRef missing = NamedXRef("m", "sub/../../x.txt");
  missing.m_nType = 1;
  missing.LoadFile(1, dir + "sub/");
  EXPECT_EQ(missing.m_nPointCount, 1);  // sub/x.txt, never a file above the folder
  missing.m_sFile = "none.txt";
  // The force argument matters because this object already counts as loaded; without it the old
  // count of 1 would remain.
  missing.LoadFile(1, dir);
  EXPECT_EQ(missing.m_nPointCount, 0);
  EXPECT_EQ(missing.m_bLoaded, 1);

  // An OBJ reference has no points to read, so LoadFile clears both marks instead of setting
  // m_bLoaded as it does for elevation points.
  JXRef model = NamedXRef("m", "m.obj");
  model.m_bLoaded = 1;
  model.m_nFlag = 1;
  model.LoadFile(1, dir);
  EXPECT_EQ(model.m_bLoaded, 0);
  EXPECT_EQ(model.m_nFlag, 0);
}

TEST(JXRef, Description) {
  JXRef r = NamedXRef("a");
  r.m_nFaceCount = 12;
  // The point count is set for all three kinds but appears only in the text of type 1.
  r.m_nPointCount = 5;
  EXPECT_EQ(r.GetInfo(nullptr), "三维模型， 12 个面，");
  r.m_nType = 1;
  EXPECT_EQ(r.GetInfo(nullptr), "地形模型， 5 个高程点 12 个面，");
  r.m_nType = 2;
  EXPECT_EQ(r.GetInfo(nullptr), "Quorcode模型， 12 个面，");
  JDatabase db;
  // The box of this line supplies the figures below: centre (2,1,0.5) and size 4 by 2 by 1. Only
  // the start of the description is compared.
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(4, 2, 1), "0"));
  const std::string info = r.GetInfo(&db);
  EXPECT_EQ(info.rfind("Quorcode模型， 12 个面，中心点：（2,1,0.5），尺寸：长[X]：4, 宽[Y]：2, 高[Z]：1 ", 0),
            0u)
      << info;
}

class XRefFolder : public ::testing::Test {
 protected:
  // Declared before the host, which receives its address, so it is built first and destroyed last.
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string src = quortest::FreshDir("xsrc") + "/";
  std::string folder = quortest::FreshDir("xfolder") + "/";
  JXRefArray refs;
  void SetUp() override { refs.m_sFolder = folder; }
};

TEST_F(XRefFolder, PreparedModelsAreListedByKind) {
  // A .Jif in either letter case makes an entry, and a script or point file of the same stem
  // decides its extension. So a gives a.obj, b gives b.txt and c gives c.qcf, while d.txt has no
  // .Jif and is left out. The stale entry is dropped.
  for (const char* f : {"a.Jif", "b.JIF", "c.Jif", "b.txt", "c.qcf", "d.txt"}) quortest::WriteFile(folder + f, "x");
  std::vector<std::string> files{"stale"};
  EXPECT_EQ(refs.GetFileList(files), 3);
  EXPECT_EQ(files, (std::vector<std::string>{"a.obj", "b.txt", "c.qcf"}));
}

TEST_F(XRefFolder, AddingReferences) {
  EXPECT_EQ(refs.LoadFile(src + "site.dwg", 0), -1);
  EXPECT_TRUE(refs.empty());

  quortest::WriteFile(src + "hill.txt", "1,2,3\n4,5,6\n");
  // The result is the index of the new entry, or -1 when nothing was added. Elevation points are
  // read at once, hence the count of 2 below.
  ASSERT_EQ(refs.LoadFile(src + "hill.txt", 0), 0);
  EXPECT_EQ(refs[0].m_sFile, "hill.txt");
  EXPECT_EQ(refs[0].m_sName, "hill");
  EXPECT_EQ(refs[0].m_nType, 1);
  EXPECT_EQ(refs[0].m_nPointCount, 2);
  EXPECT_EQ(quortest::ReadFile(folder + "hill.txt"), "1,2,3\n4,5,6\n");  // copied in

  // A model whose drawing is already prepared asks first; No keeps everything.
  quortest::WriteFile(folder + "house.Jif", "x");
  // The source folder holds no house.obj; the reference is added with only the prepared house.Jif
  // present.
  ASSERT_EQ(refs.LoadFile(src + "house.obj", 1), 1);  // appendOnly: no question
  EXPECT_TRUE(ui.messages.empty());
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(refs.LoadFile(src + "HOUSE.obj", 0), -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "已经存在参照[HOUSE.obj]，是否删除该参照，加入新参照？");
  EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_YESNO);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_EQ(refs.size(), 2u);
  // Yes removes every reference to that file (letter case ignored) and appends.
  ui.messageAnswers = {plat::IDYES};
  // The old entry at index 1 is removed before the new one is appended, so the index is 1 again
  // and the size stays 2.
  EXPECT_EQ(refs.LoadFile(src + "HOUSE.obj", 0), 1);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[1].m_sFile, "HOUSE.obj");

  // A script asks nothing.
  quortest::WriteFile(folder + "road.Jif", "x");
  quortest::WriteFile(folder + "road.qcf", "x");
  refs.LoadFile(src + "road.qcf", 0);
  // Index 2 again and a size of 3 show that the earlier road.qcf entry was replaced, not doubled.
  EXPECT_EQ(refs.LoadFile(src + "road.qcf", 0), 2);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(refs.size(), 3u);
}

TEST_F(XRefFolder, ScriptsArePreparedThroughTheRegistry) {
  refs.push_back(NamedXRef("road", "road.qcf"));
  refs[0].m_nType = 2;
  refs.push_back(NamedXRef("house", "house.obj"));
  refs.push_back(NamedXRef("hill", "hill.txt"));
  refs[2].m_nType = 1;
  // Without a script library nothing is prepared.
  EXPECT_EQ(refs.PrepareDrawing(0, src + "road.qcf"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "road.Jif"));

  // Static so that the lambda can write to it without a capture.
  static std::string s_path;
  // The registered function gets the source path as parameter 0 and the database to fill as the
  // object, and reports success with the result "1".
  STDGlobeInfo()->AddFunction("QC_RunScriptToDatabase", [] {
    s_path = STDGlobeInfo()->GetParameter(0);
    auto* db = static_cast<JDatabase*>(STDGlobeInfo()->GetObject());
    db->AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
    STDGlobeInfo()->SetResult("1");
  });
  ASSERT_EQ(refs.PrepareDrawing(0, src + "road.qcf"), 1);
  EXPECT_EQ(s_path, src + "road.qcf");
  JDatabase prepared;
  // The empty folder argument keeps references out, so the count covers only what the script
  // added.
  ASSERT_EQ(prepared.ReadFile(folder + "road.Jif", "", 0), 1);
  EXPECT_EQ(prepared.m_ImageArray.GetSize(), 1);
  // The prepared drawing is a zip container, which begins with these four bytes.
  EXPECT_EQ(quortest::ReadFile(folder + "road.Jif").substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(refs.PrepareDrawing(2, src + "hill.txt"), 0);  // points are no drawing
  // Index 9 is past the three entries and yields 0.
  EXPECT_EQ(refs.PrepareDrawing(9, src + "x.qcf"), 0);
  // The registration would otherwise outlast this test, and the check above that nothing is
  // prepared without a script library relies on its absence.
  STDGlobeInfo()->DelFunction("QC_RunScriptToDatabase");
}

TEST_F(XRefFolder, ObjModelsArePreparedThroughTheObjImport) {
  refs.push_back(NamedXRef("house", "house.obj"));
  // No model file: nothing prepared, nothing written.
  EXPECT_EQ(refs.PrepareDrawing(0, src + "house.obj"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "house.Jif"));

  // One square face with four corners. The test sums the faces of the stored entities instead of
  // fixing a number, so it does not depend on how the import divides the square.
  quortest::WriteFile(src + "house.obj",
                      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  ASSERT_EQ(refs.PrepareDrawing(0, src + "house.obj"), 1);
  JDatabase prepared;
  ASSERT_EQ(prepared.ReadFile(folder + "house.Jif", "", 0), 1);
  int faces = 0;
  for (JImage* e : prepared.m_ImageArray)
    if (e) faces += e->GetFaceCount();
  EXPECT_GT(faces, 0);
  // PrepareDrawing also records the face count on the list entry, and it must agree with the
  // drawing read back.
  EXPECT_EQ(refs[0].m_nFaceCount, faces);
}

}  // namespace
