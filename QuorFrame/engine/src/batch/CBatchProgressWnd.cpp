#include "QuorFrame/CBatchProgressWnd.h"

#include "QuorStd/CSTDGlobeInfo.h"
#include "runstate/FrameApplication.h"

const char* const CBatchProgressWnd::kDefaultName = "WNDNAME_DLG_BuildProgress";

CBatchProgressWnd::~CBatchProgressWnd() = default;

CBatchProgressWnd* FindBatchProgressWnd(const std::string& name, const std::string& key2) {
  const std::string first = name.empty() ? CBatchProgressWnd::kDefaultName : name;
  auto* wnd = dynamic_cast<CBatchProgressWnd*>(STDGlobeInfo()->WndLookUp(first, key2));
  return wnd && wnd->HasWindow() ? wnd : nullptr;
}

bool IsWindowSession() {
  // By class name: the core must not link the widget library to ask.
  FrameApplication* app = FrameApplication::Get();
  return app && app->Is("QApplication");
}
