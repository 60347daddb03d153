// Documents: the .docx reader behind the word-processor objects.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/Folders.h"
#include "platform/OfficeWord.h"

using namespace plat::office;

QUOR_FUZZ_SEEDS() {
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Add();
  doc.AddParagraph("标题");
  doc.AddParagraph("plain text");
  const std::string path = quorfuzz::ScratchDir() + "/seed.docx";
  std::string bytes;
  if (doc.SaveAs(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("doc.docx", bytes);
  app.Quit();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.docx");
  WordApplication app = WordApplication::Create();
  WordDocument doc = app.GetDocuments().Open(path);
  if (doc.IsAttached()) {
    for (int i = 1; i <= 8; ++i) (void)doc.Paragraph(i).Text();
    (void)doc.TablesCount();
  }
  app.Quit();
  return 0;
}
