// The preview pane inside a script window: its views as the description asks, the
// run's drawing and table shown after a button press, and the style items that drive
// the views, at survey coordinates where a drawing is shown.
#include <QImage>
#include <QTextBrowser>
#include <QTextCursor>
#include <cmath>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewBrower.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewPicture.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorGrid/sCellText.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "ScPaneFixture.h"

namespace {

// The parameterised tests shift their entities by x0 and y0, so one test body runs both at the
// origin and far from it.
struct Site {
  const char* name;
  double x0, y0;
};
// Large offsets show up lost precision: a 32-bit float near 3.9e7 can hold just every fourth whole
// number and near 4e6 steps of 0.25, so a view that narrowed its coordinates to float would draw
// the lines below visibly out of place.
const Site kSites[] = {{"Origin", 0.0, 0.0}, {"Survey", 5e5, 4e6}, {"Zone", 3.9e7, 4e6}};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Site.
// Without it a failing case would print the struct as raw bytes instead of its name.
void PrintTo(const Site& s, std::ostream* os) { *os << s.name; }

// Pixels that differ from the black background within r of at.
int InkNear(const QImage& img, QPoint at, int r) {
  // The area is a square of 2r+1 pixels a side, 25 pixels for r = 2. Positions outside the image
  // are skipped, so a point that the view maps off the picture gives 0 and fails the checks that
  // expect ink.
  int n = 0;
  for (int y = at.y() - r; y <= at.y() + r; ++y)
    for (int x = at.x() - r; x <= at.x() + r; ++x)
      if (img.rect().contains(x, y) && (img.pixel(x, y) & 0xFFFFFF) != 0) ++n;
  // The mask in the test above drops the alpha byte; opaque black is 0xFF000000 and would
  // otherwise count as ink.
  return n;
}

// Maps through the view's own transform, so the tests need not know its scale or offset. Floor
// matters left of and above the view: a bare cast turns -0.5 into 0, which lies inside the
// picture, while floor gives -1.
QPoint Pixel(CViewDraw* view, double x, double y) {
  const QPointF p = view->DrawingToClient(JPoint3d(x, y, 0));
  return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

// Tests open a script with OpenViews, change the preview with Style and read it back with Query or
// straight from the view objects. The preview is pane 1 because the window line takes index 0, and
// style items are named by that number.
class ScWndPreviewTest : public ScPaneTest {
 protected:
  // The views text becomes the last field of the view line: entries split by semicolons, each with
  // a kind and a caption after the comma. The one action is at index 0 and no button is made, so
  // content comes in through style items.
  CScWndPreview* OpenViews(const std::string& views) {
    JScript s;
    s.m_actions.RemoveAll();
    s.m_actions.Add(Act("draw", JAction::kDrawing));
    Open(s, {"window=||=0,0,640,480,0,0,1", "view=||=0,0,400,300,0,0,3=||=" + views});
    return PaneOf<CScWndPreview>(1);
  }
  // ASSERT_TRUE leaves just this helper when it fails, and the test goes on. A true result does
  // not mean that something changed: missing files and keys without a matching view pass through
  // here as well.
  void Style(const std::string& name, const std::string& key, const std::string& arg) {
    BillItem item(name, key, arg);
    ASSERT_TRUE(wnd->SetPaneStyle(1, item));
    quortest::Settle();
  }
  // The before text is put into the item first. If nothing answers the query it comes back
  // untouched, so "unset" as a result means that there was no answer rather than an empty one.
  std::string Query(const std::string& name, const std::string& key,
                    const std::string& before = "unset") {
    BillItem item(name, key, before);
    EXPECT_TRUE(wnd->GetPaneStyle(1, item));
    return item.m_sInfo;
  }
  // Looks into the pane's bill directly, because Query cannot tell a kept item from one that a
  // view answers. The key of an item is in m_sValue and its argument in m_sInfo; case does not
  // count.
  bool Stored(CScWndPreview* pane, const std::string& key) {
    for (const BillItem& it : pane->m_billStyle)
      if (plat::CompareNoCase(it.m_sValue, key) == 0) return true;
    return false;
  }
};

TEST_F(ScWndPreviewTest, ViewsFollowTheDescriptions) {
  // Seven entries, one of them empty, give six descriptions. The last has a kind that no view
  // class serves.
  CScWndPreview* pane = OpenViews("2D,Plan|edit;;table,Sheet;word,Doc;web,Web;pic,Pic;x,none");
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->m_recView.GetSize(), 6);  // the empty entry makes no description
  auto* draw = dynamic_cast<CViewDraw*>(pane->GetView(0));
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->m_bEditEntities, 1);
  EXPECT_EQ(draw->m_bUseTools, 1);
  EXPECT_NE(dynamic_cast<CViewTable*>(pane->GetView(1)), nullptr);
  EXPECT_NE(dynamic_cast<CViewWord*>(pane->GetView(2)), nullptr);
  EXPECT_NE(dynamic_cast<CViewBrower*>(pane->GetView(3)), nullptr);
  EXPECT_NE(dynamic_cast<CViewPicture*>(pane->GetView(4)), nullptr);
  // The unknown kind keeps its place with a null view. Indexes therefore follow the descriptions,
  // and code that walks the views has to check for null.
  EXPECT_EQ(pane->GetView(5), nullptr);
  // View, tab and control id share one numbering: view 4 is on tab 4 and has the id kFirstViewId +
  // 4.
  EXPECT_EQ(pane->GetViewTab(4), 4);
  EXPECT_EQ(CResizingDialog::GetDlgCtrlID(pane->GetView(4)), CScWndPreview::kFirstViewId + 4);
  EXPECT_TRUE(pane->m_pTabView->m_bShowTab);
  EXPECT_EQ(pane->m_pTabView->GetCurView(), 0);
  // The description keeps its option text behind the caption, "Plan|edit" and not "Plan".
  EXPECT_EQ(pane->m_recView[0].m_sInfo, "Plan|edit");

