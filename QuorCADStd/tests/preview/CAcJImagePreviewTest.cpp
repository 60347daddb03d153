#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorGrid/BillColStyle.h"
#include "QuorPython.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CJSysVar.h"
#include "QuorTestUtil.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/ImageSetupArray.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

class StatMessages : public plat::HeadlessUiHost {
 public:
  StatMessages() : m_before(&plat::Ui()) { plat::SetUiHost(this); }
  ~StatMessages() override { plat::SetUiHost(m_before); }
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    messages.push_back(text);
    return 1;
  }
  std::vector<std::string> messages;

 private:
  plat::UiHost* m_before;
};

// Block A: a line and a circle; block B: a line; block Empty: nothing; an anonymous
// block. Model space: a loose line, then references A, A, B, A. Everything lies about
// the site point o.
struct Site {
  AcGePoint3d o;
  AcDbObjectId a, b, empty, anonymous;
  AcArray<AcDbObjectId> refs;  // in drawing order, the loose line first
  AcDbObjectId loose;

  Site(AcDbDatabase* db, AcGePoint3d at) : o(at) {
    a = AddBlock(db, "A", o);
    Append(a, new AcDbLine(o + AcGeVector3d(1, 2, 0), o + AcGeVector3d(11, 7, 0)));
    Append(a, new AcDbCircle(o + AcGeVector3d(20, 5, 0), AcGeVector3d::kZAxis, 3));
    b = AddBlock(db, "B", o);
    Append(b, new AcDbLine(o + AcGeVector3d(-4, -6, 0), o + AcGeVector3d(2, 0, 0)));
    empty = AddBlock(db, "Empty", o);
    anonymous = AddBlock(db, "*U", o);
    Append(anonymous, new AcDbLine(o, o + AcGeVector3d(1, 0, 0)));
    loose = Append(db->modelSpaceId(), new AcDbLine(o, o + AcGeVector3d(0, 50, 0)));
    int k = 0;
    for (AcDbObjectId block : {a, a, b, a})
      refs.append(Append(db->modelSpaceId(),
                         new AcDbBlockReference(o + AcGeVector3d(100.0 * ++k, 0, 0), block)));
  }
};

int CountOf(ImageSetup& item, const std::string& type) {
  return static_cast<int>(item.Database().m_ImageArray.findID("", type, 0).size());
}

std::vector<std::string> NamesOf(const ImageSetupArray& items) {
  std::vector<std::string> names;
  for (int i = 0; i < items.GetSize(); ++i) names.push_back(items[i].m_sImgName);
  return names;
}

