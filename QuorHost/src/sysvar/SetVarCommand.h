#pragma once
// The user's way to the system variables at the prompt: SETVAR, and a variable's name
// typed where a command name goes.
#include <string>

#include "cadhost/AcEdCommandStack.h"
#include "cadhost/SysVars.h"

namespace cadhost {

class Host;

// A value as the prompt shows it: numbers with four decimals, points as x,y[,z], texts
// in double quotes.
std::string VariableText(const SysVarValue& v);
// An answer read as a value of the type; false when it is not one.
bool ParseVariableValue(const std::string& answer, int type, SysVarValue& out);
// Shows the variable and, unless it is read only (then it says so), asks for its new
// value: Enter keeps it, a refused value is said and counts as a failed command. False
// when the name is no variable.
bool RunVariable(Host& host, const std::string& name);
void RegisterVariableCommands(AcEdCommandStack& stack);

}  // namespace cadhost