  // A new variable text replaces descriptions and views alike.
  Style("1", "Variable", "table,Only");
  ASSERT_EQ(pane->m_recView.GetSize(), 1);
  EXPECT_NE(dynamic_cast<CViewTable*>(pane->GetView(0)), nullptr);
  EXPECT_EQ(pane->m_pTabView->m_wndTabCtrl->GetItemCount(), 1);
  // The tab strip was shown for six descriptions and is hidden for a single view, although its one
  // tab item still exists.
  EXPECT_FALSE(pane->m_pTabView->m_bShowTab);
  // An empty option is not read back as empty: the query answers with the default layout text.
  Style("1", "Option", "");
  EXPECT_EQ(Query("1", "Option"), "cols=1|colw=auto");
}

// Adds the site parameter to the fixture. It is a class of its own so that the TEST_F cases on the
// base run once and not once for each site.
class ScPreviewSiteTest : public ScWndPreviewTest, public ::testing::WithParamInterface<Site> {};

TEST_P(ScPreviewSiteTest, FilesNamedByTheScriptLoadIntoTheirViews) {
  const Site site = GetParam();
  const std::string dir = quortest::FreshDir("scpreview-files");
  JDatabase drawing;
  drawing.AddImgToDb(
      new JLine(JPoint3d(site.x0, site.y0, 0), JPoint3d(site.x0 + 80, site.y0, 0), "0"));
  ASSERT_EQ(drawing.SaveFile(dir + "/plan.jif", 0), 1);
  quortest::WriteFile(dir + "/note.rtf", "{\\rtf1\\ansi hello rtf}");
  CTableParam sheet;
  // Row 1 and column 2, counted from zero. The two numbers differ so that swapped indexes would be
  // noticed.
  sheet.InsertItem(1, 2, sCellText("cell text"));
  ASSERT_EQ(sheet.SaveFile(dir + "/sheet.qsf"), 1);

  // The items below are named just "1", the pane, so the key alone picks the view: jif goes to the
  // drawing, doc to the text and xls to the table.
  CScWndPreview* pane = OpenViews("2D,Plan;word,Doc;table,Sheet");
  auto* draw = dynamic_cast<CViewDraw*>(pane->GetView(0));
  auto* word = dynamic_cast<CViewWord*>(pane->GetView(1));
  auto* table = dynamic_cast<CViewTable*>(pane->GetView(2));
  ASSERT_TRUE(draw && word && table);

  Style("1", "jif", dir + "/plan.jif");
  Style("1", "img", "All");
  ASSERT_EQ(draw->GetObjects()->size(), 1u);
  // Samples the middle of the 80 unit line, and allows 2 pixels each way for rounding.
  EXPECT_GT(InkNear(draw->grab().toImage(), Pixel(draw, site.x0 + 40, site.y0), 2), 0);
  Style("1", "doc", dir + "/note.rtf");
  EXPECT_NE(word->GetRichEditCtrl().toPlainText().toStdString().find("hello rtf"),
            std::string::npos);
  Style("1", "xls", dir + "/sheet.qsf");
  EXPECT_EQ(table->m_Table.GetItem(1, 2).m_sText, "cell text");
  EXPECT_EQ(table->m_nTableSource, 1);
  // The name reads pane, row, column: "1,1,2" is cell 1,2 of pane 1.
  EXPECT_EQ(Query("1,1,2", "cell"), "cell text");

  // A file that is not there changes nothing and is not kept.
  Style("1", "jif", dir + "/missing.jif");
  Style("1", "qsf", dir + "/missing.qsf");
  EXPECT_EQ(draw->GetObjects()->size(), 1u);
  EXPECT_EQ(table->m_Table.GetItem(1, 2).m_sText, "cell text");
  // A good file was loaded under jif earlier in this test, so this also shows that a successful
  // load leaves no item in the bill.
  EXPECT_FALSE(Stored(pane, "jif"));
  EXPECT_FALSE(Stored(pane, "qsf"));
}

