// The parameter dialog's data and decisions, apart from its windows.
#include "QuorFrame/CScriptParamCore.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "DlgScriptParam";

std::string Slashes(std::string s) {
  for (char& ch : s)
    if (ch == '\\') ch = '/';
  return s;
}

// One guard for all parameter dialogs: a run started from a notification pumps messages,
// and notifications arriving meanwhile are dropped.
bool g_bGridGuard = false;

struct GuardScope {
  GuardScope() { g_bGridGuard = true; }
  ~GuardScope() { g_bGridGuard = false; }
};

void ClearRunWnd() { RunningScript()->SetRunWnd(std::string()); }

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t n = 0;
  while (prefix[n]) ++n;
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

IParamRunFrame::~IParamRunFrame() = default;

CScriptParamCore::CScriptParamCore() = default;
CScriptParamCore::~CScriptParamCore() = default;

// ---------------------------------------------------------------- layout arithmetic

int CScriptParamCore::TabRowCount(int count, int perRow) {
  if (perRow <= 0) return 1;
  // The small offset keeps a full last row from asking for one more.
  return static_cast<int>(static_cast<double>(count) / perRow - 0.00001) + 1;
}

CScriptParamCore::TabLayout CScriptParamCore::LayTabs(bool show, int count, int perRow, int bottom,
                                                      int h) {
  TabLayout lay;
  const int rows = TabRowCount(count, perRow);
  if (!show || rows <= 0) {
    lay.changed = true;
    lay.gridBottom = bottom;
    return lay;
  }
  if (rows > 3) return lay;
  lay.changed = true;
  // The last row sits at the bottom, the others above it, h + 2 apart.
  for (int r = rows - 1, top = bottom - h; r >= 0; --r, top -= h + 2) {
    lay.shown[r] = true;
    lay.top[r] = top;
  }
  lay.gridBottom = lay.top[0] - 2;
  return lay;
}

std::vector<int> CScriptParamCore::GridColumnWidths(int width, int columns) {
  std::vector<int> widths;
  if (columns <= 0) return widths;
  const int pair = width / columns * 2;
  for (int c = 0; c < columns; ++c)
    widths.push_back(static_cast<int>(pair * (c % 2 == 0 ? 0.382 : 0.618)));
  return widths;
}

void CScriptParamCore::ClampSize(int& width, int& height) {
  if (width < kMinWidth) width = kMinWidth;
  if (height < kMinHeight) height = kMinHeight;
}

int CScriptParamCore::ColumnsFromText(const std::string& text) {
  const int n = std::atoi(text.c_str());
  return n < 1 ? 1 : n;
}

// ---------------------------------------------------------------- grid plan

bool CScriptParamCore::IsBareSeparator(const JVariable& v) {
  return v.m_nType == 5 && v.m_nStat == 0 && v.m_sInfo.empty() && v.m_sUnit.empty();
}

CScriptParamCore::GridPlan CScriptParamCore::PlanGrid(const JVariableArray& vars, int columns) {
  CIntArray all;
  for (int i = 0; i < vars.GetSize(); ++i) all.push_back(i);
  return PlanGrid(vars, all, columns, kHiddenUntilShown);
}

