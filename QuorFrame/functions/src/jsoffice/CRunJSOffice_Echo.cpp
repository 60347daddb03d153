// Echo output: formatted text, pictures and RTF files into the rich-text views of the
// run's output window, and OBJ models into the run's output database.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IOutputWindow.h"
#include "QuorFrame/IRichTextView.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/STDStartUp.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "jsoffice/EchoFormat.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// Pane positions beyond this end the search of a run-time window.
constexpr int kMaxPanePos = 50000;

// The vector has exactly count entries, so callers index it without a check. The texts are copies,
// which later RunFunction calls cannot change.
std::vector<std::string> Params(int count) {
  std::vector<std::string> p;
  for (int i = 0; i < count; ++i) p.push_back(STDGlobeInfo()->GetParameter(i));
  return p;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string NumberText(double v) { return CStringOpr::TrimZero(v, -1, 1); }

// Echo calls answer "1" when the output reached a view. Without any window nothing can
// show it: the run is told once, so a batch does not lose its output unnoticed.
bool NoView(const IRichTextView* view) {
  // Set before any test, so a caller that returns early after this call has already answered "0".
  STDGlobeInfo()->SetResult(std::string("0"));
  if (view) return false;
  int type = -1;
  // A window without a matching view is a wrong address, not a run without a window, so no warning
  // is given.
  if (RunningScript()->FindWnd(&type)) return true;
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (out && out->m_bEchoWarned) return true;
  if (out) out->m_bEchoWarned = 1;
  plat::Ui().Diagnostic("echo output needs a window: the echo functions write nothing in a run without one");
  return true;
}

void Done(bool ok) { STDGlobeInfo()->SetResult(std::string(ok ? "1" : "0")); }

}  // namespace


IScriptWindow* CRunJSOffice::FindScriptWindow() {
  int type = -1;
  CRegWnd* wnd = RunningScript()->FindWnd(&type);
  return type == IScriptVarWnd::kScriptWindow ? dynamic_cast<IScriptWindow*>(wnd) : nullptr;
}

// Looks for a pane by id among those of kind sType, from *pIndex on. Without an id match the first
// pane of that kind stands in. With kind "view" at positions 2 (id 3) and 5 (id 7), id 7 gives
// position 5 and id 9 gives position 2. *pIndex receives the position, or -1 when there is none.
IOutPane* CRunJSOffice::FindOutWnd(int nId, const std::string& sType, int* pIndex) {
  auto* window = dynamic_cast<IOutPanes*>(FindScriptWindow());
  if (!window) {
    if (pIndex) *pIndex = -1;
    return nullptr;
  }
  // The window itself counts as a pane, whatever its kind; *pIndex is left unchanged here.
  if (window->OutPaneId() == nId) return window;
  const int start = pIndex && *pIndex > 0 ? *pIndex : 0;
  int firstOfKind = -1;
  for (int pos = start; pos < window->OutPaneCount(); ++pos) {
    IOutPane* pane = window->OutPaneAt(pos);
    if (!pane || pane->OutPaneKind() != sType) continue;
    if (pane->OutPaneId() == nId) {
      if (pIndex) *pIndex = pos;
      return pane;
    }
    if (firstOfKind < 0) firstOfKind = pos;
  }
  if (pIndex) *pIndex = firstOfKind;
  return firstOfKind < 0 ? nullptr : window->OutPaneAt(firstOfKind);
}

// The numbers depend on the window. In an editor or run frame nStart is the first tab position to
// try and nIndex is not used; in a script window nStart is a pane id and nIndex goes to the pane's
// FindView.
IOutView* CRunJSOffice::FindOutWnd(int nStart, int nIndex, const std::string& sKind) {
  int type = -1;
  CRegWnd* wnd = RunningScript()->FindWnd(&type);
  if (!wnd) return nullptr;
  if (type == IScriptVarWnd::kEditorFrame || type == IScriptVarWnd::kRunFrame) {
    auto* frame = dynamic_cast<IOutFrame*>(wnd);
    if (!frame) return nullptr;
    if (IOutTabView* tabs = frame->GetOutTabView()) {
      for (int pos = nStart; pos < tabs->GetViewCount(); ++pos) {
        // A start of -1 is allowed: negative positions are passed over and the search begins at
        // tab 0.
        IOutView* view = pos >= 0 ? tabs->GetView(pos) : nullptr;
        if (!view) continue;
        if (sKind.empty()) return view;
        if (IOutView::MatchesKind(view, sKind.c_str())) {
          tabs->SetCurView(pos);
          return view;
        }
      }
    }
    // Only an editor frame has a fallback, its own word view, and it is given whatever kind was
    // asked for.
    return type == IScriptVarWnd::kEditorFrame ? frame->GetOwnWordView() : nullptr;
  }
  if (!dynamic_cast<IOutPanes*>(FindScriptWindow())) return nullptr;
  int position = 0;
  // Each round resumes behind the last pane tried. When the window itself carries the id, position
  // is not moved by the lookup, so the cap is what ends a fruitless search.
  while (position >= 0 && position < kMaxPanePos) {
    IOutPane* pane = FindOutWnd(nStart, "view", &position);
    if (!pane || position < 0) return nullptr;
    const int viewPos = pane->FindView(nIndex, sKind);
    if (viewPos != -1 && pane->OutPaneTabs()) return pane->OutPaneTabs()->GetView(viewPos);
    ++position;
  }
  return nullptr;
}

