#pragma once
// The suite's window icon, made from the company icon the settings hold.
#include <QIcon>

#include "QuorCtrl/QuorCtrlExport.h"

// Null when no company icon is set or its pixels are incomplete.
QUORCTRL_EXPORT QIcon SuiteIcon();
