// The script's stored records read from bytes laid out field by field: every version a
// reader accepts, and the versions just outside on both sides. Records owned by other
// libraries (preview, table, styles, layers, matrix, points, bill) come from their
// writers; the fields of the script, its actions and its called scripts are spelled
// here, so a reader and writer that agree on a wrong layout cannot hide it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "QuorArchiveTest.h"
#include "QuorFrame/JScript.h"
#include "platform/Archive.h"

namespace {

using quortest::Le32;

// A text in the wide archive string form (fewer than 255 code units).
std::string W(const std::u16string& s) {
  std::string out("\xFF\xFE\xFF", 3);
  out.push_back(static_cast<char>(s.size()));
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

std::string F64(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}

// The bytes another library's writer produces for a record.
std::string Written(const std::function<void(plat::CArchive&)>& write) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  write(ar);
  ar.Close();
  return file.ToString();
}

std::string PreviewRecord(const std::string& name) {
  return Written([&](plat::CArchive& ar) {
    ImageSetup preview;
    preview.m_sImgName = name;
    ASSERT_TRUE(preview.ESerialize(ar, 0));
  });
}

std::string TableRecord(int newFormat) {
  return Written([&](plat::CArchive& ar) {
    CTableParam table;
    table.m_nRow = 3;
    table.m_nCol = 4;
    table.ReviseParam();  // the cells a 3 x 4 table holds
    ASSERT_TRUE(table.ESerialize(ar, newFormat));
  });
}

std::string EmptyTableAndImages(int newFormat) {
  return Written([&](plat::CArchive& ar) {
    CTableParam table;
    ASSERT_TRUE(table.ESerialize(ar, newFormat));
    JImageArray images;
    ASSERT_TRUE(images.ESerialize(ar, nullptr));
  });
}

std::string StylesAndLayers() {
  return Written([](plat::CArchive& ar) {
    JFontArray fonts;
    ASSERT_TRUE(fonts.ESerialize(ar));
    JLayerArray layers;
    ASSERT_TRUE(layers.ESerialize(ar));
  });
}

std::string Version10Tail() {
  return Written([](plat::CArchive& ar) {
           JMatrix m;
           m.Translation(7, 8, 9);
           ASSERT_TRUE(m.ESerialize(ar));
           JPoint3d p1(1, 2, 3);
           ASSERT_TRUE(p1.ESerialize(ar));
           BillRecord bill;
           bill.m_sName = "bill";
           ASSERT_TRUE(bill.ESerialize(ar));
           JPoint3d p2(4, 5, 6);
           ASSERT_TRUE(p2.ESerialize(ar));
         }) +
         F64(0.25) + F64(-2.5);
}

// Action record, version 0.
std::string ActionRecord(const std::u16string& name, int kind, const std::u16string& line) {
  return Le32(0) + W(name) + Le32(kind) + Le32(0) + Le32(1) + Le32(1) + Le32(0) + Le32(1) +
         Le32(1) + W(u"path") + W(u"text") + Le32(1) + W(u"value") + Le32(1) + W(line);
}

std::string List(const std::u16string& tag, int count, const std::string& records) {
  return Le32(0) + W(tag) + Le32(count) + records;
}

// Variable record version 4 holding one number variable.
std::string VariableRecord(int newFormat) {
  return Le32(4) + W(u"") + W(u"") + W(u"") + W(u"") + W(u"") + Le32(0) + W(u"depth") + W(u"深度") +
         W(u"m") + Le32(0) + Le32(0) + F64(4) + W(u"4") + Le32(0) + Le32(0) +
         EmptyTableAndImages(newFormat) + Le32(0);
}

// Variable list version 1: the text, the variables and the default-value table.
std::string VariableList(int newFormat) {
  return Le32(1) + W(u"vars") + Le32(1) + VariableRecord(newFormat) +
         Written([&](plat::CArchive& ar) {
           CTableParam sets;
           ASSERT_TRUE(sets.ESerialize(ar, newFormat));
         });
}

// The smallest body there is: version 0 with one action.
std::string Version0Body(const std::u16string& action) {
  return Le32(0) + Le32(0) + List(u"", 1, ActionRecord(action, 0, u"y = 1")) + Le32(0) + W(u"") +
         Le32(0) + StylesAndLayers() + Le32(0);
}

// Called-script records, one of each version.
std::string CallRecord(int version) {
  std::string r = Le32(version) + W(u"sub") + Le32(42) + Le32(1);
  if (version >= 1) r += W(u"[$ins]sub.qcf") + Le32(2);
  if (version >= 2) r += Version0Body(u"inner");
  return r;
}

struct BodyCase {
  int version;
  int storedMode;  // written from version 8 on
  int callerMode;
};

// A body of the given version with the fields it holds, in their order.
std::string Body(const BodyCase& c) {
  const int v = c.version;
  std::string b = Le32(v);
  if (v >= 8) b += Le32(c.storedMode);
  if (v == 7 || (v >= 8 && c.storedMode != 2)) b += PreviewRecord("front preview");
  if (v >= 6) b += W(u"guid-" + std::u16string(1, static_cast<char16_t>(u'0' + v % 10)));
  if (v >= 1) {
    b += Le32(321) + TableRecord(v >= 9 ? 1 : 0);
    b += List(u"calls", 1, CallRecord(2));
  }
  if (v >= 2) b += List(u"calls2", 1, CallRecord(1));
  if (v >= 3) b += Le32(3);
  b += Le32(1);  // current action
  b += List(u"acts", 2,
            ActionRecord(u"绘制", 0, u"x = 1") + ActionRecord(u"lib", 4, u"function f() end"));
  b += VariableList(v >= 9 ? 1 : 0);
  b += StylesAndLayers();
  b += Le32(2) + W(u"t1") + W(u"第二");
  if (v >= 4 && v <= 6) b += PreviewRecord("old preview");
  if (v >= 4)
    for (const char16_t* t : {u"a", u"b", u"c", u"d", u"e"}) b += W(t);
  if (v >= 5) b += Le32(1);
  if (v >= 10) b += Version10Tail();
  return b;
}

// Reads a record and tells how many bytes it left unread (-1 when it failed).
template <class Read>
int64_t ReadLeaving(const std::string& bytes, Read read) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  if (!read(ar)) return -1;
  return static_cast<int64_t>(ar.BytesLeft());
}

