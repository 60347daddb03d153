// Image menus (.mni) from the store and from mail: any bytes as a menu file, read with
// and without resolving the buttons' paths; a menu that loads is written and must read
// back to the same groups, and its position is written into the file it came from.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorFrame/JImgMenuArray.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  std::vector<std::string> def;
  JImgMenuArray::GetDefaultContent(def);
  quorfuzz::Seed("default.mni", plat::Utf8ToGbk(Lines(def)));
  const std::string rich =
      "路网,1\r\n//注释\r\nignored before groups\r\n"
      "***G1|tip1|2|3|80|80|1|1|1|1\r\n"
      "a.qcf\r\n"
      "..\\x.qcf?w=1&h=2|T|2|1|0\r\n"
      "sub\\y.qcf|Y\r\n"
      "/abs/z.qcf|Z|||1\r\n"
      "\r\n"
      "***Empty\r\n"
      "***G2\r\n"
      "b.qcf|B\r\n";
  quorfuzz::Seed("rich.mni", plat::Utf8ToGbk(rich));
  quorfuzz::Seed("utf8.mni", "\xEF\xBB\xBF" + rich);
  // What the writer itself makes of a read menu.
  const std::string path = quorfuzz::ScratchDir() + "/seed.mni";
  JImgMenuArray menu;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < rich.size()) {
    const size_t nl = rich.find("\r\n", start);
    lines.push_back(rich.substr(start, nl - start));
    start = nl + 2;
  }
  if (menu.LoadToolbarLines(lines, path, 0, 0) && menu.SaveToolbarFile(path)) {
    std::string bytes;
    if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("written.mni", bytes);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.mni");
  JImgMenuArray resolved;
  resolved.LoadToolbarFile(path, 1, 0);
  JImgMenuArray plain;
  if (plain.LoadToolbarFile(path, 0, 0) != 1) return 0;
  const std::string again = quorfuzz::ScratchDir() + "/again.mni";
  if (plain.SaveToolbarFile(again) == 1) {
    // The format keeps an empty group only when another follows it.
    if (!plain.empty() && plain.back().m_aButtons.empty()) plain.pop_back();
    JImgMenuArray back;
    if (back.LoadToolbarFile(again, 0, 0) != (plain.empty() ? 0 : 1) || back != plain)
      __builtin_trap();
  }
  plain.m_nCurGroup = plain.GetSize() - 1;
  plain.SaveToolbarPostion(path);
  return 0;
}