IRichTextView* CRunJSOffice::FindWordWnd(const std::string& sAddress) {
  std::string view;
  std::string pane = CStringOpr::SpliteString(sAddress, ".", &view);
  // With no pane named, -1 scans a frame from its first tab; in a script window it falls back to
  // the first "view" pane unless something has that id.
  if (pane.empty()) pane = "-1";
  return dynamic_cast<IRichTextView*>(
      FindOutWnd(echo::ToInt(pane), echo::ToInt(view), std::string("word")));
}

void CRunJSOffice::echoText() {
  const std::vector<std::string> p = Params(3);
  IRichTextView* view = FindWordWnd(p[2]);
  if (NoView(view)) return;
  // Moved first, so the formats read next are those at the end of the text, where the output goes.
  view->MoveToEnd();
  RichParaFormat para = view->GetParaFormat();
  RichCharFormat chr = view->GetSelCharFormat();
  // Defaults go in before ApplyTextFormat, so that the script's format can override them.
  echo::SetTextDefaults(chr);
  std::string text = p[0];
  echo::ApplyTextFormat(p[1], chr, para, text, [view] {
    view->ClearAll();
    view->MoveToEnd();
  });
  // Both formats are set before the insertion, so the new text takes them on.
  view->SetParaFormat(para);
  view->SetSelCharFormat(chr);
  view->ReplaceSel(echo::NormaliseBreaks(text));
  Done(true);
}

// p[0] is either the path of an existing picture or, failing that, a text handed to a registered
// function that draws the picture into a temporary file.
void CRunJSOffice::echoImage() {
  const std::vector<std::string> p = Params(3);
  IRichTextView* view = FindWordWnd(p[2]);
  if (NoView(view)) return;
  echo::ImageFormat f = echo::ParseImageFormat(p[1]);
  CSTDGlobeInfo* globe = STDGlobeInfo();

  std::string picture;
  bool ownFile = false;
  bool made = false;
  const std::string source = p[0].empty() ? std::string() : RunningScript()->GetAbsolutePath(p[0]);
  if (IsRegularFile(source)) {
    picture = source;
    made = true;
  } else {
    // A private, unique name: nothing else can read or replace the picture meanwhile.
    picture = plat::UniqueTempPath("QrQcWmf", f.ext);
    ownFile = true;
    // Success needs both a completed call and a first result of "1".
    auto ran = [&](const char* name, const std::vector<std::string>& args, void* object) {
      globe->SetResult(std::vector<std::string>());  // no stale "1" of an earlier call
      return globe->RunFunction(name, args, object) && globe->GetResult(0) == "1";
    };
    if (plat::EqualsNoCase(f.ext, "wmf")) {
      made = ran("QC_SaveWmfImage",
                 {p[0], picture, NumberText(f.width), NumberText(f.height), "", ""}, nullptr);
      if (made) {
        f.width = plat::CAtof(globe->GetResult(1).c_str());
        f.height = plat::CAtof(globe->GetResult(2).c_str());
      }
    } else if (f.is3d) {
      // Lives on the stack and is passed by address, so the handler may use it only until
      // RunFunction returns.
      echo::Picture3DRequest request;
      request.ids = p[0];
      request.path = picture;
      request.format = f;
      request.db = RunningScript()->m_pOut ? &RunningScript()->m_pOut->m_db : nullptr;
      made = ran(echo::kSave3DPicture, {p[0], picture}, &request);
    } else {
      made = ran("QC_SaveBitmap",
                 {p[0], picture, NumberText(f.width), NumberText(f.height), f.view, f.back},
                 nullptr);
    }
    // A function that answered "1" without writing the file made nothing.
    made = made && IsRegularFile(picture);
  }
  if (made) {
    view->MoveToEnd();
    view->InsertPicture(picture);
  }
  // Only the temporary file is removed, never the script's own picture, and only after the view
  // has inserted it. This also clears up after a failed drawing.
  if (ownFile) {
    std::error_code ec;
    std::filesystem::remove(picture, ec);
  }
  // Comes last because the nested calls have overwritten the result that NoView set.
  Done(made);
}

void CRunJSOffice::echoOpen() {
  const std::vector<std::string> p = Params(3);
  IRichTextView* view = FindWordWnd(p[2]);
  // NoView has to be tested first: it sets the "0" that this and the next early return leave as
  // the answer.
  if (NoView(view) || p[0].empty()) return;
  // The file checked is the file loaded: the path as the run's folder resolves it.
  const std::string path = RunningScript()->GetAbsolutePath(p[0]);
  std::string rtf;
  if (!IsRegularFile(path) || !plat::ReadWholeFile(path, rtf)) return;
  view->LoadRTF(rtf);
  Done(true);
}

// Needs no window, unlike the echo calls. The answer is the text of the loaded entities' ids, and
// it is empty when the run has no output object or no file is named.
void CRunJSOffice::InsertFile() {
  const std::vector<std::string> p = Params(4);
  CRunJScriptOut* out = RunningScript()->m_pOut;
  std::string ids;
  if (out && !p[0].empty())
    ids = JImage::EntID2String(J3DFile::ObjLoadFile(RunningScript()->GetAbsolutePath(p[0]), out->m_db, JMatrix()));
  STDGlobeInfo()->SetResult(ids);
}

void CRunJSOffice::ConvertFile() { (void)Params(4); }