TEST(ScriptRecordBytes, EveryBodyVersionReadsItsOwnFieldsAndNothingElse) {
  std::vector<BodyCase> cases;
  for (int v = 0; v <= 10; ++v) cases.push_back({v, 0, 0});
  cases.push_back({7, 0, 2});   // the preview of version 7 is read whatever the caller asks
  cases.push_back({8, 2, 0});   // stored without a preview
  cases.push_back({9, 2, 1});   // the stored mode wins over the caller's
  cases.push_back({10, 0, 2});  // likewise

  for (const BodyCase& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + " stored mode " +
                 std::to_string(c.storedMode) + " caller mode " + std::to_string(c.callerMode));
    const int v = c.version;
    JScript s;
    const std::string guid = s.m_sGUID;
    const int stamp = s.m_nSaveStamp;
    ASSERT_EQ(
        ReadLeaving(Body(c), [&](plat::CArchive& ar) { return s.ESerialize(ar, c.callerMode); }),
        0);

    EXPECT_EQ(s.m_sGUID, v >= 6 ? "guid-" + std::to_string(v % 10) : guid);
    EXPECT_EQ(s.m_nSaveStamp, v >= 1 ? 321 : stamp);
    EXPECT_EQ(s.m_table.m_nRow, v >= 1 ? 3 : 0);
    EXPECT_EQ(s.m_table.m_nCol, v >= 1 ? 4 : 0);
    ASSERT_EQ(s.m_callScripts.GetSize(), v >= 1 ? 1 : 0);
    if (v >= 1) {
      const CallJScript& call = s.m_callScripts[0];
      EXPECT_EQ(s.m_callScripts.m_sTag, "calls");
      EXPECT_EQ(call.m_sName, "sub");
      EXPECT_EQ(call.m_sPath, "[$ins]sub.qcf");
      ASSERT_EQ(call.m_script.m_actions.GetSize(), 1);
      EXPECT_EQ(call.m_script.m_actions[0].m_sName, "inner");
    }
    ASSERT_EQ(s.m_callScripts2.GetSize(), v >= 2 ? 1 : 0);
    if (v >= 2) {
      EXPECT_EQ(s.m_callScripts2[0].m_nIndex, 2);
      EXPECT_EQ(s.m_callScripts2[0].m_script.m_actions.GetSize(), 0);
    }
    EXPECT_EQ(s.m_nOption, v >= 3 ? 3 : 0);
    EXPECT_EQ(s.m_nCurAction, 1);
    ASSERT_EQ(s.m_actions.GetSize(), 2);
    EXPECT_EQ(s.m_actions.m_sTag, "acts");
    EXPECT_EQ(s.m_actions[0].m_sName, "绘制");
    EXPECT_EQ(s.m_actions[1].m_nKind, 4);
    EXPECT_EQ(s.m_actions[1].m_asCode, std::vector<std::string>{"function f() end"});
    EXPECT_EQ(s.m_variables.m_sListText, "vars");
    EXPECT_EQ(s.GetValue("depth"), "4");
    EXPECT_EQ(s.m_variables[0].m_sInfo, "深度");
    EXPECT_EQ(s.m_asTexts, (std::vector<std::string>{"t1", "第二"}));

    std::string preview;
    if (v >= 4 && v <= 6) preview = "old preview";
    if (v == 7 || (v >= 8 && c.storedMode != 2)) preview = "front preview";
    EXPECT_EQ(s.m_preview.m_sImgName, preview);
    EXPECT_EQ(s.m_sText1, v >= 4 ? "a" : "");
    EXPECT_EQ(s.m_sText5, v >= 4 ? "e" : "");
    EXPECT_EQ(s.m_bPacked, v >= 5 ? 1 : 0);

    JMatrix moved;
    moved.Translation(7, 8, 9);
    EXPECT_TRUE(s.m_mat == (v >= 10 ? moved : JMatrix()));
    EXPECT_TRUE(s.m_pt1 == (v >= 10 ? JPoint3d(1, 2, 3) : JPoint3d(0, 0, 0)));
    EXPECT_EQ(s.m_bill.m_sName, v >= 10 ? "bill" : "");
    EXPECT_TRUE(s.m_pt2 == (v >= 10 ? JPoint3d(4, 5, 6) : JPoint3d(0, 0, 1)));
    EXPECT_EQ(s.m_d1, v >= 10 ? 0.25 : 0.0);
    EXPECT_EQ(s.m_d2, v >= 10 ? -2.5 : 1.0);
  }
}

