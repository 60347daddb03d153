#pragma once
// Argument reading and answers shared by the model script functions: parameters of the
// registry call in progress as texts and numbers, numbers written back, and the point
// readers through which a script passes points as a file, a variable or literal text.
#include <string>

#include "qcfunc/QcFuncUtil.h"

class CRunJScriptOut;
class JDatabase;
class JPoint3dArray;
class JPoint3dTable;

namespace qcmodel {

// Parameter i of the call in progress ("" beyond the list), a number as the functions
// answer it, and one text answered as result 0: the same as every script function's.
using qcfunc::Answer;
using qcfunc::Num;
using qcfunc::Param;

// The leading decimal integer of parameter i (blanks skipped, clamped to int); 0 when
// there is none.
int ParamInt(int i);
// The leading decimal number of parameter i in the "C" locale; 0 when there is none.
double ParamNum(int i);
// True when the text starts (after blanks) with a decimal integer, which goes to out.
bool LeadingInt(const std::string& text, int& out);

// The collector of the run in progress, or null outside a run.
CRunJScriptOut* Out();
// The output database of the run in progress, or null outside a run.
JDatabase* OutDb();

// The regular file a parameter names, made absolute against the running script's
// folder; "" when there is none.
std::string ExistingFile(const std::string& text);

// True when the text is points in the list form: ":"-separated points of one to three
// numbers joined by ",", with at least one "," in the text.
bool IsPointListText(const std::string& text);

// Appends the points parameter index denotes: a point file (one point a line, three
// numbers; a first line that is none is its header, any later one is skipped and named
// in a message, never read as 0), a variable of the running script, or else the text
// read as a point list (which replaces what the list held). With strictLiteral the text
// is read as points only when it has the list form (IsPointListText), so a plain name
// gives no point.
void ReadPointList(JPoint3dArray& points, int index, int valueIndex, bool strictLiteral = false);

// Appends one point list per face of a solid whose id parameter index holds (result 0
// then becomes the id), per line of a point file, or per row of a table variable (of a
// script file when variable is given, else of the running script).
void ReadPointTable(JPoint3dTable& table, int index, int valueIndex, const std::string& variable);

}  // namespace qcmodel