TEST_P(ScPreviewSiteTest, EntityIdsOfTheRunAddAndResetClears) {
  const Site site = GetParam();
  // The drawing is the second view here, behind the document, and items named just "1" must still
  // find it by their key.
  CScWndPreview* pane = OpenViews("word,Doc;2D,Plan");
  auto* view = dynamic_cast<CViewDraw*>(pane->GetView(1));
  ASSERT_NE(view, nullptr);
  CRunJScriptOut out;
  // Entities are addressed by the order in which they were added, 0 to 2, at y offsets 0, 40 and
  // 80.
  for (int i = 0; i < 3; ++i)
    out.m_db.AddImgToDb(new JLine(JPoint3d(site.x0, site.y0 + 40 * i, 0),
                                  JPoint3d(site.x0 + 100, site.y0 + 40 * i, 0), "0"));
  // The script now holds a plain pointer to a local object. It has to be cleared before the test
  // ends, or it would outlive out.
  RunningScript()->m_pOut = &out;

  Style("1", "img", "0:2:99");  // an id of no entity is skipped
  // Adds to the entities 0 and 2 already shown. If an item replaced the earlier ones, the count
  // below would be 1 and not 3.
  Style("1", "img", "1");
  Style("1", "img", "FitAll");
  ASSERT_EQ(view->GetObjects()->size(), 3u);
  EXPECT_FALSE(Stored(pane, "img"));
  const QImage img = view->grab().toImage();
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(InkNear(img, Pixel(view, site.x0 + 50, site.y0 + 40 * i), 2), 0) << i;

  // The key ID works on the same entities as img: its reset empties what the img items put in.
  Style("1", "ID", "reset");
  EXPECT_TRUE(view->GetObjects()->empty());
  RunningScript()->m_pOut = nullptr;
}

// The site name becomes the end of the test name. GoogleTest accepts just letters, digits and
// underscores there and wants each name once, which a new entry in kSites has to respect.
INSTANTIATE_TEST_SUITE_P(Sites, ScPreviewSiteTest, ::testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScWndPreviewTest, ButtonRunShowsTheTableInThePreview) {
  JScript s;
  s.m_actions.RemoveAll();
  // The run makes a table of 2 rows and 3 columns and writes "far" into row 1, column 2, its last
  // cell when counted from zero.
  JAction sheet = Act("sheet", JAction::kExcel,
                      {"JCallFunction('tableRowCol', '2=|=3', '')",
                       "JCallFunction('tableSet', 'far=|=1=|=2', '')"});
  sheet.m_bOwnOutput = 1;  // the suite's own table, not a spreadsheet program
  s.m_actions.Add(sheet);
  // The button line is pane 2. Its command "act::0>>1" runs action 0 and sends the result to pane
  // 1, where the table is the second view.
  Open(s, {"window=||=0,0,640,480,0,0,1", "view=||=0,0,400,300,0,0,3=||=word,Doc;table,Sheet",
           "button=||=0,-30,0,30=||=Go,act::0>>1"});
  auto* pane = PaneOf<CScWndPreview>(1);
  auto* buttons = PaneOf<CScWndButton>(2);
  ASSERT_TRUE(pane && buttons);
  auto* table = dynamic_cast<CViewTable*>(pane->GetView(1));
  ASSERT_NE(table, nullptr);
  // The document is in front before the press, so the later change to tab 1 comes from the run.
  ASSERT_EQ(pane->m_pTabView->GetCurView(), 0);
  QTest::mouseClick(&buttons->m_tabButton, Qt::LeftButton, Qt::NoModifier,
                    buttons->m_tabButton.tabRect(0).center());
  quortest::Settle();
  EXPECT_EQ(pane->m_pTabView->GetCurView(), 1) << "the table's tab comes forward";
  CTableParam shown;
  // Reads the cells back through the view into a table of the test's own.
  table->UpdateDataFromView(shown);
  EXPECT_EQ(shown.GetItem(1, 2).m_sText, "far");
  EXPECT_EQ(Query("1", "row"), "2");
  EXPECT_EQ(Query("1", "col"), "3");
}

