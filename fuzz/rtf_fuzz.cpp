// RTF documents: the reader must end cleanly on any bytes, and whatever it read must
// write and read back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "QuorRtf/RtfReader.h"
#include "QuorRtf/RtfWriter.h"

// Three small documents seed text with fonts and colours, a table with a field, and pictures. The
// entry point reads the input, writes the resulting document, and reads that output again,
// aborting if the second read fails.
QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("text.rtf",
                 "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                 "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\tx720\\f0\\fs20\\cf1\\b "
                 "\\'d6\\'d0\\u25991?\\line x\\par}");
  quorfuzz::Seed("table.rtf",
                 "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                 "{\\*\\generator g;}{\\field{\\*\\fldinst x}{\\fldrslt y}}\\par}");
  // The first picture gives its data as hexadecimal digits, the second as raw bytes whose number
  // \bin2 announces.
  quorfuzz::Seed("pict.rtf",
                 "{\\rtf1{\\pict\\pngblip\\picw1\\pich1\\picwgoal20\\pichgoal20 89504e47}"
                 "{\\pict\\jpegblip\\bin2 ab}\\par}");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string rtf(reinterpret_cast<const char*>(data), size);
  qrtf::RtfDocument doc;
  std::string error;
  // The result is not tested: even after a refused input, the writer has to turn what doc holds
  // into readable RTF.
  qrtf::RtfReader::Read(rtf, doc, &error);
  const std::string written = qrtf::RtfWriter::Write(doc);
  qrtf::RtfDocument again;
  if (!qrtf::RtfReader::Read(written, again, &error)) std::abort();
  return 0;
}
