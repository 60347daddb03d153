// The markup model: tags, entities, colours, lengths, declarations and the style sheet.
#include <gtest/gtest.h>

#include "HtmlTestDrawer.h"

// Most tests call the parsing steps directly and compare their results, so they do not depend on
// fonts or pixels.
class HtmlMarkup : public ::testing::Test {
 protected:
  void SetUp() override { quortest::WidgetApp(); }
  HtmlTestDrawer d;
};

TEST_F(HtmlMarkup, TagScanningGivesTheTextAPersonSees) {
  const struct {
    const char* markup;
    const char* seen;
  } cases[] = {
      {"a<<b", "a<b"},               // two "<" draw one
      {"x<", "x<"},                  // "<" at the very end
      {"<>y", ">y"},                 // "<" then ">": the "<" is dropped
      {"a<b c", "ab c"},             // no ">": the "<" is dropped, the rest is text
      {"A<B>b</B>C", "AbC"},         // capitals are no tag of the list, and are dropped
      {"&amp;lt;", "<"},             // "&amp;" first, then "&lt;" as the escaped "<"
      {"1&nbsp;2&copy;", "1 2\xC2\xA9"},
      {"l1\r\nl2", "l1l2"},          // the line feed became a break tag
  };
  for (const auto& c : cases) EXPECT_EQ(d.PlainText(c.markup).toStdString(), c.seen) << c.markup;
}

TEST_F(HtmlMarkup, EscapeSequencesOffDropLineFeedsAndTabs) {
  d.EnableEscapeSequences(false);
  // ReplaceSpecChars rewrites m_csHtmlText in place, so the text has to be set again before the
  // second run.
  d.m_csHtmlText = "a\n\tb";
  d.ReplaceSpecChars();
  EXPECT_EQ(d.m_csHtmlText, "ab");
  d.EnableEscapeSequences(true);
  d.m_csHtmlText = "a\n\tb";
  d.ReplaceSpecChars();
  EXPECT_EQ(d.m_csHtmlText, "a<br><t>b");
}

TEST_F(HtmlMarkup, SplitTagAndTagList) {
  QString tag = "br=3";
  // The argument is shortened to the tag name and the rest is returned. An equals sign right after
  // the name stays with the rest, while blanks between name and attributes are dropped.
  EXPECT_EQ(d.SplitTag(tag), "=3");
  EXPECT_EQ(tag, "br");
  tag = "font  color=red";
  EXPECT_EQ(d.SplitTag(tag), "color=red");
  EXPECT_EQ(tag, "font");

  QString style;
  // Starts as true so that the check below proves the call clears it for an opening tag.
  bool closing = true;
  EXPECT_EQ(d.GetTagFromList("b", style, closing), 1);
  EXPECT_EQ(style, "bold");
  EXPECT_FALSE(closing);
  // The slash only sets the flag; the lookup uses the name behind it. The style text need not
  // equal the tag name, as bottom gives vcenter.
  EXPECT_EQ(d.GetTagFromList("/bottom", style, closing), 16);
  EXPECT_EQ(style, "vcenter");
  EXPECT_TRUE(closing);
  EXPECT_EQ(d.GetTagFromList("B", style, closing), 0);
  EXPECT_TRUE(style.isEmpty());
  // Table tags are not in this list, so they get 0 like an unknown name.
  EXPECT_EQ(d.GetTagFromList("table", style, closing), 0);
}

