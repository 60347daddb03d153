// Drawing entities brought into a run as scripts ask for them: picked, by window or by
// type, or from a drawing file; each becomes a run entity carrying a copy of it.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"

namespace {

class Selecting : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    p = GetParam();
    const AcDbObjectId ms = db()->modelSpaceId();
    // Two lines inside the square of side 10 from p, one outside, a circle inside.
    cadstdtest::Append(ms, new AcDbLine(p + AcGeVector3d(1, 1, 0), p + AcGeVector3d(4, 1, 0)));
    cadstdtest::Append(ms, new AcDbLine(p + AcGeVector3d(2, 5, 0), p + AcGeVector3d(8, 6, 0)));
    cadstdtest::Append(ms, new AcDbLine(p + AcGeVector3d(20, 1, 0), p + AcGeVector3d(30, 1, 0)));
    cadstdtest::Append(ms, new AcDbCircle(p + AcGeVector3d(5, 5, 0), AcGeVector3d::kZAxis, 1));
  }
  std::string At(double x, double y) const { return CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(x, y, 0)); }
  // The results of one call, joined by "|".
  std::string Call(const std::string& call) {
    EXPECT_EQ(Run({"print(table.concat({" + call + "}, '|'))"}), 1) << call;
    return lines.empty() ? std::string("<nothing>") : lines[0];
  }
  std::vector<std::string> CarriedKinds() const {
    std::vector<std::string> kinds;
    for (int i = 0; i < out.m_db.m_ImageArray.GetSize(); ++i)
      if (auto* e = static_cast<AcDbEntity*>(out.m_db.m_ImageArray[i]->m_pPlatform)) kinds.push_back(e->isA()->name());
    return kinds;
  }
  AcGePoint3d p;
};

TEST_P(Selecting, AWindowTakesTheLinesInsideAndNoHeightTakesEveryLine) {
  EXPECT_EQ(Call("qc('AcadSelect2Point', '', 'LINE', '" + At(0, 0) + "', '" + At(10, 10) + "', 0, 0)"), "1|0:1");
  EXPECT_EQ(CarriedKinds(), (std::vector<std::string>{"AcDbLine", "AcDbLine"}));
  EXPECT_EQ(Call("qc('AcadSelect2Point', '', 'LINE', '" + At(0, 0) + "', '" + At(10, 0) + "', 0, 0)"), "1|0:1:2");
  EXPECT_EQ(Call("qc('AcadSelect2Point', '', 'ARC', '" + At(0, 0) + "', '" + At(10, 10) + "', 0, 0)"), "0");
}

TEST_P(Selecting, APickGivesTheIdAndThePointAndACancelGivesZero) {
  host.SendString(At(3, 1) + "\n");
  const std::string picked = Call("qc('AcadSelectSingle', 'Pick: ', '', 0)");
  EXPECT_EQ(picked, "1|0|" + At(3, 1));
  EXPECT_EQ(CarriedKinds(), (std::vector<std::string>{"AcDbLine"}));
  EXPECT_EQ(Call("qc('AcadSelectSingle', 'Pick: ', '', 0)"), "0");
}

TEST_P(Selecting, ADraggedRectangleGivesItsCornersOnly) {
  host.SendString(At(8, 9) + "\n" + At(2, 3) + "\n");
  EXPECT_EQ(Call("qc('AcadSelectRect', 'Corners: ')"), "1|" + At(2, 3) + "|" + At(8, 9));
  EXPECT_TRUE(CarriedKinds().empty());
  EXPECT_EQ(Call("qc('AcadSelectRect', 'Corners: ')"), "0");
}

TEST_P(Selecting, ADrawingFileIsReadBesideTheCurrentOneOrTheCurrentIsTaken) {
  const std::string dir = quortest::FreshDir("funcs-select");
  AcDbDatabase other(true, true);
  cadstdtest::Append(other.modelSpaceId(), new AcDbCircle(p, AcGeVector3d::kZAxis, 2));
  cadstdtest::Append(other.modelSpaceId(), new AcDbCircle(p, AcGeVector3d::kZAxis, 3));
  ASSERT_EQ(other.saveAs((dir + "/other.dxf").c_str()), Acad::eOk);
  ASSERT_EQ(db()->saveAs((dir + "/current.dxf").c_str()), Acad::eOk);

  EXPECT_EQ(Call("qc('AcadSelectDwg', '', 'CIRCLE', 'other.dxf', 0)"), "1|0:1");
  EXPECT_EQ(CarriedKinds(), (std::vector<std::string>{"AcDbCircle", "AcDbCircle"}));
  EXPECT_EQ(Call("qc('AcadSelectDwg', '0', 'LINE,CIRCLE', '', 0)"), "1|0:1:2:3");
  EXPECT_EQ(Call("qc('AcadSelectDwg', '', 'CIRCLE', 'missing.dxf', 0)"), "1|0") << "the current drawing's circle";
}

