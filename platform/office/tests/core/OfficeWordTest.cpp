// The word-processor objects and their .docx files, checked with python-docx.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "QuorImageFiles.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "platform/OfficeWord.h"

using namespace plat::office;

namespace {

// The saved file is read twice: by python-docx, so that a mistake shared by the suite's writer and
// reader cannot pass, and then by the suite, to check that nothing is lost on the way back.
// Positions count from 1 in the suite's calls and from 0 in the script, so Cell(1, 2) here is
// cell(0,1) there.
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
  // Rows 1 to 2 of columns 2 to 3 become one cell, while column 1 keeps two. The script tests this
  // by identity: cell(0,1) and cell(1,2) are opposite corners of the area and must be the same XML
  // element.
  ASSERT_TRUE(t.Merge(1, 2, 2, 3));
  EXPECT_FALSE(t.Merge(1, 1, 1, 2));  // cuts through the merged area
  // The picture is 8 x 4 pixels, but the size passed with it decides how large it is shown: the
  // script reads 60 x 30 points back.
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
  // repr prints the cell's line break as a backslash and an n, hence the doubled backslash. The
  // closing True is the identity test of the merged corners.
  EXPECT_NE(out.find("cells a b 'line1\\nline2' True"), std::string::npos) << out;
  EXPECT_NE(out.find("shapes 1 60 30"), std::string::npos) << out;

  // A separate application opens the file, so the checks below do not look at the document object
  // built above.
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
  // The four bounds are packed into one number, one digit each: rows 1 to 2 and columns 2 to 3
  // give 1000 + 200 + 20 + 3 = 1223. The question is asked from the far corner (2, 3), so the
  // answer must lead back to the area's first cell.
  EXPECT_EQ(r1 * 1000 + c1 * 100 + r2 * 10 + c2, 1223);
  EXPECT_EQ(back.Table(1).Cell(2, 1).Text(), "line1\nline2");
  EXPECT_EQ(back.InlinePicturesCount(), 1);
}

// The opposite direction: python-docx writes the file and the suite reads it, so the reader has to
// cope with markup that its own writer did not produce.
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
  // add_paragraph('plain ') already makes the first run, so the italic text added after it is run
  // 2.
  EXPECT_TRUE(doc.Paragraph(1).Run(2).Font().italic);
  EXPECT_DOUBLE_EQ(doc.Paragraph(1).Run(2).Font().size, 20);
  ASSERT_EQ(doc.TablesCount(), 1);
  EXPECT_EQ(doc.Table(1).Cell(1, 1).Text(), "单元");
  EXPECT_EQ(doc.Table(1).Cell(2, 2).Text(), "z");
  EXPECT_EQ(doc.InlinePicturesCount(), 1);
  // A workbook is no document; a legacy .doc needs LibreOffice.
  setenv("QUORVID_SOFFICE", (dir + "/none").c_str(), 1);
  // The length 8 is given explicitly for the leading bytes; with the 504 zeros after them the file
  // is 512 bytes long. It has no document content, so the open has to fail, and the error must
  // name the program that is needed.
  quortest::WriteFile(dir + "/old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
  EXPECT_FALSE(app.GetDocuments().Open(dir + "/old.doc").IsAttached());
  EXPECT_NE(app.LastError().find("LibreOffice"), std::string::npos) << app.LastError();
  // The environment belongs to the whole process, so the variable is removed before other tests
  // run. The two checks above are EXPECTs, which do not leave the test, so this line is reached
  // even when they fail.
  unsetenv("QUORVID_SOFFICE");
}


