#pragma once
// The window action of a script and the script window it asks for, with the answer
// that tells a refusal apart: a window action that opens its own script's window again
// is refused, and the function that asked stops instead of opening something else.
class CRunJScriptOut;
class JScript;

namespace qcfunc {

// 1 the window is wanted (description in out), 0 not wanted, -1 refused as recursive.
int RunWindowAction(CRunJScriptOut& out);
// 1 a window opened, 0 none wanted or no window session, -1 refused as recursive.
int OpenScriptWindowOrRefuse(JScript& script, void* parent, int embed);

}  // namespace qcfunc
