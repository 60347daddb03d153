// The core reaches Qt Gui and OpenGL only through the graphics library, which a program
// that links the core alone loads on the first call that needs it, and not before:
// this program links libQuorView and not libQuorViewGui.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "QuorView/JBoundingBox.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JSolid.h"
#include "QuorView/JTessellator.h"
#include "UiRecorder.h"
#include "platform/DrawDevice.h"
#include "platform/Modules.h"

namespace {

bool GuiLoaded() { return plat::GetModuleHandle("libQuorViewGui.so") != nullptr; }

void Put16(std::vector<std::uint8_t>& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v)), b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 2 × 2 24-bit BMP: top row red, blue; bottom row green, white.
std::vector<std::uint8_t> FourColourBmp() {
  std::vector<std::uint8_t> b = {'B', 'M'};
  const int row = 8;  // 2 pixels of 3 bytes, padded to 4
  Put32(b, 54 + 2 * row), Put32(b, 0), Put32(b, 54);
  Put32(b, 40), Put32(b, 2), Put32(b, 2), Put16(b, 1), Put16(b, 24), Put32(b, 0), Put32(b, 2 * row),
      Put32(b, 2835), Put32(b, 2835), Put32(b, 0), Put32(b, 0);
  // Rows bottom up, pixels blue, green, red.
  for (std::uint8_t v : {0, 255, 0, 255, 255, 255, 0, 0}) b.push_back(v);
  for (std::uint8_t v : {0, 0, 255, 255, 0, 0, 0, 0}) b.push_back(v);
  return b;
}

TEST(ViewGraphics, LoadsOnTheFirstCallThatNeedsItAndNotBefore) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  ASSERT_FALSE(GuiLoaded()) << "the test program must not link the graphics library";

  // Geometry a run without a window needs: GLU's tessellator, opened on first use.
  EXPECT_EQ(plat::GetModuleHandle("libGLU.so.1"), nullptr);
  JPoint3dArray square;
  for (const JPoint3d& p :
       {JPoint3d(0, 0, 0), JPoint3d(4, 0, 0), JPoint3d(4, 4, 0), JPoint3d(0, 4, 0)})
    square.Add(p);
  JTessellator tess;
  EXPECT_EQ(tess.Tess(std::vector<JPoint3dArray>{square}, JVector(0, 0, 1, 0)), 2);
  EXPECT_NE(plat::GetModuleHandle("libGLU.so.1"), nullptr);

  // A render pass into a recorder sets no OpenGL state, so it loads nothing, though the
  // solid asks for a material.
  JSolid solid(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0));
  solid.m_nMaterial = 2;
  JRecordRenderer recorder;
  {
    JRendererScope scope(&recorder);
    JBoundingBox box = solid.GetBox();
    solid.Render(JPoint3d(0, 0, 0), box, 0, 0);
  }
  EXPECT_FALSE(recorder.LiveLists().empty());
  // Nor does a snapshot where no off-screen factory can exist.
  JImageArray list;
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), ""));
  plat::CRecordDC dc;
  JBoundingBox fit = list.GetBox();
  list.Render(&dc, JRect(0, 10, 10, 0), JPoint3d(), fit, 1);
  EXPECT_TRUE(dc.ops.empty());
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("snapshot"), std::string::npos);
  EXPECT_FALSE(GuiLoaded());

  // A picture is Qt Gui's: the first one loads the library, which decodes it.
  const QImage upright = JGLOpr::LoadImageFile(FourColourBmp(), 1);
  EXPECT_TRUE(GuiLoaded());
  ASSERT_EQ(upright.width(), 2);
  ASSERT_EQ(upright.height(), 2);
  EXPECT_EQ(upright.pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(upright.pixel(1, 0), qRgba(0, 0, 255, 255));
  EXPECT_EQ(upright.pixel(0, 1), qRgba(0, 255, 0, 255));
  EXPECT_EQ(upright.pixel(1, 1), qRgba(255, 255, 255, 255));
  // Later calls use the loaded library.
  const QImage stored = JGLOpr::LoadImageFile(FourColourBmp(), 0);
  ASSERT_FALSE(stored.isNull());
  EXPECT_EQ(stored.pixel(0, 0), qRgba(0, 255, 0, 255));
  EXPECT_TRUE(JGLOpr::LoadImageFile(std::vector<std::uint8_t>{1, 2, 3}, 0).isNull());
}

}  // namespace