// Chinese text in the suite's default font: the file names an East Asian face for it,
// as python-docx reads the runs and the defaults, and LibreOffice renders it in a CJK face.
TEST(OfficeWord, ChineseTextIsDeclaredInAnEastAsianFace) {
  const std::string dir = quortest::FreshDir("docxcjk");
  const std::string path = dir + "/report.docx";
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Add();
  doc.AddParagraph("挖方量：1234 m3");  // the default font
  WordFont hei;
  hei.name = "黑体";
  WordParagraph p = doc.AddParagraph("标题", hei);
  WordFont arial;
  arial.name = "Arial";
  p.AddRun(" Total", arial);
  ASSERT_TRUE(doc.SaveAs(path)) << app.LastError();

  std::string out;
  int rc = quortest::RunPython(
      "import sys, docx\n"
      "from docx.oxml.ns import qn\n"
      "d = docx.Document(sys.argv[1])\n"
      "for p in d.paragraphs:\n"
      "    for r in p.runs:\n"
      "        f = r._element.rPr.rFonts\n"
      "        print('run', repr(r.text), f.get(qn('w:ascii')), f.get(qn('w:hAnsi')), f.get(qn('w:eastAsia')), f.get(qn('w:hint')))\n"
      "rpr = d.styles.element.find(qn('w:docDefaults')).find(qn('w:rPrDefault')).find(qn('w:rPr'))\n"
      "print('defaults', rpr.find(qn('w:rFonts')).get(qn('w:eastAsia')), rpr.find(qn('w:lang')).get(qn('w:eastAsia')))\n"
      "theme = [p for p in d.part.package.iter_parts() if p.partname.endswith('/theme1.xml')]\n"
      "blob = theme[0].blob.decode('utf-8') if theme else ''\n"
      "print('theme', '<a:font script=\"Hans\" typeface=\"宋体\"/>' in blob)\n",
      {path}, out);
  ASSERT_EQ(rc, 0) << out;
  // Latin characters keep the default font while Chinese ones get 宋体. The hint tells a word
  // processor to use the East Asian face for characters that could belong to either group.
  EXPECT_NE(out.find("run '挖方量：1234 m3' Calibri Calibri 宋体 eastAsia\n"), std::string::npos) << out;
  EXPECT_NE(out.find("run '标题' 黑体 黑体 黑体 eastAsia\n"), std::string::npos) << out;
  // A run without Chinese text still names an East Asian face, but carries no hint, which the
  // script prints as None.
  EXPECT_NE(out.find("run ' Total' Arial Arial 宋体 None\n"), std::string::npos) << out;
  EXPECT_NE(out.find("defaults 宋体 zh-CN\n"), std::string::npos) << out;
  EXPECT_NE(out.find("theme True\n"), std::string::npos) << out;

  // LibreOffice's reading: the face it gives each run's Chinese text, and the faces its
  // rendering embeds, among the installed faces that have Chinese.
  const std::string soffice = FindOfficeConverter();
  // A skip returns from the test at once, so it stands after the python-docx checks, which need
  // neither LibreOffice nor poppler-utils.
  if (soffice.empty() || access("/usr/bin/pdffonts", X_OK) != 0 || access("/usr/bin/pdftotext", X_OK) != 0)
    GTEST_SKIP() << "LibreOffice or poppler-utils is not installed; scripts/setup installs them";
  // A profile inside the test's own directory keeps the conversion apart from the user's settings
  // and from a LibreOffice that is already running.
  const std::string profile = "-env:UserInstallation=file://" + dir + "/profile";
  // The odt shows which face LibreOffice assigns to each run, the pdf which faces it really
  // embeds. Both take the base name of the input, report.
  for (const char* to : {"odt", "pdf"}) {
    const quortest::ProgramResult r =
        quortest::RunArgv({soffice, profile, "--headless", "--norestore", "--convert-to", to, "--outdir", dir, path});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  rc = quortest::RunPython(
      "import sys, zipfile, xml.etree.ElementTree as ET\n"
      "S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'\n"
      "T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'\n"
      "G = '{urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0}'\n"
      "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
      "faces = {f.get(S + 'name'): f.get(G + 'font-family').strip(\"'\") for f in root.iter(S + 'font-face')}\n"
      "styles = {s.get(S + 'name'): s for s in root.iter(S + 'style')}\n"
      "for span in root.iter(T + 'span'):\n"
      "    tp = styles[span.get(T + 'style-name')].find(S + 'text-properties')\n"
      "    print('span', repr(''.join(span.itertext())), faces.get(tp.get(S + 'font-name-asian')))\n",
      {dir + "/report.odt"}, out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("span '挖方量：1234 m3' 宋体\n"), std::string::npos) << out;
  EXPECT_NE(out.find("span '标题' 黑体\n"), std::string::npos) << out;

  const quortest::ProgramResult text = quortest::RunArgv({"/usr/bin/pdftotext", dir + "/report.pdf", "-"});
  EXPECT_NE(text.out.find("挖方量：1234 m3"), std::string::npos) << text.out;
  const quortest::ProgramResult fonts = quortest::RunArgv({"/usr/bin/pdffonts", dir + "/report.pdf"});
  const quortest::ProgramResult chinese = quortest::RunArgv({"fc-list", ":lang=zh", "family"});
  ASSERT_EQ(fonts.status, 0) << fonts.err;
  // Font names inside a PDF are written without spaces, so the installed family names are compared
  // without them too: "Noto Sans CJK SC" becomes "NotoSansCJKSC".
  auto squeeze = [](std::string s) {
    std::erase(s, ' ');
    return s;
  };
  bool cjk = false;
  for (size_t at = 0; at < chinese.out.size();) {
    // find gives npos, the largest size_t, when no line end is left, so min turns it into the end
    // of the text and a last line without a line break is still read. The comma search below works
    // the same way.
    const size_t eol = std::min(chinese.out.find('\n', at), chinese.out.size());
    const std::string families = chinese.out.substr(at, eol - at);
    for (size_t f = 0; f < families.size();) {
      const size_t comma = std::min(families.find(',', f), families.size());
      const std::string family = squeeze(families.substr(f, comma - f));
      // An embedded subset is listed as six letters, a plus and the font name, so "+NotoSansCJKSC"
      // also matches "ABCDEF+NotoSansCJKSC-Regular". An empty family is left out because a bare
      // "+" would match any subset, Chinese or not.
      cjk = cjk || (!family.empty() && fonts.out.find("+" + family) != std::string::npos);
      f = comma + 1;
    }
    at = eol + 1;
  }
  EXPECT_TRUE(cjk) << fonts.out << chinese.out;
}

}  // namespace
