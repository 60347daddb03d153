#include "QuorCADStd/CCADSTDGlobeInfo.h"

#include <cctype>
#include <cstdlib>

#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcEntRad.h"
#include "QuorFrame/CFrameGlobeInfo.h"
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
  JDatabase db = items[shown].m_Database;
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

int CCADSTDGlobeInfo::RunACmd(std::string command, std::vector<std::string>& parameters) {
  if (command.empty()) return 0;
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = command.find('|', start);
    pieces.push_back(command.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // The word alone is typed; every piece and parameter must be free of keys.
  if (pieces[0].find(' ') != std::string::npos || !CAcOpr::IsSuiteCommand(pieces[0])) return 0;
  std::vector<std::string> args(pieces.begin() + 1, pieces.end());
  args.insert(args.end(), parameters.begin(), parameters.end());
  for (const std::string& a : args)
    if (CAcOpr::HasKeyCharacters(a)) return 0;
  m_aryCmdParam = std::move(args);
  return CAcOpr::ExecuteCommand(pieces[0]);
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

std::string CCADSTDGlobeInfo::GetACmdParameter(int i) const {
  return i >= 0 && i < GetACmdParameterCount() ? m_aryCmdParam[i] : std::string();
}

CCADSTDGlobeInfo* CADSTDGlobeInfo() {
  // Never destroyed: a host made on first use unloads the module from its exit handler,
  // after this library's own statics have gone, and the unload still stops through it.
  static CCADSTDGlobeInfo* const info = new CCADSTDGlobeInfo;
  return info;
}
