#pragma once
// What the host's parts register with it when it starts.
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/SysVars.h"

namespace cadhost {

void RegisterDrawingCommands(AcEdCommandStack& stack);
void BindDrawingVariables(SysVars& vars);
void RegisterViewCommands(AcEdCommandStack& stack);

}  // namespace cadhost