TEST_F(ScWndPreviewTest, HandledItemsStayOutOfTheStyleBill) {
  CScWndPreview* pane = OpenViews("table,Sheet");
  auto* view = dynamic_cast<CViewTable*>(pane->GetView(0));
  ASSERT_NE(view, nullptr);
  Style("1", "row", "5");
  Style("1", "col", "2");
  EXPECT_EQ(view->m_Table.m_nRow, 5);
  // The view took the item, so no copy goes into the bill. A copy would go stale, as the next step
  // shows.
  EXPECT_FALSE(Stored(pane, "row"));
  // The table changes by other means: the query answers what the table holds now.
  view->m_Table.m_nRow = 3;
  view->m_Table.ReviseParam();
  // An answer from a kept item would still be 5.
  EXPECT_EQ(Query("1", "row"), "3");
  EXPECT_EQ(Query("1", "col"), "2");
  // Keys of no view of this pane are the base's: kept and answered from the bill.
  Style("1", "myKey", "v1");
  EXPECT_EQ(Query("1", "MYKEY"), "v1");
  // A key whose view kind the pane lacks is dropped, and a query of it changes nothing.
  Style("1", "img", "reset");
  EXPECT_FALSE(Stored(pane, "img"));
  // The pane has no view with a zoom, so the text given beforehand comes back.
  EXPECT_EQ(Query("1", "zoom", "asked"), "asked");

  Style("1", "cell", "hello");  // row 0, column 0
  Style("1,2,1", "cell", "there");
  // The table now has 3 rows and 2 columns, so 2,1 is its last cell and 9,9 lies outside. The item
  // is dropped, and the query for it leaves "none" as it was.
  Style("1,9,9", "cell", "outside");
  EXPECT_EQ(Query("1", "cell"), "hello");
  EXPECT_EQ(Query("1,2,1", "cell"), "there");
  EXPECT_EQ(Query("1,9,9", "cell", "none"), "none");
  EXPECT_EQ(view->m_Table.GetItem(2, 1).m_sText, "there");
}

TEST_F(ScWndPreviewTest, OddArgumentsChangeNothingAndNeverCrash) {
  CScWndPreview* pane = OpenViews("2D,Plan;3D,Model;word,Doc;table,Sheet;web,Web;pic,Pic");
  auto* table = dynamic_cast<CViewTable*>(pane->GetView(3));
  ASSERT_NE(table, nullptr);
  // Gives the table a known size of 3 by 2. The keys row and col are left out of the sweep, so the
  // size must still be the same after it.
  Style("1", "row", "3");
  Style("1", "col", "2");
  const char* keys[] = {
      "Picture",  "jif",     "img",      "zoom",     "ViewColor", "EnableRotate", "VisibleTools",
      "rtf",      "Font",    "FontSize", "Color",    "TxtAlign",  "qsf",          "sel",
      "merge",    "unmerge", "autosize", "fixexcel", "fix",       "cell",         "cellAlign",
      "cellTxtH", "cellimg", "celljif",  "cellpic",  "link",      "tab"};
  // Empty text, negative numbers, a count too large for 32 bits, ranges far beyond the table,
  // words for numbers, non-finite values, bare separators and paths that are no drawing.
  const char* args[] = {
      "",    "-1", "99999999999",     "-5,-5,-1,-1", "0,0,999999,999999", "abc", "1e308,nan,inf",
      ":::", "..", "../../etc/passwd"};
  // Names a view index below and above the six views, and cells before and far beyond the table.
  const char* names[] = {"1", "1:-7", "1:99", "1,-1,-1", "1,99999,99999"};
  for (const char* key : keys)
    for (const char* arg : args)
      for (const char* name : names) {
        BillItem item(name, key, arg);
        // Called directly and not through Style, which would assert the result and settle after
        // each of the 27 x 10 x 5 = 1350 items.
        wnd->SetPaneStyle(1, item);
      }
  // Counts out of range never reach the table.
  for (const char* count : {"-1", "99999999999", "2000000"}) {
    Style("1", "row", count);
    Style("1", "col", count);
  }
  // With 2 columns this would make 2,097,152 cells, so it is refused although the row count alone
  // is allowed.
  Style("1", "row", "1048576");  // as many rows as a table may have, but not that many cells
  quortest::Settle();
  EXPECT_EQ(table->m_Table.m_nRow, 3);
  EXPECT_EQ(table->m_Table.m_nCol, 2);
  for (int i = 0; i < 6; ++i) EXPECT_NE(pane->GetView(i), nullptr) << i;
  EXPECT_EQ(Query("1", "row"), "3");
}

