// The other-settings page: where its values come from, what it writes, and the size
// boxes that follow the chosen sizing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "QuorFrame/ui/CDlgOptionOther.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

// Each test starts with no user file and a default file without keys, lays the keys it needs and
// only then calls Make(). The order of the members matters: view is declared last and so destroyed
// first, while the recorder and its host are still in place to take a message.
class DlgOptionOther : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    cfg = STDGlobeInfo()->GetCfgsFile();
    defaults = STDGlobeInfo()->GetDefaultCfgsFile();
    // A file left by an earlier test would override the defaults under test. remove() only returns
    // false when there is nothing to delete.
    std::filesystem::remove(cfg);
    // A default file without keys: a missing one would be copied from the shipped one.
    quortest::WriteFile(defaults, "");
  }
  // A page in its view, as the options frame holds it; made after the files are laid.
  CDlgOptionOther* Make() {
    // A second call builds the new view first and then destroys the old one, so a page from an
    // earlier call must not be used any more.
    view = std::make_unique<CViewOptions>();
    auto* page = new CDlgOptionOther();
    view->SetDialog(page);
    page->Create(view.get());
    return page;
  }
  static std::string Text(QLineEdit* e) { return e->text().toStdString(); }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string cfg, defaults;
  std::unique_ptr<CViewOptions> view;
};

TEST_F(DlgOptionOther, WithoutKeysThePageShowsTheRecordsDefaults) {
  CDlgOptionOther* page = Make();
  // The Excel settings record's defaults: row 10, scale 4, text 3, by scale.
  EXPECT_EQ(Text(page->m_editRowHeight), "10");
  EXPECT_EQ(Text(page->m_editScale), "4");
  EXPECT_EQ(Text(page->m_editFontHeight), "3");
  EXPECT_TRUE(page->m_radioScale->isChecked());
  EXPECT_EQ(Text(page->m_editTrueType), "1");
  EXPECT_TRUE(page->m_radio2D->isChecked());
  page->m_editScale->setText("9");
  // Carries the 9 from the box into the page's fields. Without this step m_dScale could still hold
  // its first 4, and the check after Reset() would prove nothing.
  page->UpdateData(true);
  page->Reset();
  EXPECT_EQ(page->m_dScale, 4.0);
  EXPECT_EQ(page->m_nRowHeight, 10);
}

TEST_F(DlgOptionOther, TheUsersFileOverridesTheDefaultFileKeyByKey) {
  // The row height is in both files so that the order of precedence shows: 15 here, 12 in the
  // user's file, and the box must say 12. The scale is only here, the preview mode only in the
  // user's file.
  quortest::WriteFile(defaults,
                      "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_SCALE=6.5\r\nDWG_D_EXCEL_ROW_HEIGHT=15\r\n"
                      "DWG_N_EXCEL_TYPE=1\r\n[FKEY_BASE_CFG]\r\nDWG_PREVIEW_TRUETYPE=2\r\n");
  quortest::WriteFile(cfg,
                      "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_ROW_HEIGHT=12\r\n"
                      "[FKEY_BASE_CFG]\r\nDWG_PREVIEW_MODE=1\r\n");
  CDlgOptionOther* page = Make();
  EXPECT_EQ(Text(page->m_editScale), "6.5");     // from the default file
  EXPECT_EQ(Text(page->m_editRowHeight), "12");  // the user's own
  EXPECT_EQ(Text(page->m_editFontHeight), "3");  // in neither: the record's
  EXPECT_TRUE(page->m_radioFixed->isChecked());
  EXPECT_EQ(Text(page->m_editTrueType), "2");
  EXPECT_TRUE(page->m_radio3D->isChecked());
}

TEST_F(DlgOptionOther, TheSizeBoxesFollowTheChosenSizing) {
  CDlgOptionOther* page = Make();
  EXPECT_FALSE(page->m_editRowHeight->isEnabled());
  EXPECT_FALSE(page->m_editFontHeight->isEnabled());
  EXPECT_TRUE(page->m_editScale->isEnabled());
  view->setAttribute(Qt::WA_DontShowOnScreen);
  view->resize(400, 260);
  view->show();
  page->show();
  quortest::Settle();
  // The click needs a shown, laid-out page. It goes to the left end at half height, where the
  // indicator is, because the middle of a wide radio button can lie outside the part that answers
  // the mouse.
  QTest::mouseClick(page->m_radioFixed, Qt::LeftButton, {},
                    QPoint(6, page->m_radioFixed->height() / 2));
  EXPECT_TRUE(page->m_radioFixed->isChecked());
  EXPECT_TRUE(page->m_editRowHeight->isEnabled());
  EXPECT_TRUE(page->m_editFontHeight->isEnabled());
  EXPECT_FALSE(page->m_editScale->isEnabled());
  QTest::mouseClick(page->m_radioScale, Qt::LeftButton, {},
                    QPoint(6, page->m_radioScale->height() / 2));
  EXPECT_FALSE(page->m_editRowHeight->isEnabled());
  EXPECT_TRUE(page->m_editScale->isEnabled());
}