std::vector<std::string> PrivateTempFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(plat::ProcessTempDir()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The star-names and all-blocks flags choose the blocks; each item holds its block's
// contents where the block has them.
TEST(CAcJImagePreview, DatabaseBlocksByTheTwoFlags) {
  for (const AcGePoint3d at : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    Site site(d.db(), at);
    struct Case {
      int star, all;
      std::vector<std::string> names;
    };
    // The paper space has no entities: its item stays reset.
    for (const Case& c : std::vector<Case>{{1, 0, {"*Model_Space"}},
                                           {0, 1, {"A", "B", ""}},
                                           {1, 1, {"*Model_Space", "", "A", "B", ""}},
                                           {0, 0, {}}}) {
      ImageSetupArray items;
      CAcJImage::LoadDatabaseImage(items, nullptr, c.star, c.all, 0, 0);
      EXPECT_EQ(NamesOf(items), c.names) << c.star << c.all;
    }
    ImageSetupArray items;
    CAcJImage::LoadDatabaseImage(items, d.db(), 0, 1, 0, 0);
    ASSERT_EQ(items.GetSize(), 3);
    // A: its line and circle as they lie in the definition.
    ASSERT_EQ(CountOf(items[0], "LINE"), 1);
    ASSERT_EQ(CountOf(items[0], "CIRCLE"), 1);
    auto* line = dynamic_cast<JLine*>(items[0].Database().m_ImageArray[0]);
    auto* circle = dynamic_cast<JCircle*>(items[0].Database().m_ImageArray[1]);
    ASSERT_TRUE(line && circle);
    EXPECT_NEAR(line->m_StartPoint.x, at.x + 1, 1e-9 * (1 + at.x));
    EXPECT_NEAR(line->m_EndPoint.y, at.y + 7, 1e-9 * (1 + at.y));
    EXPECT_NEAR(circle->m_ptCenter.x, at.x + 20, 1e-9 * (1 + at.x));
    EXPECT_EQ(items[2].Database().m_ImageArray.GetSize(), 0) << "the empty block";

    // Model space: the loose line and the contents of the four references.
    ImageSetupArray model;
    CAcJImage::LoadDatabaseImage(model, d.db(), 1, 0, 1, 0);
    ASSERT_EQ(model.GetSize(), 1);
    EXPECT_EQ(CountOf(model[0], "LINE"), 1 + 3 + 1);
    EXPECT_EQ(CountOf(model[0], "CIRCLE"), 3);
  }
}

TEST(CAcJImagePreview, ReferencedBlocksOnceEachInOrderOfFirstReference) {
  WorkingDrawing d;
  Site site(d.db(), AcGePoint3d(512345.25, 4012345.75, 0));
  AcArray<AcDbObjectId> picked;
  picked.append(site.loose);
  picked.append(site.refs[2]);  // B first
  picked.append(site.refs[0]);
  picked.append(site.refs[1]);
  picked.append(site.refs[3]);
  picked.append(AcDbObjectId());
  ImageSetupArray items;
  CAcJImage::LoadObjectIdImage(items, picked, nullptr, 0, 0);
  EXPECT_EQ(NamesOf(items), (std::vector<std::string>{"B", "A"}));
  ASSERT_EQ(items.GetSize(), 2);
  EXPECT_EQ(CountOf(items[1], "CIRCLE"), 1);

  // One item by name; an empty name in a list is passed over, a missing block leaves
  // its item reset.
  ImageSetupArray named;
  CAcJImage::LoadBlockImage(named, {"B", "", "Missing"}, d.db(), 0, 0);
  EXPECT_EQ(NamesOf(named), (std::vector<std::string>{"B", ""}));
  ImageSetup one;
  one.m_sImgName = "old";
  CAcJImage::LoadBlockImage(one, "Missing", d.db(), 0, 0);
  EXPECT_EQ(one.m_sImgName, "");
  EXPECT_EQ(one.Database().m_ImageArray.GetSize(), 0);
}

// Each reference is counted once with its handle, layer and bill record; the items of a
// block share its contents and drawing bytes; counting again adds only what is new.
TEST(CAcJImagePreview, CountsReferencesOnceWithTheirRecords) {
  WorkingDrawing d;
  Site site(d.db(), AcGePoint3d(512345.25, 4012345.75, 0));
  {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, site.refs[1], AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(CAcOpr::SetXdata(e, "QR_BLOCK_AT", std::vector<std::string>{"Kind", "Gate"}), 1);
    e->close();
  }
  StatMessages ui;
  ImageSetupArray items;
  CBillParam bill;
  CAcJImage::StatDatabaseBlock(items, bill, nullptr, 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{CAcJImage::kUnsavedStatText});
  EXPECT_EQ(NamesOf(items), (std::vector<std::string>{"A", "A", "B", "A"}));
  ASSERT_EQ(items.GetSize(), 4);
  ASSERT_EQ(bill.arBillRecord.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    AcDbEntity* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, site.refs[i], AcDb::kForRead), Acad::eOk);
    char handle[40];
    ref->handle().getIntoAsciiBuffer(handle, sizeof handle);
    EXPECT_EQ(items[i].m_sHandle, handle);
    EXPECT_EQ(items[i].m_sLayer, ref->layer());
    ref->close();
    EXPECT_EQ(items[i].m_sDwgName, "");
  }
  EXPECT_TRUE(bill.arBillRecord[0].empty());
  ASSERT_FALSE(bill.arBillRecord[1].empty()) << "the reference with extended data";
  std::string values;
  for (const auto& item : bill.arBillRecord[1]) values += item.m_sName + "=" + item.m_sValue + ";";
  EXPECT_NE(values.find("Gate"), std::string::npos) << values;
  EXPECT_EQ(CountOf(items[0], "LINE"), 1);
  EXPECT_EQ(CountOf(items[0], "CIRCLE"), 1);
  EXPECT_EQ(CountOf(items[2], "CIRCLE"), 0);
  EXPECT_FALSE(items[0].m_arFile.empty());
  EXPECT_EQ(items[0].m_arFile, items[1].m_arFile);
  EXPECT_EQ(items[0].m_arFile, items[3].m_arFile);
  EXPECT_NE(items[0].m_arFile, items[2].m_arFile);

  // Again over the same drawing: nothing new. A new reference: one item more, the first
  // four as they were.
  const ImageSetupArray first = items;
  CAcJImage::StatDatabaseBlock(items, bill, nullptr, 0);
  EXPECT_EQ(items.GetSize(), 4);
  EXPECT_EQ(bill.arBillRecord.size(), 4u);
  AcArray<AcDbObjectId> more;
  more.append(Append(d.db()->modelSpaceId(), new AcDbBlockReference(site.o, site.b)));
  more.append(site.refs[0]);
  CAcJImage::StatObjectIdBlock(items, bill, more, nullptr, 1);
  ASSERT_EQ(items.GetSize(), 5);
  EXPECT_EQ(items[4].m_sImgName, "B");
  EXPECT_EQ(items[4].m_arFile, items[2].m_arFile) << "the same drawing of B, copied first or not";
  EXPECT_EQ(bill.arBillRecord.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items[i].m_sHandle, first[i].m_sHandle);
    EXPECT_EQ(items[i].m_arFile, first[i].m_arFile);
    EXPECT_EQ(items[i].Database().m_ImageArray.GetSize(),
              first[i].Database().m_ImageArray.GetSize());
  }
}

