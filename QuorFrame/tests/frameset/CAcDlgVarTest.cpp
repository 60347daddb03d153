/*
 * Checks the title template lookups and the dimension style sample of CAcDlgVar. The template
 * tests write files into a fresh install root and then ask for types, names and one template, so
 * the folder's contents decide each result. The preview test redraws one image list at two scales
 * and compares positions and texts with figures worked out by hand. The install root is shared by
 * the whole program, so the fixture swaps it and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CAcDlgVar.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorGrid/CTableTitleParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "QuorTestUtil.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JDimScale.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"

namespace {

// The table library folder lies in the install tree: each test gets an install root of
// its own.
class TitleTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = STDGlobeInfo()->m_sRootPath;
    STDGlobeInfo()->m_sRootPath = quortest::FreshDir("install") + "/";
  }
  void TearDown() override { STDGlobeInfo()->m_sRootPath = saved; }
  static std::string Folder() { return STDGlobeInfo()->GetLTablePath(); }
  static void Template(const std::string& file, const std::string& name, const std::string& type,
                       const std::string& cell) {
    CTableTitleParam t;
    t.m_sTitleName = name;
    t.m_sType = type;
    t.InsertItem(0, 0, sCellText(cell));
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(t.SaveFile(Folder() + file), 1);
  }
  std::string saved;
};

std::vector<std::string> TextsOf(JImageArray& images) {
  std::vector<std::string> out;
  // The type name is checked before the cast, because the list mixes texts with lines, circles and
  // dimensions.
  for (int i = 0; i < images.GetSize(); ++i)
    if (images[i]->IsA() == "TEXT") out.push_back(static_cast<JText*>(images[i])->m_sText);
  return out;
}

// Files a and c share name and type: the type must appear once, the name twice, and a lookup by
// that name must give a.
TEST_F(TitleTemplates, TypesOnceNamesWithDuplicatesAndTheFirstTemplateOfAName) {
  Template("a.qst", "桥梁表头", "桥梁", "A1");
  Template("b.qst", "道路表头", "道路", "B1");
  Template("c.qst", "桥梁表头", "桥梁", "C1");
  // An empty name still contributes its type "空名" but adds nothing to the list of names.
  Template("d.qst", "", "空名", "D1");
  Template("e.qsf", "不是模板", "桥梁", "E1");
  quortest::WriteFile(Folder() + "f.qst", "not a template");

  // Both lists start with an entry, which shows that a call replaces the contents and does not
  // append.
  std::vector<std::string> types{"old"}, names{"old"};
  EXPECT_EQ(CAcDlgVar::GetTitleType(types), 1);
  EXPECT_EQ(types, (std::vector<std::string>{"桥梁", "道路", "空名"}));
  EXPECT_EQ(CAcDlgVar::GetTitleName(names, ""), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"桥梁表头", "道路表头", "桥梁表头"}));
  CAcDlgVar::GetTitleName(names, "道路");
  EXPECT_EQ(names, std::vector<std::string>{"道路表头"});

  CTableTitleParam title;
  std::string path = "old";
  // The third argument has no influence here: "ignored" matches nothing and the template is still
  // found by its name.
  ASSERT_EQ(CAcDlgVar::GetTitleParam(title, path, "ignored", "桥梁表头"), 1);
  EXPECT_EQ(path, Folder() + "a.qst");
  EXPECT_EQ(title.GetItem(0, 0).m_sText, "A1");
  EXPECT_EQ(CAcDlgVar::GetTitleParam(title, path, "", "没有"), 0);
  path = "kept";
  // An empty name finds nothing although d.qst has one, and the caller's path is left alone.
  EXPECT_EQ(CAcDlgVar::GetTitleParam(title, path, "", ""), 0);
  EXPECT_EQ(path, "kept");
}

TEST_F(TitleTemplates, TheTemplateFileStartsWithItsKindAndVersion) {
  Template("a.qst", "表头", "类型", "x");
  const std::string bytes = quortest::ReadFile(Folder() + "a.qst");
  ASSERT_GT(bytes.size(), 44u);
  // The lengths are given explicitly because the header holds zero bytes, which would end a plain
  // C string. The parts add up to 6 + 34 + 4 = 44 bytes.
  std::string head("Q\x18\x18\x18\x18\x19", 6);
  head += std::string(34, '\0');
  head += std::string("\x0a\0\0\0", 4);
  EXPECT_EQ(bytes.substr(0, 44), head);
  // A table file is not a template.
  CTableParam table;
  // The extension is right but the content is of the other kind, so the read must return 0 and
  // must not touch the title already held.
  table.InsertItem(0, 0, sCellText("t"));
  ASSERT_EQ(table.SaveFile(Folder() + "t.qst"), 1);
  CTableTitleParam t;
  t.m_sTitleName = "unchanged";
  EXPECT_EQ(t.ReadFile(Folder() + "t.qst"), 0);
  EXPECT_EQ(t.m_sTitleName, "unchanged");
}

TEST_F(TitleTemplates, NoFolderGivesEmptyLists) {
  std::filesystem::remove_all(Folder());
  std::vector<std::string> types{"x"}, names{"x"};
  CAcDlgVar::GetTitleType(types);
  CAcDlgVar::GetTitleName(names, "");
  EXPECT_TRUE(types.empty());
  EXPECT_TRUE(names.empty());
  CTableTitleParam title;
  std::string path;
  EXPECT_EQ(CAcDlgVar::GetTitleParam(title, path, "", "a"), 0);
}

TEST(DimStylePreviewTest, ElevenEntitiesSizedByThePlotScale) {
  JDimStyle style;
  style.m_sName = "标注";
  style.m_nAddScale = 0;
  style.m_nAddUnit = 0;
  JLayer layer("尺寸标注", "尺寸标注", 3);
  JImageArray images;
  // The scale s goes in as the second argument and multiplies all lengths below; with s = 2 the
  // text height is 3.225 * 2 = 6.45.
  for (double s : {1.0, 2.0}) {
    JDimScale scale(1.0, s, 1.0);
    JFont font("尺寸标注", "dim", "宋体", "", 9.0, 0.7);
    // Called twice: the sample is rebuilt, not added to.
    CAcDlgVar::DrawDimStylePreview(images, style, scale, font, layer);
    CAcDlgVar::DrawDimStylePreview(images, style, scale, font, layer);
    // This has to be an ASSERT, since the indexing and casts below rely on eleven entries in this
    // order.
    ASSERT_EQ(images.GetSize(), 11);
    const std::vector<std::string> kinds = {"POLYLINE", "CIRCLE", "DIM",  "DIM",  "DIM", "DIM",
                                            "DIM",      "TEXT",   "TEXT", "TEXT", "TEXT"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(images[i]->IsA(), kinds[i]) << i;
    // The caller's font is changed to a fixed 3.225, whatever it held: 9.0 before the first call,
    // 3.225 before the second.
    EXPECT_DOUBLE_EQ(font.Height, 2.5 * 1.5 * 0.86);

    // Closed-form figure: e = 11.16666666 s, L = e + 30 s.
    const double e = 11.16666666 * s, b = 16.66666666 * s;
    auto* circle = static_cast<JCircle*>(images[1]);
    EXPECT_NEAR(circle->m_dRadius, 0.7 * e, 1e-9 * e);
    EXPECT_NEAR(circle->m_ptCenter.x, e, 1e-9 * e);
    EXPECT_NEAR(circle->m_ptCenter.y, -b, 1e-9 * e);
    EXPECT_EQ(circle->m_nColor, 42);
    auto* angular = static_cast<JDimLinear*>(images[5]);
    EXPECT_EQ(angular->m_nKind, JDimLinear::Angular);
    EXPECT_NEAR(angular->m_dAngle, M_PI / 3, 1e-9);
    // 3 is the colour given to the layer above; the circle has its own colour, 42.
    EXPECT_EQ(angular->m_nColor, 3);
    auto* radius = static_cast<JDimLinear*>(images[6]);
    EXPECT_EQ(radius->m_nKind, JDimLinear::Radius);
    EXPECT_NEAR(std::hypot(radius->m_pt4.x - radius->m_pt3.x, radius->m_pt4.y - radius->m_pt3.y), e,
                1e-9 * e);
    auto* vertical = static_cast<JDimLinear*>(images[2]);
    EXPECT_NEAR(vertical->m_pt1.y, -b, 1e-9 * b);
    EXPECT_NEAR(vertical->m_pt2.y, 0.0, 1e-9 * b);

    auto* first = static_cast<JText*>(images[7]);
    auto* second = static_cast<JText*>(images[8]);
    EXPECT_NEAR(first->m_dHeight, 3.225 * s, 1e-12);
    EXPECT_NEAR(first->m_InsertPoint.y - second->m_InsertPoint.y, 1.4 * 3.225 * s, 1e-9);
    // For s = 1 the first line lies at -(16.667 + 11.167 + 4.5), about -32.333, below the circle.
    EXPECT_NEAR(first->m_InsertPoint.y, -b - e - 1.2 * 3.75 * s, 1e-9);
  }
  // The list still holds the sample of the last pass, s = 2: L = 11.166667 * 2 + 60 = 82.333333,
  // and the drawn distance is that times 2, 164.666667.
  EXPECT_EQ(TextsOf(images), (std::vector<std::string>{"样式名称：标注", "模型长度：82.333333mm",
                                                       "绘制距离：164.666667", "标注单位：1mm"}));
  JDimScale unit(1.0, 1.0, 1.0);
  // With scale 1 both lengths are 11.166667 + 30 = 41.166667. A default font is enough, as the
  // texts do not depend on it.
  JFont font;
  CAcDlgVar::DrawDimStylePreview(images, style, unit, font, layer);
  EXPECT_EQ(TextsOf(images), (std::vector<std::string>{"样式名称：标注", "模型长度：41.166667mm",
                                                       "绘制距离：41.166667", "标注单位：1mm"}));
}

TEST(DimStylePreviewTest, TheSettingFileIsTheFrameSettingsFile) {
  EXPECT_EQ(CAcDlgVar::GetSettingFile(), FrameGlobeInfo()->GetSettFile());
}

}  // namespace
