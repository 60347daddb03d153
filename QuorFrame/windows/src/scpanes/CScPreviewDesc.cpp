#include "QuorFrame/CScPreviewDesc.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "core/FrameText.h"
#include "platform/NumText.h"

namespace {

struct KeyName {
  const char* name;
  CScPreviewDesc::Key key;
};

// In the order the keys are tested; aliases beside their key.
const KeyName kSetKeys[] = {
    {"Picture", CScPreviewDesc::kPicture},
    {"Pic", CScPreviewDesc::kPicture},
    {"jif", CScPreviewDesc::kJif},
    {"ID", CScPreviewDesc::kImg},
    {"IMAGE", CScPreviewDesc::kImg},
    {"img", CScPreviewDesc::kImg},
    {"zoom", CScPreviewDesc::kZoom},
    {"ViewColor", CScPreviewDesc::kViewColor},
    {"EnableRotate", CScPreviewDesc::kEnableRotate},
    {"EnablePan", CScPreviewDesc::kEnablePan},
    {"EnableZoom", CScPreviewDesc::kEnableZoom},
    {"VisibleButton", CScPreviewDesc::kVisibleButton},
    {"VisibleBall", CScPreviewDesc::kVisibleBall},
    {"VisibleTools", CScPreviewDesc::kVisibleTools},
    {"rtf", CScPreviewDesc::kRtf},
    {"word", CScPreviewDesc::kRtf},
    {"doc", CScPreviewDesc::kRtf},
    {"txt", CScPreviewDesc::kTxt},
    {"text", CScPreviewDesc::kTxt},
    {"Bold", CScPreviewDesc::kBold},
    {"B", CScPreviewDesc::kBold},
    {"Italic", CScPreviewDesc::kItalic},
    {"I", CScPreviewDesc::kItalic},
    {"Underline", CScPreviewDesc::kUnderline},
    {"U", CScPreviewDesc::kUnderline},
    {"Strikeout", CScPreviewDesc::kStrikeout},
    {"S", CScPreviewDesc::kStrikeout},
    {"Font", CScPreviewDesc::kFont},
    {"FontSize", CScPreviewDesc::kFontSize},
    {"Color", CScPreviewDesc::kColor},
    {"TxtAlign", CScPreviewDesc::kTxtAlign},
    {"qsf", CScPreviewDesc::kQsf},
    {"excel", CScPreviewDesc::kQsf},
    {"xls", CScPreviewDesc::kQsf},
    {"row", CScPreviewDesc::kRow},
    {"col", CScPreviewDesc::kCol},
    {"sel", CScPreviewDesc::kSel},
    {"merge", CScPreviewDesc::kMerge},
    {"unmerge", CScPreviewDesc::kUnmerge},
    {"autosize", CScPreviewDesc::kAutoSize},
    {"fixexcel", CScPreviewDesc::kFixExcel},
    {"fix", CScPreviewDesc::kFix},
    {"selcell", CScPreviewDesc::kSelCell},
    {"cell", CScPreviewDesc::kCell},
    {"cellAlign", CScPreviewDesc::kCellAlign},
    {"cellTxtH", CScPreviewDesc::kCellTxtH},
    {"cellimg", CScPreviewDesc::kCellImg},
    {"celljif", CScPreviewDesc::kCellJif},
    {"cellpic", CScPreviewDesc::kCellPic},
    {"link", CScPreviewDesc::kLink},
    {"web", CScPreviewDesc::kLink},
    {"http", CScPreviewDesc::kLink},
    {"tab", CScPreviewDesc::kTab},
    {"cur", CScPreviewDesc::kTab},
};

const KeyName kQueryKeys[] = {
    {"zoom", CScPreviewDesc::kZoom},       {"row", CScPreviewDesc::kRow},
    {"col", CScPreviewDesc::kCol},         {"sel", CScPreviewDesc::kSel},
    {"selcell", CScPreviewDesc::kSelCell}, {"merge", CScPreviewDesc::kMerge},
    {"excel", CScPreviewDesc::kFixExcel},  {"autosize", CScPreviewDesc::kAutoSize},
    {"unmerge", CScPreviewDesc::kUnmerge}, {"cell", CScPreviewDesc::kCell},
    {"cellimg", CScPreviewDesc::kCellImg}, {"celljif", CScPreviewDesc::kCellJif},
    {"cellpic", CScPreviewDesc::kCellPic}, {"tab", CScPreviewDesc::kTab},
    {"cur", CScPreviewDesc::kTab},
};

template <std::size_t N>
CScPreviewDesc::Key Lookup(const KeyName (&table)[N], const std::string& key) {
  for (const KeyName& k : table)
    if (frametext::EqualNoCase(key, k.name)) return k.key;
  return CScPreviewDesc::kKeyNone;
}

}  // namespace

