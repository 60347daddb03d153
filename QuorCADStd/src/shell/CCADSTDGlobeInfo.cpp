#include "QuorCADStd/CCADSTDGlobeInfo.h"

#include <cctype>
#include <cstdlib>

#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcEntRad.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaRestricted.h"
#include "cadhost/AcApDocManager.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ImageSetupArray.h"
#include "block/BlockSources.h"
#include "cadhost/AcEditorReactor.h"

namespace {

constexpr const char* kOpenXFile = "QR_OPEN_X_FILE";
constexpr const char* kOpenImageFrame = "QR_OPEN_IMAGE_FRAME";

// The registry's entry: parameter 0 the path, 1 the mode.
void OpenXFileEntry() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  CCADSTDGlobeInfo::OpenXFile(g->GetParameter(0), std::atoi(g->GetParameter(1).c_str()));
}

}  // namespace

int CCADSTDGlobeInfo::OpenXFile(const std::string& path, int mode) {
  std::string ext = CStringOpr::getExt(path);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".dwg" && ext != ".dxf") return CFrameGlobeInfo::OpenXFile(path, mode, 1);
  // The file's model space and its blocks, as the host reads them, one picture each; the
  // drawing window shows the model space.
  ImageSetupArray items;
  CAcJImage::LoadDwgFileImage(items, path, 1, 1, 0);
  if (items.GetSize() == 0) return 0;
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (!g->HasFunction(kOpenImageFrame)) return 0;
  int shown = 0;
  for (int i = 0; i < items.GetSize(); ++i) {
    std::string name = items[i].m_sImgName;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "*model_space") shown = i;
  }
  JDatabase db = items[shown].Database();
  g->RunFunction(kOpenImageFrame, std::vector<std::string>{path, CStringOpr::getNameWithoutPath(path)}, &db, 1);
  return g->GetResult(0) == "1" ? 1 : 0;
}

// Hands view changes to the registered handler. The handler may change the view itself
// (it moves a linked view), so a change while it runs is not handed on again.
struct CCADSTDGlobeInfo::Reactor : AcEditorReactor {
  // Block sources read by a command are kept for that command only.
  void commandEnded(const ACHAR*) override { ReleaseBlockSources(); }
  void commandFailed(const ACHAR*) override { ReleaseBlockSources(); }
  void commandCancelled(const ACHAR*) override { ReleaseBlockSources(); }
  void viewChanged() override {
    if (busy || !STDGlobeInfo()->HasFunction(kViewChanged)) return;
    busy = true;
    STDGlobeInfo()->RunFunction(kViewChanged, std::vector<std::string>(6), nullptr);
    busy = false;
  }
  bool busy = false;
};

CCADSTDGlobeInfo::CCADSTDGlobeInfo() = default;

CCADSTDGlobeInfo::~CCADSTDGlobeInfo() {
  if (m_pReactor) acedEditor->removeReactor(m_pReactor.get());
}

void CCADSTDGlobeInfo::Start() {
  if (!m_bOpenerTaken) {
    m_pFrameOpener = STDGlobeInfo()->FindFunction(kOpenXFile);
    STDGlobeInfo()->AddFunction(kOpenXFile, &OpenXFileEntry, 0);
    m_bOpenerTaken = true;
  }
  if (m_pReactor) return;
  m_pReactor = std::make_unique<Reactor>();
  acedEditor->addReactor(m_pReactor.get());
}

void CCADSTDGlobeInfo::Stop() {
  // Blinking entities get their own look back and the timer ends with the module.
  CAcOpr::StopAllEntsRadiance();
  CAcEntRad::KillBlinkTimer();
  if (m_bOpenerTaken) {
    // The frame library's opener comes back (or none, when there was none).
    if (STDGlobeInfo()->FindFunction(kOpenXFile) == &OpenXFileEntry) {
      if (m_pFrameOpener)
        STDGlobeInfo()->AddFunction(kOpenXFile, m_pFrameOpener, 0);
      else
        STDGlobeInfo()->DelFunction(kOpenXFile);
    }
    m_bOpenerTaken = false;
  }
  ReleaseBlockSources();
  if (!m_pReactor) return;
  acedEditor->removeReactor(m_pReactor.get());
  m_pReactor.reset();
}

namespace {

std::vector<std::string> CommandPieces(const std::string& command) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = command.find('|', start);
    pieces.push_back(command.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return pieces;
}

std::vector<std::string> CommandArguments(const std::vector<std::string>& pieces,
                                          const std::vector<std::string>& parameters) {
  std::vector<std::string> args(pieces.begin() + 1, pieces.end());
  args.insert(args.end(), parameters.begin(), parameters.end());
  return args;
}

bool AnyKey(const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    if (CAcOpr::HasKeyCharacters(t)) return true;
  return false;
}

void SayRefused(const std::string& why) { acutPrintf("\n命令被拒绝: %s", why.c_str()); }

}  // namespace

