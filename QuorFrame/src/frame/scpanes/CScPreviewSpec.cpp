#include "QuorFrame/CScPreviewSpec.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"

namespace {

bool EqualNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

struct KeyName {
  const char* name;
  CScPreviewSpec::Key key;
};

// In the order the keys are tested; aliases beside their key.
const KeyName kSetKeys[] = {
    {"Picture", CScPreviewSpec::kPicture},   {"Pic", CScPreviewSpec::kPicture},
    {"jif", CScPreviewSpec::kJif},           {"ID", CScPreviewSpec::kImg},
    {"IMAGE", CScPreviewSpec::kImg},         {"img", CScPreviewSpec::kImg},
    {"zoom", CScPreviewSpec::kZoom},         {"ViewColor", CScPreviewSpec::kViewColor},
    {"EnableRotate", CScPreviewSpec::kEnableRotate},
    {"EnablePan", CScPreviewSpec::kEnablePan},
    {"EnableZoom", CScPreviewSpec::kEnableZoom},
    {"VisibleButton", CScPreviewSpec::kVisibleButton},
    {"VisibleBall", CScPreviewSpec::kVisibleBall},
    {"VisibleTools", CScPreviewSpec::kVisibleTools},
    {"rtf", CScPreviewSpec::kRtf},           {"word", CScPreviewSpec::kRtf},
    {"doc", CScPreviewSpec::kRtf},           {"txt", CScPreviewSpec::kTxt},
    {"text", CScPreviewSpec::kTxt},          {"Bold", CScPreviewSpec::kBold},
    {"B", CScPreviewSpec::kBold},            {"Italic", CScPreviewSpec::kItalic},
    {"I", CScPreviewSpec::kItalic},          {"Underline", CScPreviewSpec::kUnderline},
    {"U", CScPreviewSpec::kUnderline},       {"Strikeout", CScPreviewSpec::kStrikeout},
    {"S", CScPreviewSpec::kStrikeout},       {"Font", CScPreviewSpec::kFont},
    {"FontSize", CScPreviewSpec::kFontSize}, {"Color", CScPreviewSpec::kColor},
    {"TxtAlign", CScPreviewSpec::kTxtAlign}, {"qsf", CScPreviewSpec::kQsf},
    {"excel", CScPreviewSpec::kQsf},         {"xls", CScPreviewSpec::kQsf},
    {"row", CScPreviewSpec::kRow},           {"col", CScPreviewSpec::kCol},
    {"sel", CScPreviewSpec::kSel},           {"merge", CScPreviewSpec::kMerge},
    {"unmerge", CScPreviewSpec::kUnmerge},   {"autosize", CScPreviewSpec::kAutoSize},
    {"fixexcel", CScPreviewSpec::kFixExcel}, {"fix", CScPreviewSpec::kFix},
    {"selcell", CScPreviewSpec::kSelCell},   {"cell", CScPreviewSpec::kCell},
    {"cellAlign", CScPreviewSpec::kCellAlign},
    {"cellTxtH", CScPreviewSpec::kCellTxtH}, {"cellimg", CScPreviewSpec::kCellImg},
    {"celljif", CScPreviewSpec::kCellJif},   {"cellpic", CScPreviewSpec::kCellPic},
    {"link", CScPreviewSpec::kLink},         {"web", CScPreviewSpec::kLink},
    {"http", CScPreviewSpec::kLink},         {"tab", CScPreviewSpec::kTab},
    {"cur", CScPreviewSpec::kTab},
};

const KeyName kQueryKeys[] = {
    {"zoom", CScPreviewSpec::kZoom},        {"row", CScPreviewSpec::kRow},
    {"col", CScPreviewSpec::kCol},          {"sel", CScPreviewSpec::kSel},
    {"selcell", CScPreviewSpec::kSelCell},  {"merge", CScPreviewSpec::kMerge},
    {"excel", CScPreviewSpec::kFixExcel},   {"autosize", CScPreviewSpec::kAutoSize},
    {"unmerge", CScPreviewSpec::kUnmerge},  {"cell", CScPreviewSpec::kCell},
    {"cellimg", CScPreviewSpec::kCellImg},  {"celljif", CScPreviewSpec::kCellJif},
    {"cellpic", CScPreviewSpec::kCellPic},  {"tab", CScPreviewSpec::kTab},
    {"cur", CScPreviewSpec::kTab},
};

template <std::size_t N>
CScPreviewSpec::Key Lookup(const KeyName (&table)[N], const std::string& key) {
  for (const KeyName& k : table)
    if (EqualNoCase(key, k.name)) return k.key;
  return CScPreviewSpec::kKeyNone;
}

}  // namespace