int CScPreviewDesc::ViewKindOf(const std::string& name) {
  if (frametext::EqualNoCase(name, "2D")) return kView2D;
  if (frametext::EqualNoCase(name, "3D")) return kView3D;
  if (frametext::EqualNoCase(name, "word")) return kViewWord;
  if (frametext::EqualNoCase(name, "table")) return kViewTable;
  if (frametext::EqualNoCase(name, "web")) return kViewWeb;
  if (frametext::EqualNoCase(name, "picture") || frametext::EqualNoCase(name, "pic")) return kViewPicture;
  return kNoView;
}

void CScPreviewDesc::BuildDescriptions(const std::string& variable, const JScript* script,
                                       BillRecord& out) {
  out.RemoveAll();
  if (variable.empty()) {
    if (!script) return;
    if (script->havePreview()) out.Add(BillItem("3D", kSchematic, kSchematic));
    for (int i = 0; i < script->m_actions.GetSize(); ++i) {
      const JAction& act = script->m_actions[i];
      const char* kind = nullptr;
      switch (act.m_nKind) {
        case JAction::kDrawing:
          kind = "3D";
          break;
        case JAction::kWord:
          kind = "word";
          break;
        case JAction::kExcel:
          kind = "table";
          break;
        case JAction::kNone:
          kind = "";
          break;  // holds a place, makes no view
        default:
          break;
      }
      if (kind) out.Add(BillItem(kind, act.m_sName, std::string()));
    }
    return;
  }
  for (const std::string& entry : frametext::SplitKeepEmpty(variable, ";")) {
    if (CStringOpr::TrimSpace(entry, 0).empty()) continue;
    BillItem d;
    d.SetValue(entry, ",");
    if (d.m_sName.empty()) d.m_sName = "3D";
    out.Add(d);
  }
  if (out.IsEmpty()) out.Add(BillItem("3D", kSchematic, kSchematic));
}

void CScPreviewDesc::CompleteDescription(BillItem& d) {
  if (d.m_sValue.empty()) d.m_sValue = d.m_sName;
  if (d.m_sInfo.empty()) d.m_sInfo = d.m_sValue;
}

bool CScPreviewDesc::HasFlag(const BillItem& d, const char* flag) {
  for (const std::string& word : frametext::SplitKeepEmpty(d.m_sValue, "|"))
    if (frametext::EqualNoCase(word, flag)) return true;
  return false;
}

bool CScPreviewDesc::SchematicFlag(const BillItem& d) {
  return HasFlag(d, kSchematic) || HasFlag(d, "demo") || HasFlag(d, "preview");
}

int CScPreviewDesc::IsType(const BillItem& d, const std::string& kind) {
  if (frametext::EqualNoCase(kind, "img") || frametext::EqualNoCase(kind, "image"))
    return frametext::EqualNoCase(d.m_sName, "2D") || frametext::EqualNoCase(d.m_sName, "3D") ? 1 : 0;
  if (frametext::EqualNoCase(kind, "pic") || frametext::EqualNoCase(kind, "picture"))
    return frametext::EqualNoCase(d.m_sName, "pic") || frametext::EqualNoCase(d.m_sName, "picture") ? 1 : 0;
  return frametext::EqualNoCase(d.m_sName, kind.c_str()) ? 1 : 0;
}