TEST(ScriptRecordBytes, ModeOneStopsRightAfterThePreview) {
  // Version 7 stops there when the caller asks; version 8 on when the record says so.
  for (const BodyCase& c : {BodyCase{7, 0, 1}, BodyCase{8, 1, 0}, BodyCase{10, 1, 2}}) {
    SCOPED_TRACE(c.version);
    const std::string bytes = Body(c);
    const std::size_t head = 4 + (c.version >= 8 ? 4 : 0) + PreviewRecord("front preview").size();
    JScript s;
    ASSERT_EQ(
        ReadLeaving(bytes, [&](plat::CArchive& ar) { return s.ESerialize(ar, c.callerMode); }),
        static_cast<int64_t>(bytes.size() - head));
    EXPECT_EQ(s.m_preview.m_sImgName, "front preview");
    EXPECT_EQ(s.m_actions.GetSize(), 0);
  }
}

TEST(ScriptRecordBytes, BodyVersionsOutsideTheKnownRangeAreRefused) {
  // Each laid out as its neighbour inside the range, so only the version refuses it.
  for (const auto& [version, layout] : {std::pair{-1, 0}, std::pair{11, 10}}) {
    std::string bytes = Body({layout, 0, 0});
    bytes.replace(0, 4, Le32(version));
    JScript s;
    EXPECT_EQ(ReadLeaving(bytes, [&](plat::CArchive& ar) { return s.ESerialize(ar, 0); }), -1)
        << version;
    EXPECT_EQ(s.m_actions.GetSize(), 0);
  }
}

TEST(ScriptRecordBytes, OlderBodiesInEveryContainerKeepTheirPreview) {
  // A whole file round: the readers of the containers must not lose what the body holds.
  for (int v : {4, 5, 6, 7, 8}) {
    SCOPED_TRACE(v);
    std::string plain(40, '\0');
    plain[0] = 'X';
    plain += Le32(1) + Body({v, 0, 0});
    JScript s;
    ASSERT_EQ(s.ReadFromBytes(plain, 0), 1);
    EXPECT_EQ(s.m_preview.m_sImgName, v >= 7 ? "front preview" : "old preview");
    EXPECT_EQ(s.m_bPacked, 0);  // the container decides, not the stored flag
    EXPECT_EQ(s.m_sText3, "c");
  }
}

TEST(ScriptRecordBytes, ShortRecordVersions) {
  const std::string tail = Le32(1) + VariableList(0);
  JScript s;
  ASSERT_EQ(ReadLeaving(Le32(0) + tail, [&](plat::CArchive& ar) { return s.ESerializeMin(ar); }),
            0);
  EXPECT_EQ(s.m_nCurAction, 1);
  EXPECT_EQ(s.GetValue("depth"), "4");
  for (int version : {-1, 1}) {
    JScript t;
    EXPECT_EQ(
        ReadLeaving(Le32(version) + tail, [&](plat::CArchive& ar) { return t.ESerializeMin(ar); }),
        -1)
        << version;
  }
}