// A reference's attributes join its record only while the switch is on.
TEST(CAcJImagePreview, AttributesJoinTheRecordWhenSwitchedOn) {
  WorkingDrawing d;
  const AcDbObjectId def = AddBlock(d.db(), "Tagged");
  Append(def, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const AcDbObjectId refId =
      Append(d.db()->modelSpaceId(), new AcDbBlockReference(AcGePoint3d(512345, 4012345, 0), def));
  {
    AcDbBlockReference* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, refId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(CAcOpr::SetXdata(open, "QR_BLOCK_AT", std::vector<std::string>{"Kind", "Valve"}), 1);
    auto* att = new AcDbAttribute;
    att->setTag("SIZE");
    att->setTextString("DN200");
    ASSERT_EQ(open->appendAttribute(att), Acad::eOk);
    att->close();
    open->close();
  }
  const int before = CJSysVar::GetVar("DWG_B_STATATT");
  const int prompts = CJSysVar::GetVar("DWG_N_STATNORP");
  ASSERT_EQ(CJSysVar::SetVar("DWG_N_STATNORP", 0), 1);
  StatMessages ui;
  AcArray<AcDbObjectId> ids;
  ids.append(refId);
  std::vector<size_t> sizes;
  bool sawAttribute[2] = {false, false};
  for (const int on : {0, 1}) {
    ASSERT_EQ(CJSysVar::SetVar("DWG_B_STATATT", on), 1);
    ImageSetupArray items;
    CBillParam bill;
    CAcJImage::StatObjectIdBlock(items, bill, ids, d.db(), 0);
    ASSERT_EQ(bill.arBillRecord.size(), 1u);
    sizes.push_back(bill.arBillRecord[0].size());
    for (const auto& item : bill.arBillRecord[0])
      sawAttribute[on] |= item.m_sName == "SIZE" && item.m_sValue == "DN200";
  }
  CJSysVar::SetVar("DWG_B_STATATT", before);
  CJSysVar::SetVar("DWG_N_STATNORP", prompts);
  EXPECT_FALSE(sawAttribute[0]);
  EXPECT_TRUE(sawAttribute[1]);
  EXPECT_EQ(sizes[1], sizes[0] + 1);
  EXPECT_GT(sizes[0], 0u) << "the extended data";
}

// The bytes of a counted block are a drawing the format's peer reader opens: it defines
// the block with its base point at the lower-left corner of the contents. They pass
// through a file of their own, never a name planted in a shared folder.
TEST(CAcJImagePreview, BlockBytesAreADrawingBasedAtTheContentsCorner) {
  const std::string victim = plat::UniqueTempPath("victim", "txt");
  { std::ofstream(victim) << "keep"; }
  std::vector<std::string> planted;
  for (const std::string& dir :
       {plat::ProcessTempDir(), std::filesystem::temp_directory_path().string()}) {
    const std::string link = dir + "/~quorsheetTmpImage.dwg";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(link, ec))) continue;
    std::filesystem::create_symlink(victim, link, ec);
    if (!ec) planted.push_back(link);
  }
  const std::string dir = quortest::FreshDir("block-bytes");
  for (const AcGePoint3d at : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    Site site(d.db(), at);
    const std::vector<std::string> before = PrivateTempFiles();
    ImageSetup item;
    item.m_sImgName = "A";
    CAcJImage::StatBlock(item, nullptr, 0);
    EXPECT_EQ(PrivateTempFiles(), before);
    ASSERT_FALSE(item.m_arFile.empty());
    const std::string file = dir + "/A.dxf";
    {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(item.m_arFile.data()),
                static_cast<std::streamsize>(item.m_arFile.size()));
    }
    std::string out;
    ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
