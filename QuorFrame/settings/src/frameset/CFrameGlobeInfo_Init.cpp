// Start-up and shut-down of the frame settings object.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "frameset/FrameCommands.h"
#include "platform/Encoding.h"

namespace fs = std::filesystem;

namespace {

void (*g_registerFrameEntityTypes)() = nullptr;
void (*g_forgetFrameEntityTypes)() = nullptr;

// The .shx files of folder by name, sorted; a file whose first line holds "bigfont" is
// a big font. Unreadable or empty files are left out: a font the host could not load
// would only move the failure into the drawing.
void ListShxFonts(const std::string& folder, std::vector<std::string>& normal,
                  std::vector<std::string>& big) {
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && plat::EqualsNoCase(name.substr(name.size() - 4), ".shx"))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!fs::is_regular_file(fs::path(folder) / name, ec)) continue;
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    char buf[256];
    in.read(buf, sizeof buf);
    const std::streamsize got = in.gcount();
    if (got <= 0) continue;
    std::string header(buf, static_cast<size_t>(got));
    header.resize(std::min(header.size(), header.find_first_of("\r\n")));
    (header.find("bigfont") != std::string::npos ? big : normal).push_back(name);
  }
}

}  // namespace

void CFrameGlobeInfo::SetEntityTypeHooks(void (*registerTypes)(), void (*forgetTypes)()) {
  g_registerFrameEntityTypes = registerTypes;
  g_forgetFrameEntityTypes = forgetTypes;
}

void CFrameGlobeInfo::Init() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  // Another library may have filled the lists already; enumerating again would only
  // add duplicates.
  if (globe->m_aryShxFont.empty()) {
    std::vector<std::string> normal, big;
    ListShxFonts(globe->GetShxsPath(), normal, big);
    globe->m_aryShxFont.insert(globe->m_aryShxFont.end(), normal.begin(), normal.end());
    globe->m_aryBigFont.insert(globe->m_aryBigFont.end(), big.begin(), big.end());
  }

  m_language.m_sPath = globe->GetLangPath() + "QuorFrame/";
  std::error_code ec;
  fs::create_directories(m_language.m_sPath, ec);

  // The binding state is read with the drawing settings; until then the page is not
  // bound and the style comes from the CAD configuration file.
  const std::string styleFile = m_optionBinding.IsOpsBinding("标注样式")
                                    ? m_optionBinding.m_sBindingFile
                                    : globe->GetCfgsFile();
  m_dimStyle.LoadAllData("FKEY_DIMSTYLE_SYSTEM", styleFile);

  quorframe::RegisterFrameCommands();

  // The page builders are windows: the window library registers them (keeping one a
  // plug-in registered first). The pages are bindable whether or not they can be shown;
  // a page already listed keeps its record.
  static const char* const kPages[][2] = {
      {"用户图层", "OPTION_FRAME_ADD_LAYER"},    {"系统图层", ""},
      {"用户文字样式", "OPTION_FRAME_ADD_FONT"}, {"系统文字样式", ""},
      {"标注样式", "OPTION_FRAME_ADD_DIMSTYLE"}, {"其它设置", "OPTION_FRAME_ADD_OTHER"}};
  BillRecord& pages = m_optionBinding.m_arPage;
  for (const auto& page : kPages)
    if (pages.FindByName(page[0], 1) < 0) pages.Add(BillItem(page[0], "TRUE", page[1]));

  if (g_registerFrameEntityTypes) g_registerFrameEntityTypes();
}

void CFrameGlobeInfo::Close() {
  if (g_forgetFrameEntityTypes) g_forgetFrameEntityTypes();
  if (m_pFrameOptions) {
    // The frame is a window of the window library, which destroys it by name.
    CSTDGlobeInfo* globe = STDGlobeInfo();
    if (globe->HasFunction(quorframe::kDestroyOptionsFrame))
      globe->RunFunction(quorframe::kDestroyOptionsFrame, {}, m_pFrameOptions);
    m_pFrameOptions = nullptr;
  }
}