TEST_F(DlgOptionOther, SaveWritesEveryKeyAndTheSharedFactorIsAUsableDivisor) {
  CDlgOptionOther* page = Make();
  const std::string file = quortest::FreshDir("other") + "/out.ini";
  page->m_radioFixed->setChecked(true);
  page->m_editRowHeight->setText("8");
  page->m_editScale->setText("2.5");
  page->m_editFontHeight->setText("3.5");
  page->m_radio3D->setChecked(true);
  page->m_editTrueType->setText("0");
  // A value that is neither the old nor the new factor, so the 1.0 checked below can only come
  // from the save.
  STDGlobeInfo()->m_dTrueTypeScale = 7;
  view->SaveFile("", file);
  const std::string text = quortest::ReadFile(file);
  const char* expected[] = {"[FKEY_BASE_CFG]\r\nDWG_PREVIEW_TRUETYPE=0\r\nDWG_PREVIEW_MODE=1\r\n",
                            "DWG_D_EXCEL_ROW_HEIGHT=8\r\n", "DWG_D_EXCEL_SCALE=2.5\r\n",
                            "DWG_D_EXCEL_FONT_HEIGHT=3.5\r\n", "DWG_N_EXCEL_TYPE=1\r\n"};
  for (const char* part : expected)
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_NE(text.find("[FKEY_EXCEL_CFG]"), std::string::npos);
  // The file keeps the typed 0, but the shared factor becomes 1. The page's own field follows the
  // factor, which is why the box shows 1 after UpdateData(false), while a fresh page reads the 0
  // from the file again.
  EXPECT_EQ(STDGlobeInfo()->m_dTrueTypeScale, 1.0);
  page->UpdateData(false);
  EXPECT_EQ(Text(page->m_editTrueType), "1");
  // Read back by a fresh page over the user's file.
  std::filesystem::copy_file(file, cfg);
  CDlgOptionOther* again = Make();
  EXPECT_EQ(Text(again->m_editScale), "2.5");
  EXPECT_EQ(Text(again->m_editRowHeight), "8");
  EXPECT_EQ(Text(again->m_editTrueType), "0");
  EXPECT_TRUE(again->m_radioFixed->isChecked());
}

TEST_F(DlgOptionOther, ABoxWithoutANumberStopsEveryOperation) {
  CDlgOptionOther* page = Make();
  const std::string file = quortest::FreshDir("othernum") + "/out.ini";
  // Written after the page was made, so the page still shows its built-in scale. A load or reset
  // that went through in spite of the bad box would put 6.5 into the scale box.
  quortest::WriteFile(defaults, "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_SCALE=6.5\r\n");
  struct Case {
    QLineEdit* box;
    const char* text;
    const char* message;
  };
  const Case cases[] = {{page->m_editScale, "abc", "请输入一个数字。"},
                        {page->m_editRowHeight, "2.5", "请输入一个整数。"},
                        {page->m_editTrueType, "", "请输入一个数字。"},
                        {page->m_editFontHeight, "3mm", "请输入一个数字。"}};
  for (const Case& c : cases) {
    // The scale box stands for all the untouched boxes. In the first case it is the bad box
    // itself, so there only its own text is compared.
    const std::string before = Text(page->m_editScale);
    c.box->setText(c.text);
    ui.messages.clear();
    view->SaveFile("", file);
    view->LoadFile("", defaults);
    view->OnReset();
    EXPECT_FALSE(std::filesystem::exists(file)) << c.text;
    EXPECT_EQ(Text(c.box), c.text);
    if (c.box != page->m_editScale) {
      EXPECT_EQ(Text(page->m_editScale), before);
    }
    // One message for each of the three operations: save, load and reset. It is an ASSERT because
    // the next line indexes the list.
    ASSERT_EQ(ui.messages.size(), 3u) << c.text;
    EXPECT_EQ(ui.messages[0].text, c.message);
    // Makes this box valid again, so that the next case has exactly one bad box and its message
    // can be told apart.
    c.box->setText("1");
  }
}

TEST_F(DlgOptionOther, ResetGivesTheDefaultFileOverTheBuiltInValues) {
  CDlgOptionOther* page = Make();
  page->m_editScale->setText("9");
  page->m_editRowHeight->setText("20");
  page->m_editTrueType->setText("3");
  view->OnReset();
  EXPECT_EQ(Text(page->m_editScale), "4");
  EXPECT_EQ(Text(page->m_editRowHeight), "10");
  EXPECT_EQ(Text(page->m_editTrueType), "1");
  // The file changes while the page is open, so the second reset must read it anew. It holds only
  // the scale: 9 becomes 6.5, while the row height falls from 20 to the built-in 10.
  quortest::WriteFile(defaults, "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_SCALE=6.5\r\n");
  page->m_editScale->setText("9");
  page->m_editRowHeight->setText("20");
  view->OnReset();
  EXPECT_EQ(Text(page->m_editScale), "6.5");
  EXPECT_EQ(Text(page->m_editRowHeight), "10");
}

}  // namespace
