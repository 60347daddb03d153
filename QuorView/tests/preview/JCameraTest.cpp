/*
 * Checks a camera's stored record, its comparison, its text form and its fit to a box, and then
 * the list of cameras. The default record is compared with the hand-built bytes, and altered
 * copies of those bytes stand for an older and a newer version. Equality leaves out the two
 * switches, so tests that depend on them check them separately.
 */
#include <gtest/gtest.h>

#include "CameraRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JCamera.h"
#include "QuorView/JRect.h"

using quortest::F64Bits;
using quortest::Le32;

namespace {

using quortest::F64;

using previewtest::DefaultCameraBytes;

}  // namespace

TEST(JCamera, DefaultRecordIsByteExactAndReadsBack) {
  JCamera camera;
  EXPECT_EQ(quortest::StoreRecord(camera), DefaultCameraBytes());

  JCamera changed;
  changed.m_ptTarget = JPoint3d(1, 2, 3);
  changed.m_vRotate = JVector(10, 20, 30, 0);
  changed.m_vPan = JVector(4, 5, 6, 0);
  changed.m_nAction = 3;
  changed.m_dDistance = 12.5;
  changed.m_bAntiAliasing = 0;
  changed.m_bOption = 1;
  const std::string bytes = quortest::StoreRecord(changed);
  JCamera back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_TRUE(back == changed);
  EXPECT_EQ(back.m_bAntiAliasing, 0);
  EXPECT_EQ(back.m_bOption, 1);
}

TEST(JCamera, OldVersionKeepsSwitchesAndNewerVersionIsRefused) {
  // Version 0 stops after the action word.
  std::string v0 = DefaultCameraBytes();
  v0.replace(0, 4, Le32(0));
  // Eight bytes are the last two words, the anti-aliasing and option switches.
  v0.resize(v0.size() - 8);
  JCamera camera;
  camera.m_bOption = 1;
  camera.m_dDistance = 5;
  ASSERT_EQ(quortest::LoadRecord(camera, v0), 1);
  // The distance comes from the record, while the option is absent there and keeps the 1 set
  // above.
  EXPECT_EQ(camera.m_dDistance, 1000);
  EXPECT_EQ(camera.m_bOption, 1);

  std::string v2 = DefaultCameraBytes();
  v2.replace(0, 4, Le32(2));
  JCamera refused;
  refused.m_dDistance = 7;
  EXPECT_EQ(quortest::LoadRecord(refused, v2), 0);
  EXPECT_EQ(refused.m_dDistance, 7);
}

TEST(JCamera, ComparisonIgnoresSwitchesAndSmallDistanceChanges) {
  // The cases place the distance tolerance between 1e-6 and 1e-4. The other compared fields are
  // tried only with whole steps.
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer; one with a capture would
    // not compile.
    void (*change)(JCamera&);
    bool equal;
  } cases[] = {
      {"anti-aliasing", [](JCamera& c) { c.m_bAntiAliasing = 0; }, true},
      {"option", [](JCamera& c) { c.m_bOption = 1; }, true},
      {"distance 1e-6", [](JCamera& c) { c.m_dDistance += 1e-6; }, true},
      {"distance 1e-4", [](JCamera& c) { c.m_dDistance += 1e-4; }, false},
      {"target", [](JCamera& c) { c.m_ptTarget.x = 1; }, false},
      {"rotation", [](JCamera& c) { c.m_vRotate.z = 1; }, false},
      {"pan", [](JCamera& c) { c.m_vPan.x = 1; }, false},
      {"action", [](JCamera& c) { c.m_nAction = 2; }, false},
  };
  for (const Case& c : cases) {
    JCamera a, b;
    c.change(b);
    EXPECT_EQ(a == b, c.equal ? 1 : 0) << c.what;
    EXPECT_EQ(a != b, c.equal ? 0 : 1) << c.what;
  }
}