TEST_F(ScWndPreviewTest, PictureFixNeverTouchesTheGrid) {
  const std::string dir = quortest::FreshDir("scpreview-fix");
  // Small and not square, so that a stretched picture and one at its own size cannot have the same
  // dimensions by chance.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string png = dir + "/p.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));

  CScWndPreview* pane = OpenViews("table,Sheet;pic,Pic");
  auto* table = dynamic_cast<CViewTable*>(pane->GetView(0));
  auto* pic = dynamic_cast<CViewPicture*>(pane->GetView(1));
  ASSERT_TRUE(table && pic);
  CGridCtrl* grid = table->GetGrid();
  Style("1", "row", "4");
  Style("1", "col", "4");
  // Taken before any picture item, as the reference for a grid that must stay as it is.
  const int fixedRows = grid->GetFixedRowCount(), fixedCols = grid->GetFixedColumnCount();

  Style("1", "Picture", png);  // stretched to the view
  EXPECT_EQ(pic->m_stcPicture.pixmap().size(), pic->size());
  // Both views of this pane know the key. Once a picture is there, an item named just "1" belongs
  // to the picture.
  Style("1", "Fix", "1");
  EXPECT_EQ(grid->GetFixedRowCount(), fixedRows);
  EXPECT_EQ(grid->GetFixedColumnCount(), fixedCols);
  // Unlike the handled table items, this one is kept in the bill, and it governs the picture set
  // after it.
  EXPECT_TRUE(Stored(pane, "Fix"));
  Style("1", "Pic", png);  // now at its own size
  EXPECT_EQ(pic->m_stcPicture.pixmap().size(), QSize(40, 20));

  // Addressed to the table, the key sets its fixed rows and columns.
  Style("1:0", "fix", "2,1");
  // The name "1:0" picks view 0 of pane 1, and "2,1" gives rows before columns.
  EXPECT_EQ(grid->GetFixedRowCount(), 2);
  EXPECT_EQ(grid->GetFixedColumnCount(), 1);
}

TEST_F(ScWndPreviewTest, TableFixWithoutPictureStillWorks) {
  CScWndPreview* pane = OpenViews("table,Sheet");
  auto* table = dynamic_cast<CViewTable*>(pane->GetView(0));
  ASSERT_NE(table, nullptr);
  Style("1", "row", "4");
  Style("1", "col", "4");
  // The same plain name as in the picture test, but with no picture view the item falls to the
  // table: 1 fixed row and 2 fixed columns, whatever the case of the key.
  Style("1", "FIX", "1,2");
  EXPECT_EQ(table->GetGrid()->GetFixedRowCount(), 1);
  EXPECT_EQ(table->GetGrid()->GetFixedColumnCount(), 2);
  EXPECT_FALSE(Stored(pane, "fix"));  // so background painting never reads it
}