int CScPreviewSpec::ViewKindOf(const std::string& name) {
  if (EqualNoCase(name, "2D")) return kView2D;
  if (EqualNoCase(name, "3D")) return kView3D;
  if (EqualNoCase(name, "word")) return kViewWord;
  if (EqualNoCase(name, "table")) return kViewTable;
  if (EqualNoCase(name, "web")) return kViewWeb;
  if (EqualNoCase(name, "picture") || EqualNoCase(name, "pic")) return kViewPicture;
  return kNoView;
}

void CScPreviewSpec::BuildDescriptions(const std::string& variable, const JScript* script,
                                       BillRecord& out) {
  out.RemoveAll();
  if (variable.empty()) {
    if (!script) return;
    if (script->havePreview()) out.Add(BillItem("3D", kSchematic, kSchematic));
    for (int i = 0; i < script->m_actions.GetSize(); ++i) {
      const JAction& act = script->m_actions[i];
      const char* kind = nullptr;
      switch (act.m_nKind) {
        case JAction::kDrawing: kind = "3D"; break;
        case JAction::kWord: kind = "word"; break;
        case JAction::kExcel: kind = "table"; break;
        case JAction::kNone: kind = ""; break;  // holds a place, makes no view
        default: break;
      }
      if (kind) out.Add(BillItem(kind, act.m_sName, std::string()));
    }
    return;
  }
  for (const std::string& entry : Split(variable, ";")) {
    if (CStringOpr::TrimSpace(entry, 0).empty()) continue;
    BillItem d;
    d.SetValue(entry, ",");
    if (d.m_sName.empty()) d.m_sName = "3D";
    out.Add(d);
  }
  if (out.IsEmpty()) out.Add(BillItem("3D", kSchematic, kSchematic));
}

void CScPreviewSpec::CompleteDescription(BillItem& d) {
  if (d.m_sValue.empty()) d.m_sValue = d.m_sName;
  if (d.m_sInfo.empty()) d.m_sInfo = d.m_sValue;
}

bool CScPreviewSpec::HasFlag(const BillItem& d, const char* flag) {
  for (const std::string& word : Split(d.m_sValue, "|"))
    if (EqualNoCase(word, flag)) return true;
  return false;
}

bool CScPreviewSpec::SchematicFlag(const BillItem& d) {
  return HasFlag(d, kSchematic) || HasFlag(d, "demo") || HasFlag(d, "preview");
}

int CScPreviewSpec::IsType(const BillItem& d, const std::string& kind) {
  if (EqualNoCase(kind, "img") || EqualNoCase(kind, "image"))
    return EqualNoCase(d.m_sName, "2D") || EqualNoCase(d.m_sName, "3D") ? 1 : 0;
  if (EqualNoCase(kind, "pic") || EqualNoCase(kind, "picture"))
    return EqualNoCase(d.m_sName, "pic") || EqualNoCase(d.m_sName, "picture") ? 1 : 0;
  return EqualNoCase(d.m_sName, kind.c_str()) ? 1 : 0;
}

int CScPreviewSpec::FindView(const BillRecord& rec, int pos, const std::string& kind) {
  if (pos >= 0 && pos < rec.GetSize() && IsType(rec[static_cast<std::size_t>(pos)], kind)) return pos;
  for (int i = 0; i < rec.GetSize(); ++i)
    if (IsType(rec[static_cast<std::size_t>(i)], kind)) return i;
  return -1;
}

