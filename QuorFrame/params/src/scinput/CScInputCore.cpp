// The input pane's layout, options, style settings and callback keys.
#include "QuorFrame/CScInputCore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CStringOpr.h"
#include "core/FrameText.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace {

// Empty text gives an empty list without calling the splitter.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  if (!text.empty()) CStringOpr::SpliteStrToAry(text, sep, out);
  return out;
}

// Strips only spaces and tabs at both ends; blanks inside the item stay.
std::string TrimInputItem(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// Looks for the doubled sign because AddSizeItems stores either spelling as "%%".
bool IsPercent(const BillItem& item) { return item.m_sValue.find("%%") != std::string::npos; }

// Entries beyond count are ignored, and a record with fewer entries gives a shorter list, so
// callers must not assume count sizes.
std::vector<int> Sizes(const BillRecord& bill, int client, int count) {
  std::vector<int> out;
  for (int i = 0; i < bill.GetSize() && i < count; ++i) {
    const BillItem& item = bill[static_cast<std::size_t>(i)];
    const double n = std::strtod(item.m_sName.c_str(), nullptr);
    // An item of 25 marked as a percentage, with a client size of 800, gives 200 pixels; an
    // unmarked 25 stays 25.
    const double px = IsPercent(item) ? n * client / 100.0 : n;
    // Clamping before the cast matters, since converting a double outside the range of int is
    // undefined. Negative sizes become 0.
    out.push_back(static_cast<int>(std::clamp(px, 0.0, 1.0e6)));
  }
  return out;
}

// The format must take one string and then one int; the overload below takes a second int.
std::string Key(const char* fmt, const std::string& key, int a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, key.c_str(), a);
  return buf;
}

std::string Key(const char* fmt, const std::string& key, int a, int b) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, key.c_str(), a, b);
  return buf;
}

}  // namespace

CScInputCore::CScInputCore() = default;
CScInputCore::~CScInputCore() = default;

// ---------------------------------------------------------------- variables

CIntArray CScInputCore::ShownVariables(const std::string& text, const JVariableArray& vars) {
  // Names are separated by "|". With no text, or when no name is found, all variables are shown in
  // their own order, so a mistyped list does not leave the pane empty.
  CIntArray shown;
  if (!text.empty()) {
    std::vector<std::string> names = Split(text, "|");
    shown = vars.FindVariableByName(names, 0);
  }
  if (shown.empty())
    for (int i = 0; i < vars.GetSize(); ++i) shown.push_back(i);
  return shown;
}

// The table form is used only when exactly one variable is shown and it is a group whose m_nCust
// is not 2. The position is checked before it is used as an index.
int CScInputCore::JustGridType(const CIntArray& shown, const JVariableArray& vars) {
  if (shown.size() != 1 || !vars.ValidPos(shown[0])) return ParamGrid;
  const JVariable& v = vars[shown[0]];
  return v.m_nType == 2 && v.m_nCust != 2 ? GroupTable : ParamGrid;
}

// ---------------------------------------------------------------- options

void CScInputCore::AddSizeItems(BillRecord& bill, const std::string& value) {
  // "auto" counts only as the whole value, in any letter case. ColumnWidths looks for it in the
  // first item alone.
  if (plat::AsciiLower(TrimInputItem(value)) == "auto") {
    bill.Add(BillItem("auto", "", ""));
    return;
  }
  for (const std::string& piece : Split(value, ",")) {
    const std::string p = TrimInputItem(piece);
    if (p.empty()) continue;
    char* end = nullptr;
    const double n = std::strtod(p.c_str(), &end);
    if (end == p.c_str()) continue;  // no number: nothing to size by
    // "%" or the old scripts' "%%" both mean a share of the client size.
    const bool percent = p.find('%') != std::string::npos;
    // For "30, 70%" this stores "30" without a mark and "70" marked "%%", and Sizes later reads
    // both back.
    bill.Add(BillItem(CStringOpr::TrimZero(n, -1, 1), percent ? "%%" : "", ""));
  }
}

// The value "1,2@OnEdit&&OnAny" gives two bindings: OnEdit with selector "1,2", and OnAny with an
// empty selector. Only the first "@" of a piece separates, and a piece with no handler is dropped.
std::vector<CScInputCore::Binding> CScInputCore::ParseBindings(const std::string& event,
                                                               const std::string& value) {
  std::vector<Binding> out;
  for (const std::string& piece : Split(value, "&&")) {
    const std::size_t at = piece.find('@');
    Binding b;
    b.event = event;
    if (at == std::string::npos) {
      b.handler = piece;
    } else {
      b.selector = piece.substr(0, at);
      b.handler = piece.substr(at + 1);
    }
    if (!b.handler.empty()) out.push_back(b);
  }
  return out;
}