TEST_F(ScWndPreviewTest, EveryLinkItemNavigates) {
  const std::string dir = quortest::FreshDir("scpreview-web");
  quortest::WriteFile(dir + "/a.html", "<html><body><p>first page</p></body></html>");
  quortest::WriteFile(dir + "/b.html", "<html><body><p>second page</p></body></html>");
  CScWndPreview* pane = OpenViews("word,Doc;web,Web");
  auto* web = dynamic_cast<CViewBrower*>(pane->GetView(1));
  ASSERT_NE(web, nullptr);
  Style("1", "link", dir + "/a.html");
  EXPECT_NE(web->Browser()->toPlainText().toStdString().find("first page"), std::string::npos);
  // Here the view is named by its index, 1 for the second one, where the items before and after
  // leave the choice to the key.
  Style("1:1", "http", dir + "/b.html");
  EXPECT_NE(web->Browser()->toPlainText().toStdString().find("second page"), std::string::npos);
  Style("1", "web", "https://example.org/a?b=<c>");
  // A web address is shown as text and not loaded, so the source stays empty. The "<c>" proves
  // that it is not taken as markup, since an unknown tag would vanish from the plain text.
  EXPECT_EQ(web->Browser()->toPlainText().toStdString(), "https://example.org/a?b=<c>");
  EXPECT_EQ(web->CurrentSource(), "");
  EXPECT_FALSE(Stored(pane, "link"));
}

TEST_F(ScWndPreviewTest, WordTextAndBoldOnlyForTheAppendedPart) {
  CScWndPreview* pane = OpenViews("word,Doc");
  auto* word = dynamic_cast<CViewWord*>(pane->GetView(0));
  ASSERT_NE(word, nullptr);
  // The keys txt, B and text append in turn: "plain " fills positions 0 to 5, "heavy" 6 to 10 and
  // " after" 11 to 16.
  Style("1", "txt", "plain ");
  Style("1", "B", "heavy");
  Style("1", "text", " after");
  QTextEdit& edit = word->GetRichEditCtrl();
  EXPECT_EQ(edit.toPlainText().toStdString(), "plain heavy after");
  auto boldAt = [&](int pos) {
    QTextCursor c(edit.document());
    // QTextCursor gives the format of the character before the cursor, so position pos + 1 is
    // needed to ask about character pos.
    c.setPosition(pos + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
  };
  // One position from inside each part: 1 in "plain", 7 in "heavy" and 13 in "after". The last
  // shows that bold does not run on into later text.
  EXPECT_FALSE(boldAt(1));
  EXPECT_TRUE(boldAt(7));
  EXPECT_FALSE(boldAt(13));
}

}  // namespace

// A button that draws into a view behind another tab brings that tab forward, and a
// button drawing into the first view brings it back.
TEST_F(ScWndPreviewTest, ButtonRunBringsItsViewsTabForward) {
  JScript s;
  s.m_actions.RemoveAll();
  s.m_actions.Add(Act("draw", JAction::kDrawing, {"outputimage('LINE=|=0,0,0=|=10,5,0=|=0=|=1')"}));
  // Two buttons divided by a bar run the same action; the number after ## is the view in pane 1
  // that receives the drawing, so Model goes to view 1 and Plan to view 0.
  Open(s, {"window=||=0,0,640,480,0,0,1", "view=||=0,0,400,300,0,0,3=||=2D,Plan;2D,Model",
           "button=||=0,-30,0,30=||=Model,act::0>>1##1|Plan,act::0>>1##0"});
  auto* pane = PaneOf<CScWndPreview>(1);
  auto* buttons = PaneOf<CScWndButton>(2);
  ASSERT_TRUE(pane && buttons);
  ASSERT_EQ(pane->m_pTabView->GetCurView(), 0);
  // Takes the index of the button in the button line, not of the view: button 0 is Model, which
  // draws into view 1.
  auto press = [&](int b) {
    QTest::mouseClick(&buttons->m_tabButton, Qt::LeftButton, Qt::NoModifier,
                      buttons->m_tabButton.tabRect(b).center());
    quortest::Settle();
  };
  press(0);
  EXPECT_EQ(pane->m_pTabView->GetCurView(), 1);
  auto* model = dynamic_cast<CViewDrawBase*>(pane->GetView(1));
  ASSERT_NE(model, nullptr);
  JDatabase drawn;
  model->GetImages(drawn);
  // The one line of the action has to be in the view that came forward; a mere change of tab would
  // leave this at 0.
  EXPECT_EQ(drawn.m_ImageArray.GetSize(), 1);
  press(1);
  EXPECT_EQ(pane->m_pTabView->GetCurView(), 0);
}
