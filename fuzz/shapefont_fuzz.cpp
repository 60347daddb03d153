// Shape fonts: the first byte chooses the binary (SHX) or text (SHP) reader; a font
// that loads then draws a short text as both the normal and the big font.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorView/CShpDraw.h"
#include "QuorView/CShpFile.h"
#include "QuorView/JImageArray.h"
#include "ShxTestFonts.h"
#include "platform/Folders.h"

namespace {

// Arcs, scale changes, the position stack and a subshape call.
const char* kCommands =
    "*0,4,cmd\n"
    "8,2,0,0\n"
    "*67,12,C\n"
    "2,8,(4,0),1,10,(2,012),12,(2,2,127),0\n"
    "*68,9,D\n"
    "5,3,2,044,4,2,6,7,67,0\n"
    "*69,8,E\n"
    "11,(0,64,0,3,012),9,(1,1),(0,0),0\n";

void SeedFont(const std::string& name, const char* shp) {
  std::unique_ptr<CShpFile> font = shxfonts::FromShp(shp);
  quorfuzz::Seed(name + ".shp", std::string(1, '\1') + shp);
  if (!font) return;
  quorfuzz::Seed(name + "-normal.shx", std::string(1, '\0') + shxfonts::CompileNormal(*font));
  quorfuzz::Seed(name + "-big.shx", std::string(1, '\0') + shxfonts::CompileBig(*font));
  std::string path = quorfuzz::ScratchDir() + "/written.shp", written;
  if (font->WriteShpFile(path) && plat::ReadWholeFile(path, written))
    quorfuzz::Seed(name + "-written.shp", '\1' + written);
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  SeedFont("normal", shxfonts::kNormal);
  SeedFont("big", shxfonts::kBig);
  SeedFont("commands", kCommands);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool text = data[0] & 1;
  std::string path = quorfuzz::InputFile(data + 1, size - 1, text ? "input.shp" : "input.shx");
  CShpFile font;
  if (!(text ? font.ReadShpFile(path) : font.ReadShxFile(path))) return 0;
  JImageArray lines;
  CShpDraw::DrawShxText(&font, &font, "AB?%CDE\xB0\xA1", JPoint3d(0, 0, 0), 2.5, 0.8, 0.3, 0, 0,
                        lines);
  return 0;
}
