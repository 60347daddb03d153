/*
 * Builds small drawings in memory, saves them with J3DFile::ObjSaveFile or MtlSaveFile into a
 * folder for each test, and compares the written files with the expected text. The strings fix the
 * format down to the two spaces after "v" and the CRLF line ends. Several tests also pass the
 * result to assimp or load it again with ObjLoadFile, so a file that matches the strings but can't
 * be read still shows up. A save returns 1 on success and 0 on failure or cancel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ObjPeer.h"
#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

// A 1 × 2 × 3 box whose six sides are quadrilaterals, as the default box keeps them.
JSolid* ObjBox(double x = 0) {
  // Corners 0 to 3 go round the bottom at z = 0, and 4 to 7 lie above them in the same order. The
  // sides are wound so that their normals point outward: 0, 3, 2, 1 turns about -z and 4, 5, 6, 7
  // about +z.
  const JPoint3d p[8] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 2, 0}, {x, 2, 0},
                         {x, 0, 3}, {x + 1, 0, 3}, {x + 1, 2, 3}, {x, 2, 3}};
  const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  JFace3dArray faces;
  for (const auto& s : sides) faces.Add(JFace3d(JVertexArray(p[s[0]], p[s[1]], p[s[2]], p[s[3]])));
  return new JSolid(faces);
}

std::string FileText(const std::string& path) { return quortest::ReadFile(path); }

// Counts lines that start with the prefix, not every occurrence. The search includes the line feed
// before the prefix, so the very first line needs its own test at the end.
int Count(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find("\n" + prefix, at)) != std::string::npos; ++at) ++n;
  return n + (text.rfind(prefix, 0) == 0 ? 1 : 0);
}

}  // namespace

TEST(ObjExport, RedLineWritesColourMaterialAndYUpPoints) {
  const std::string dir = quortest::FreshDir("objline");
  JDatabase db;
  auto* line = new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 2, 3), "0");
  line->m_nColor = 1;
  db.AddImgToDb(line);
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/line.obj", db, ""), 1);
  EXPECT_EQ(FileText(dir + "/line.mtl"),
            "newmtl Color_1\r\nKa 1.00 0.00 0.00 \r\nKd 1.00 0.00 0.00 \r\nKs 1.00 0.00 0.00 \r\n"
            "d 1\r\n\r\n");
  // The drawing's z becomes the file's y, and its y becomes minus z: (1, 2, 3) is written as 1 3
  // -2. OBJ indices start at 1.
  EXPECT_EQ(FileText(dir + "/line.obj"),
            "mtllib line.mtl\r\nv  0 0 0\r\nv  1 3 -2\r\nusemtl Color_1\r\nl 1 2\r\n\r\n");
  const objtest::PeerInfo peer = objtest::AssimpInfo(dir + "/line.obj");
  EXPECT_TRUE(peer.ok) << peer.text;
  // assimp counts a line element as a face.
  EXPECT_EQ(peer.faces, 1) << peer.text;
}

TEST(ObjExport, SharedPointsOneUsemtlPerRunAndWholePolylines) {
  const std::string dir = quortest::FreshDir("objshare");
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  // Starts a millionth away from the first line's end, near enough for the writer to merge the
  // two. The lines then need three points and the polyline four more, which gives the seven below.
  db.AddImgToDb(new JLine(JPoint3d(1, 0, 0.000001), JPoint3d(1, 1, 0), "0"));
  JPoint3dArray pts;
  for (const JPoint3d& p : {JPoint3d(5, 0, 0), JPoint3d(6, 0, 0), JPoint3d(6, 1, 0), JPoint3d(5, 1, 2)})
    pts.Add(p);
  db.AddImgToDb(new JPolyLine(pts, 0, 0.0, "0", 1.0));
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/s.obj", db, ""), 1);
  const std::string obj = FileText(dir + "/s.obj");
  EXPECT_EQ(Count(obj, "v  "), 7);
  EXPECT_EQ(Count(obj, "usemtl "), 1);
  EXPECT_NE(obj.find("l 1 2\r\nl 2 3\r\nl 4 5 6 7\r\n"), std::string::npos) << obj;
  EXPECT_NE(obj.find("usemtl Color_0\r\n"), std::string::npos) << obj;
  const objtest::PeerInfo peer = objtest::AssimpInfo(dir + "/s.obj");
  EXPECT_TRUE(peer.ok) << peer.text;
}

TEST(ObjExport, BoxOfQuadsComesOutWholeAndErasedSolidsStayOut) {
  const std::string dir = quortest::FreshDir("objbox");
  JDatabase db;
  JSolid* box = ObjBox();
  box->m_nColor = 3;
  db.AddImgToDb(box);
  JSolid* gone = ObjBox(10);
  gone->m_bErase = 1;
  db.AddImgToDb(gone);
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/box.obj", db, "progress"), 1);
  const std::string obj = FileText(dir + "/box.obj");
  // Six quadrilaterals give two triangles each, while the eight corners are shared between the
  // sides.
  EXPECT_EQ(Count(obj, "f "), 12);
  EXPECT_EQ(Count(obj, "v  "), 8);
  // The erased box begins at x = 10, and the turn to Y-up leaves x alone, so its points would show
  // up as this text.
  EXPECT_EQ(obj.find("v  10"), std::string::npos);
  const objtest::PeerInfo peer = objtest::AssimpInfo(dir + "/box.obj");
  EXPECT_TRUE(peer.ok) << peer.text;
  EXPECT_EQ(peer.faces, 12) << peer.text;

  // Read back by our own import: twelve triangles in Y-up axes.
  JDatabase back;
  EXPECT_EQ(J3DFile::ObjLoadFile(dir + "/box.obj", back, JMatrix()).size(), 12u);
}

TEST(ObjExport, MaterialsAndTexturesGetSafeNamesAndRealSubfolders) {
  const std::string dir = quortest::FreshDir("objtex");
  JDatabase db;
  JMaterial stone;
  stone.m_sName = "Old stone";
  stone.m_Diffuse = JGLColor(0.5f, 0.25f, 0, 1);
  // Followed literally from out/site_plan, this path leads to evil.png directly in dir. The
  // exporter keeps just the last part of the name, and the checks below look in both places.
  stone.m_Texture[1].m_sFileName = "../../evil.png";
  stone.m_Texture[1].m_aData = {0x89, 'P', 'N', 'G'};
  stone.m_Texture[5] = stone.m_Texture[1];  // displacement: not written
  db.m_MaterialArray.push_back(stone);
  JMaterial other = stone;
  other.m_sName = "Old_stone";  // distinct material whose safe name would collide
  // Same file name but different bytes, so the second image needs a name of its own, evil_1.png,
  // or it would overwrite the first.
  other.m_Texture[1].m_aData = {1, 2, 3};
  db.m_MaterialArray.push_back(other);
  JSolid* a = ObjBox();
  a->m_sMaterial = "Old stone";
  db.AddImgToDb(a);
  JSolid* b = ObjBox(5);
  b->m_sMaterial = "Old_stone";
  db.AddImgToDb(b);
  JSolid* c = ObjBox(9);
  c->m_nMaterial = JMaterial::GOLD;
  db.AddImgToDb(c);

  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/out/site plan.obj", db, ""), 1);
  // The space in the title becomes an underscore in the library and the image folder but stays in
  // the .obj name. The mtllib line has to match the library's name on disk.
  const std::string mtl = FileText(dir + "/out/site_plan.mtl");
  EXPECT_NE(mtl.find("newmtl Old_stone\r\nKd 0.50 0.25 0.00 \r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("newmtl Old_stone_2\r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("newmtl GOLD\r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("map_Kd site_plan/evil.png\r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("map_Kd site_plan/evil_1.png\r\n"), std::string::npos) << mtl;
  EXPECT_EQ(mtl.find("disp"), std::string::npos);
  EXPECT_EQ(quortest::ReadFile(dir + "/out/site_plan/evil.png"), "\x89PNG");
  EXPECT_FALSE(fs::exists(dir + "/evil.png"));
  EXPECT_FALSE(fs::exists(dir + "/out/site_plan\\evil.png"));
  const std::string obj = FileText(dir + "/out/site plan.obj");
  EXPECT_EQ(obj.rfind("mtllib site_plan.mtl\r\n", 0), 0u) << obj.substr(0, 80);

  // Our import reads the written files back with their materials and images.
  JDatabase back;
  ASSERT_EQ(J3DFile::ObjLoadFile(dir + "/out/site plan.obj", back, JMatrix()).size(), 36u);
  const JMaterial read = back.m_MaterialArray.FindMate("Old_stone");
  EXPECT_EQ(read.m_Texture[1].m_aData, stone.m_Texture[1].m_aData);
  EXPECT_EQ(back.m_MaterialArray.FindMate("Old_stone_2").m_Texture[1].m_aData, other.m_Texture[1].m_aData);
  const objtest::PeerInfo peer = objtest::AssimpInfo(dir + "/out/site plan.obj");
  EXPECT_EQ(peer.faces, 36) << peer.text;
}

TEST(ObjExport, OneFilePerEntityEmptySelectionAndPinyinTitle) {
  const std::string dir = quortest::FreshDir("objfiles");
  JDatabase db;
  for (int i = 0; i < 3; ++i) db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  // "Files" writes a numbered file for each entity, counted from 0 in eight digits, in place of
  // part.obj.
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/part.obj", db, "Files&progress"), 1);
  for (const char* n : {"part00000000.obj", "part00000001.obj", "part00000002.obj", "part00000000.mtl"})
    EXPECT_TRUE(fs::exists(dir + "/" + n)) << n;
  EXPECT_FALSE(fs::exists(dir + "/part.obj"));

  JDatabase empty;
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/none.obj", empty, ""), 1);
  // An empty drawing still succeeds, but gets neither a mtllib line nor a library.
  EXPECT_EQ(FileText(dir + "/none.obj"), "\r\n");
  EXPECT_FALSE(fs::exists(dir + "/none.mtl"));

  // Chinese characters in the title turn into pinyin, so the file is found under another name than
  // the one passed in.
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/场地.obj", db, ""), 1);
  EXPECT_TRUE(fs::exists(dir + "/ChangDi.obj"));
}

TEST(ObjExport, FailuresAndCancelAreReported) {
  const std::string dir = quortest::FreshDir("objfail");
  // A plain file stands where the path needs a folder, so file/sub can't be created.
  quortest::WriteFile(dir + "/file", "x");
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EXPECT_EQ(J3DFile::ObjSaveFile(dir + "/file/sub/a.obj", db, ""), 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages[0].text.find(dir + "/file/sub/"), std::string::npos) << ui.messages[0].text;

  // Cancels at the first progress report. The result is 0, as for a failure, no .obj is left
  // behind, and the progress display must still be ended.
  ui.cancelProgressAtStep = 0;
  EXPECT_EQ(J3DFile::ObjSaveFile(dir + "/c.obj", db, "progress"), 0);
  EXPECT_FALSE(fs::exists(dir + "/c.obj"));
  ASSERT_FALSE(ui.progress.empty());
  EXPECT_EQ(ui.progress.back().title, "输出 OBJ 文件");
  EXPECT_TRUE(ui.progress.back().ended);
}

using ObjExportCommaLocale = quortest::CommaLocaleTest;

TEST_F(ObjExportCommaLocale, NumbersKeepTheirDecimalPoint) {
  const std::string dir = quortest::FreshDir("objexplocale");
  JDatabase db;
  auto* line = new JLine(JPoint3d(0.5, 0, 0), JPoint3d(1.25, 0, 0), "0");
  line->m_nColor = 1;
  line->m_dAlpha = 0.5;
  db.AddImgToDb(line);
  ASSERT_EQ(J3DFile::ObjSaveFile(dir + "/l.obj", db, ""), 1);
  // Formatting that followed the locale would give 1,25 here.
  EXPECT_NE(FileText(dir + "/l.obj").find("v  1.25 0 0\r\n"), std::string::npos);
  EXPECT_NE(FileText(dir + "/l.mtl").find("Ka 1.00 0.00 0.00 \r\n"), std::string::npos);
  EXPECT_NE(FileText(dir + "/l.mtl").find("d 0.5\r\n"), std::string::npos);
}

TEST(MtlFile, WritesAndReadsMaterialLibraries) {
  const std::string dir = quortest::FreshDir("mtlfile");
  JMaterialArray list;
  list.push_back(JMaterial(JMaterial::JADE));
  list[0].m_Texture[2].m_sFileName = "spec.jpg";
  list[0].m_Texture[2].m_aData = {'J', 'P', 'G'};
  ASSERT_EQ(J3DFile::MtlSaveFile(dir + "/lib.mtl", list), 1);
  // Images go into a folder named after the library, here lib beside lib.mtl.
  EXPECT_EQ(quortest::ReadFile(dir + "/lib/spec.jpg"), "JPG");
  JMaterialArray back;
  ASSERT_EQ(J3DFile::MtlLoadFile(dir + "/lib.mtl", back), 1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].m_sName, "JADE");
  // Colours are written with two decimals, so a value can shift by up to 0.005 in the file; the
  // tolerance is just above that.
  EXPECT_NEAR(back[0].m_Diffuse.m_fGreen, 0.89f, 0.006f);
  EXPECT_EQ(back[0].m_Texture[2].m_aData, list[0].m_Texture[2].m_aData);
  EXPECT_EQ(J3DFile::MtlLoadFile(dir + "/missing.mtl", back), 0);
  // With 256 the name comes from the second argument instead of the number.
  EXPECT_EQ(J3DFile::MtlName(256, "Walls"), "Color_Walls");
  // Red is the low byte: 0x7F is 127 / 255 = 0.498, rounded to 0.50. Green 0xFF gives 1.00 and
  // blue 0x00 gives 0.00.
  EXPECT_EQ(J3DFile::GetGL_RGB(0x00FF7Ful), "0.50 1.00 0.00 ");
}
