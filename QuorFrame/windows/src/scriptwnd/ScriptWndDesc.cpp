#include "QuorFrame/ScriptWndDesc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "core/FrameText.h"

namespace {

constexpr ScriptWndDesc::Kind kKinds[] = {
    {"window", 0, "0,0,800,600,1,1,1", 0},   {"input", 1208, "-3,30,297,-60,1,0,2", 8},
    {"table_op", 1214, "0,0,0,0,0,0,0", 8},  {"button", 1211, "-3,-3,297,27,1,1,0", 3},
    {"view", 1208, "1,1,-300,-2,0,0,3", 12}, {"option", 1209, "-3,3,297,0,1,0,0", 0},
    {"tab", 1212, "0,0,0,0,0,0,3", 8},
};

using frametext::NoCase;

}  // namespace

const ScriptWndDesc::Kind* ScriptWndDesc::FindKind(const std::string& sKind) {
  for (const Kind& k : kKinds)
    if (NoCase(sKind, k.sName)) return &k;
  return nullptr;
}

std::vector<std::string> ScriptWndDesc::DefaultDescription() {
  return {"window", "view=||=", "input=||==||==||=edit=act::0>>0", "button", "option"};
}

std::vector<std::string> ScriptWndDesc::SplitLine(const std::string& sLine) {
  if (sLine.empty()) return {};
  std::vector<std::string> fields = frametext::SplitKeepEmpty(sLine, kFieldSep);
  if (fields.size() > 5) fields.resize(5);
  return fields;
}

namespace {

// What the ownership rules read of a line: its kind and its parent field.
struct LineRole {
  enum Kind { kNone, kShort, kWindow, kTab, kOther } kind = kNone;  // kNone: an empty line
  int parent = 0;
  bool container = false;  // first field "window" or "tab", however many fields follow
};

std::vector<LineRole> Roles(const std::vector<std::string>& arDlg) {
  std::vector<LineRole> roles(arDlg.size());
  for (std::size_t i = 0; i < arDlg.size(); ++i) {
    const std::vector<std::string> f = ScriptWndDesc::SplitLine(arDlg[i]);
    LineRole& r = roles[i];
    if (f.empty()) continue;
    r.container = NoCase(f[0], "window") || NoCase(f[0], "tab");
    if (f.size() < 5) {
      r.kind = LineRole::kShort;
      continue;
    }
    r.kind = NoCase(f[0], "window") ? LineRole::kWindow : NoCase(f[0], "tab") ? LineRole::kTab : LineRole::kOther;
    r.parent = plat::CLeadingInt(f[4]);
  }
  return roles;
}

// SearchDlgID of every line at once: each chain of "tab" parents is walked once, and
// every line on it takes the chain's answer, so a long chain costs its length and not
// its length squared.
std::vector<int> WindowOfEach(const std::vector<LineRole>& roles) {
  const int n = static_cast<int>(roles.size());
  constexpr int kUnknown = -2, kOnPath = -3;
  std::vector<int> owner(roles.size(), kUnknown);
  std::vector<int> path;
  for (int start = 0; start < n; ++start) {
    if (owner[static_cast<size_t>(start)] != kUnknown) continue;
    path.clear();
    int at = start, answer = 0;
    for (;;) {
      if (at < 0 || at >= n) {
        answer = 0;
        break;
      }
      int& known = owner[static_cast<size_t>(at)];
      if (known == kOnPath) {
        answer = -1;  // back on this walk: a cycle
        break;
      }
      if (known != kUnknown) {
        answer = known;
        break;
      }
      const LineRole& r = roles[static_cast<size_t>(at)];
      if (r.kind == LineRole::kWindow) {
        answer = at;
        known = at;
        break;
      }
      if (r.kind != LineRole::kTab) {
        answer = 0;
        known = 0;
        break;
      }
      known = kOnPath;
      path.push_back(at);
      at = r.parent;
    }
    for (int i : path) owner[static_cast<size_t>(i)] = answer;
  }
  return owner;
}

// The owner of the line whose parent field is parent: SearchDlgID(parent).
int OwnerOfParent(const std::vector<int>& owner, int parent) {
  return parent >= 0 && parent < static_cast<int>(owner.size()) ? owner[static_cast<size_t>(parent)] : 0;
}

}  // namespace