CScriptParamCore::GridPlan CScriptParamCore::PlanGrid(const JVariableArray& vars,
                                                      const CIntArray& shown, int columns,
                                                      HeadingRule rule) {
  GridPlan plan;
  if (columns < 1) columns = 1;
  const int last = 2 * columns;
  plan.cols = last;
  plan.vars.resize(shown.size());

  // Rows first, as the cells need the row count.
  int row = 0, col = 0, lastUsed = -1;
  for (int index : shown) {
    if (!vars.ValidPos(index)) continue;
    const JVariable& v = vars[index];
    if (v.m_nType == 5) {
      if (col != 0) ++row;
      col = 0;
      if (IsBareSeparator(v)) continue;
      lastUsed = row++;
      continue;
    }
    if (v.IsHiddenInParam()) continue;
    lastUsed = row;
    col += 2;
    if (col >= last) {
      col = 0;
      ++row;
    }
  }
  plan.rows = lastUsed + 1;

  bool enabled = true, hidden = false, inGroup = false;
  int rowInGroup = 0, r = 0, c = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const int index = shown[k];
    if (!vars.ValidPos(index)) continue;
    const JVariable& v = vars[index];
    VarPlace& p = plan.vars[k];
    if (v.m_nType == 5) {
      if (c != 0) {
        if (plan.rows > 0) plan.fillers.push_back({r, c});
        ++r;
      }
      c = 0;
      rowInGroup = 0;
      if (IsBareSeparator(v)) {
        p.kind = kSeparator;
        enabled = true;
        hidden = false;
        inGroup = false;
        continue;
      }
      const bool on = static_cast<long long>(v.m_dValue) != 0;
      enabled = (v.m_nStat == 1 || v.m_nStat == 2) ? on : true;
      if (v.m_nStat == 1)
        hidden = !on;
      else if (rule == kEachHeadingShows)
        hidden = false;
      inGroup = true;
      p.kind = kGroupRow;
      p.row = r++;
      p.col = 0;
      p.inGroup = true;
      continue;
    }
    if (v.IsHiddenInParam() || r >= plan.rows) continue;
    p.kind = kPair;
    p.row = r;
    p.col = c + 1;
    p.enabled = enabled;
    p.hidden = hidden;
    p.inGroup = inGroup;
    p.rowInGroup = rowInGroup;
    if (hidden && (plan.hiddenRows.empty() || plan.hiddenRows.back() != r))
      plan.hiddenRows.push_back(r);
    c += 2;
    if (c >= last) {
      c = 0;
      ++r;
      ++rowInGroup;
    }
  }
  if (plan.rows > 0 && c != 0) plan.fillers.push_back({r, c});
  return plan;
}

unsigned CScriptParamCore::CaptionColour(const VarPlace& p) {
  if (p.kind == kGroupRow || !p.inGroup) return kGroupColour;
  return kGreyColour;
}

unsigned CScriptParamCore::ValueColour(const VarPlace& p) {
  if (!p.enabled) return kGreyColour;
  return p.rowInGroup % 2 == 0 ? 0xFFFFFFu : 0xC6FFFFu;  // white, light yellow
}

// ---------------------------------------------------------------- value sets

std::vector<std::string> CScriptParamCore::SetNames() const {
  std::vector<std::string> names;
  m_script.m_variables.GetDefaultValue(names, 2, 2);
  return names;
}

std::string CScriptParamCore::CleanSetName(const std::string& text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\t')
      name += ' ';
    else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    else if (ch == '\n')
      name += ", ";
    else
      name += ch;
  }
  return name.empty() ? std::string("<空>") : name;
}

std::string CScriptParamCore::HistorySetName() {
  if (m_nHistorySlot > 3) m_nHistorySlot = 0;
  std::string name = kHistorySet;
  if (m_nHistorySlot != 0) name += " " + std::to_string(m_nHistorySlot);
  return name;
}

void CScriptParamCore::ReadBackCommon() {
  m_script.m_nOption = m_bAutoPre ? 1 : 0;
  m_script.m_variables.AddDefaultValueByName(HistorySetName());
  if (m_pFrame) m_pFrame->OnRunScriptPre();
}

int CScriptParamCore::ReadBack(int followView) {
  (void)followView;
  // From now on the preview keeps the view stored with the script.
  m_script.m_preview.m_bFitAll = 0;
  ReadGrid();
  ReadBackCommon();
  return 1;
}

int CScriptParamCore::Refill(int keepButtons, int index) {
  m_bAutoPre = m_script.m_nOption == 1 ? 1 : 0;
  InitDefaultCombo();
  if (!keepButtons && index == -1) {
    const std::vector<std::string> captions = ActionButtonCaptions();
    m_nBtnCount = static_cast<int>(captions.size());
    RebuildButtons(captions);
  }
  FillGrid(index);
  if (m_pFrame && index == -1) AutoPreview(HasDrawPreview() ? 0 : 1);
  return 1;
}

std::vector<std::string> CScriptParamCore::ActionButtonCaptions() const {
  std::vector<std::string> letters;
  CParamGridCells::GetActionKeyLetters(letters, m_nBtnPerRow, 3);
  std::vector<std::string> captions;
  for (int a = 0; a < m_script.m_actions.GetSize(); ++a) {
    const JAction& act = m_script.m_actions[a];
    if (!act.HasButton()) continue;
    const std::size_t n = captions.size();
    captions.push_back(n < letters.size() ? act.m_sName + "(&" + letters[n] + ")" : act.m_sName);
  }
  return captions;
}

