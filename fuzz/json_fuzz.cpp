// Tables as JSON: any bytes as a JSON file read into a script table; a table that reads
// is written and read again.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JsonVar.h"
#include "platform/Folders.h"

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("list.json", "[1, 2.5, \"three\", true, null, [4, 5], {\"a\": 1}]");
  quorfuzz::Seed("object.json",
                 "{\"name\": \"平台\", \"level\": 102.35, \"corners\": [[500000.125, 4000000.5], "
                 "[500030.125, 4000000.5]], \"nested\": {\"deep\": {\"deeper\": [1e308, -0.0]}}}");
  quorfuzz::Seed("escapes.json", "{\"s\": \"tab\\tquote\\\" \\u4e2d \\ud83d\\ude00\"}");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.json");
  JsonVar var;
  var.m_sName = "t";
  var.m_nType = JsonVar::kTable;
  if (!J3DFile::JsonValue2table(var, path)) return 0;
  const std::string again = quorfuzz::ScratchDir() + "/again.json";
  if (!J3DFile::table2JsonValue(var, again).empty()) {
    JsonVar back;
    back.m_nType = JsonVar::kTable;
    J3DFile::JsonValue2table(back, again);
  }
  return 0;
}
