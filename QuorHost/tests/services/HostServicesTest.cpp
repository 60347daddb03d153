/*
 * Checks host services that plug-ins reach through the aced functions: file lookup, settings, the
 * status bar's progress meter, palette colours and the current UCS. Each test builds its own Host
 * before its first call. The support path is emptied and the setting is unset before a test is
 * over. Progress calls go to a recorder installed as the UI host, and the test reads back what it
 * collected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

namespace fs = std::filesystem;
using cadhost::Host;

TEST(HostServicesTest, FindFileLooksBesideTheDrawingThenOnTheSupportPathWithoutCase) {
  Host host;
  const std::string drawings = quortest::FreshDir("dwg"), support = quortest::FreshDir("support");
  std::ofstream(support + "/acadiso.lin") << "*CONTINUOUS\n";
  std::ofstream(support + "/txt.shx") << "x";
  // The same name stands in both folders, so the path returned shows which one was searched first.
  std::ofstream(drawings + "/txt.shx") << "beside the drawing";
  acdbHostApplicationServices()->setSupportPaths({support});
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  acDocManager->curDocument()->cadhostSetFileName(drawings + "/plan.dxf");

  ACHAR found[512];
  // The answer carries the name as it is on disk, not as it was asked for.
  ASSERT_EQ(acedFindFile("ACADISO.LIN", found), RTNORM);
  EXPECT_EQ(std::string(found), support + "/acadiso.lin");
  ASSERT_EQ(acedFindFile("txt.shx", found), RTNORM);
  EXPECT_EQ(std::string(found), drawings + "/txt.shx") << "the drawing's folder comes first";
  ASSERT_EQ(acedFindFile((support + "/TXT.SHX").c_str(), found), RTNORM);
  EXPECT_EQ(std::string(found), support + "/txt.shx");
  EXPECT_EQ(acedFindFile("missing.shx", found), RTERROR);
  ACHAR small[8];
  EXPECT_EQ(acedFindFile("acadiso.lin", small, sizeof small), RTERROR) << "the path does not fit";
  acdbHostApplicationServices()->setSupportPaths({});
}

TEST(HostServicesTest, SettingsProgressMeterPaletteAndTheUcsMatrix) {
  Host host;
  ACHAR v[64];
  EXPECT_EQ(acedGetEnv("HostServicesTestSetting", v, sizeof v), RTERROR);
  EXPECT_EQ(acedSetEnv("HostServicesTestSetting", "36"), RTNORM);
  // The setting lives for the process: it goes again however the test ends.
  struct Unset {
    // Runs after a failed ASSERT too, which returns from the test at once.
    ~Unset() { cadhostUnsetEnv("HostServicesTestSetting"); }
  } unset;
  ASSERT_EQ(acedGetEnv("hostservicestestsetting", v, sizeof v), RTNORM);
  EXPECT_STREQ(v, "36");

  plat::UiRecorder ui;
  // Declared after the recorder, so it is destroyed first and the recorder outlives its use as UI
  // host.
  plat::ScopedUiHost scope(&ui);
  acedSetStatusBarProgressMeter("Merging blocks", 0, 3);
  for (int i = 0; i < 3; ++i) acedSetStatusBarProgressMeterPos(i);
  acedRestoreStatusBar();
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].total, 3);
  EXPECT_EQ(ui.progress[0].steps, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_TRUE(ui.progress[0].ended);

  EXPECT_EQ(acedGetRGB(1), 0x0000FF) << "index 1 is red, red in the low byte";
  EXPECT_EQ(acedGetRGB(300), -1);

  // A UCS set by matrix at survey coordinates, turned a quarter: acedTrans agrees.
  AcGeMatrix3d m;
  m.setCoordSystem(AcGePoint3d(500000, 4000000, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                   AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(m), Acad::eOk);
  AcGeMatrix3d back;
  ASSERT_EQ(acedGetCurrentUCS(back), Acad::eOk);
  EXPECT_TRUE(back.isEqualTo(m));
  resbuf ucs{}, wcs{};
  ucs.restype = wcs.restype = RTSHORT;
  // Code 1 is the current UCS; wcs keeps its initial zero, the code of the world system.
  ucs.resval.rint = 1;
  const ads_point p = {10, 0, 0};
  ads_point w;
  ASSERT_EQ(acedTrans(p, &ucs, &wcs, 0, w), RTNORM);
  // The UCS x axis runs along world y, so (10, 0, 0) lands at (500000, 4000010, 0).
  const AcGePoint3d byMatrix = m * AcGePoint3d(10, 0, 0);
  EXPECT_NEAR(w[0], byMatrix.x, 1e-9);
  EXPECT_NEAR(w[1], byMatrix.y, 1e-9);
  // Scaling by zero leaves axes without length, which span no coordinate system.
  EXPECT_EQ(acedSetCurrentUCS(AcGeMatrix3d().setToScaling(0)), Acad::eInvalidInput);
}

}  // namespace