// Settings the pane keeps go straight into members, while clearing, the tip and the bindings are
// returned for the caller to carry out. Unknown keys are passed over.
CScInputCore::OptionEffects CScInputCore::ApplyOptions(std::string& text) {
  OptionEffects fx;
  // The text is the caller's own string, so the default options become visible there too.
  if (text.empty()) text = "cols=1|colw=auto";
  for (const std::string& item : Split(text, "|")) {
    const std::size_t eq = item.find('=');
    // Without "=" the whole item is the key and the value is empty. A bare "undo" therefore
    // switches undo on, as only "0" switches it off.
    const std::string key = plat::AsciiLower(TrimInputItem(item.substr(0, eq)));
    const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    if (key == "save" || key == "clear") {
      const std::size_t comma = value.find(',');
      // "save=2,main" sets mode 2 and the name "main". With no comma, or nothing after it, the
      // earlier name is kept.
      m_nSaveMode = std::clamp(plat::CLeadingInt(value.substr(0, comma)), 0, 3);
      if (comma != std::string::npos && comma + 1 < value.size())
        m_sSaveName = value.substr(comma + 1);
      if (key == "clear") {
        // A clear without a usable mode would leave mode 0, so it takes 3 instead.
        if (m_nSaveMode == 0) m_nSaveMode = 3;
        fx.clear = true;
      }
    } else if (key == "undo") {
      m_bUndo = value == "0" ? 0 : 1;
    } else if (key == "cols") {
      // The option counts pairs of columns, so its limit is half the column maximum; 0 or
      // unreadable text becomes 1.
      m_nColPairs = std::clamp(plat::CLeadingInt(value), 1, kMaxCols / 2);
    } else if (key == "tip") {
      fx.tip = plat::CLeadingInt(value) != 0 ? 1 : 0;
    } else if (key == "colw") {
      AddSizeItems(m_billColWidth, value);
    } else if (key == "rowh") {
      AddSizeItems(m_billRowHeight, value);
    } else if (key == "edit" || key == "click" || key == "bclick") {
      const char* event = key == "edit"    ? kEventEndEdit
                          : key == "click" ? kEventCellClick
                                           : kEventBtnClick;
      for (Binding& b : ParseBindings(event, value)) fx.bindings.push_back(std::move(b));
    }
  }
  return fx;
}

// ---------------------------------------------------------------- sizes

std::vector<int> CScInputCore::ColumnWidths(const BillRecord& bill, int clientWidth, int count,
                                            int gridType) {
  std::vector<int> out;
  if (count <= 0) return out;
  if (bill.empty() || plat::AsciiLower(bill[0].m_sName) == "auto") {
    // Automatic widths exist only for the parameter grid; other grids get an empty list.
    if (gridType != ParamGrid) return out;
    // Each pair shares its width in the golden ratio, the narrower part first. A width of 800 with
    // 4 columns makes pairs of 400, split into 152 and 247; the fractions are dropped.
    const int pair = (clientWidth / count) * 2;
    for (int c = 0; c < count; ++c)
      out.push_back(static_cast<int>(pair * (c % 2 == 0 ? 0.382 : 0.618)));
    return out;
  }
  return Sizes(bill, clientWidth, count);
}

// Has no automatic split as the columns have: an empty record gives an empty list.
std::vector<int> CScInputCore::RowHeights(const BillRecord& bill, int clientHeight, int count) {
  return Sizes(bill, clientHeight, count);
}

// ---------------------------------------------------------------- the parameter grid

CScriptParamCore::GridPlan CScInputCore::PlanGrid(const JVariableArray& vars,
                                                  const CIntArray& shown, int colPairs) {
  // Only a show/hide heading that is off hides its rows; every other heading shows its
  // group, whatever the group before it did.
  return CScriptParamCore::PlanGrid(vars, shown, colPairs, CScriptParamCore::kEachHeadingShows);
}

// ---------------------------------------------------------------- style settings