// A script entity taken with the keep-whole switch becomes one script instance without
// its member geometry when the run's entities are made model geometry; without it, the
// instance holds the entity's kept geometry.
TEST_P(Selecting, TheKeepWholeSwitchKeepsAScriptEntityAsOneInstance) {
  auto* script = new AcDbJScript3D;
  script->setDatabaseDefaults(db());
  script->SetScript(quortest::MakeScript("/scripts/kept.qcf", {{"-- kept geometry only"}}));
  script->SetCenter(p + AcGeVector3d(50, 50, 0));
  AcArray<void*> plan, none;
  // Kept as drawn about the entity's centre.
  plan.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
  plan.append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(4, 1, 0)));
  script->SetKeptEntities(plan, none);
  cadstdtest::Append(db()->modelSpaceId(), script);
  // The conversion as the plug-in registers it, for this test only.
  const std::string conversion = "ACADENTITY_TO_JIMAGE";
  ASSERT_FALSE(STDGlobeInfo()->HasFunction(conversion));
  STDGlobeInfo()->AddFunction(conversion, &CAcJImage::AcDbEntity2JImage);
  struct Unregister {
    std::string name;
    ~Unregister() { STDGlobeInfo()->DelFunction(name); }
  } unregister{conversion};
  const std::string window = "'" + At(45, 45) + "', '" + At(60, 60) + "', 1";
  const struct {
    std::string typed;
    std::string call;
    int members;
  } cases[] = {{"", "qc('AcadSelect2Point', '', '', " + window + ", 1)", 0},
               {"", "qc('AcadSelect2Point', '', '', " + window + ", 0)", 2},
               {"", "qc('AcadSelect2Point', '', '', " + window + ")", 2},
               {"", "qc('AcadSelectDwg', '', '', '', 3)", 0},
               {"", "qc('AcadSelectDwg', '', '', '', -1)", 2},
               {At(52, 50) + "\n", "qc('AcadSelectSingle', '', '', 1)", 0},
               {At(52, 50) + "\n", "qc('AcadSelectSingle', '', '', 0)", 2},
               {"ALL\n\n", "qc('AcadSelectMultiple', '', '', '', 2)", 0},
               {"ALL\n\n", "qc('AcadSelectMultiple', '', '', '', 0)", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    if (!c.typed.empty()) host.SendString(c.typed);
    std::string got = Call(c.call);
    // A pick's point and a range of ids are not what the conversion reads.
    if (got.find('|', 2) != std::string::npos) got = got.substr(0, got.find('|', 2));
    const size_t range = got.find('-');
    if (range != std::string::npos) {
      const int from = std::atoi(got.substr(2, range - 2).c_str()), to = std::atoi(got.substr(range + 1).c_str());
      got = "1|";
      for (int i = from; i <= to; ++i) got += (i > from ? ":" : "") + std::to_string(i);
    }
    ASSERT_EQ(got.rfind("1|", 0), 0u) << got;
    // A preview converts a copy of the run's output first, then the drawn result the
    // output itself: both see the switch, and the first leaves the output as it was.
    JDatabase preview = out.m_db;
    for (JDatabase* converted : {&preview, &out.m_db}) {
      SCOPED_TRACE(converted == &preview ? "preview" : "output");
      ASSERT_EQ(STDGlobeInfo()->RunFunction(conversion, std::vector<std::string>{got.substr(2)}, converted, 1), 1);
      int instances = 0;
      for (int i = 0; i < converted->m_ImageArray.GetSize(); ++i)
        if (auto* g = dynamic_cast<JQcGroup*>(converted->m_ImageArray[i])) {
          ++instances;
          EXPECT_EQ(g->m_aChildren.GetSize(), c.members);
        }
      EXPECT_EQ(instances, 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, Selecting, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
