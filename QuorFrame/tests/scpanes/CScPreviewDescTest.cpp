// The preview pane's views as descriptions, their look-up by kind and position, and the
// addresses, keys and arguments of the style items that drive them.
#include <gtest/gtest.h>

#include "QuorFrame/CScPreviewDesc.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"

namespace {

using PD = CScPreviewDesc;

struct Desc {
  std::string name, value, info;
};

// Order counts as well as content, because views are addressed by their position in the record.
void ExpectDescs(const BillRecord& rec, const std::vector<Desc>& want) {
  ASSERT_EQ(rec.GetSize(), static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(rec[i].m_sName, want[i].name) << i;
    EXPECT_EQ(rec[i].m_sValue, want[i].value) << i;
    EXPECT_EQ(rec[i].m_sInfo, want[i].info) << i;
  }
}

// The kind stands in m_sName, as it does in built descriptions; the other two fields merely repeat
// it.
BillRecord Rec(const std::vector<std::string>& kinds) {
  BillRecord r;
  for (const std::string& k : kinds) r.Add(BillItem(k, k, k));
  return r;
}

TEST(ScPreviewDesc, DescriptionsFromTheScriptsActions) {
  JScript s;
  s.m_actions.RemoveAll();
  const std::pair<const char*, int> acts[] = {
      {"draw", JAction::kDrawing}, {"doc", JAction::kWord},  {"lib", JAction::kPublic},
      {"sheet", JAction::kExcel},  {"none", JAction::kNone}, {"lay", JAction::kWindowLayout},
      {"bg", JAction::kBackground}};
  for (const auto& a : acts) {
    JAction act;
    act.m_sName = a.first;
    act.m_nKind = a.second;
    s.m_actions.Add(act);
  }
  BillRecord rec;
  // An empty text makes the script's actions the source. Public, window-layout and background
  // actions give no view, while an action of kind kNone gives one with an empty kind.
  PD::BuildDescriptions("", &s, rec);
  ExpectDescs(rec,
              {{"3D", "draw", ""}, {"word", "doc", ""}, {"table", "sheet", ""}, {"", "none", ""}});

  s.m_preview.m_arImage = {1, 2, 3};  // a stored picture is a preview item too
  PD::BuildDescriptions("", &s, rec);
  ASSERT_EQ(rec.GetSize(), 5);  // rebuilt, not appended
  EXPECT_EQ(rec[0].m_sName, "3D");
  // The picture goes in front under a fixed title, so the four action views move down by one and
  // "none" goes from index 3 to 4.
  EXPECT_EQ(rec[0].m_sValue, "示意图");
  EXPECT_EQ(rec[4].m_sValue, "none");

  // With neither text nor script the result is an empty record, and the five items of the call
  // before are cleared.
  PD::BuildDescriptions("", nullptr, rec);
  EXPECT_TRUE(rec.IsEmpty());
}

TEST(ScPreviewDesc, DescriptionsFromTheVariableText) {
  BillRecord rec;
  // The text after the first comma is the title, bars included; the flags are read from it later.
  // The word edit switches picking on as well.
  PD::BuildDescriptions("2D,Plan|edit", nullptr, rec);
  ExpectDescs(rec, {{"2D", "Plan|edit", ""}});
  EXPECT_TRUE(PD::EditFlag(rec[0]));
  EXPECT_TRUE(PD::PickFlag(rec[0]));
  // An empty info field is filled from the value.
  PD::CompleteDescription(rec[0]);
  EXPECT_EQ(rec[0].m_sInfo, "Plan|edit");

  // Views are split at semicolons. The third field keeps its own commas, so the info is a,b; an
  // empty kind becomes 3D; and a kind alone leaves the value empty until CompleteDescription fills
  // it with the kind, and then the info from the value.
  PD::BuildDescriptions("table,T,a,b;,X;word", nullptr, rec);
  ExpectDescs(rec, {{"table", "T", "a,b"}, {"3D", "X", ""}, {"word", "", ""}});
  PD::CompleteDescription(rec[2]);
  EXPECT_EQ(rec[2].m_sValue, "word");
  EXPECT_EQ(rec[2].m_sInfo, "word");

  // Text made of separators only is not the same as no text: it gives one default 3D view, with
  // its info already filled, where an empty string without a script gives none.
  for (const char* empty : {";", " ; ;"}) {
    PD::BuildDescriptions(empty, nullptr, rec);
    ExpectDescs(rec, {{"3D", "示意图", "示意图"}});
  }
}

TEST(ScPreviewDesc, FlagsAreWordsOfTheTabText) {
  // A flag must be a whole word between bars, in any case: a|Edit|b sets edit, editing does not.
  // Each of demo, 示意图 and Preview makes the view schematic.
  struct Case {
    const char* value;
    bool edit, pick, schematic;
  } cases[] = {
      {"Plan", false, false, false},       {"Plan|PICK", false, true, false},
      {"a|Edit|b", true, true, false},     {"editing", false, false, false},
      {"x|demo", false, false, true},      {"示意图", false, false, true},
      {"Preview|pick", false, true, true},
  };
  for (const Case& c : cases) {
    BillItem d("2D", c.value, "");
    EXPECT_EQ(PD::EditFlag(d), c.edit) << c.value;
    EXPECT_EQ(PD::PickFlag(d), c.pick) << c.value;
    EXPECT_EQ(PD::SchematicFlag(d), c.schematic) << c.value;
  }
}

TEST(ScPreviewDesc, KindsAndLookUpByPosition) {
  // 2D, 3D and both picture spellings are present, some more than once, so that a look-up can tell
  // a hit at the position asked for from a fall-back to the first view of the kind.
  BillRecord rec = Rec({"3D", "word", "", "2d", "TABLE", "pic", "picture", "web"});
  // A position counts only if the view there has the wanted kind; otherwise the first one of that
  // kind is taken. Position 1 holds word, so img falls back to 0, while position 3 holds 2d and is
  // kept. The word img covers 2D and 3D, but 2D does not accept the 3D view at 0.
  struct Case {
    int pos;
    const char* kind;
    int found;
  } cases[] = {
      {1, "img", 0},   {3, "img", 3}, {3, "image", 3},   {-1, "img", 0}, {9, "table", 4},
      {4, "Table", 4}, {6, "pic", 6}, {0, "picture", 5}, {2, "word", 1}, {-1, "web", 7},
      {0, "2D", 3},    {0, "", 2},    {0, "chart", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PD::FindView(rec, c.pos, c.kind), c.found) << c.pos << " " << c.kind;
  EXPECT_EQ(PD::FindView(BillRecord(), -1, "img"), -1);

  EXPECT_EQ(PD::ViewKindOf("2d"), PD::kView2D);
  EXPECT_EQ(PD::ViewKindOf("PIC"), PD::kViewPicture);
  EXPECT_EQ(PD::ViewKindOf("Picture"), PD::kViewPicture);
  EXPECT_EQ(PD::ViewKindOf(""), PD::kNoView);
  // FindView accepts image as a look-up word, but it is no view kind of its own, since it stands
  // for 2D and 3D alike.
  EXPECT_EQ(PD::ViewKindOf("image"), PD::kNoView);
}

TEST(ScPreviewDesc, StyleItemAddresses) {
  // The position follows the colon, and row and column follow the commas. A missing or empty
  // position is -1, meaning none was given, but text that is no number reads as 0, so 3:x
  // addresses the first view. A missing row or column is 0.
  struct Case {
    const char* name;
    int position, row, col;
  } cases[] = {
      {"3", -1, 0, 0},      {"3:", -1, 0, 0},    {"3:1", 1, 0, 0},
      {"3:2,4,5", 2, 4, 5}, {"3,4,5", -1, 4, 5}, {"3:,4", -1, 4, 0},
      {"3:x", 0, 0, 0},     {"-1:0,7", 0, 7, 0}, {"3:1,2", 1, 2, 0},
  };
  for (const Case& c : cases) {
    PD::Address a = PD::ParseAddress(c.name);
    EXPECT_EQ(a.position, c.position) << c.name;
    EXPECT_EQ(a.row, c.row) << c.name;
    EXPECT_EQ(a.col, c.col) << c.name;
  }
}

TEST(ScPreviewDesc, KeysWithAliasesAndTheirViews) {
  // Setting and querying have separate tables: excel sets kQsf but queries kFixExcel, and many
  // keys can be set but not queried. Aliases share one key, as ID and image do, and case is
  // ignored.
  struct Case {
    const char* key;
    PD::Key set;
    PD::Key query;
    const char* view;
  } cases[] = {
      {"Pic", PD::kPicture, PD::kKeyNone, "pic"},
      {"ID", PD::kImg, PD::kKeyNone, "img"},
      {"image", PD::kImg, PD::kKeyNone, "img"},
      {"ZOOM", PD::kZoom, PD::kZoom, "img"},
      {"visibleball", PD::kVisibleBall, PD::kKeyNone, "img"},
      {"WORD", PD::kRtf, PD::kKeyNone, "word"},
      {"b", PD::kBold, PD::kKeyNone, "word"},
      {"I", PD::kItalic, PD::kKeyNone, "word"},
      {"s", PD::kStrikeout, PD::kKeyNone, "word"},
      {"text", PD::kTxt, PD::kKeyNone, "word"},
      {"excel", PD::kQsf, PD::kFixExcel, "table"},
      {"Row", PD::kRow, PD::kRow, "table"},
      {"FixExcel", PD::kFixExcel, PD::kKeyNone, "table"},
      {"Fix", PD::kFix, PD::kKeyNone, "table"},
      {"CELLIMG", PD::kCellImg, PD::kCellImg, "table"},
      {"selcell", PD::kSelCell, PD::kSelCell, "table"},
      {"Http", PD::kLink, PD::kKeyNone, "web"},
      {"cur", PD::kTab, PD::kTab, ""},
      {"Option", PD::kKeyNone, PD::kKeyNone, ""},
      {"BG", PD::kKeyNone, PD::kKeyNone, ""},
      {"", PD::kKeyNone, PD::kKeyNone, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PD::SetKey(c.key), c.set) << c.key;
    EXPECT_EQ(PD::QueryKey(c.key), c.query) << c.key;
    // The view is looked up from the set key. An empty string is the answer both for kTab, a real
    // key tied to no view kind, and for an unknown key, so it does not show that a key is unknown.
    EXPECT_STREQ(PD::KeyViewKind(PD::SetKey(c.key)), c.view) << c.key;
  }
  EXPECT_TRUE(PD::IsCellKey(PD::kCellAlign));
  // The selcell key belongs to the table too, so the view kind alone does not tell the cell keys
  // apart.
  EXPECT_FALSE(PD::IsCellKey(PD::kSelCell));
}

TEST(ScPreviewDesc, FixGoesToTheTableOnlyWhenItAddressesOne) {
  // An existing position decides by the kind found there: with table and pic, 3:0 is the table and
  // 3:1 is not. Without a usable position a picture in the list takes the flag, even if the table
  // stands before it.
  struct Case {
    std::vector<std::string> kinds;
    const char* name;
    bool table;
  } cases[] = {
      {{"table"}, "3", true},
      {{"pic"}, "3", false},
      {{"3D"}, "3", false},
      {{"table", "pic"}, "3", false},  // a picture's flag never reaches the grid
      {{"table", "pic"}, "3:0", true},
      {{"table", "pic"}, "3:1", false},
      {{"pic", "table"}, "3:5", false},  // no such position: the picture wins
      {{"3D", "table"}, "3:0", false},
      {{}, "3", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PD::FixAddressesTable(Rec(c.kinds), PD::ParseAddress(c.name)), c.table)
        << c.name << " over " << c.kinds.size() << " views";
}

TEST(ScPreviewDesc, Arguments) {
  EXPECT_EQ(PD::ImgOperation("Reset"), PD::kImgReset);
  EXPECT_EQ(PD::ImgOperation("NULL"), PD::kImgReset);
  EXPECT_EQ(PD::ImgOperation("clear"), PD::kImgReset);
  EXPECT_EQ(PD::ImgOperation("zoomall"), PD::kImgFitAll);
  EXPECT_EQ(PD::ImgOperation("All"), PD::kImgFitAll);
  EXPECT_EQ(PD::ImgOperation("1:2"), PD::kImgIds);
  // Only whole words are operations. Any other text is taken as ids, so a misspelt word gives no
  // error.
  EXPECT_EQ(PD::ImgOperation("resets"), PD::kImgIds);

  // Missing and empty fields become -1, but a field that is no number becomes 0: 5,,7 gives 5, -1,
  // 7, -1 and x,1,2,3 starts with 0.
  struct Range {
    const char* text;
    int r1, c1, r2, c2;
  } ranges[] = {{"1,2,3,4", 1, 2, 3, 4},
                {"1,2", 1, 2, -1, -1},
                {"", -1, -1, -1, -1},
                {"5,,7", 5, -1, 7, -1},
                {"x,1,2,3", 0, 1, 2, 3}};
  for (const Range& r : ranges) {
    // Starting at 9, a value not used in the table, shows up any output that the parser leaves
    // unset.
    int a = 9, b = 9, c = 9, d = 9;
    PD::ParseCellRange(r.text, a, b, c, d);
    EXPECT_EQ(a, r.r1) << r.text;
    EXPECT_EQ(b, r.c1) << r.text;
    EXPECT_EQ(c, r.r2) << r.text;
    EXPECT_EQ(d, r.c2) << r.text;
  }

  int h = 5, v = 5;
  PD::ParseCellAlign("2", h, v);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(v, 5);  // a missing second number keeps the vertical code
  PD::ParseCellAlign("1,0", h, v);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(v, 0);

  // Leading blanks are skipped and reading stops at the first character that is no digit. Without
  // digits the result is 0, and a number too large is held at the greatest int instead of
  // wrapping.
  EXPECT_EQ(PD::LeadingInt(" 12abc"), 12);
  EXPECT_EQ(PD::LeadingInt("abc"), 0);
  EXPECT_EQ(PD::LeadingInt("-3"), -3);
  EXPECT_EQ(PD::LeadingInt("99999999999"), 2147483647);
  EXPECT_EQ(PD::IntText(5), "5");
  EXPECT_EQ(PD::IntText(-12), "-12");
}

}  // namespace
