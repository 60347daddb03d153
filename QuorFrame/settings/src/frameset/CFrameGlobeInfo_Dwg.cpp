// Loading the drawing settings: the logical layer and text-style tables and the system
// dimension style, from the CAD configuration file or, page by page, the bound file.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace {

bool IsNumberText(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(t.begin());
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  if (t.empty()) return false;
  char* end = nullptr;
  plat::CStrtod(t.c_str(), &end);
  return end && *end == '\0';
}

bool IsCountText(const std::string& text) {
  if (!IsNumberText(text)) return false;
  const double n = plat::CAtof(text.c_str());
  return n >= 0 && n <= CDataFile::kMaxListCount && n == static_cast<int>(n);
}

std::string TrimDwgField(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// What a section holds: a list of records (which fields are numbers) or the dimension
// style's keys (all numbers but the name and the arrow block).
struct SectionRule {
  const char* word;               // "LAYER", "FONT"; null for the dimension style
  std::vector<int> numberFields;  // field positions of a record that hold numbers
};

const SectionRule kLayerRule{"LAYER", {2, 4}};
const SectionRule kFontRule{"FONT", {4, 5, 6}};

// Looks through the section of the file for entries the loader would misread. The
// first is reported with the file and line through the diagnostic hook, with the count
// of the others: a damaged file is said once, not once a line. The file is never
// changed. True when the section is sound (or absent).
bool CheckSection(const std::string& file, const std::string& section, const SectionRule& rule) {
  bool inside = false;
  int lineNo = 0, faults = 0;
  std::string first;
  auto report = [&](const std::string& what) {
    if (faults++ > 0) return;
    char head[64];
    std::snprintf(head, sizeof head, ":%d: ", lineNo);
    first = file + head + "[" + section + "] " + what;
  };
  // The lines the settings calls read, from their cache: the file is read once however
  // many sections are checked, and no copy of its lines is made.
  const bool read = plat::VisitProfileLines(file, [&](std::string_view view) {
    ++lineNo;
    const std::string line = TrimDwgField(std::string(view));
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      inside = close != std::string::npos &&
               plat::EqualsNoCase(TrimDwgField(line.substr(1, close - 1)), section);
      return;
    }
    if (!inside || line.empty() || line[0] == ';') return;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      report("line without a key: \"" + line.substr(0, 200) + "\"");
      return;
    }
    const std::string key = TrimDwgField(line.substr(0, eq));
    const std::string value = TrimDwgField(line.substr(eq + 1));
    if (!rule.word) {
      if (!plat::EqualsNoCase(key, "Name") && !plat::EqualsNoCase(key, "blk") &&
          !IsNumberText(value))
        report("\"" + key + "\" is no number: \"" + value + "\"");
      return;
    }
    if (plat::EqualsNoCase(key, "Count")) {
      if (!IsCountText(value)) report("record count is no count: \"" + value + "\"");
      return;
    }
    const std::string word = std::string(rule.word) + "_";
    if (key.size() <= word.size() || !plat::EqualsNoCase(key.substr(0, word.size()), word))
      return;
    std::vector<std::string> fields;
    CStringOpr::SpliteStrToAry(value, "|", fields);
    for (int f : rule.numberFields)
      if (static_cast<size_t>(f) < fields.size() && !IsNumberText(fields[f])) {
        report("\"" + key + "\" field " + std::to_string(f + 1) + " is no number: \"" + fields[f] +
               "\"");
        break;
      }
  });
  if (!read || faults == 0) return true;
  if (faults > 1) first += plat::CFormat(" (and %d more lines of the section like it)", faults - 1);
  plat::Ui().Diagnostic(first + "; the section was not read and the file is left as it was");
  return false;
}

bool HasList(const std::string& file, const char* section) {
  return !CDataFile(file).GetData(section, "Count", std::string()).empty();
}

template <class List>
bool LoadList(List& list, const char* section, const std::string& file, const SectionRule& rule) {
  if (!CheckSection(file, section, rule)) return false;
  list.LoadAllData(section, std::string(), file);
  return true;
}

}  // namespace

void CFrameGlobeInfo::InitDwgSetting() {
  if (m_bDwgInit) return;
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::string defaultFile = globe->GetDefaultCfgsFile();
  // The install tree ships the default file; an empty list would later wipe the user's
  // tables through "restore defaults", so only real defaults are ever written.
  if (!CStringOpr::FindFile(defaultFile)) {
    if (!m_arDefLayer.empty())
      m_arDefLayer.SaveAllData("FKEY_LAYER_SYSTEM", std::string(), defaultFile);
    if (!m_arDefFont.empty())
      m_arDefFont.SaveAllData("FKEY_FONT_SYSTEM", std::string(), defaultFile);
  }
  // Set before the tables load, so that the look-ups below do not start it again.
  m_bDwgInit = 1;

  m_optionBinding.LoadDataToINI("FRAMEOPTIONS", "SYS", GetSettFile());
  m_optionBinding.m_sSystemFile = globe->GetCfgsFile();
  m_optionBinding.m_sDefaultFile = defaultFile;

  auto source = [&](const char* page) {
    return m_optionBinding.IsOpsBinding(page) && !m_optionBinding.m_sBindingFile.empty()
               ? m_optionBinding.m_sBindingFile
               : m_optionBinding.m_sSystemFile;
  };
  // User tables keep what they held when the section holds no list.
  LoadList(m_arUserLayer, "FKEY_LAYER_USER", source("用户图层"), kLayerRule);
  // A system table comes from the chosen file, or from the shipped defaults while that
  // file holds no list (a new user); a damaged section leaves the table as it was.
  auto systemSource = [&](const char* section, const char* page) {
    const std::string file = source(page);
    return HasList(file, section) ? file : defaultFile;
  };
  JLayerArray sysLayer;
  if (LoadList(sysLayer, "FKEY_LAYER_SYSTEM", systemSource("FKEY_LAYER_SYSTEM", "系统图层"),
               kLayerRule))
    m_arSysLayer = sysLayer;
  LoadList(m_arUserFont, "FKEY_FONT_USER", source("用户文字样式"), kFontRule);
  JFontArray sysFont;
  if (LoadList(sysFont, "FKEY_FONT_SYSTEM", systemSource("FKEY_FONT_SYSTEM", "系统文字样式"),
               kFontRule))
    m_arSysFont = sysFont;
  const std::string styleFile = source("标注样式");
  if (CheckSection(styleFile, "FKEY_DIMSTYLE_SYSTEM", SectionRule{nullptr, {}}))
    m_dimStyle.LoadAllData("FKEY_DIMSTYLE_SYSTEM", styleFile);

  const JFont dimText = CJDwgSet::GetTextParam("尺寸标注");
  m_dimStyle.m_font = dimText;
  m_dimStyle.m_dTxt = dimText.Height;
}

void CFrameGlobeInfo::SaveDefaultValue() {
  const std::string defaultFile = STDGlobeInfo()->GetDefaultCfgsFile();
  if (CStringOpr::FindFile(defaultFile)) {
    // A section the file lacks keeps the caller's built-in table.
    JLayerArray layers = m_arSysLayer;
    if (LoadList(layers, "FKEY_LAYER_SYSTEM", defaultFile, kLayerRule)) m_arSysLayer = layers;
    JFontArray fonts = m_arSysFont;
    if (LoadList(fonts, "FKEY_FONT_SYSTEM", defaultFile, kFontRule)) m_arSysFont = fonts;
  }
  m_arDefLayer = m_arSysLayer;
  m_arDefFont = m_arSysFont;
}