int ScriptWndDesc::SearchDlgID(const std::vector<std::string>& arDlg, int nIndex) {
  // Follows "tab" parents; a line seen twice closes a cycle, which has no window.
  std::set<int> seen;
  for (;;) {
    if (nIndex < 0 || nIndex >= static_cast<int>(arDlg.size())) return 0;
    if (!seen.insert(nIndex).second) return -1;
    const std::vector<std::string> f = SplitLine(arDlg[static_cast<size_t>(nIndex)]);
    if (f.size() < 5) return 0;
    if (NoCase(f[0], "window")) return nIndex;
    if (!NoCase(f[0], "tab")) return 0;
    nIndex = plat::CLeadingInt(f[4]);
  }
}

std::vector<std::string> ScriptWndDesc::Problems(const std::vector<std::string>& arDlg) {
  std::vector<std::string> out;
  const std::vector<LineRole> roles = Roles(arDlg);
  const std::vector<int> owner = WindowOfEach(roles);
  char buf[256];
  for (int i = 0; i < static_cast<int>(arDlg.size()); ++i) {
    const LineRole& r = roles[static_cast<size_t>(i)];
    if (r.kind == LineRole::kNone) continue;
    if (r.kind == LineRole::kOther || r.kind == LineRole::kShort) {
      const std::vector<std::string> f = SplitLine(arDlg[static_cast<size_t>(i)]);
      if (!FindKind(f[0])) {
        std::snprintf(buf, sizeof buf, "第%d行：未知的窗口类型“%.120s”", i, f[0].c_str());
        out.emplace_back(buf);
        continue;
      }
    }
    if (r.kind == LineRole::kShort || r.kind == LineRole::kWindow) continue;
    const int parent = r.parent;
    if (OwnerOfParent(owner, parent) < 0) {
      std::snprintf(buf, sizeof buf, "第%d行：上级%d的\"tab\"行循环引用，该行不属于任何窗口", i,
                    parent);
      out.emplace_back(buf);
      continue;
    }
    const bool container =
        parent >= 0 && parent < static_cast<int>(roles.size()) && roles[static_cast<size_t>(parent)].container;
    if (!container && parent != -1) {
      std::snprintf(buf, sizeof buf, "第%d行：上级%d不是\"window\"或\"tab\"行，按主窗口处理", i,
                    parent);
      out.emplace_back(buf);
    }
  }
  return out;
}

bool ScriptWndDesc::LineBelongsTo(const std::vector<std::string>& arDlg, int nIndex, int nDlgID) {
  if (nIndex < 0 || nIndex >= static_cast<int>(arDlg.size())) return false;
  const std::vector<std::string> f = SplitLine(arDlg[static_cast<size_t>(nIndex)]);
  if (f.empty()) return false;
  if (f.size() < 5) return nDlgID == 0;
  const int owner = NoCase(f[0], "window") ? nIndex : SearchDlgID(arDlg, plat::CLeadingInt(f[4]));
  return owner == nDlgID;
}

std::vector<int> ScriptWndDesc::LinesOfWindow(const std::vector<std::string>& arDlg, int nDlgID) {
  const std::vector<LineRole> roles = Roles(arDlg);
  const std::vector<int> owner = WindowOfEach(roles);
  std::vector<int> lines;
  for (int i = 0; i < static_cast<int>(roles.size()); ++i) {
    const LineRole& r = roles[static_cast<size_t>(i)];
    const bool built = r.kind == LineRole::kNone    ? false
                       : r.kind == LineRole::kShort  ? nDlgID == 0
                       : r.kind == LineRole::kWindow ? i == nDlgID
                                                     : OwnerOfParent(owner, r.parent) == nDlgID;
    if (built) lines.push_back(i);
  }
  return lines;
}

