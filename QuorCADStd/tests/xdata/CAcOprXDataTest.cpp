#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;
using Texts = std::vector<std::string>;

AcDbObjectId AddLine(AcDbDatabase* db, AcGePoint3d from = AcGePoint3d(0, 0, 0)) {
  return Append(db->modelSpaceId(), new AcDbLine(from, from + AcGeVector3d(10, 5, 0)));
}

// The object's extended data as (code, text) lines: what the drawing really holds.
std::string Raw(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return "<no object>";
  std::string out;
  resbuf* rb = obj->xData();
  for (const resbuf* p = rb; p; p = p->rbnext) {
    out += std::to_string(p->restype) + ":";
    if (acdbGroupCodeToType(p->restype) == RTSTR) out += p->resval.rstring;
    out += "\n";
  }
  acutRelRb(rb);
  obj->close();
  return out;
}

// The drawing saved and read back by the host: the same entity in the copy.
struct ReadBack {
  std::string file;
  std::unique_ptr<AcDbDatabase> db;
  AcDbObjectId Same(AcDbObjectId id) const {
    AcDbObjectId found;
    db->getAcDbObjectId(found, false, id.handle());
    return found;
  }
};

ReadBack SaveAndRead(AcDbDatabase* db, const std::string& name) {
  ReadBack r;
  r.file = quortest::FreshDir("xdata") + "/" + name + ".dxf";
  EXPECT_EQ(db->saveAs(r.file.c_str()), Acad::eOk);
  r.db = std::make_unique<AcDbDatabase>(false, true);
  EXPECT_EQ(r.db->readDwgFile(r.file.c_str()), Acad::eOk);
  return r;
}

// ezdxf's view of one entity's extended data of one application: one value a line.
std::string PeerXData(const std::string& file, AcDbObjectId id, const std::string& app) {
  std::string out;
  const int rc = quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
e = doc.entitydb[sys.argv[2]]
for code, value in e.get_xdata(sys.argv[3]):
    print(code, len(value.encode('utf-8')), value)
)",
                                     {file, id.handle().asString(), app}, out);
  EXPECT_EQ(rc, 0) << out;
  return out;
}

