#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include <set>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorWidgetTest.h"

namespace {

class KeysHeld {
 public:
  explicit KeysHeld(std::set<int> keys) : keys_(std::move(keys)) {
    CWndOpr::SetKeyStateSource([this](int vk) { return keys_.count(vk) > 0; });
  }
  ~KeysHeld() { CWndOpr::SetKeyStateSource(nullptr); }

 private:
  std::set<int> keys_;
};

TEST(CWndOprKeys, HotkeyTextsMatchKeysAndHeldModifiers) {
  EXPECT_EQ(CWndOpr::GetKeysCString(0, 65), "A");
  EXPECT_EQ(CWndOpr::GetKeysCString(7, 65), "Ctrl + Shift + Alt + A");
  EXPECT_EQ(CWndOpr::GetKeysCString(3, 65), "Ctrl + Shift + A");

  struct Case {
    std::set<int> held;
    int vk;
    const char* text;
    bool match;
  } cases[] = {
      {{}, 49, "ctrl + 1", false},   // Ctrl named but not held
      {{}, 49, "1", true},
      {{}, 97, "1", true},           // the keypad 1
      {{17, 162}, 49, "1", false},   // Ctrl held but not named
      {{17, 162}, 49, "Ctrl + 1", true},
      {{}, 65, "a", true},           // letters ignore case
      {{}, 65, "A", true},
      {{}, 97, "a", false},          // "a" is not the keypad 1
      {{17, 162, 16, 160}, 83, " Ctrl +\tShift + S ", true},
      {{17, 162}, 83, "Ctrl + Shift + S", false},
      {{}, 83, "", false},
  };
  for (const Case& c : cases) {
    KeysHeld k(c.held);
    EXPECT_EQ(CWndOpr::IsHotkeyCString(c.vk, c.text), c.match) << c.text << " vk " << c.vk;
  }
  // What GetKeysCString writes matches the same keys.
  KeysHeld k({17, 162, 18, 164});
  EXPECT_TRUE(CWndOpr::IsHotkeyCString(70, CWndOpr::GetKeysCString(6, 70)));
  EXPECT_TRUE(CWndOpr::ModKeysArePressed(6));
  EXPECT_FALSE(CWndOpr::ModKeysArePressed(2));
  EXPECT_NE(CWndOpr::KeyIsPressed(17), 0);
  EXPECT_EQ(CWndOpr::KeyIsPressed(16), 0);
}

TEST(CWndOprKeys, CursorKeyClasses) {
  EXPECT_TRUE(CWndOpr::IsCursorKey(37, 1));
  EXPECT_FALSE(CWndOpr::IsCursorKey(38, 1));
  EXPECT_TRUE(CWndOpr::IsCursorKey(38, 2));
  EXPECT_TRUE(CWndOpr::IsCursorKey(36, 3));
  KeysHeld k({34});
  EXPECT_TRUE(CWndOpr::IsCursorKeyPressed(2));
  EXPECT_FALSE(CWndOpr::IsCursorKeyPressed(1));
}

TEST(CWndOprValues, CadTextHeightsAndAlignments) {
  EXPECT_EQ(CWndOpr::TurnCADTextHeight2Dlg(3.5, 100, 1), 350);
  EXPECT_DOUBLE_EQ(CWndOpr::TurnDlgTextHeight2CAD(350, 100, 1), 3.5);
  EXPECT_EQ(CWndOpr::TurnCADTextHeight2Dlg(-2.5, 1, 1), -3);  // away from zero
  EXPECT_EQ(CWndOpr::TurnCADTextHeight2Dlg(-2.4, 1, 1), -2);
  EXPECT_EQ(CWndOpr::TurnCADTextHeight2Dlg(2.5, 1, 1), 3);
  EXPECT_EQ(CWndOpr::TurnCadAlignToDlg(1, 1), 5);
  EXPECT_EQ(CWndOpr::TurnCadAlignToDlg(7, 9), 10);
  const int table[][3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {4, 0, 1}, {5, 1, 1},
                          {6, 2, 1}, {8, 0, 2}, {9, 1, 2}, {10, 2, 2}, {3, 1, 1}};
  for (const auto& row : table) {
    int h = -1, v = -1;
    CWndOpr::TurnDlgAlignToCad(row[0], h, v);
    EXPECT_EQ(h, row[1]) << row[0];
    EXPECT_EQ(v, row[2]) << row[0];
  }
  EXPECT_TRUE(CWndOpr::HasFlag(0x7, 0x5));
  EXPECT_FALSE(CWndOpr::HasFlag(0x4, 0x5));

  QByteArray bytes("old");
  QVariant null;
  EXPECT_EQ(CWndOpr::Variant2ByteArray(null, bytes), 0);
  QVariant text(QString("not an array"));
  EXPECT_EQ(CWndOpr::Variant2ByteArray(text, bytes), 0);
  EXPECT_FALSE(text.isValid());
  EXPECT_EQ(bytes, QByteArray("old"));
  QVariant arr(QByteArray("\x01\x02\xff", 3));
  EXPECT_EQ(CWndOpr::Variant2ByteArray(arr, bytes), 1);
  EXPECT_EQ(bytes, QByteArray("\x01\x02\xff", 3));
  QVariant list(QVariantList{1, 2, 300});
  EXPECT_EQ(CWndOpr::Variant2ByteArray(list, bytes), 0);
}

TEST(CWndOprValues, FontRecordsRoundTrip) {
  CWndCharFormat cf;
  cf.dwEffects = CWndCharFormat::kBold | CWndCharFormat::kUnderline | CWndCharFormat::kAutoColor;
  cf.yHeight = 200;
  cf.crTextColor = 0x0000FF;
  cf.bCharSet = 134;
  cf.szFaceName = "宋体";
  CWndLogFont lf;
  uint32_t colour = 0;
  CWndOpr::CharFormat2Logfont(lf, colour, cf);
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfCharSet, 134);
  EXPECT_EQ(lf.lfOutPrecision, 3);
  EXPECT_EQ(colour, 0x0000FFu);
  CWndCharFormat back;
  back.dwEffects = CWndCharFormat::kItalic | CWndCharFormat::kAutoColor;
  CWndOpr::Logfont2CharFormat(back, lf, colour);
  EXPECT_EQ(back.dwMask, 0xE800000Fu);
  EXPECT_EQ(back.dwEffects, CWndCharFormat::kBold | CWndCharFormat::kUnderline | CWndCharFormat::kProtected);
  EXPECT_EQ(back.yHeight, 195);
  EXPECT_EQ(back.szFaceName, "宋体");
}