TEST_F(HtmlMarkup, ColourValues) {
  // The fallback: a value that cannot be read gives back the current colour, as the short form,
  // the wrong case, the unknown name and the empty text show.
  const CPPHtmlDrawer::COLORREF cur = 0x123456;
  EXPECT_EQ(d.GetStyleColor("#00FF00", cur), 0x00FF00u);
  EXPECT_EQ(d.GetStyleColor("#FF0000", cur), 0x0000FFu);  // red in the low byte
  EXPECT_EQ(d.GetStyleColor("#0f0", cur), cur);
  // Plain numbers are taken as the internal value without swapping bytes, so 255 fills the low
  // byte and is red.
  EXPECT_EQ(d.GetStyleColor("255", cur), 0x0000FFu);
  EXPECT_EQ(d.GetStyleColor("0x00FF00", cur), 0x00FF00u);
  EXPECT_EQ(d.GetStyleColor("Red", cur), cur);  // names are exact
  EXPECT_EQ(d.GetStyleColor("red", cur), 0x0000FFu);
  EXPECT_EQ(d.GetStyleColor("darkseagreen", cur), 0x8BBC8Fu);
  EXPECT_EQ(d.GetStyleColor("grey", cur), cur);  // only the "gray" spelling
  EXPECT_EQ(d.GetStyleColor("gray", cur), 0x808080u);
  EXPECT_EQ(d.GetStyleColor("", cur), cur);

  STRUCT_CHANGESTYLE cs;
  d.UnpackTextStyle("color:Red", cs);  // declarations are lower-cased
  EXPECT_EQ(cs.crText, 0x0000FFu);

  d.EnableOutput(false);
  d.SetDisabledColor(0x00AA00);
  // With output disabled even a valid colour name gives the disabled colour.
  EXPECT_EQ(d.GetStyleColor("blue", cur), 0x00AA00u);
}

TEST_F(HtmlMarkup, LengthUnits) {
  // The flag marks a font size: 3 is then a step of the HTML size scale and gives 12, while 8 lies
  // beyond the scale and counts as pixels.
  EXPECT_EQ(d.GetLengthUnit("3", 16, true), 12);
  EXPECT_EQ(d.GetLengthUnit("8", 16, true), 8);
  EXPECT_EQ(d.GetLengthUnit("3", 16, false), 3);
  // Percentages refer to the second argument: 150% of 16 is 24.
  EXPECT_EQ(d.GetLengthUnit("150%", 16, true), 24);
  // The sign is dropped here and only the amount is returned.
  EXPECT_EQ(d.GetLengthUnit("-2px", 16), 2);
  EXPECT_EQ(d.GetLengthUnit("+2px", 16), 2);
  EXPECT_EQ(d.GetLengthUnit("", 7), 7);
  EXPECT_EQ(d.GetLengthUnit("0x10", 7), 16);
  // Unreadable text gives 0, while empty text gives the second argument.
  EXPECT_EQ(d.GetLengthUnit("junk", 7), 0);
  EXPECT_EQ(d.GetLengthUnit("1in", 0), 96);  // no device: 96 dots per inch
  // A point is 1/72 inch, so 72pt equals one inch and again 96 pixels.
  EXPECT_EQ(d.GetLengthUnit("72pt", 0), 96);
}

TEST_F(HtmlMarkup, Declarations) {
  STRUCT_CHANGESTYLE cs;
  d.UnpackTextStyle("border-style: dotted", cs);
  EXPECT_EQ(cs.nBorderStyle, 3);
  // A border style without a width would draw nothing, so it brings a width of 1. The other way
  // round, a width of 0 switches the style off.
  EXPECT_EQ(cs.nBorderWidth, 1);
  d.UnpackTextStyle("border-width:0", cs);
  EXPECT_EQ(cs.nBorderStyle, 0);

  STRUCT_CHANGESTYLE t;
  d.UnpackTextStyle("font-weight:bolder; font-style:oblique; text-decoration: underline, overline; "
                    "text-align:right; vertical-align:middle; font-family:\"Courier New\"; "
                    "background-color:#102030; font-size:150%; text-transform:capitalize; unknown:1",
                    t);
  EXPECT_EQ(t.nWeightFont, 900);
  EXPECT_TRUE(t.bItalicFont);
  EXPECT_TRUE(t.bUnderlineFont);
  EXPECT_TRUE(t.bOverlineFont);
  EXPECT_FALSE(t.bStrikeOutFont);
  EXPECT_EQ(t.nHorzAlign, 2);
  EXPECT_EQ(t.nVertAlign, 1);
  // Quotes are removed and the name is lower-cased along with the rest of the declaration.
  EXPECT_EQ(t.sFaceFont, "courier new");
  EXPECT_EQ(t.nBkMode, 2);
  // The bytes are swapped on the way in: #102030 has red 10, which lands in the low byte of
  // 0x302010.
  EXPECT_EQ(t.crBkgnd, 0x302010u);
  // The percentage is taken of the style's starting size of 16.
  EXPECT_EQ(t.nSizeFont, 24);
  EXPECT_EQ(t.nTextTransform, 3);
  d.UnpackTextStyle("text-decoration:", t);  // empty means none
  EXPECT_FALSE(t.bUnderlineFont);
  EXPECT_FALSE(t.bOverlineFont);
}