std::vector<int> ScriptWndDesc::RectNumbers(const std::string& sRect) {
  std::vector<int> a;
  if (sRect.empty()) return a;
  for (const std::string& piece : frametext::SplitKeepEmpty(sRect, ",")) {
    if (a.size() == 7) break;
    a.push_back(plat::CLeadingInt(piece));
  }
  return a;
}

int ScriptWndDesc::StretchFlags(int nMode) {
  static constexpr int kFlags[] = {0, 4, 8, 12, 16, 24, 32, 36, 48};
  return nMode >= 0 && nMode <= 8 ? kFlags[nMode] : -1;
}

void ScriptWndDesc::GetWndRect(JRect& rect, uint16_t& nFlags, const std::string& sRect,
                               const JRect& client) {
  const std::vector<int> a = RectNumbers(sRect);
  const size_t n = a.size();
  const double cw = client.Width(), ch = client.Height();
  double w = rect.Width() < 1e-5 ? cw : rect.Width();
  double h = rect.Height() < 1e-5 ? ch : rect.Height();
  if (n >= 4) {
    if (a[2] != 0) w = a[2] > 0 ? a[2] : cw + a[2];
    if (a[3] != 0) h = a[3] > 0 ? a[3] : ch + a[3];
  }
  if (n >= 1) {
    if (a[0] > 0) {
      rect.left = a[0];
      rect.right = rect.left + w;
    } else if (a[0] < 0) {
      rect.right = cw + a[0];
      rect.left = rect.right - w;
    } else {
      rect.right = rect.left + w;
    }
  }
  if (n >= 2) {
    if (a[1] > 0) {
      rect.top = a[1];
      rect.bottom = rect.top + h;
    } else if (a[1] < 0) {
      rect.bottom = ch + a[1];
      rect.top = rect.bottom - h;
    } else {
      rect.bottom = rect.top + h;
    }
  }
  const int mode = n == 7 ? a[6] : 0;
  const int flags = StretchFlags(mode);
  if (flags >= 0) nFlags = static_cast<uint16_t>(flags);
  if (n >= 5 && a[4] != 0) nFlags |= 1;
  if (n >= 6 && a[5] != 0) nFlags |= 2;
}

void ScriptWndDesc::GetWindowRect(JRect& rect, int& bResizable, const std::string& sRect,
                                  const JRect& ref, const Frame& frame) {
  const std::vector<int> a = RectNumbers(sRect);
  const size_t n = a.size();
  bResizable = n == 7 ? a[6] : 1;
  const int fx = bResizable ? frame.nSizingX : frame.nFixedX;
  const int fy = bResizable ? frame.nSizingY : frame.nFixedY;
  const double allowX = 2.0 * fx + 6 + 2.0 * frame.nBorderX;
  const double allowY = 2.0 * fy + 6 + 2.0 * frame.nBorderY + frame.nCaption;
  const double rw = ref.Width(), rh = ref.Height();
  double w = rect.Width() < 1e-5 ? rw : rect.Width();
  double h = rect.Height() < 1e-5 ? rh : rect.Height();
  if (n >= 3) w = a[2] > 0 ? a[2] + allowX : rw + a[2];
  if (n >= 4) h = a[3] > 0 ? a[3] + allowY : rh + a[3];
  if (n >= 2) {
    auto place = [](int mode, int offset, double extent, double size) {
      if (mode == 0) return offset >= 0 ? double(offset) : extent + offset;
      if (mode == 1) return extent / 2 - size / 2 + offset;
      return offset >= 0 ? extent - size - offset : extent + offset;
    };
    const int mx = n >= 5 ? a[4] : 0, my = n >= 6 ? a[5] : 0;
    rect.left = place(mx, a[0], rw, w);
    rect.top = place(my, a[1], rh, h);
  }
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
}

std::vector<std::pair<std::string, std::string>> ScriptWndDesc::OptionItems(
    const std::string& sText) {
  std::vector<std::pair<std::string, std::string>> items;
  if (sText.empty()) return items;
  for (const std::string& piece : frametext::SplitKeepEmpty(sText, "|")) {
    const size_t eq = piece.find('=');
    if (eq == std::string::npos)
      items.emplace_back(piece, std::string());
    else
      items.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
  }
  return items;
}