int CCADSTDGlobeInfo::RunACmd(std::string command, std::vector<std::string>& parameters) {
  if (command.empty()) return 0;
  const std::vector<std::string> pieces = CommandPieces(command);
  // The word alone is typed; every piece and parameter must be free of keys.
  if (pieces[0].find(' ') != std::string::npos || !CAcOpr::IsSuiteCommand(pieces[0])) return 0;
  std::vector<std::string> args = CommandArguments(pieces, parameters);
  if (AnyKey(args)) return 0;
  m_aryCmdParam = std::move(args);
  return CAcOpr::ExecuteCommand(pieces[0]);
}

int CCADSTDGlobeInfo::RunScriptCmd(std::string command, std::vector<std::string>& parameters) {
  if (command.empty()) return 0;
  const std::vector<std::string> pieces = CommandPieces(command);
  // What a script types runs after it, outside the rules a drawing's script runs under.
  if (CLuaRestricted::IsOn()) {
    SayRefused("图中保存的脚本不能向CAD发送命令(" + pieces[0] + ")。");
    return 0;
  }
  std::vector<std::string> args = CommandArguments(pieces, parameters);
  // One text is one command: no line end or other key may type a second one.
  if (CAcOpr::HasKeyCharacters(pieces[0]) || AnyKey(args)) {
    SayRefused("命令文字含有控制字符。");
    return 0;
  }
  if (pieces[0].find(' ') == std::string::npos && CAcOpr::IsSuiteCommand(pieces[0]))
    return RunACmd(std::move(command), parameters);
  // A command, not an expression or a transparent command run inside another.
  const std::size_t word = pieces[0].find_first_not_of(" _.");
  if (word == std::string::npos || pieces[0][word] == '(' || pieces[0][word] == '\'') {
    SayRefused("只发送CAD命令, 不发送表达式(" + pieces[0] + ")。");
    return 0;
  }
  // The user's own script starts a host command as the user would type it: the text
  // with its answers, then Enter.
  m_aryCmdParam = std::move(args);
  CAcOpr::EnableCAD();
  CAcOpr::SendAcadCommand(27);
  CAcOpr::SendAcadCommand(pieces[0]);
  CAcOpr::SendAcadCommand(13);
  return 1;
}

int CCADSTDGlobeInfo::RunACmd(std::string command, std::string p1, std::string p2, std::string p3, std::string p4,
                              std::string p5, std::string p6) {
  std::vector<std::string> params;
  for (std::string* p : {&p1, &p2, &p3, &p4, &p5, &p6})
    if (!p->empty()) params.push_back(std::move(*p));
  return RunACmd(std::move(command), params);
}

int CCADSTDGlobeInfo::InitDwgSetting() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !acDocManager || !acDocManager->document(db)) return 0;
  const double draw = CAcDwgSet::GetDrawScale(db), plot = CAcDwgSet::GetPlotScale(db);
  CAcDwgSet::SetDrawScale(draw, db);
  CAcDwgSet::SetPlotScale(plot, db);
  CJDwgSet::SetDrawScale(draw);
  CJDwgSet::SetPlotScale(plot);
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  for (const JLayer& layer : frame->m_arSysLayer) CAcDwgSet::GetLayer(layer.LayerTag, db);
  for (const JFont& font : frame->m_arSysFont) CAcDwgSet::GetTextStyle(font.TextTag, db);
  CAcDwgSet::GetDimStyle("", JDimScale(draw, plot, CAcDwgSet::GetUnitScale(-1, db)), db);
  return 1;
}

CTabPanelBase::~CTabPanelBase() = default;

int CCADSTDGlobeInfo::RefreshTabPanel(const std::string& choose) {
  if (!m_pTabPanel || !m_pTabPanel->HasWindow()) return 0;
  m_pTabPanel->RefreshCurOption(choose);
  return 1;
}

std::string CCADSTDGlobeInfo::GetACmdParameter(int i) const {
  return i >= 0 && i < GetACmdParameterCount() ? m_aryCmdParam[i] : std::string();
}

CCADSTDGlobeInfo* CADSTDGlobeInfo() {
  // Never destroyed: a host made on first use unloads the module from its exit handler,
  // after this library's own statics have gone, and the unload still stops through it.
  static CCADSTDGlobeInfo* const info = new CCADSTDGlobeInfo;
  return info;
}