TEST(ScriptRecordBytes, ActionRecordVersions) {
  const std::string body = ActionRecord(u"绘制", 2, u"x = 1").substr(4);
  JAction a;
  ASSERT_EQ(ReadLeaving(Le32(0) + body, [&](plat::CArchive& ar) { return a.ESerialize(ar); }), 0);
  EXPECT_EQ(a.m_sName, "绘制");
  // The seven ints in their order: kind, drag last, drag draw, grips, 2-D/3-D, preview only, own
  // output.
  EXPECT_EQ(a.m_nKind, 2);
  EXPECT_EQ(a.m_bDragLast, 0);
  EXPECT_EQ(a.m_bDragDraw, 1);
  EXPECT_EQ(a.m_bGrips, 1);
  EXPECT_EQ(a.m_b2D3D, 0);
  EXPECT_EQ(a.m_bPreviewOnly, 1);
  EXPECT_EQ(a.m_bOwnOutput, 1);
  EXPECT_EQ(a.m_sPath, "path");
  EXPECT_EQ(a.m_sText, "text");
  EXPECT_EQ(a.m_bPriority, 1);
  EXPECT_EQ(a.m_sValue, "value");
  EXPECT_EQ(a.m_asCode, std::vector<std::string>{"x = 1"});
  for (int version : {-1, 1}) {
    JAction b;
    EXPECT_EQ(
        ReadLeaving(Le32(version) + body, [&](plat::CArchive& ar) { return b.ESerialize(ar); }), -1)
        << version;
  }
}

TEST(ScriptRecordBytes, CalledScriptRecordVersions) {
  for (int version : {0, 1, 2}) {
    SCOPED_TRACE(version);
    CallJScript c;
    c.m_sPath = "stale";
    c.m_nIndex = 9;
    c.m_script.m_sText1 = "stale";
    ASSERT_EQ(
        ReadLeaving(CallRecord(version), [&](plat::CArchive& ar) { return c.ESerialize(ar); }), 0);
    EXPECT_EQ(c.m_sName, "sub");
    EXPECT_EQ(c.m_nValue1, 42);
    EXPECT_EQ(c.m_nValue2, 1);
    EXPECT_EQ(c.m_sPath, version >= 1 ? "[$ins]sub.qcf" : "");
    EXPECT_EQ(c.m_nIndex, version >= 1 ? 2 : -1);
    EXPECT_EQ(c.m_script.m_sText1, "");
    EXPECT_EQ(c.m_script.m_actions.GetSize(), version >= 2 ? 1 : 0);
  }
  for (int version : {-1, 3}) {
    std::string bytes = CallRecord(2);
    bytes.replace(0, 4, Le32(version));
    CallJScript c;
    EXPECT_EQ(ReadLeaving(bytes, [&](plat::CArchive& ar) { return c.ESerialize(ar); }), -1)
        << version;
  }
  // A damaged embedded body fails the record.
  std::string bytes = CallRecord(2);
  bytes.replace(CallRecord(1).size(), 4, Le32(11));
  CallJScript c;
  EXPECT_EQ(ReadLeaving(bytes, [&](plat::CArchive& ar) { return c.ESerialize(ar); }), -1);
}

TEST(ScriptRecordBytes, ListRecordVersionsAndFailingElements) {
  const std::string actions = ActionRecord(u"a", 0, u"") + ActionRecord(u"b", 3, u"");
  const std::string calls = CallRecord(0) + CallRecord(1);
  for (int version : {-1, 0, 1}) {
    SCOPED_TRACE(version);
    const std::string tail = W(u"tag") + Le32(2);
    JActionArray acts;
    const int64_t a = ReadLeaving(Le32(version) + tail + actions,
                                  [&](plat::CArchive& ar) { return acts.ESerialize(ar); });
    CallJScriptArray list;
    list.Add(CallJScript());
    const int64_t l = ReadLeaving(Le32(version) + tail + calls,
                                  [&](plat::CArchive& ar) { return list.ESerialize(ar); });
    if (version == 0) {
      EXPECT_EQ(a, 0);
      ASSERT_EQ(acts.GetSize(), 2);
      EXPECT_EQ(acts[1].m_nKind, 3);
      EXPECT_EQ(l, 0);
      ASSERT_EQ(list.GetSize(), 2);
      EXPECT_EQ(list[1].m_sPath, "[$ins]sub.qcf");
    } else {
      EXPECT_EQ(a, -1);
      EXPECT_EQ(l, -1);
      EXPECT_EQ(list.GetSize(), 0);  // the called-script list is emptied before anything
    }
  }
  // The first element that fails stops the list with failure.
  std::string bad = ActionRecord(u"b", 3, u"");
  bad.replace(0, 4, Le32(1));
  JActionArray acts;
  EXPECT_EQ(ReadLeaving(List(u"", 2, ActionRecord(u"a", 0, u"") + bad),
                        [&](plat::CArchive& ar) { return acts.ESerialize(ar); }),
            -1);
}

}  // namespace