TEST(CWndOprDraw, GradientRunsFromStartAtTheRightToEndAtTheLeft) {
  quortest::WidgetApp();
  QImage img(100, 10, QImage::Format_RGB32);
  img.fill(Qt::red);
  QPainter p(&img);
  CWndOpr::GradientFill(&p, CWndRect(0, 0, 100, 10), 0xFFFFFF, 0x000000, 0);
  p.end();
  EXPECT_EQ(QColor(img.pixel(99, 5)).red(), 2);  // nearly black
  EXPECT_EQ(img.pixel(0, 5), QColor(255, 255, 255).rgb());
  for (int x = 1; x < 100; ++x) EXPECT_LE(QColor(img.pixel(x, 5)).red(), QColor(img.pixel(x - 1, 5)).red());
  EXPECT_EQ(CWndOpr::TransitionColor(10, 10, 5, 1.0), 10);
  EXPECT_EQ(CWndOpr::TransitionColor(200, 0, 2, 1.5), 197);

  // Vertical: start at the bottom.
  QImage v(10, 50, QImage::Format_RGB32);
  v.fill(Qt::red);
  QPainter pv(&v);
  CWndOpr::GradientFill(&pv, CWndRect(0, 0, 10, 50), 0x0000FF, 0x00FF00, 1);
  pv.end();
  EXPECT_GT(QColor(v.pixel(5, 49)).green(), 240);
  EXPECT_GT(QColor(v.pixel(5, 0)).red(), 240);
}

TEST(CWndOprDraw, VerticalTextIsDrawnInsideTheRectangle) {
  quortest::WidgetApp();
  QImage img(40, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  EXPECT_EQ(CWndOpr::DrawVerticalText(&p, CWndRect(0, 0, 40, 200), "Vertical", 0), 1);
  p.end();
  int top = 200, bottom = -1, left = 40, right = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 40; ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(bottom, 0) << "no text drawn";
  EXPECT_GT(bottom - top, right - left);  // reads along the height
  EXPECT_GT(bottom, 150);                 // starts at the bottom
  EXPECT_EQ(CWndOpr::DrawVerticalText(nullptr, CWndRect(0, 0, 4, 4), "x", 0), 0);
}

TEST(CWndOprCtrl, CombosAndTrees) {
  quortest::WidgetApp();
  QComboBox combo;
  combo.setEditable(true);
  CWndOpr::SetComboStringArray(&combo, {"one", "two", "三"});
  std::vector<std::string> items{"stale"};
  EXPECT_EQ(CWndOpr::GetComboStringArray(&combo, items), 3);
  EXPECT_EQ(items, (std::vector<std::string>{"one", "two", "三"}));
  EXPECT_EQ(CWndOpr::SetComboString(&combo, "三"), 2);
  EXPECT_EQ(CWndOpr::GetComboString(&combo), "三");
  EXPECT_EQ(CWndOpr::SetComboString(&combo, "four"), -1);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.currentText(), "four");
  EXPECT_EQ(CWndOpr::GetComboString(&combo), "four");
  EXPECT_EQ(CWndOpr::GetComboString(nullptr), "");

  QTreeWidget tree;
  auto* root = new QTreeWidgetItem(&tree, QStringList{"root"});
  auto* a = new QTreeWidgetItem(root, QStringList{"a"});
  new QTreeWidgetItem(a, QStringList{"a1"});
  new QTreeWidgetItem(root, QStringList{"b"});
  std::vector<std::string> texts;
  CWndOpr::TreeGetChild(texts, &tree, root, 1);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "a1", "b"}));
  texts.clear();
  CWndOpr::TreeGetChild(texts, &tree, root, 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(CWndOpr::TreeFindChild(&tree, root, "b"), root->child(1));
  EXPECT_EQ(CWndOpr::TreeFindChild(&tree, root, "a1"), nullptr);
  CWndOpr::ExpandTreeAllItems(&tree, 2);
  EXPECT_TRUE(root->isExpanded());
  EXPECT_TRUE(a->isExpanded());
  CWndOpr::ExpandTreeAllItems(&tree, 3);
  EXPECT_FALSE(a->isExpanded());
  CWndOpr::TreeDelAllChild(&tree, root);
  EXPECT_EQ(root->childCount(), 0);
  CWndOpr::TreeDelAllChild(&tree, nullptr);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

}  // namespace