std::string ScriptWndDesc::VariableTitle(const std::string& sVariable) {
  std::string title;
  for (const auto& [key, value] : OptionItems(sVariable))
    if (!key.empty() && value.empty()) title = key;
  return title;
}

ScriptWndDesc::WindowOptions ScriptWndDesc::ParseWindowOptions(const std::string& sOption) {
  WindowOptions o;
  for (const auto& [key, value] : OptionItems(sOption)) {
    if (NoCase(key, "save")) {
      o.bSave = 1;
    } else if (NoCase(key, "clear")) {
      o.bClear = 1;
    } else if (NoCase(key, "title") && !value.empty()) {
      o.sTitle = value;
    } else if (!key.empty() && value.empty()) {
      o.sTitle = key;
    } else if (NoCase(key, "close")) {
      o.sOnDestroy = value;
    }
  }
  return o;
}

std::string ScriptWndDesc::EventKey(const std::string& sName, int nId) {
  return sName + "_" + std::to_string(nId);
}

ScriptWndDesc::Command ScriptWndDesc::ParseCommand(const std::string& sCommand) {
  Command c;
  const size_t colons = sCommand.find("::");
  std::string rest;
  if (colons == std::string::npos) {
    c.sKind = sCommand;
  } else {
    c.sKind = colons == 0 ? std::string("act") : sCommand.substr(0, colons);
    rest = sCommand.substr(colons + 2);
  }
  std::transform(c.sKind.begin(), c.sKind.end(), c.sKind.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  const size_t view = rest.find(">>");
  c.sTarget = rest.substr(0, view);
  if (view != std::string::npos) {
    const std::string tail = rest.substr(view + 2);
    const size_t sub = tail.find("##");
    c.nView = plat::CLeadingInt(tail.substr(0, sub));
    if (sub != std::string::npos) c.nSub = plat::CLeadingInt(tail.substr(sub + 2));
  }
  return c;
}

std::vector<std::string> ScriptWndDesc::SplitList(const std::string& sList) {
  std::vector<std::string> out;
  if (sList.empty()) return out;
  for (std::string& piece : frametext::SplitKeepEmpty(sList, ";"))
    if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

std::string ScriptWndDesc::BareNameToFun(const std::string& sCommands) {
  if (sCommands.empty() || sCommands.find("::") != std::string::npos) return sCommands;
  return "fun::" + sCommands;
}

void ScriptWndDesc::SplitHandler(const std::string& sValue, std::string& sCommands,
                                 std::string& sOptions) {
  const size_t q = sValue.find('?');
  sCommands = BareNameToFun(sValue.substr(0, q));
  sOptions = q == std::string::npos ? std::string() : sValue.substr(q + 1);
}

ScriptWndDesc::Options ScriptWndDesc::ParseOptions(const std::string& sOptions) {
  Options o;
  for (const std::string& opt : SplitList(sOptions)) {
    if (NoCase(opt, "save"))
      o.bSave = 1;
    else if (NoCase(opt, "noZoom"))
      o.bNoZoom = 1;
    else if (NoCase(opt, "ok"))
      o.bOk = 1;
    else if (NoCase(opt, "cancel"))
      o.bCancel = 1;
  }
  return o;
}

void ScriptWndDesc::HotKeyLetters(std::vector<std::string>& ary, int nPerRow, int nRows) {
  static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM,./"};
  nPerRow = std::clamp(nPerRow, 0, 10);
  nRows = std::clamp(nRows, 0, 3);
  for (int r = 0; r < nRows; ++r)
    for (int i = 0; i < nPerRow; ++i) ary.emplace_back(1, kRows[r][i]);
}

bool ScriptWndDesc::SplitPaneButton(const std::string& sValue, int& nPane, int& nButton) {
  const size_t dash = sValue.find('-');
  if (dash == std::string::npos) return false;
  nPane = plat::CLeadingInt(sValue.substr(0, dash));
  nButton = plat::CLeadingInt(sValue.substr(dash + 1));
  return true;
}