TEST_F(HtmlMarkup, StyleSheet) {
  EXPECT_EQ(d.m_mapStyles.size(), 17u);
  // Names are found in either case: PRE and pre both give an entry.
  ASSERT_NE(d.GetTextStyle("PRE"), nullptr);
  EXPECT_NE(d.GetTextStyle("pre")->indexOf("Courier"), -1);
  ASSERT_NE(d.GetTextStyle(".cpp-comment"), nullptr);
  // An empty sheet removes all styles, while a null pointer further down brings back the 17
  // built-in ones.
  d.SetCssStyles("");
  EXPECT_TRUE(d.m_mapStyles.empty());
  // The unclosed block must not cost the complete rule before it.
  d.SetCssStyles("x {color:red} broken { y {a:b}");
  EXPECT_NE(d.GetTextStyle("x"), nullptr);
  d.SetCssStyles(nullptr);
  EXPECT_EQ(d.m_mapStyles.size(), 17u);
  EXPECT_NE(d.GetCssStyles().find("a:hover {text-decoration:underline; color:blue}\r\n"), std::string::npos);
}

TEST_F(HtmlMarkup, FontLetterForm) {
  // Italic is switched on first so that its removal can be seen. The minus belongs to the next
  // letter only: b sets 700, -i clears italic, and u is set again normally.
  d.m_defStyle.bItalicFont = true;
  d.GetStyleFontShortForm("b-iu");
  EXPECT_EQ(d.m_defStyle.nWeightFont, 700);
  EXPECT_FALSE(d.m_defStyle.bItalicFont);
  EXPECT_TRUE(d.m_defStyle.bUnderlineFont);
}

TEST_F(HtmlMarkup, TabSizeNeverBelowOnePixel) {
  d.SetTabSize(0);
  EXPECT_EQ(d.GetTabSize(), 1);
  d.SetTabSize(-40);
  EXPECT_EQ(d.GetTabSize(), 1);
  QSize sz;
  htmltest::Render(d, "a<t=5>b<t>c", &sz);  // a zero tab would never move on
  EXPECT_GT(sz.width(), 0);
}

// The escaped closing bracket as the escaped opening one: a tag written with entities is
// shown as text, never taken as a tag.
TEST_F(HtmlMarkup, EscapedBracketsShowAsText) {
  // Decoded before the tag scan, &lt;b&gt; would become a bold tag and vanish from the text; it
  // has to appear as typed.
  const struct {
    const char* markup;
    const char* seen;
  } cases[] = {
      {"a&gt;b", "a>b"},
      {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
      {"&gt;&gt;&lt;", ">><"},
      {"1 &lt; 2 &amp;&amp; 3 &gt; 2", "1 < 2 && 3 > 2"},
      {"&quot;q&quot; &euro;", "\"q\" \xE2\x82\xAC"},
  };
  for (const auto& c : cases) EXPECT_EQ(d.PlainText(c.markup).toStdString(), c.seen) << c.markup;
}
