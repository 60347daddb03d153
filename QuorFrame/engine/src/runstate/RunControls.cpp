#include "QuorFrame/RunControls.h"

#include "QuorFrame/IScriptVarWnd.h"

CProgressCtrl::~CProgressCtrl() = default;
CStatusBar::~CStatusBar() = default;