std::optional<int> CScInputCore::ParseCount(const std::string& text, int limit) {
  // An empty result means that no count was given, which differs from a count of 0. "12px" gives
  // 12, "-3" gives nothing, and a number above the limit gives the limit.
  const std::string t = TrimInputItem(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise turn a good number into the limit.
  errno = 0;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  if (end == t.c_str() || v < 0) return std::nullopt;
  if (errno == ERANGE || v > limit) return limit;
  return static_cast<int>(v);
}

// "2,1" sets both counts. "2" leaves cols unset and ",1" leaves rows unset, so the caller can tell
// a missing part from zero.
CScInputCore::FixCounts CScInputCore::ParseFix(const std::string& text) {
  FixCounts fix;
  const std::size_t comma = text.find(',');
  fix.rows = ParseCount(text.substr(0, comma), kMaxRows);
  if (comma != std::string::npos) fix.cols = ParseCount(text.substr(comma + 1), kMaxCols);
  return fix;
}

// The first part is the key itself and is skipped: "cell,3,2" gives row 3 and column 2. Missing
// parts give 0.
void CScInputCore::ParseCellName(const std::string& name, int& row, int& col) {
  const std::vector<std::string> parts = Split(name, ",");
  row = parts.size() > 1 ? plat::CLeadingInt(parts[1]) : 0;
  col = parts.size() > 2 ? plat::CLeadingInt(parts[2]) : 0;
}

// The key is lowered before comparing, so entries added to this list must be in lower case.
bool CScInputCore::IsOwnSetKey(const std::string& key) {
  static const char* const keys[] = {"row",      "col",      "fix",      "sel",    "merge",
                                     "unmerge",  "autosize", "fixexcel", "cell",   "cellalign",
                                     "celltxth", "cellimg",  "celljif",  "cellpic"};
  const std::string k = plat::AsciiLower(key);
  return std::any_of(std::begin(keys), std::end(keys), [&k](const char* s) { return k == s; });
}

// Kept apart from the set list because the two differ: "selcell" and "excel" can only be read,
// while "fix" and "cellalign" can only be set.
bool CScInputCore::IsOwnGetKey(const std::string& key) {
  static const char* const keys[] = {"row",     "col",     "sel",      "selcell",
                                     "merge",   "excel",   "cell",     "cellimg",
                                     "celljif", "cellpic", "autosize", "unmerge"};
  const std::string k = plat::AsciiLower(key);
  return std::any_of(std::begin(keys), std::end(keys), [&k](const char* s) { return k == s; });
}

// ---------------------------------------------------------------- callbacks

std::vector<std::string> CScInputCore::TimerKeys(const std::string& key, int row, int col,
                                                 int button) {
  // Keys run from the most specific to the bare one. For key K, row 2, column 3 and button 1 they
  // are K$2$3$1, K$$3$1, K$2$$1 and K.
  const std::string suffix = button >= 0 ? Key("%s$%d", "", button) : std::string();
  std::vector<std::string> keys;
  keys.push_back(Key("%s$%d$%d", key, row, col) + suffix);
  keys.push_back(Key("%s$$%d", key, col) + suffix);
  // The extra "$" holds the place of the missing column; without it, row 2 with button 1 would
  // read K$2$1, the key for row 2, column 1.
  keys.push_back(suffix.empty() ? Key("%s$%d", key, row) : Key("%s$%d$", key, row) + suffix);
  keys.push_back(key);
  return keys;
}

std::vector<CScInputCore::BtnKey> CScInputCore::ButtonClickKeys(const std::string& key, int row,
                                                                int col, int button) {
  // The number beside each key is -1 where the key names a cell, column or row without the button.
  // The bare key comes last and still carries the button, as its name cannot show which one was
  // pressed.
  const std::string suffix = Key("%s$%d", "", button);
  return {
      {Key("%s$%d$%d", key, row, col), -1},
      {Key("%s$$%d", key, col), -1},
      {Key("%s$%d", key, row), -1},
      {Key("%s$%d$%d", key, row, col) + suffix, button},
      {Key("%s$$%d", key, col) + suffix, button},
      {Key("%s$%d$", key, row) + suffix, button},
      {key, button},
  };
}

std::vector<std::string> CScInputCore::CellClickKeys(const std::string& key, int row, int col) {
  // The bare key comes first here, unlike in the two lists above, and the row key comes last.
  return {key, Key("%s$%d$%d", key, row, col), Key("%s$$%d", key, col), Key("%s$%d", key, row)};
}