CScPreviewSpec::Address CScPreviewSpec::ParseAddress(const std::string& name) {
  Address a;
  std::size_t colon = name.find(':');
  if (colon != std::string::npos) {
    std::string after = name.substr(colon + 1);
    std::string head = after.substr(0, after.find(','));
    if (!CStringOpr::TrimSpace(head, 0).empty()) a.position = LeadingInt(after);
  }
  std::vector<std::string> fields = Split(name, ",");
  if (fields.size() > 1) a.row = LeadingInt(fields[1]);
  if (fields.size() > 2) a.col = LeadingInt(fields[2]);
  return a;
}

CScPreviewSpec::Key CScPreviewSpec::SetKey(const std::string& key) { return Lookup(kSetKeys, key); }

CScPreviewSpec::Key CScPreviewSpec::QueryKey(const std::string& key) {
  return Lookup(kQueryKeys, key);
}

const char* CScPreviewSpec::KeyViewKind(Key key) {
  switch (key) {
    case kPicture: return "pic";
    case kJif: case kImg: case kZoom: case kViewColor: case kEnableRotate: case kEnablePan:
    case kEnableZoom: case kVisibleButton: case kVisibleBall: case kVisibleTools:
      return "img";
    case kRtf: case kTxt: case kBold: case kItalic: case kUnderline: case kStrikeout:
    case kFont: case kFontSize: case kColor: case kTxtAlign:
      return "word";
    case kLink: return "web";
    case kTab: case kKeyNone: return "";
    default: return "table";
  }
}

bool CScPreviewSpec::IsCellKey(Key key) {
  return key == kCell || key == kCellAlign || key == kCellTxtH || key == kCellImg ||
         key == kCellJif || key == kCellPic;
}

bool CScPreviewSpec::FixAddressesTable(const BillRecord& rec, const Address& a) {
  if (a.position >= 0 && a.position < rec.GetSize())
    return IsType(rec[static_cast<std::size_t>(a.position)], "table") != 0;
  return FindView(rec, -1, "table") >= 0 && FindView(rec, -1, "pic") < 0;
}

CScPreviewSpec::ImgOp CScPreviewSpec::ImgOperation(const std::string& arg) {
  if (EqualNoCase(arg, "reset") || EqualNoCase(arg, "clear") || EqualNoCase(arg, "null"))
    return kImgReset;
  if (EqualNoCase(arg, "FitAll") || EqualNoCase(arg, "All") || EqualNoCase(arg, "ZoomAll"))
    return kImgFitAll;
  return kImgIds;
}

void CScPreviewSpec::ParseCellRange(const std::string& text, int& r1, int& c1, int& r2, int& c2) {
  int* fields[] = {&r1, &c1, &r2, &c2};
  std::vector<std::string> parts = Split(text, ",");
  for (std::size_t i = 0; i < 4; ++i)
    *fields[i] = i < parts.size() && !CStringOpr::TrimSpace(parts[i], 0).empty() ? LeadingInt(parts[i]) : -1;
}

void CScPreviewSpec::ParseCellAlign(const std::string& text, int& h, int& v) {
  std::vector<std::string> parts = Split(text, ",");
  h = LeadingInt(parts[0]);
  if (parts.size() > 1 && !CStringOpr::TrimSpace(parts[1], 0).empty()) v = LeadingInt(parts[1]);
}

int CScPreviewSpec::LeadingInt(const std::string& text) {
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > 0x7fffffffL) return 0x7fffffff;
  if (v < -0x7fffffffL - 1) return -0x7fffffff - 1;
  return static_cast<int>(v);
}

double CScPreviewSpec::LeadingDouble(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

std::string CScPreviewSpec::IntText(int value) { return CStringOpr::TrimZero(value, -1, 1); }
