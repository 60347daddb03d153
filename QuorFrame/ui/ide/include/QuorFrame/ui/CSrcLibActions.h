#pragma once
// The insert commands of a source-library frame as actions for its label tool bar:
// their texts, command ids and keys (Ctrl+E the current page, Ctrl+W the selected
// code). They are enabled exactly when the frame serves a target; triggering one
// calls run with its command id (CScriptSrcLib::Command).
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QAction;
class QWidget;

class QUORFRAMEUI_EXPORT CSrcLibActions {
 public:
  static constexpr const char* kIdProperty = "commandId";
  // The actions, owned by owner and added to it (so their keys work in its window),
  // in tool-bar order.
  static std::vector<QAction*> Create(QWidget* owner, const std::string& targetKey,
                                      std::function<void(int)> run);
};
