/*
 * Makes script windows through the factory in s_factory and registers each under its class name
 * and index, so a later request for the same pair brings back the open window instead of making a
 * second one.
 */
#include "Quorcode/CQcWnd.h"

#include "QuorStd/CSTDGlobeInfo.h"

CQcWnd::Factory CQcWnd::s_factory = nullptr;

CQcWnd::~CQcWnd() = default;

const char* CQcWnd::ClassName(Kind kind) {
  switch (kind) {
    case kDlgScript:
      return kDlgScriptClass;
    case kFrmParam:
      return kFrmParamClass;
    default:
      return kFrmScriptClass;
  }
}

void CQcWnd::Register(const std::string& index) {
  m_sWndKey = STDGlobeInfo()->WndGetKey(ClassName(m_nKind), index, 0);
  STDGlobeInfo()->WndSetAt(m_sWndKey, RegObject());
  OnRegistered();
}

CQcWnd* CQcWnd::CreateOrShow(Kind kind, const std::string& index) {
  auto* found = dynamic_cast<CQcWnd*>(STDGlobeInfo()->WndLookUp(ClassName(kind), index));
  // A registered object whose window is gone is not reused; the new one is registered under the
  // same class and index.
  if (found && found->HasWindow()) {
    found->ShowWindow(9);
    return found;
  }
  if (!s_factory) return nullptr;
  CQcWnd* made = s_factory(kind);
  if (made) made->Register(index);
  return made;
}
