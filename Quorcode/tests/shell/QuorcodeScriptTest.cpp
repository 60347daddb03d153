// The plug-in as a user drives it without a window: command scripts of the host program
// load the modules, run scripts with their answers and save the drawing, which the peer
// reader reads back at survey coordinates.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"

namespace {

using qctest::kSite;

struct HeadlessRun {
  std::string dir, dxf;
  quortest::ProgramResult result;
};

std::string At(const AcGeVector3d& d) {
  char buf[96];
  snprintf(buf, sizeof buf, "%.4f,%.4f", kSite.x + d.x, kSite.y + d.y);
  return buf;
}

// Saves the script, writes an empty drawing and runs the commands (after loading the
// modules) on it.
HeadlessRun RunHeadless(const std::string& name, JScript script, const std::string& commands,
                        bool siteUcs = false) {
  HeadlessRun r;
  r.dir = quortest::FreshDir(name);
  r.dxf = r.dir + "/site.dxf";
  EXPECT_TRUE(script.SaveFile(r.dir + "/row.qcf", 0));
  {
    AcDbDatabase empty(true, true);
    // A UCS at the site, turned a quarter: its x axis is the world's y.
    if (siteUcs) empty.setUcs(kSite, AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
    EXPECT_EQ(empty.saveAs(r.dxf.c_str()), Acad::eOk);
  }
  const std::string scr = r.dir + "/run.scr";
  quortest::WriteFile(scr, "ARX\nLoad\n\"" + qctest::Module("QuorCADStd.arx") +
                               "\"\nARX\nLoad\n\"" + qctest::Module("Quorcode.arx") + "\"\n" +
                               commands + "ARX\nUnload\nQuorcode.arx\n");
  r.result = quortest::RunArgv(
      {(quortest::StageDir() / "bin" / "QuorHost").string(), "--script", scr, r.dxf}, r.dir);
  return r;
}

TEST(QuorcodeScript, QcRunPlacesTheRowAtTheTypedSurveyPoint) {
  HeadlessRun r =
      RunHeadless("qcrun", qctest::RowScript(3), "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y),
            "LINE 0.000 0.000 0.000 5.000\n"
            "LINE 2.000 0.000 2.000 5.000\n"
            "LINE 4.000 0.000 4.000 5.000\n");
}

TEST(QuorcodeScript, ContinuousPlacementKeepsThePlacedCopiesOnly) {
  JScript s = qctest::RowScript(1);
  s.m_pt1 = JPoint3d(100, 200, 0);
  HeadlessRun r = RunHeadless(
      "qccont", s, "QC_RUN\n\"row.qcf\"\n\nC\n" + At({10, 0, 0}) + "\n" + At({30, -5, 0}) + "\n\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y),
            "LINE 10.000 0.000 10.000 5.000\n"
            "LINE 30.000 -5.000 30.000 0.000\n");
}

// A moved and rotated UCS: the typed point is one of that system, the drawing lands at
// its world place.
TEST(QuorcodeScript, UnderAMovedAndRotatedUcsTheRowLandsAtTheWorldPoint) {
  HeadlessRun r =
      RunHeadless("qcucs", qctest::RowScript(1), "QC_RUN\n\"row.qcf\"\n\n10,20,0\n", true);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  // UCS x is world y: (10, 20) of it is 20 west and 10 north of the site; the row keeps
  // the world's axes.
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "LINE -20.000 10.000 -20.000 15.000\n");
}

TEST(QuorcodeScript, ACancelledPlacementSavesTheDrawingUnchanged) {
  HeadlessRun r = RunHeadless("qccancel", qctest::RowScript(2), "QC_RUN\n\"row.qcf\"\n\n\x1b\n");
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "");
}

// A drawing that keeps a script: without a window nobody confirms it, so QC_EDIT
// refuses and says why; the run counts as failed and the drawing file stays as it was.
TEST(QuorcodeScript, HeadlessQcEditRefusesTheDrawingsScriptAndSaysSo) {
  const std::string place = "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n";
  HeadlessRun r =
      RunHeadless("qcedit", qctest::RowScript(2),
                  place + "QC_EDIT\nW\n" + At({-1, -1, 0}) + "\n" + At({5, 6, 0}) + "\n\n");
  EXPECT_NE(r.result.status, 0);
  EXPECT_NE(r.result.err.find("TRUSTEDPATHS"), std::string::npos) << r.result.out << r.result.err;
  EXPECT_NE(r.result.out.find("请在图中选择"), std::string::npos)
      << "the pick was asked: " << r.result.out;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "");
}

// Without a window the opening commands say so and change nothing: the row placed first
// is all the saved drawing holds, and the remembered file is the typed one.
TEST(QuorcodeScript, HeadlessOpeningCommandsSayThereIsNoWindow) {
  const std::string place = "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n";
  HeadlessRun r = RunHeadless("qcnowin", qctest::RowScript(1),
                              place + "QC_MODIFY\n\"row.qcf\"\nQC_CODE\nW\n" + At({-1, -1, 0}) + "\n" +
                                  At({1, 6, 0}) + "\n\n" + At({0, 0, 0}) + "\nQC_DRAW\nQC_SCRIPT\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  size_t said = 0;
  for (size_t at = r.result.out.find("没有窗口"); at != std::string::npos; at = r.result.out.find("没有窗口", at + 1))
    ++said;
  EXPECT_EQ(said, 4u) << r.result.out;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "LINE 0.000 0.000 0.000 5.000\n");
}

}  // namespace