int CScPreviewDesc::FindView(const BillRecord& rec, int pos, const std::string& kind) {
  if (pos >= 0 && pos < rec.GetSize() && IsType(rec[static_cast<std::size_t>(pos)], kind))
    return pos;
  for (int i = 0; i < rec.GetSize(); ++i)
    if (IsType(rec[static_cast<std::size_t>(i)], kind)) return i;
  return -1;
}

CScPreviewDesc::Address CScPreviewDesc::ParseAddress(const std::string& name) {
  Address a;
  std::size_t colon = name.find(':');
  if (colon != std::string::npos) {
    std::string after = name.substr(colon + 1);
    std::string head = after.substr(0, after.find(','));
    if (!CStringOpr::TrimSpace(head, 0).empty()) a.position = plat::CLeadingInt(after);
  }
  std::vector<std::string> fields = frametext::SplitKeepEmpty(name, ",");
  if (fields.size() > 1) a.row = plat::CLeadingInt(fields[1]);
  if (fields.size() > 2) a.col = plat::CLeadingInt(fields[2]);
  return a;
}

CScPreviewDesc::Key CScPreviewDesc::SetKey(const std::string& key) { return Lookup(kSetKeys, key); }

CScPreviewDesc::Key CScPreviewDesc::QueryKey(const std::string& key) {
  return Lookup(kQueryKeys, key);
}

const char* CScPreviewDesc::KeyViewKind(Key key) {
  switch (key) {
    case kPicture:
      return "pic";
    case kJif:
    case kImg:
    case kZoom:
    case kViewColor:
    case kEnableRotate:
    case kEnablePan:
    case kEnableZoom:
    case kVisibleButton:
    case kVisibleBall:
    case kVisibleTools:
      return "img";
    case kRtf:
    case kTxt:
    case kBold:
    case kItalic:
    case kUnderline:
    case kStrikeout:
    case kFont:
    case kFontSize:
    case kColor:
    case kTxtAlign:
      return "word";
    case kLink:
      return "web";
    case kTab:
    case kKeyNone:
      return "";
    default:
      return "table";
  }
}

bool CScPreviewDesc::IsCellKey(Key key) {
  return key == kCell || key == kCellAlign || key == kCellTxtH || key == kCellImg ||
         key == kCellJif || key == kCellPic;
}

bool CScPreviewDesc::FixAddressesTable(const BillRecord& rec, const Address& a) {
  if (a.position >= 0 && a.position < rec.GetSize())
    return IsType(rec[static_cast<std::size_t>(a.position)], "table") != 0;
  return FindView(rec, -1, "table") >= 0 && FindView(rec, -1, "pic") < 0;
}

CScPreviewDesc::ImgOp CScPreviewDesc::ImgOperation(const std::string& arg) {
  if (frametext::EqualNoCase(arg, "reset") || frametext::EqualNoCase(arg, "clear") || frametext::EqualNoCase(arg, "null"))
    return kImgReset;
  if (frametext::EqualNoCase(arg, "FitAll") || frametext::EqualNoCase(arg, "All") || frametext::EqualNoCase(arg, "ZoomAll"))
    return kImgFitAll;
  return kImgIds;
}

void CScPreviewDesc::ParseCellRange(const std::string& text, int& r1, int& c1, int& r2, int& c2) {
  int* fields[] = {&r1, &c1, &r2, &c2};
  std::vector<std::string> parts = frametext::SplitKeepEmpty(text, ",");
  for (std::size_t i = 0; i < 4; ++i)
    *fields[i] =
        i < parts.size() && !CStringOpr::TrimSpace(parts[i], 0).empty() ? plat::CLeadingInt(parts[i]) : -1;
}

void CScPreviewDesc::ParseCellAlign(const std::string& text, int& h, int& v) {
  std::vector<std::string> parts = frametext::SplitKeepEmpty(text, ",");
  h = plat::CLeadingInt(parts[0]);
  if (parts.size() > 1 && !CStringOpr::TrimSpace(parts[1], 0).empty()) v = plat::CLeadingInt(parts[1]);
}

int CScPreviewDesc::LeadingInt(const std::string& text) { return plat::CLeadingInt(text); }

double CScPreviewDesc::LeadingDouble(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

std::string CScPreviewDesc::IntText(int value) { return CStringOpr::TrimZero(value, -1, 1); }