TEST(CAcOprXData, WritersReplaceOrAppendBehindTheApplication) {
  struct Case {
    const char* what;
    int form;  // 0 text list, 1 general writer with replace 0, 2 with replace 1
    Texts want;
  };
  const Case cases[] = {
      {"text list", 0, {"a", "b"}}, {"append", 1, {"x", "a", "b"}}, {"replace", 2, {"a", "b"}}};
  for (const Case& c : cases) {
    WorkingDrawing d;
    const AcDbObjectId id = AddLine(d.db());
    ASSERT_EQ(CAcOpr::SetXdata(id, "QuorcodeXData", std::string("x")), 1);
    int rc = 0;
    if (c.form == 0) {
      rc = CAcOpr::SetXdata(id, "QuorcodeXData", Texts{"a", "b"});
    } else {
      resbuf* values = acutBuildList(1000, "a", 1000, "b", 0);
      rc = CAcOpr::SetXdata(id, "QuorcodeXData", values, c.form == 2 ? 1 : 0);
      // The caller's list is still whole and still the caller's.
      ASSERT_NE(values->rbnext, nullptr);
      EXPECT_EQ(values->rbnext->rbnext, nullptr);
      acutRelRb(values);
    }
    EXPECT_EQ(rc, 1) << c.what;
    Texts got;
    EXPECT_EQ(CAcOpr::GetXdata(id, "QuorcodeXData", got), 1);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(CAcOprXData, EmptyListRemovesTheApplicationAndLeavesOthers) {
  WorkingDrawing d;
  const AcDbObjectId id = AddLine(d.db());
  ASSERT_EQ(CAcOpr::SetXdata(id, "A1", Texts{"one"}), 1);
  ASSERT_EQ(CAcOpr::SetXdata(id, "B2", Texts{"two"}), 1);
  EXPECT_EQ(CAcOpr::SetXdata(id, "A1", Texts{}), 1);
  Texts got;
  EXPECT_EQ(CAcOpr::GetXdata(id, "A1", got), 0);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(CAcOpr::GetXdata(id, "B2"), "two");
  EXPECT_EQ(CAcOpr::DeleteAllXData(id), 1);
  EXPECT_EQ(Raw(id), "");
  // An object that is not there: 0, and nothing to read.
  EXPECT_EQ(CAcOpr::SetXdata(AcDbObjectId::kNull, "A1", std::string("v")), 0);
  EXPECT_EQ(CAcOpr::GetXdata(AcDbObjectId::kNull, "A1"), "");
}

// Bills keep their items' names and values whatever they hold, in the drawing, in the
// host's reading of the saved file and in the peer's.
TEST(CAcOprXData, BillItemsWithSeparatorsInsideSurviveTheFile) {
  WorkingDrawing d;
  const AcDbObjectId id = AddLine(d.db(), AcGePoint3d(512345.25, 4012345.75, 0));
  BillRecord bill;
  const std::vector<std::pair<std::string, std::string>> items = {
      {"L1", "10"},      {"a<<<|||>>>b", "c<<<|||>>>d"},
      {"pipe|", "|x||"}, {"C:\\dir\\", "\\\\server\\share\\|"},
      {"", ""},          {"汉字", "值<<<|||>>>"},
  };
  for (const auto& [n, v] : items) bill.Add(BillItem(n, v, "info"));
  ASSERT_EQ(CAcOpr::SetXdata(bill, id, "QR_BILL"), 1);
  // The plain item keeps the stored layout other readers know.
  EXPECT_EQ(CAcOpr::GetXdata(id, "QR_BILL"), "L1<<<|||>>>10");

  auto check = [&](const BillRecord& got, const char* where) {
    ASSERT_EQ(got.GetSize(), static_cast<int>(items.size())) << where;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(got[i].m_sName, items[i].first) << where << " " << i;
      EXPECT_EQ(got[i].m_sValue, items[i].second) << where << " " << i;
      EXPECT_EQ(got[i].m_sInfo, "") << where << " " << i;
    }
  };
  BillRecord got;
  CAcOpr::GetXdata(got, id, "QR_BILL");
  check(got, "drawing");

  ReadBack back = SaveAndRead(d.db(), "bill");
  BillRecord reread;
  CAcOpr::GetXdata(reread, back.Same(id), "QR_BILL");
  check(reread, "host file");

  // The peer sees one group 1000 per item, each holding exactly one real separator.
  const std::string peer = PeerXData(back.file, id, "QR_BILL");
  EXPECT_NE(peer.find("1000 13 L1<<<|||>>>10\n"), std::string::npos) << peer;
  EXPECT_NE(peer.find("1000 37 a<<<\\|\\|\\|>>>b<<<|||>>>c<<<\\|\\|\\|>>>d\n"), std::string::npos)
      << peer;
}

TEST(CAcOprXData, BillTextsWithoutOrEndingInTheSeparator) {
  WorkingDrawing d;
  const AcDbObjectId id = AddLine(d.db());
  ASSERT_EQ(CAcOpr::SetXdata(id, "QR_BILL", Texts{"a", "b<<<|||>>>", "", "n<<<|||>>>v<<<|||>>>w"}),
            1);
  BillRecord got;
  got.Add(BillItem("old", "old", "old"));
  CAcOpr::GetXdata(got, id, "QR_BILL");
  ASSERT_EQ(got.GetSize(), 4);
  EXPECT_EQ(got[0], BillItem("a", "", ""));
  EXPECT_EQ(got[1], BillItem("b", "", ""));
  EXPECT_EQ(got[2], BillItem("", "", ""));
  EXPECT_EQ(got[3], BillItem("n", "v", ""));

  // Over three objects of which only the first has data: the last one's (empty) record.
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  ids.append(AddLine(d.db()));
  ids.append(AddLine(d.db()));
  CAcOpr::GetXdata(got, ids, "QR_BILL");
  EXPECT_TRUE(got.IsEmpty());
}

// A long application name is cut the same way when it is written and when it is read.
TEST(CAcOprXData, LongApplicationNamesAreCutOnBothSides) {
  WorkingDrawing d;
  const AcDbObjectId id = AddLine(d.db());
  const std::string name40 = "QuorcodeApplicationNameOfFortyCharacters";
  ASSERT_EQ(name40.size(), 40u);
  ASSERT_EQ(CAcOpr::SetXdata(id, name40, std::string("kept")), 1);
  EXPECT_EQ(Raw(id), "1001:" + name40.substr(0, 32) + "\n1000:kept\n");
  EXPECT_EQ(CAcOpr::GetXdata(id, name40), "kept");
  EXPECT_EQ(CAcOpr::GetXdata(id, name40.substr(0, 32)), "kept");
  ReadBack back = SaveAndRead(d.db(), "appname");
  EXPECT_EQ(CAcOpr::GetXdata(back.Same(id), name40), "kept");
  EXPECT_EQ(PeerXData(back.file, id, name40.substr(0, 32)), "1000 4 kept\n");
  EXPECT_EQ(CAcOpr::DeleteXData(id, name40), 1);
  EXPECT_EQ(Raw(id), "");
}

// A text group keeps at most 255 bytes and an object about 16 KB: the writers refuse more
// and leave what the object held.
TEST(CAcOprXData, TextsAtTheFormatLimitsAreKeptAndLongerOnesRefused) {
  WorkingDrawing d;
  const AcDbObjectId id = AddLine(d.db());
  // 255 bytes in the file: one character outside its code page is written as a
  // seven-byte escape.
  const std::string limit = std::string(255, 'x');
  const std::string wide = std::string(248, 'x') + "界";
  ASSERT_EQ(CAcOpr::SetXdata(id, "QR_LIMIT", Texts{"before"}), 1);
  const std::string before = Raw(id);

  // 85 such characters are 255 bytes of UTF-8 but 595 in the file.
  std::string chinese;
  for (int i = 0; i < 85; ++i) chinese += "界";
  const Texts refused[] = {{limit + "y"}, {wide + "y"}, {chinese}};
  for (const Texts& t : refused) {
    EXPECT_EQ(CAcOpr::SetXdata(id, "QR_LIMIT", t), 0) << t[0].size();
    EXPECT_EQ(Raw(id), before);
  }
  resbuf* longer = acutBuildList(1000, (limit + "y").c_str(), 0);
  EXPECT_EQ(CAcOpr::SetXdata(id, "QR_LIMIT", longer, 0), 0);
  acutRelRb(longer);
  EXPECT_EQ(Raw(id), before);
  // 70 texts of 255 bytes pass the object's limit.
  EXPECT_EQ(CAcOpr::SetXdata(id, "QR_OTHER", Texts(70, limit)), 0);
  EXPECT_EQ(Raw(id), before);

  ASSERT_EQ(CAcOpr::SetXdata(id, "QR_LIMIT", Texts{limit, wide, "short"}), 1);
  ReadBack back = SaveAndRead(d.db(), "limit");
  Texts got;
  EXPECT_EQ(CAcOpr::GetXdata(back.Same(id), "QR_LIMIT", got), 1);
  EXPECT_EQ(got, (Texts{limit, wide, "short"}));
  const std::string peer = PeerXData(back.file, id, "QR_LIMIT");
  EXPECT_EQ(peer.substr(0, peer.find('\n') + 1), "1000 255 " + limit + "\n");
}

// A copy the target cannot hold beside its own data (the object's 16 KB) is refused: the
// target keeps what it had and the copy answers 0.
TEST(CAcOprXData, ACopyPastTheObjectsLimitIsRefused) {
  WorkingDrawing d;
  const AcDbObjectId src = AddLine(d.db()), dst = AddLine(d.db()), empty = AddLine(d.db());
  const std::string text(200, 'a');
  ASSERT_EQ(CAcOpr::SetXdata(src, "QR_ONE", Texts(60, text)), 1);
  ASSERT_EQ(CAcOpr::SetXdata(dst, "QR_TWO", Texts(25, text)), 1);
  const std::string before = Raw(dst);
  EXPECT_EQ(CAcOpr::CopyXData(src, dst), 0);
  EXPECT_EQ(Raw(dst), before);
  EXPECT_EQ(CAcOpr::CopyXData(src, empty), 1);
  EXPECT_EQ(Raw(empty), Raw(src));
}

// Data another program put under one of our names reads as text; reading changes nothing.
TEST(CAcOprXData, ForeignGroupsReadAsTextAndChangeNothing) {
  WorkingDrawing d;
  const AcDbObjectId id = AddLine(d.db());
  ASSERT_EQ(CAcOpr::RegApp("QR_LOCK", d.db()), 1);
  const double pt[3] = {512345.5, 4012345.25, 0};
  resbuf* damaged = acutBuildList(1001, "QR_LOCK", 1002, "{", 1040, 2.5, 1070, 7, 1010, pt, 1002,
                                  "}", 1000, "1", 0);
  {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(obj->setXData(damaged), Acad::eOk);
    obj->close();
  }
  acutRelRb(damaged);
  const std::string before = Raw(id);
  Texts got;
  EXPECT_EQ(CAcOpr::GetXdata(id, "QR_LOCK", got), 1);
  EXPECT_EQ(got, (Texts{"2.5", "7", "512345.5,4012345.25,0", "1"}));
  BillRecord bill;
  CAcOpr::GetXdata(bill, id, "QR_LOCK");
  EXPECT_EQ(bill.GetSize(), 4);
  EXPECT_EQ(Raw(id), before);
}

TEST(CAcOprXData, RegisteredApplicationsAndCopiesBetweenDrawings) {
  WorkingDrawing d;
  AcDbDatabase other(true, true);
  std::vector<std::string> names;
  const int builtIn = CAcOpr::GetAllAppName(names, &other);
  EXPECT_EQ(CAcOpr::RegApp("QR_ONE", d.db()), 1);
  EXPECT_EQ(CAcOpr::RegApp("QR_ONE", d.db()), 1);
  EXPECT_EQ(CAcOpr::RegApp("bad|name", d.db()), 0);
  names.clear();
  const int mine = CAcOpr::GetAllAppName(names, d.db());
  EXPECT_EQ(mine, builtIn + 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "QR_ONE"), 1);

  const AcDbObjectId src = AddLine(d.db());
  ASSERT_EQ(CAcOpr::SetXdata(src, "QR_ONE", Texts{"v1", "v2"}), 1);
  const AcDbObjectId dst =
      Append(other.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(CAcOpr::CopyXData(src, dst), 1);
  EXPECT_EQ(Raw(dst), "1001:QR_ONE\n1000:v1\n1000:v2\n");
  EXPECT_EQ(CAcOpr::CopyRegAppTable(d.db(), &other), 0);
  EXPECT_EQ(CAcOpr::CopyRegAppTable(nullptr, &other), 0);
  EXPECT_EQ(CAcOpr::CopyXData(src, AcDbObjectId::kNull), 0);
}

}  // namespace
