// Documents: the .docx reader behind the word-processor objects. An input that is a ZIP
// package is opened as it is; any other input is the markup of a document part, then,
// after NUL bytes, its relationships and the bytes of one image, put into a package of
// their own, so that mutations reach the markup reader past the packages' checksums.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"
#include "platform/OfficeWord.h"

using namespace plat::office;

namespace {

// Both entry points go through one scratch package. The seeds build a document with the
// word-processor objects and store it twice, as a whole package and as bare markup, and add a
// hand-written table with a picture. A run looks at the first two bytes to choose between using
// the input directly and wrapping it with PackageOf, then opens, reads and saves the result. The
// order of these names is the order of the NUL-separated sections in an input, so changing it
// changes what existing inputs mean.
const char* const kParts[] = {"word/document.xml", "word/_rels/document.xml.rels", "word/media/image1.png"};

// Returns the path of the finished package, or an empty string when the archive cannot be created
// or closed; the caller then skips the run. The two fixed parts come first and lead the reader to
// word/document.xml.
std::string PackageOf(const std::string& input) {
  std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"}};
  size_t at = 0;
  for (const char* name : kParts) {
    // The test is "greater than", so an input ending in a NUL still yields an empty next part. For
    // "ab", NUL, "cd" (5 bytes) the markup is "ab", at becomes 3, the relationships are "cd", at
    // becomes 6 and no image part is added.
    if (at > input.size()) break;
    size_t nul = input.find('\0', at);
    // Image bytes contain NULs themselves, so the media part takes everything that is left.
    if (nul == std::string::npos || std::string(name).find("media/") != std::string::npos) nul = input.size();
    parts.emplace_back(name, input.substr(at, nul - at));
    at = nul + 1;
  }
  const std::string dir = quorfuzz::ScratchDir() + "/parts";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = quorfuzz::ScratchDir() + "/input.docx";
  HZIP h = CreateZipZ(path, 0, ZIP_FILENAME);
  if (!h) return std::string();
  int k = 0;
  for (const auto& [name, bytes] : parts) {
    // The scratch files are numbered because part names contain slashes; the real name is given to
    // ZipAdd separately.
    const std::string file = dir + "/" + std::to_string(k++);
    // A part whose scratch file cannot be written is left out and the package is still built.
    if (plat::WriteFileAtomic(file, bytes)) ZipAdd(h, name, file, 0, ZIP_FILENAME);
  }
  return CloseZipZ(h) == ZR_OK ? path : std::string();
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Add();
  doc.AddParagraph("标题");
  doc.AddParagraph("plain text");
  const std::string path = quorfuzz::ScratchDir() + "/seed.docx";
  std::string bytes;
  if (doc.SaveAs(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("doc.docx", bytes);
  app.Quit();
  // The same document's markup, for the markup mode.
  if (HZIP h = OpenZipU(path, 0, ZIP_FILENAME)) {
    ZIPENTRY count;
    // Index -1 asks for the archive itself, and count.index then holds the number of entries.
    GetZipItemW(h, -1, &count);
    std::string markup;
    for (int i = 0; i < count.index; ++i) {
      ZIPENTRY e;
      const std::string file = quorfuzz::ScratchDir() + "/seedpart";
      // Only the main part is kept. Its markup goes in without a NUL, so a run turns it into a
      // package with no relationships and no image.
      if (GetZipItemW(h, i, &e) == ZR_OK && e.name == kParts[0] && UnzipItem(h, i, file, 0, ZIP_FILENAME) == ZR_OK)
        plat::ReadWholeFile(file, markup);
    }
    CloseZipU(h);
    quorfuzz::Seed("doc-markup.xml", markup);
  }
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
  // Three sections joined by NULs, matching kParts. The blip's rId1 resolves through the
  // relationships to media/image1.png, which is relative to word/. The table has two grid columns:
  // a cell spanning both, then a vertical merge started in the second row and continued in the
  // third. The PNG needs its explicit length because it holds NULs; 24 bytes reach to the end of
  // the height, giving a 1 by 1 image.
  quorfuzz::Seed("table-markup.xml",
                 "<w:document " + w + "><w:body><w:p><w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t>a</w:t></w:r>"
                 "<w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><a:graphic><a:graphicData><a:blip r:embed=\"rId1\"/>"
                 "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"
                 "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid><w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>"
                 "<w:p><w:r><w:t>m</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p/></w:tc>"
                 "<w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>"
                 "</w:body></w:document>" + std::string(1, '\0') +
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                 "Target=\"media/image1.png\"/></Relationships>" + std::string(1, '\0') +
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 24));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = input.rfind("PK", 0) == 0 ? quorfuzz::InputFile(data, size, "input.docx") : PackageOf(input);
  if (path.empty()) return 0;
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Open(path);
  if (doc.IsAttached()) {
    // Paragraphs count from 1, and eight are asked for whatever the document holds, so a short one
    // also exercises indexes past its end.
    for (int i = 1; i <= 8; ++i) (void)doc.Paragraph(i).Text();
    (void)doc.TablesCount();
    doc.SaveAs(quorfuzz::ScratchDir() + "/resaved.docx");
  }
  app.Quit();
  return 0;
}
