// The word-processor objects and their .docx files, checked with python-docx.
#include <gtest/gtest.h>

#include "QuorImageFiles.h"
#include "QuorPython.h"
#include "platform/OfficeWord.h"

using namespace plat::office;

namespace {

TEST(OfficeWord, WrittenDocumentReadByPeerAndBack) {
  const std::string dir = quortest::FreshDir("docx");
  const std::string path = dir + "/out.docx";
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Add();
  WordFont bold;
  bold.bold = true;
  bold.size = 16;
  bold.name = "SimHei";
  doc.AddParagraph("报告 & <title>", bold, wdAlignParagraphCenter);
  WordParagraph p = doc.AddParagraph("area m");
  WordFont sup;
  sup.superscript = true;
  p.AddRun("2", sup);
  WordTable t = doc.AddTable(2, 3);
  t.Cell(1, 1).SetText("a");
  t.Cell(1, 2).SetText("b");
  t.Cell(2, 1).SetText("line1\nline2");
  ASSERT_TRUE(t.Merge(1, 2, 2, 3));
  EXPECT_FALSE(t.Merge(1, 1, 1, 2));  // cuts through the merged area
  doc.AddParagraph().AddPicture(quortest::MakeBmp(8, 4, 0, 0, 255), 60, 30);
  EXPECT_EQ(doc.InlinePicturesCount(), 1);
  ASSERT_TRUE(doc.SaveAs(path)) << app.LastError();

  std::string out;
  int rc = quortest::RunPython(
      "import docx\n"
      "d = docx.Document('" + path + "')\n"
      "p = d.paragraphs\n"
      "print('p0', repr(p[0].text), p[0].runs[0].bold, p[0].runs[0].font.size.pt, p[0].runs[0].font.name, p[0].alignment)\n"
      "print('p1', repr(p[1].text), p[1].runs[1].font.superscript)\n"
      "t = d.tables[0]\n"
      "print('cells', t.cell(0,0).text, t.cell(0,1).text, repr(t.cell(1,0).text), t.cell(0,1)._tc is t.cell(1,2)._tc)\n"
      "s = d.inline_shapes\n"
      "print('shapes', len(s), round(s[0].width.pt), round(s[0].height.pt))\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("p0 '报告 & <title>' True 16.0 SimHei CENTER (1)"), std::string::npos) << out;
  EXPECT_NE(out.find("p1 'area m2' True"), std::string::npos) << out;
  EXPECT_NE(out.find("cells a b 'line1\\nline2' True"), std::string::npos) << out;
  EXPECT_NE(out.find("shapes 1 60 30"), std::string::npos) << out;

  WordApplication other = WordApplication::Create();
  WordDocument back = other.GetDocuments().Open(path);
  ASSERT_TRUE(back.IsAttached()) << other.LastError();
  EXPECT_EQ(back.Paragraph(1).Text(), "报告 & <title>");
  EXPECT_TRUE(back.Paragraph(1).Run(1).Font().bold);
  EXPECT_EQ(back.Paragraph(1).Alignment(), wdAlignParagraphCenter);
  EXPECT_TRUE(back.Paragraph(2).Run(2).Font().superscript);
  ASSERT_EQ(back.TablesCount(), 1);
  int r1, c1, r2, c2;
  back.Table(1).MergeAreaOf(2, 3, r1, c1, r2, c2);
  EXPECT_EQ(r1 * 1000 + c1 * 100 + r2 * 10 + c2, 1223);
  EXPECT_EQ(back.Table(1).Cell(2, 1).Text(), "line1\nline2");
  EXPECT_EQ(back.InlinePicturesCount(), 1);
}

TEST(OfficeWord, ReadsDocumentWrittenByPeer) {
  const std::string dir = quortest::FreshDir("docxpeer");
  const std::string path = dir + "/peer.docx";
  const std::string png = dir + "/p.bmp";
  auto bmp = quortest::MakeBmp(10, 10, 0, 255, 0);
  quortest::WriteFile(png, std::string(bmp.begin(), bmp.end()));
  std::string out;
  int rc = quortest::RunPython(
      "import docx\n"
      "from docx.shared import Pt\n"
      "d = docx.Document()\n"
      "p = d.add_paragraph('plain ')\n"
      "r = p.add_run('italic')\n"
      "r.italic = True\n"
      "r.font.size = Pt(20)\n"
      "t = d.add_table(rows=2, cols=2)\n"
      "t.cell(0,0).text = '单元'\n"
      "t.cell(1,1).text = 'z'\n"
      "d.add_picture('" + png + "')\n"
      "d.save('" + path + "')\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Open(path);
  ASSERT_TRUE(doc.IsAttached()) << app.LastError();
  EXPECT_EQ(doc.Paragraph(1).Text(), "plain italic");
  EXPECT_TRUE(doc.Paragraph(1).Run(2).Font().italic);
  EXPECT_DOUBLE_EQ(doc.Paragraph(1).Run(2).Font().size, 20);
  ASSERT_EQ(doc.TablesCount(), 1);
  EXPECT_EQ(doc.Table(1).Cell(1, 1).Text(), "单元");
  EXPECT_EQ(doc.Table(1).Cell(2, 2).Text(), "z");
  EXPECT_EQ(doc.InlinePicturesCount(), 1);
  // A workbook is no document; a legacy .doc needs LibreOffice.
  setenv("QUORVID_SOFFICE", (dir + "/none").c_str(), 1);
  quortest::WriteFile(dir + "/old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
  EXPECT_FALSE(app.GetDocuments().Open(dir + "/old.doc").IsAttached());
  EXPECT_NE(app.LastError().find("LibreOffice"), std::string::npos) << app.LastError();
  unsetenv("QUORVID_SOFFICE");
}

}  // namespace
