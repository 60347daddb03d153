// The sample's own drawing read back into the suite's 2-D previews (the preview control
// and the plan view), beside ezdxf's drawing of the same file: the terrain's 3-D faces
// show as edges, so the platform's labels read through them.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <string>

#include "QuorEzdxfDrawing.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/ui/CViewCtrl.h"
#include "UiRecorder.h"

namespace {

// The plan window shown: the surveyed area, 4.4 pixels a metre.
constexpr double kX0 = 0, kY0 = 0, kX1 = 200, kY1 = 160;
constexpr int kW = 880, kH = 704;

bool Ink(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) > 90; }
bool Red(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }

struct Share {
  double ink = 0, red = 0;
};

// Inked and red shares of the pixels of a plan rectangle, through the picture's mapping.
template <class ToPixel>
Share ShareIn(const QImage& img, double x0, double y0, double x1, double y1, ToPixel px) {
  const QPointF a = px(x0, y1), b = px(x1, y0);
  int all = 0, ink = 0, red = 0;
  for (int y = static_cast<int>(a.y()); y <= static_cast<int>(b.y()); ++y)
    for (int x = static_cast<int>(a.x()); x <= static_cast<int>(b.x()); ++x) {
      if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
      ++all;
      ink += Ink(img.pixel(x, y));
      red += Red(img.pixel(x, y));
    }
  return all ? Share{static_cast<double>(ink) / all, static_cast<double>(red) / all} : Share{};
}

TEST(SitePreview, LabelsShowThroughTheTerrainAsEzdxfDrawsIt) {
  quortest::GLApp();
  const std::string dir = quortest::FreshDir("site-preview");
  const std::filesystem::path sample = quortest::StageDir() / "samples" / "site";
  setenv("QUOR_SITE_DATA", sample.c_str(), 1);
  setenv("QUOR_SITE_OUT", dir.c_str(), 1);
  const quortest::ProgramResult run = quortest::RunArgv(
      {(quortest::StageDir() / "bin" / "QuorScript").string(), "/pt", (sample / "site.qcf").string(),
       (sample / "site.lua").string()});
  unsetenv("QUOR_SITE_DATA");
  unsetenv("QUOR_SITE_OUT");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::string dxf = dir + "/site.dxf";

  std::string out;
  const int rc = quortest::EzdxfPicture(dxf, dir + "/ezdxf.png", kX0, kY0, kX1, kY1, kW, kH, out);
  if (rc == 3) GTEST_SKIP() << "python3-matplotlib is missing (scripts/setup installs it)";
  ASSERT_EQ(rc, 0) << out;
  const QImage peer = QImage(QString::fromStdString(dir + "/ezdxf.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(peer.width(), kW);

  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JDatabase db;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, dxf), 1);

  // The preview control, showing exactly the window ezdxf drew.
  ImageSetup item;
  item.Database() = db;
  CViewCtrl ctrl;
  ctrl.resize(kW, kH);
  ctrl.UpdatePreview(item);
  ctrl.m_rcWorld = JRect(kX0, kY1, kX1, kY0);
  ctrl.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
  const QImage mine = ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
  auto fixed = [](double x, double y) {
    return QPointF((x - kX0) / (kX1 - kX0) * kW, (kY1 - y) / (kY1 - kY0) * kH);
  };

  // The plan view of the file opener, fitted to the same window.
  CViewDraw view(nullptr);
  view.resize(kW, kH);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.SetImages(db, 1);
  JRect window(kX0, kY1, kX1, kY0);
  view.SetImagesRect(window);
  quortest::SettleRounds();
  const QImage plan = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  auto mapped = [&view](double x, double y) { return view.DrawingToClient(JPoint3d(x, y, 0)); };

  if (const char* keep = std::getenv("QUOR_KEEP_PICTURES")) {
    mine.save(QString(keep) + "/site-preview.png");
    plan.save(QString(keep) + "/site-plan.png");
    peer.save(QString(keep) + "/site-ezdxf.png");
  }

  // The platform's labels ("PLATFORM +...", the cut and fill) and the platform as a whole:
  // ink where ezdxf has ink, the red of the texts on the faces' edges, nothing filled.
  struct Area {
    const char* name;
    double x0, y0, x1, y1;
  };
  for (const Area& a : {Area{"platform labels", 112, 63.5, 143, 70.5}, Area{"platform", 110, 55, 150, 85},
                        Area{"terrain", 20, 20, 90, 140}}) {
    SCOPED_TRACE(a.name);
    const Share p = ShareIn(peer, a.x0, a.y0, a.x1, a.y1, fixed);
    for (const auto& [which, s] : {std::pair{"preview", ShareIn(mine, a.x0, a.y0, a.x1, a.y1, fixed)},
                                   std::pair{"plan view", ShareIn(plan, a.x0, a.y0, a.x1, a.y1, mapped)}}) {
      SCOPED_TRACE(which);
      EXPECT_LT(s.ink, 0.75);
      EXPECT_NEAR(s.ink, p.ink, 0.25);
      // ezdxf's strokes are bolder than the preview's: the red of the texts shows in
      // both, not as much of it.
      if (std::string(a.name) == "platform labels") {
        EXPECT_GT(p.red, 0.03);
        EXPECT_GT(s.red, 0.03);
      }
    }
  }
}

}  // namespace