block = doc.blocks.get('A')
box = bbox.extents(block)
base = block.block.dxf.base_point
size = max(box.size.x, box.size.y)
print(len(block), round((box.extmin.x - base.x) / size, 9) + 0, round((box.extmin.y - base.y) / size, 9) + 0)
)",
                                  {file}, out),
              0)
        << out;
    EXPECT_EQ(out, "2 0.0 0.0\n");
  }
  std::ifstream in(victim);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "keep");
  for (const std::string& link : planted) {
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link << " was taken over";
    std::filesystem::remove(link);
  }
  std::filesystem::remove(victim);
}

// Drawing files: read, counted and closed again; a file that cannot be read adds nothing.
TEST(CAcJImagePreview, DrawingFilesAreReadForPreviewsAndCounts) {
  const std::string dir = quortest::FreshDir("preview-files");
  const std::string file = dir + "/site.dxf";
  {
    AcDbDatabase db(true, true);
    Site site(&db, AcGePoint3d(512345.25, 4012345.75, 0));
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  }
  WorkingDrawing d;
  ImageSetupArray items;
  CAcJImage::LoadDwgFileImage(items, file, 0, 1, 0);
  EXPECT_EQ(NamesOf(items), (std::vector<std::string>{"A", "B", ""}));
  CAcJImage::LoadDwgFileImage(items, dir + "/missing.dxf", 1, 1, 0);
  EXPECT_EQ(items.GetSize(), 3);

  StatMessages ui;
  ImageSetupArray counted;
  CBillParam bill;
  CAcJImage::StatDwgFileBlock(counted, bill, file);
  EXPECT_TRUE(ui.messages.empty()) << "a drawing with a file name";
  ASSERT_EQ(counted.GetSize(), 4);
  EXPECT_EQ(bill.arBillRecord.size(), 4u);
  EXPECT_FALSE(counted[0].m_sDwgName.empty());
  EXPECT_EQ(CountOf(counted[2], "LINE"), 1);
  // The same references again, from the same file: nothing new.
  CAcJImage::StatDwgFileBlock(counted, bill, file);
  EXPECT_EQ(counted.GetSize(), 4);
  CAcJImage::StatDwgFileBlock(counted, bill, dir + "/missing.dxf");
  EXPECT_EQ(counted.GetSize(), 4);
}

}  // namespace