TEST(JCamera, TextFormWithOwnSeparatorRoundTrips) {
  JCamera camera;
  const std::string text = camera.GetDataToString(";");
  // These 11 characters are the last four tokens: distance 1000, action 0, anti-aliasing 1 and
  // option 0.
  EXPECT_EQ(text.substr(text.size() - 11), ";1000;0;1;0");
  // Six separators make seven tokens: target, rotation, pan and the four single numbers. Commas
  // divide the parts within a vector, so a comma would not do as the separator here.
  EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 6);

  JCamera changed;
  changed.m_ptTarget = JPoint3d(0.1, -2, 3e-7);
  changed.m_dDistance = 0.25;
  changed.m_nAction = 2;
  changed.m_bAntiAliasing = 0;
  changed.m_bOption = 1;
  JCamera back;
  EXPECT_EQ(back.SetDataByString(changed.GetDataToString(";"), ";"), 1);
  EXPECT_TRUE(back == changed);
  EXPECT_EQ(back.m_bAntiAliasing, 0);
  EXPECT_EQ(back.m_bOption, 1);

  // Missing tokens leave their fields alone.
  JCamera partial;
  partial.m_bOption = 1;
  // Two of the seven tokens, so everything from the pan onwards must stay.
  partial.SetDataByString("1,2,3;-10,-20,0,0", ";");
  EXPECT_EQ(partial.m_ptTarget, JPoint3d(1, 2, 3));
  EXPECT_EQ(partial.m_vRotate.x, -10);
  EXPECT_EQ(partial.m_dDistance, 1000);
  EXPECT_EQ(partial.m_bOption, 1);
}

TEST(JCamera, FitViewFillsTheScreenRectangle) {
  JCamera camera;
  JBoundingBox box(0, 10, 0, 2, 0, 0);
  JRect rect(CRect(0, 0, 200, 100), 0);
  // Half the box is 5 by 1 units, or 5000 by 1000 in thousandths. On a screen of 200 by 100 the
  // width asks for 5000 * 100 / 200 = 2500, which beats the height's 1000. The target is the box
  // centre in the same thousandths.
  camera.FitView(box, rect);
  EXPECT_DOUBLE_EQ(camera.m_dDistance, 2500);  // max(1000, 5000 * 100 / 200)
  EXPECT_EQ(camera.m_ptTarget, JPoint3d(5000, 1000, 0));
  // The caller's box stays in model units, so fitting it again gives the same view.
  EXPECT_DOUBLE_EQ(box.ptMax.x, 10);
  JCamera again;
  again.FitView(box, rect);
  EXPECT_TRUE(again == camera);

  // Tall screen: the width decides.
  JCamera tall;
  JBoundingBox box2(0, 10, 0, 2, 0, 0);
  JRect rect2(CRect(0, 0, 100, 200), 0);
  tall.FitView(box2, rect2);
  // The half width counts unscaled on this screen; applying the wide screen's height-to-width
  // ratio would give 5000 * 200 / 100 = 10000.
  EXPECT_DOUBLE_EQ(tall.m_dDistance, 5000);

  // Empty screen: nothing changes; flat box: the target moves, the distance stays.
  JCamera empty;
  JBoundingBox box3(0, 10, 0, 2, 0, 0);
  JRect none;
  empty.FitView(box3, none);
  EXPECT_TRUE(empty == JCamera());
  EXPECT_DOUBLE_EQ(box3.ptMax.x, 10);
  JCamera flat;
  JBoundingBox box4(0, 10, 4, 4, 0, 0);
  flat.FitView(box4, rect);
  EXPECT_EQ(flat.m_ptTarget, JPoint3d(5000, 4000, 0));
  EXPECT_EQ(flat.m_dDistance, 1000);
}

TEST(JCameraArray, RoundTripAndFailedElement) {
  JCameraArray list;
  JCamera a;
  a.m_nAction = 1;
  list.Add(a);
  list.Add(JCamera());
  const std::string bytes = quortest::StoreRecord(list);
  EXPECT_EQ(bytes.substr(0, 8), Le32(0) + Le32(2));
  JCameraArray back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_TRUE(back == list);

  // A camera of an unknown version fails the list.
  std::string bad = bytes;
  // Offset 8 is the first camera's version word, behind the list's own version and count.
  bad.replace(8, 4, Le32(9));
  JCameraArray failed;
  EXPECT_EQ(quortest::LoadRecord(failed, bad), 0);

  // A count the bytes cannot hold is refused before anything is built.
  JCameraArray huge;
  // The largest signed 32-bit count, with no camera bytes behind it.
  EXPECT_THROW(quortest::LoadRecord(huge, Le32(0) + Le32(0x7FFFFFFF)), plat::CArchiveException);
}