// ---------------------------------------------------------------- the grid

int CScriptParamCore::FillGrid(int index) {
  if (!m_pGrid) return 0;
  CGridModel& g = *m_pGrid;
  JVariableArray& vars = m_script.m_variables;
  const GridPlan plan = PlanGrid(vars, m_nCurCols);
  // The whole fill is one undo step.
  struct Undo {
    CGridModel& g;
    explicit Undo(CGridModel& grid) : g(grid) { g.GridDoing(); }
    ~Undo() { g.GridNoDoing(); }
  } undo(g);
  const bool full = index < 0;
  if (full) {
    for (const CCellRange& r : g.GetMergedRanges()) g.UnMergeCells(r);
  }
  g.SetRowCount(plan.rows);
  g.SetColumnCount(plan.cols);
  if (full)
    for (int r = 0; r < plan.rows; ++r) g.SetRowHeight(r, g.GetDefCellHeight());
  const bool cad = CParamGridCells::IsCadHost();
  for (int i = 0; i < vars.GetSize(); ++i) {
    if (!full && i != index) continue;
    const VarPlace& p = plan.vars[static_cast<std::size_t>(i)];
    JVariable& v = vars[i];
    if (p.kind == kGroupRow) {
      g.UnMergeCells(p.row, 0, p.row, plan.cols - 1);
      for (int c = 1; c < plan.cols; ++c) g.SetCellType(p.row, c, GRIDCELL_TEXT);
      CParamGridCells::ViewFromData(&g, p.row, 0, v, &m_btnData, cad);
      if (plan.cols > 1) g.MergeCells(p.row, 0, p.row, plan.cols - 1);
      g.SetItemState(p.row, 0, g.GetItemState(p.row, 0) | GVS_READONLY);
      g.SetItemFormat(p.row, 0, DT_VCENTER | DT_SINGLELINE);
      g.SetItemBkColour(p.row, 0, kGroupColour);
      continue;
    }
    if (p.kind != kPair) continue;
    const int cap = p.col - 1;
    if (cap == 0) {
      CGridCellBase* head = g.GetCell(p.row, 0);
      if (head && head->IsMerged()) g.UnMergeCells(p.row, 0, p.row, plan.cols - 1);
    }
    g.SetCellType(p.row, cap, GRIDCELL_TEXT);
    g.SetItemText(p.row, cap, v.GetViewInfo());
    g.SetItemFormat(p.row, cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    g.SetItemState(p.row, cap, GVS_READONLY);
    g.SetItemBkColour(p.row, cap, CaptionColour(p));
    CParamGridCells::ViewFromData(&g, p.row, p.col, v, &m_btnData, cad);
    g.SetItemBkColour(p.row, p.col, ValueColour(p));
    const uint32_t state = g.GetItemState(p.row, p.col);
    g.SetItemState(p.row, p.col, p.enabled ? (state & ~GVS_READONLY) : (state | GVS_READONLY));
    if (p.hidden) g.SetRowHeight(p.row, 0);
  }
  if (full) {
    for (const Filler& f : plan.fillers) {
      for (int c = f.firstCol; c < plan.cols; ++c) {
        g.SetCellType(f.row, c, GRIDCELL_TEXT);
        g.SetItemText(f.row, c, std::string());
        g.SetItemState(f.row, c, GVS_READONLY);
        g.SetItemBkColour(f.row, c, kGreyColour);
      }
    }
  }
  g.Refresh();
  return 1;
}

int CScriptParamCore::ReadGrid() {
  if (!m_pGrid) return 0;
  CGridModel& g = *m_pGrid;
  if (!g_bGridGuard) {
    g.EndEditing();
    g.ResetMouseState();
  }
  JVariableArray& vars = m_script.m_variables;
  vars.m_aRunInts.clear();
  for (int i = 0; i < vars.GetSize(); ++i) {
    JVariable& v = vars[i];
    if (v.m_nType != 5 && v.IsHiddenInParam()) continue;
    const int r = v.m_nGridRow, c = v.m_nGridCol;
    if (r < 0 || c < 0 || r >= g.GetRowCount() || c >= g.GetColumnCount()) continue;
    if (c >= 1 && (g.IsCellSelected(r, c) || g.IsCellSelected(r, c - 1)))
      vars.m_aRunInts.push_back(i);
    CParamGridCells::DataFromView(&g, r, c, v);
  }
  return 1;
}

namespace {
int VariableAt(const JVariableArray& vars, int row, int col) {
  for (int i = 0; i < vars.GetSize(); ++i)
    if (vars[i].m_nGridRow == row && vars[i].m_nGridCol == col) return i;
  return -1;
}
}  // namespace

LRESULT CScriptParamCore::OnGridNotify(GV_NOTIFY& notify) {
  if (notify.hdr.code == NM_CLICK)
    OnGridClick(notify.iRow, notify.iColumn);
  else if (notify.hdr.code == LVN_ENDLABELEDITW)
    OnGridEndEdit(notify.iRow, notify.iColumn);
  return 0;
}

int CScriptParamCore::RunCellPicker(int row, int col, int index, int* setsChanged) {
  (void)row;
  (void)col;
  (void)index;
  (void)setsChanged;
  return 0;
}

int CScriptParamCore::OnGridClick(int row, int col) {
  if (g_bGridGuard || FrameGlobeInfo()->IsBuildScript() || !m_pGrid) return 0;
  GuardScope guard;
  if (row < m_pGrid->GetFixedRowCount() || row >= m_pGrid->GetRowCount()) return 0;
  const int index = VariableAt(m_script.m_variables, row, col);
  if (index < 0 || m_script.m_variables[index].m_nType == 5) return 0;
  JVariable& v = m_script.m_variables[index];
  if (v.m_nType == 2 && v.m_pVarArray && v.m_nStat != 2) ReadBack(1);
  int setsChanged = 0;
  if (!RunCellPicker(row, col, index, &setsChanged)) return 0;
  JVariable& picked = m_script.m_variables[index];
  m_pGrid->SetItemText(row, col, picked.GetValue());
  if (setsChanged && m_bFileBound) {
    // Kept with the script until OK, Save or a run the user starts.
    ReadBack(0);
    m_bSetsChanged = 1;
    m_bNoAutoRun = 1;
    Refill(1, -1);
    m_bNoAutoRun = 0;
  }
  if (m_bAutoPre && !m_bNoAutoRun) {
    g_bGridGuard = false;
    AutoPreview(0);
    AfterGridPreview();
  }
  return 1;
}

int CScriptParamCore::OnGridEndEdit(int row, int col) {
  if (g_bGridGuard || FrameGlobeInfo()->IsBuildScript() || !m_pGrid) return 0;
  GuardScope guard;
  // Undo and redo report row -1: nothing follows them, not even a preview.
  if (row < 0 || row >= m_pGrid->GetRowCount()) return 0;
  const int index = VariableAt(m_script.m_variables, row, col);
  if (index >= 0) {
    JVariable& v = m_script.m_variables[index];
    if (v.m_nType == 5 && v.m_nStat != 0) {
      m_bNoAutoRun = 1;
      ReadBack(0);
      Refill(1, -1);
      m_bNoAutoRun = 0;
    } else if (v.m_nType == 2 && v.m_nStat == 2 && v.m_pVarArray) {
      v.m_pVarArray->SetDefaultValueByName(m_pGrid->GetItemText(row, col, 1));
    }
  }
  if (m_bAutoPre && !m_bNoAutoRun) {
    AutoPreview(0);
    AfterGridPreview();
  }
  return 1;
}

// The sets of a list bound to a text file live in that file, not in the script.
static bool SetsInScript(const JScript& s) { return !s.m_variables.m_bDefaultFile; }

int CScriptParamCore::StoreValueSet(const std::string& comboText) {
  const std::string name = CleanSetName(comboText);
  ReadBack(0);
  const std::vector<std::string> names = SetNames();
  bool exists = false;
  for (const std::string& n : names) exists = exists || n == name;
  if (exists &&
      plat::Ui().Question("此默认值已经存在，覆盖吗？", kCaption,
                          plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) != plat::IDYES)
    return 0;
  m_script.m_variables.AddDefaultValueByName(name);
  m_sValueName = name;
  // Kept in the script until OK, Save or a run the user starts; Cancel still undoes it.
  if (SetsInScript(m_script)) m_bSetsChanged = 1;
  return 1;
}

int CScriptParamCore::DeleteValueSet(const std::string& name) {
  if (name == kOrigSet) {
    plat::Ui().MessageBox("该类型不能删除！", std::string(), plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  const std::vector<std::string> names = SetNames();
  bool exists = false;
  for (const std::string& n : names) exists = exists || n == name;
  if (!exists) {
    plat::Ui().MessageBox("该类型不存在！", std::string(), plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  char text[1024];
  std::snprintf(text, sizeof text, "确定删除[%s]类型吗？", name.c_str());
  if (plat::Ui().Question(text, std::string(), plat::MB_YESNO | plat::MB_ICONQUESTION,
                          plat::IDNO) != plat::IDYES)
    return 0;
  m_script.m_variables.DelDefaultValueByName(name);
  if (SetsInScript(m_script)) m_bSetsChanged = 1;
  return 1;
}

int CScriptParamCore::ApplyValueSet(const std::string& oldText, const std::string& newText) {
  // Leaving the history set for another must not overwrite it with what is shown.
  if (oldText != kHistorySet && newText != kHistorySet) ReadBack(0);
  const JVariableArray& vars = m_script.m_variables;
  for (int r = 0; r < vars.m_sets.GetSize(); ++r) {
    const RowCell& row = vars.m_sets[r];
    if (row.GetSize() == 0 || row[0].m_sText != newText || row.GetSize() >= vars.GetSize() + 1)
      continue;
    // A set stored before variables were added holds fewer values: say which keep theirs.
    char text[512];
    std::snprintf(text, sizeof text, "值集[%s]只有 %d 个变量的值，其余 %d 个变量保持当前值。",
                  newText.c_str(), row.GetSize() - 1, vars.GetSize() - row.GetSize() + 1);
    plat::Ui().Diagnostic(text);
    break;
  }
  m_script.m_variables.SetDefaultValueByName(newText);
  m_sValueName = newText;
  return Refill(1, -1);
}

void CScriptParamCore::SetAutoPreview(int on) {
  m_bAutoPre = on ? 1 : 0;
  ReadBack(0);
  m_bSetsChanged = 1;
}

// ---------------------------------------------------------------- trust

bool CScriptParamCore::IsTrustedPath(const std::string& path) {
  if (path.empty()) return true;  // the caller's own script in memory
  const std::string file = Slashes(path);
  // Relative folders would be read from the current folder, which anyone can choose.
  const auto trusts = [&](const std::string& folder) {
    return !folder.empty() && fs::path(folder).is_absolute() && plat::IsInsideFolder(folder, file);
  };
  if (trusts(Slashes(STDGlobeInfo()->m_sRootPath))) return true;
  std::string list;
  if (plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), kSection, "TrustedFolders", list)) {
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(';', start);
      if (end == std::string::npos) end = list.size();
      std::string folder = Slashes(list.substr(start, end - start));
      while (!folder.empty() && folder.front() == ' ') folder.erase(0, 1);
      while (!folder.empty() && folder.back() == ' ') folder.pop_back();
      if (trusts(folder)) return true;
      start = end + 1;
    }
  }
  return false;
}

bool CScriptParamCore::MayAutoRun() {
  if (!m_bFileBound || IsTrustedPath(m_sFile)) return true;
  if (m_sConsentFile == m_sFile && m_nConsent >= 0) return m_nConsent == 1;
  m_sConsentFile = m_sFile;
  const std::string text = "此Quorcode文件不在受信任的文件夹中：\n" + m_sFile +
                           "\n打开时将运行它的代码。只应运行可信文件中的脚本。\n是否运行？";
  m_nConsent = plat::Ui().Question(text, kCaption,
                                   plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                   plat::IDNO) == plat::IDYES
                   ? 1
                   : 0;
  return m_nConsent == 1;
}

// ---------------------------------------------------------------- binding

int CScriptParamCore::SetEditScript(const std::string& path, const std::string& title, int force,
                                    bool forbidDialog) {
  JScript script;
  if (!script.ReadFile(path, 0)) return 0;
  return SetEditScript(script, path, 0, title, force, forbidDialog);
}

int CScriptParamCore::OpenScriptWindow(CRunJScriptOut& out) {
  // A window session registers the opener; without one no script window can open.
  CSTDGlobeInfo* globe = STDGlobeInfo();
  if (!globe->HasFunction(IScriptWindow::kOpenName)) return 0;
  ScriptWindowOpenRequest req;
  req.pOut = &out;
  req.pSource = &m_script;
  globe->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1);
  return req.nResult == 1 ? 1 : 0;
}

// Runs the script's window-setup action. 1 go on binding, 0 stop (replaced is set when a
// script window took the dialog's place).
int CScriptParamCore::RunSetupAction(int editState, bool& replaced) {
  replaced = false;
  const int act = m_script.HasAct(5);
  if (act < 0) return 1;
  if (m_pFrame) m_pFrame->ShowFrame(false);

  CRunJScriptOut out(m_script);
  JScript& run = out.m_script;
  const int saved = run.m_nCurAction;
  run.SetCurrentAction(act);
  out.m_sWndName = m_pFrame ? m_pFrame->GetWndName() : m_sRunWndName;
  out.m_sScriptFile = m_sFile;
  if (editState) {
    run.m_asRunLines1.push_back("nEditState = 1");
    run.m_nRun5 = 1;
  }
  const int ok = CLuaScript::ExecuteScript(run, out, nullptr, nullptr, nullptr);
  run.m_nCurAction = saved;
  // The prelude line belongs to this one run.
  if (editState && !run.m_asRunLines1.empty() && run.m_asRunLines1.back() == "nEditState = 1")
    run.m_asRunLines1.pop_back();
  out.m_sWndName.clear();
  ClearRunWnd();
  if (!ok) {
    if (m_pFrame) m_pFrame->ShowFrame(true);
    return 1;
  }
  if (out.m_db.m_ImageArray.GetSize() > 0) {
    out.m_bNoOutput = 0;
    if (m_pFrame && !m_pFrame->OnDrawimage(out)) {
      ClearRunWnd();
      if (RunningScript()->AbortRequested()) {
        m_pFrame->ShowFrame(true);
        return 0;
      }
    }
  }
  const int code = out.m_nReturn;
  if (code == 1 || m_nShowOKCancel == 1) {
    m_script = run;
    if (m_pFrame) m_pFrame->ShowFrame(true);
    return 1;
  }
  if (code == kSetupScriptWindow || code == kSetupWantsWindow) {
    if (m_pFrame)
      replaced = m_pFrame->NewDlgScriptWindow(m_script, out) != 0;
    else
      replaced = OpenScriptWindow(out) != 0;
  }
  if (m_pFrame) {
    // The frame owns an embedded dialog: it is told, and comes back unless a script
    // window now stands in its place.
    if (!replaced) {
      m_pFrame->OnSetupDeclined(code);
      m_pFrame->ShowFrame(true);
    }
  } else if (m_bPopup) {
    DestroySelf();
  }
  return 0;
}

int CScriptParamCore::SetEditScript(const JScript& script, const std::string& pathIn, int editState,
                                    const std::string& titleIn, int force, bool forbidDialog) {
  const std::string path = pathIn.empty() ? script.m_sFilePath : pathIn;
  const std::string title = titleIn.empty() ? path : titleIn;
  if (path == m_sFile && title == m_sTitle && !force && (editState != 0) == (m_nEditState == 1))
    return 1;
  m_sTitle = title;
  if (editState) m_bReplaceEdited = 1;

  m_script = script;
  m_sFile = path;
  m_nEditState = editState ? 1 : 0;
  if (m_sConsentFile != m_sFile) {
    m_sConsentFile.clear();
    m_nConsent = -1;
  }

  const bool setup = !forbidDialog && m_script.HasAct(5) >= 0;
  const bool autoRun = setup || (m_pFrame && m_script.m_nOption == 1 && !m_bNoAutoRun);
  // Opening a file must not run code from outside the trusted folders unasked.
  const bool mayRun = !autoRun || MayAutoRun();
  if (setup && mayRun) {
    bool replaced = false;
    if (!RunSetupAction(m_nEditState, replaced)) {
      // A pop-up dialog of its own is gone. One that stays (embedded in a frame, which
      // comes back when the script window closes or no window opened) shows the script
      // it now holds: an empty grid, or another script's cells read back into this
      // script, would be what the person sees and saves.
      if (!m_pFrame && m_bPopup) return 0;
      const int noAutoRun = m_bNoAutoRun;
      m_bNoAutoRun = 1;
      Refill(0, -1);
      m_bNoAutoRun = noAutoRun;
      if (m_pGrid) m_pGrid->ResetDo();
      m_scriptOrig = m_script;
      return 0;
    }
  }

  // The fill previews the current action when auto-preview is on (and allowed above).
  Refill(0, -1);
  if (m_pGrid) m_pGrid->ResetDo();
  m_scriptOrig = m_script;
  if (m_nEditState) ShowReplaceCheck();
  return 1;
}

// ---------------------------------------------------------------- running

int CScriptParamCore::AutoPreview(int fit) {
  if (!m_bAutoPre || m_bNoAutoRun) return 0;
  if (!MayAutoRun()) return 0;
  return OnRunScript(1, fit, false);
}

int CScriptParamCore::OnRunScript(int preview, int fit, bool explicitRun) {
  m_bNoAutoRun = 1;
  ReadBack(preview);
  m_bNoAutoRun = 0;

  if (explicitRun) {
    // The person asked for this run: that is consent to run the file's code.
    m_sConsentFile = m_sFile;
    m_nConsent = 1;
    if (m_bFileBound && !m_nEditState) {
      if (SaveScript(1) == 0) {
        m_bNoAutoRun = 1;
        Refill(0, -1);
        m_bNoAutoRun = 0;
        return 0;
      }
      m_bSetsChanged = 0;
    }
  }

  CRunJScriptOut out(m_script);
  JScript& run = out.m_script;
  if (run.IsValidAct(-1) && run.GetAction(-1).m_bPreviewOnly) preview = 1;
  run.m_bPreviewRun = preview ? 1 : 0;
  out.m_sScriptFile = m_sFile;
  // A preview captures Word output for the preview view instead of opening Word.
  if (preview) out.m_nOutMode = 1;

  if (!run.IsValidAct(-1) || run.GetAction(-1).m_nKind == JAction::kPublic) {
    ClearDrawPreview();
    return 0;
  }
  out.m_sWndName = m_pFrame ? m_pFrame->GetWndName() : m_sRunWndName;
  run.m_nRun2 = 0;

  const int kind = run.GetAction(-1).m_nKind;
  const int view = run.m_actions.GetViewByAct(run.m_nCurAction, run.havePreview());
  CQuor3DCtrl* ctrl = nullptr;
  if (m_pFrame && preview && (kind == JAction::kDrawing || kind == JAction::kBackground))
    ctrl = Prepare3D(view);

  const int ok = CLuaScript::ExecuteScript(run, out, ctrl, nullptr, nullptr);
  AfterRunFocus(false);
  if (!ok) {
    ClearRunWnd();
    // A run the person asked for says why it failed; runs made while values are typed stay quiet.
    if (explicitRun && !out.m_sError.empty())
      plat::Ui().MessageBox(out.m_sError, std::string(), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }

  m_bNoAutoRun = 1;
  Refill(1, -1);
  m_bNoAutoRun = 0;

  if (m_pFrame) {
    ShowFrameView(view >= 0 && view < FrameViewCount() ? view : 0);
    if (!preview && !m_pFrame->OnDrawimage(out)) {
      ClearRunWnd();
      return 0;
    }
    TakeFrameActiveView();
  }

  int resultKind = -1;
  if (preview) {
    switch (kind) {
      case JAction::kDrawing:
      case JAction::kBackground: {
        resultKind = 0;
        JDatabase copy = out.m_db;
        STDGlobeInfo()->RunFunction("ACADENTITY_TO_JIMAGE", std::vector<std::string>(), &copy, 1);
        ShowDrawPreview(copy, fit);
        break;
      }
      case JAction::kWord:
        resultKind = 1;
        if (!run.GetAction(-1).m_bOwnOutput) ShowWordPreview(out.m_baResult);
        break;
      case JAction::kExcel:
        resultKind = 2;
        ShowTablePreview(out.m_table);
        break;
      default:
        break;
    }
  }

  m_bNoAutoRun = 1;
  m_script.m_variables = run.m_variables;
  Refill(1, -1);
  m_bNoAutoRun = 0;

  m_pRunOut = &out;
  if (preview && !m_sPreviewFunc.empty())
    STDGlobeInfo()->RunFunction(m_sPreviewFunc, std::to_string(resultKind), "", "", "", "", "");
  else if (!preview && !m_sDrawFunc.empty())
    STDGlobeInfo()->RunFunction(m_sDrawFunc, "", "", "", "", "", "");
  m_pRunOut = nullptr;

  if (m_pFrame && preview) AfterRunFocus(true);
  ClearRunWnd();
  return ok;
}

int CScriptParamCore::OnButtonRunScript(int button) {
  if (button < 0 || button >= m_nBtnCount) return 0;
  const int remembered = m_pFrame ? FrameCurrentView() : -1;
  if (m_pFrame) ShowFrameViewByButton(button);
  m_script.SetCurrentAction(m_script.m_actions.GetActByButton(button));
  const int ok = OnRunScript(0, 1, true);
  if (ok && m_pFrame && remembered >= 0 && remembered < FrameViewCount()) ShowFrameView(remembered);
  return ok;
}

// ---------------------------------------------------------------- saving

int CScriptParamCore::SaveScript(int check) {
  if (m_bFileBound) {
    if (m_pFrame) return m_pFrame->SaveScriptFile(check);
    const int r = m_script.SaveFile(m_sFile, check);
    return r == JScript::kSaveReloaded || r == JScript::kSaveCancelled ? 0 : r;
  }
  if (!m_pExtScript) return 0;
  if (check && m_script.CheckModify(m_pExtScript)) return 0;
  *m_pExtScript = m_script;
  return 1;
}

int CScriptParamCore::SaveNoSaveCancel() {
  if (m_script != m_scriptOrig && !m_sTitle.empty()) {
    char text[1024];
    std::snprintf(text, sizeof text, "实体 %s\n信息已修改，是否保存?", m_sTitle.c_str());
    // Without a person the changes are kept.
    if (plat::Ui().Question(text, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDYES) ==
        plat::IDYES)
      OnOK();
  }
  return 1;
}

void CScriptParamCore::OnOK() {
  ReadBack(0);
  m_scriptOrig = m_script;
  if (m_bPopup) {
    EndDialog(1);
  } else if (SaveScript(0)) {
    m_bSetsChanged = 0;
  }
  if (!m_sOKFunc.empty()) STDGlobeInfo()->RunFunction(m_sOKFunc, "", "", "", "", "", "");
}

void CScriptParamCore::OnCancel() {
  if (m_bPopup) {
    EndDialog(0);
    return;
  }
  m_script = m_scriptOrig;
  m_bSetsChanged = 0;
  Refill(0, -1);
}

// ---------------------------------------------------------------- download page

std::string CScriptParamCore::DownloadAddress(const std::string& hostIn) {
  std::string host = hostIn;
  while (!host.empty() && (host.front() == ' ' || host.front() == '\t')) host.erase(0, 1);
  while (!host.empty() && (host.back() == ' ' || host.back() == '\t')) host.pop_back();
  auto refuse = [&](const char* why) {
    plat::Ui().MessageBox(std::string("下载地址不可用：") + why, kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return std::string();
  };
  if (host.empty()) return refuse("未设置主机");
  const std::size_t scheme = host.find("://");
  if (scheme != std::string::npos) {
    if (!StartsWithNoCase(host, "https://")) return refuse("只接受 https 地址");
    host = host.substr(scheme + 3);
  }
  const std::size_t slash = host.find('/');
  const std::string authority = host.substr(0, slash);
  std::string path = slash == std::string::npos ? std::string("/") : host.substr(slash);
  if (authority.empty()) return refuse("未设置主机");
  if (authority.find('@') != std::string::npos) return refuse("地址中不能含用户名或密码");
  for (unsigned char ch : host)
    if (ch <= 0x20 || ch >= 0x7F || ch == '?' || ch == '#' || ch == '\\')
      return refuse("主机名无效");
  if (path.back() != '/') path += '/';
  return "https://" + authority + path + "download.php?key=1";
}

std::string CScriptParamCore::ConfiguredDownloadHost() {
  std::string host = "https://www.quorvid.com/";
  plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), kSection, "DownloadHost", host);
  return host;
}
