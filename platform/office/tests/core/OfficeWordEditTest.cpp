// Editing a document's text: searches across runs, in table cells, never across a
// picture; rich text of what the editing made.
#include <gtest/gtest.h>

#include "QuorImageFiles.h"
#include "QuorPython.h"
#include "platform/OfficeWord.h"

using namespace plat::office;

namespace {

TEST(OfficeWordEdit, SearchesSpanRunsAndCellsButNeverAPicture) {
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Add();
  WordParagraph p = doc.AddParagraph("ab");
  WordFont bold;
  bold.bold = true;
  p.AddRun("cd", bold);  // "abcd" over two runs
  WordParagraph q = doc.AddParagraph("x");
  ASSERT_TRUE(q.AddPicture(quortest::MakeBmp(2, 2, 0, 0, 0)).IsAttached());
  q.AddRun("y");  // "xy" with a picture between
  WordTable t = doc.AddTable(1, 1);
  t.Cell(1, 1).SetText("in BC cell");

  EXPECT_EQ(doc.ReplaceText("xy", "no"), 0);
  EXPECT_EQ(doc.FormatText("bc", [](WordFont& f) { f.italic = true; }), 2);
  // "b" plain and "c" bold each keep their own weight, both now italic.
  ASSERT_EQ(p.RunsCount(), 4);
  EXPECT_EQ(p.Run(2).Text(), "b");
  EXPECT_TRUE(p.Run(2).Font().italic);
  EXPECT_FALSE(p.Run(2).Font().bold);
  EXPECT_EQ(p.Run(3).Text(), "c");
  EXPECT_TRUE(p.Run(3).Font().italic && p.Run(3).Font().bold);
  EXPECT_FALSE(p.Run(4).Font().italic);
  EXPECT_EQ(doc.ReplaceText("BC", "-"), 2);
  EXPECT_EQ(p.Text(), "a-d");
  EXPECT_EQ(t.Cell(1, 1).Text(), "in - cell");
  EXPECT_EQ(doc.FormatText(
                "-", [](WordFont& f) { f.strike = true; }, 1),
            1);
}

TEST(OfficeWordEdit, InsertingADocumentIntoItselfAndIntoACell) {
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Add();
  doc.AppendText("one @ two\nthree @");
  WordTable t = doc.AddTable(1, 1);
  t.Cell(1, 1).SetText("cell @ end");
  // Three markers, each once; the copy is of the document before the first insert.
  EXPECT_EQ(doc.InsertDocumentAt("@", doc), 3);
  EXPECT_EQ(doc.TablesCount(), 3);  // the copy's table went into the two body places
  // In the cell only the paragraphs go in, the last one taking the text after the marker.
  EXPECT_EQ(t.Cell(1, 1).Text(), "cell one @ two\nthree @\n end");
  EXPECT_EQ(doc.Paragraph(1).Text(), "one one @ two");
  const std::string rtf = doc.ToRtf();
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\intbl"), std::string::npos);
  EXPECT_NE(rtf.find("\\row"), std::string::npos);
}

}  // namespace
