#include "Quorsheet/CQSGlobeInfo.h"

#include <memory>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorsheet/CSheetEditor.h"
#include "shell/SheetCommands.h"

CSheetEditor::Factory CSheetEditor::s_factory = nullptr;
CSheetEditor::Factory CSheetEditor::s_importFactory = nullptr;
CSheetEditor::NewTable CSheetEditor::s_newTable = nullptr;
CSheetEditor::~CSheetEditor() = default;

namespace {
// A plain pointer, not an object with a destructor: a host made before this module (the
// process's fallback host) unloads it after the process's statics are gone, and the
// window module's unload still asks for the object. Nothing is allocated until the
// module loads, and its unload frees it, so an unloaded module leaves nothing behind.
CQSGlobeInfo* g_globeInfo = nullptr;
}  // namespace

CQSGlobeInfo* QSGlobeInfo() { return g_globeInfo; }

namespace sheetcmd {
void MakeGlobeInfo() {
  if (!g_globeInfo) g_globeInfo = new CQSGlobeInfo();
}
void DropGlobeInfo() {
  delete g_globeInfo;
  g_globeInfo = nullptr;
}
}  // namespace sheetcmd

CQSGlobeInfo::CQSGlobeInfo() = default;
CQSGlobeInfo::~CQSGlobeInfo() = default;

std::string CQSGlobeInfo::GetSettFile() { return STDGlobeInfo()->GetLocaPath() + "Quorsheet.ini"; }

void CQSGlobeInfo::Init(const std::string& modulePath) {
  const size_t cut = modulePath.find_last_of("/\\");
  m_sPath = cut == std::string::npos ? modulePath : modulePath.substr(0, cut + 1);
  // Keep-existing: a module loaded earlier keeps its own entry of the name.
  STDGlobeInfo()->AddFunction(kOpenFunction, &sheetcmd::OpenOKTABLEDlgFunction, 1);
}

void CQSGlobeInfo::Close() {
  STDGlobeInfo()->DelFunction(kOpenFunction);
  CloseWindows();
}

void CQSGlobeInfo::CloseWindows() {
  if (m_pEditor && m_pEditor->HasWindow()) m_pEditor->DestroyWindow();
  m_pEditor = nullptr;
  STDGlobeInfo()->WndBatchDestroy(kEditorWindow);
  STDGlobeInfo()->WndBatchDestroy(kImportWindow);
  STDGlobeInfo()->WndBatchDestroy("CTableDlg");
  ReleaseFrame();
}

void CQSGlobeInfo::SetFrame(CRegWnd* frame) {
  m_pFrame = frame;
  m_frameLife = frame ? frame->LifeToken() : std::weak_ptr<void>();
}

void CQSGlobeInfo::ReleaseFrame() {
  CRegWnd* frame = Frame();
  // Emptied first: closing the frame comes back here through its own closing step.
  SetFrame(nullptr);
  if (frame && frame->HasWindow()) frame->DestroyWindow();
}

void CQSGlobeInfo::OpenOKTABLEDlg(CTableParam table, std::string followUp, std::string windowName, int kind) {
  m_bFunctionTable = 0;
  // A command typed after OK runs once the script is over, outside a drawing script's
  // rules: such a script gets the editor without it.
  if (kind == 0 && !followUp.empty() && CLuaRestricted::RefuseProgram("QS_OpenOKTABLEDlg " + followUp))
    followUp.clear();
  auto* editor = dynamic_cast<CSheetEditor*>(STDGlobeInfo()->WndLookUp(kEditorWindow, windowName));
  if (!editor || !editor->HasWindow()) {
    if (!CSheetEditor::s_factory) {
      sheetcmd::Print(sheetcmd::kDialogIsClose);
      return;
    }
    editor = CSheetEditor::s_factory();
    if (!editor) return;
    editor->m_TableParam = std::move(table);
    editor->m_nOpenMode = 1;
    editor->m_nFunctionMode = 2;
    if (!windowName.empty()) editor->m_sWindowName = editor->m_sWndKey = windowName;
    editor->InitDialog();
    editor->ShowNormal();
    STDGlobeInfo()->WndSetAt(kEditorWindow, windowName, editor);
  } else {
    editor->m_TableParam = std::move(table);
    editor->m_nOpenMode = 1;
    editor->m_nFunctionMode = 2;
    editor->InitDialog();
    editor->m_sWndKey = windowName;
    editor->ShowNormal();
  }
  editor->m_sFollowUp = std::move(followUp);
  editor->m_nFollowUpKind = kind;
}
