// The host's file opener: while the module runs it stands in for the frame library's
// opener, and a drawing file shows its model space, read from the file, in the suite's
// drawing window; the frame library's opener comes back at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/CadHost.h"

namespace {

struct Shown {
  std::string path;
  int entities = -1;
  double minX = 0;
} g_shown;
int g_frameOpener = 0;

void FakeImageFrame() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* db = static_cast<JDatabase*>(g->GetObject());
  g_shown.path = g->GetParameter(0);
  g_shown.entities = db ? db->m_ImageArray.GetSize() : -1;
  if (db && db->m_ImageArray.GetSize() > 0) {
    JBoundingBox box = db->m_ImageArray.m_Box;
    g_shown.minX = box.ptMin.x;
  }
  g->SetResult("1");
}
void FakeFrameOpener() { ++g_frameOpener; }

TEST(ShellOpenXFile, ADrawingFileShowsItsModelSpaceAndTheFrameOpenerComesBack) {
  cadhost::Host host;
  CSTDGlobeInfo* g = STDGlobeInfo();
  const CSTDGlobeInfo::Function realFrame = g->FindFunction("QR_OPEN_IMAGE_FRAME");
  const CSTDGlobeInfo::Function realOpener = g->FindFunction("QR_OPEN_X_FILE");
  struct Restore {
    CSTDGlobeInfo::Function frame, opener;
    ~Restore() {
      CSTDGlobeInfo* g = STDGlobeInfo();
      if (frame)
        g->AddFunction("QR_OPEN_IMAGE_FRAME", frame, 0);
      else
        g->DelFunction("QR_OPEN_IMAGE_FRAME");
      if (opener)
        g->AddFunction("QR_OPEN_X_FILE", opener, 0);
      else
        g->DelFunction("QR_OPEN_X_FILE");
    }
  } restore{realFrame, realOpener};
  g->AddFunction("QR_OPEN_IMAGE_FRAME", &FakeImageFrame, 0);
  g->AddFunction("QR_OPEN_X_FILE", &FakeFrameOpener, 0);

  // A drawing of two lines at survey coordinates, saved as a file.
  const std::string file = quortest::FreshDir("openxfile") + "/site.dxf";
  {
    cadstdtest::WorkingDrawing d;
    for (double y : {0.0, 10.0})
      CAcEntAdd::AddLine(AcGePoint3d(500000, 4000000 + y, 0), AcGePoint3d(500040, 4000000 + y, 0),
                         AcDbObjectId::kNull, nullptr, d.db(), 1.0);
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  }

  CCADSTDGlobeInfo shell;
  shell.Start();
  EXPECT_NE(g->FindFunction("QR_OPEN_X_FILE"), &FakeFrameOpener) << "the module's opener stands in";
  g_shown = Shown();
  g->RunFunction("QR_OPEN_X_FILE", std::vector<std::string>{file, "1"}, nullptr, 1);
  EXPECT_EQ(g_shown.path, file);
  EXPECT_EQ(g_shown.entities, 2);
  EXPECT_NEAR(g_shown.minX, 500000, 1e-6 * 500000);
  EXPECT_EQ(g_frameOpener, 0);
  // A drawing that cannot be read opens nothing.
  EXPECT_EQ(CCADSTDGlobeInfo::OpenXFile(file + ".missing.dxf", 1), 0);
  shell.Stop();
  EXPECT_EQ(g->FindFunction("QR_OPEN_X_FILE"), &FakeFrameOpener) << "given back";
}

}  // namespace
