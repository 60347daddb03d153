/*
 * Turns the parameters of the running script's current call into numbers, files, point lists and
 * point tables. The two point readers append to the caller's container and report failure only by
 * adding nothing, at times with a message box. Each tries its sources in a fixed order and stops
 * at the first that matches, so the order decides what an ambiguous text means. Variables come
 * from the running script, or from a script file that is kept in the run's list after its first
 * read.
 */
#include "qcmodel/ModelArgs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JSolid.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace qcmodel {

namespace {

constexpr const char* kCannotOpen = "无法打开文件";

void ReplaceAll(std::string& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    plat::Ui().MessageBox(kCannotOpen, std::string(), plat::MB_OK);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode keeps the CR of a CRLF ending; left in place, it would make the last field
    // "3\r", which FiniteField turns down.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

enum class PointLine { Blank, Point, Bad };

// A field that is a finite number as a whole ("12.5", not "12abc", "nan" or "inf").
bool FiniteField(const std::string& f, double& v) {
  const char* b = f.c_str();
  char* e = nullptr;
  v = plat::CStrtod(b, &e);
  return e != b && *e == 0 && std::isfinite(v);
}

// One line of a point file: x, y and z separated by commas, blanks or tabs (further
// fields are passed over).
PointLine ReadPointLine(std::string line, JPoint3d& p) {
  ReplaceAll(line, ',', ' ');
  ReplaceAll(line, '\t', ' ');
  std::vector<std::string> pieces, fields;
  CStringOpr::SpliteStrToAry(line, " ", pieces);
  // Dropping empty pieces lets "1, 2, 3" read as three fields, but it also closes gaps: "1,,3" has
  // two fields and is Bad, not a point with y = 0.
  for (const std::string& f : pieces)
    if (!f.empty()) fields.push_back(f);
  if (fields.empty()) return PointLine::Blank;
  if (fields.size() < 3) return PointLine::Bad;
  double v[3];
  for (int k = 0; k < 3; ++k)
    if (!FiniteField(fields[static_cast<size_t>(k)], v[k])) return PointLine::Bad;
  p = JPoint3d(v[0], v[1], v[2]);
  return PointLine::Point;
}

std::string SkippedLinesText(const std::string& file, const std::vector<int>& lines) {
  std::string which;
  // Only the first ten line numbers are listed, to keep the message short; the count in the text
  // still covers them all.
  const size_t shown = std::min<size_t>(lines.size(), 10);
  for (size_t i = 0; i < shown; ++i) which += (i ? "," : "") + std::to_string(lines[i]);
  if (shown < lines.size()) which += ",...";
  return "点文件" + file + "中有" + std::to_string(lines.size()) + "行不是三个数，已跳过（第" +
         which + "行）";
}

// The running script's variable of exactly that name, or null.
const JVariable* FindVariable(const JScript* script, const std::string& name) {
  if (!script || name.empty()) return nullptr;
  const int at = script->m_variables.FindVariableByName(name);
  if (at < 0 || at >= script->m_variables.GetSize()) return nullptr;
  return &script->m_variables[at];
}

// The script document of a script file, read once per run into the run's list.
const JScript* LoadedScript(const std::string& path) {
  CRunningScript* rs = RunningScript();
  JScriptArray& loaded = rs->m_scripts;
  for (int i = 0; i < loaded.GetSize(); ++i)
    if (CStringOpr::comparePathString(loaded[i].m_sFilePath, path, 0)) return &loaded[i];
  JScript script;
  // A failed read leaves no entry in the list, so the next call for the same path tries the file
  // again.
  if (!script.ReadFile(path, 0)) return nullptr;
  script.m_sFilePath = path;
  loaded.Add(script);
  // The pointer goes to the list's element, since the local document ends with this call.
  return &loaded[loaded.GetSize() - 1];
}

void AppendTableVariable(JPoint3dTable& table, const JVariable* var) {
  if (!var || var->m_nType != 2 || !var->m_pVarArray) return;
  const CTableParam& sets = var->m_pVarArray->m_sets;
  for (int r = 0; r < sets.GetSize(); ++r) {
    JPoint3dArray row;
    // One cell text makes one point, and a row without cells still adds an empty list, so table
    // rows keep their numbers.
    for (int c = 0; c < sets[r].GetSize(); ++c) row.Add(JPoint3d(sets[r][c].m_sText));
    table.Add(row);
  }
}

}  // namespace

bool LeadingInt(const std::string& text, int& out) {
  bool found = false;
  const int v = plat::CLeadingInt(text, &found);
  // Without a number, out keeps the caller's value.
  if (found) out = v;
  return found;
}

int ParamInt(int i) {
  int v = 0;
  return LeadingInt(Param(i), v) ? v : 0;
}

double ParamNum(int i) { return plat::CAtof(Param(i).c_str()); }

CRunJScriptOut* Out() { return RunningScript()->m_pOut; }

JDatabase* OutDb() {
  CRunJScriptOut* out = Out();
  return out ? &out->m_db : nullptr;
}

std::string ExistingFile(const std::string& text) {
  if (text.empty()) return std::string();
  const std::string path = RunningScript()->GetAbsolutePath(text);
  std::error_code ec;
  // With the error code, a path that can't be examined counts as no file instead of throwing.
  return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

bool IsPointListText(const std::string& text) {
  // One comma anywhere is enough: "1,2:3" passes, "5" fails here, and "1,2,3,4" fails below for
  // its four coordinates.
  if (text.find(',') == std::string::npos) return false;
  std::vector<std::string> points;
  CStringOpr::SpliteStrToAry(text, ":", points);
  for (const std::string& p : points) {
    std::vector<std::string> coords;
    CStringOpr::SpliteStrToAry(p, ",", coords);
    if (coords.empty() || coords.size() > 3) return false;
    for (const std::string& c : coords)
      if (!CStringOpr::IsNumber(c)) return false;
  }
  return true;
}

void ReadPointList(JPoint3dArray& points, int index, int valueIndex, bool strictLiteral) {
  const std::string text = Param(index);
  if (text.empty()) return;
  // A file comes before a variable of the same name, and one that can't be opened ends the call
  // without trying the variable.
  const std::string file = ExistingFile(text);
  if (!file.empty()) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) return;
    std::vector<int> skipped;
    bool first = true;
    for (size_t n = 0; n < lines.size(); ++n) {
      JPoint3d p;
      const PointLine kind = ReadPointLine(lines[n], p);
      // Blank lines leave first set, so a header may follow them: with "", "x y z", "1 2 3" the
      // second line is passed over silently and the third gives the point.
      if (kind == PointLine::Blank) continue;
      if (kind == PointLine::Point) {
        points.Add(p);
      } else if (!first) {
        // Read as 0 such a line would put a point at the origin or give the surface
        // a hole; either way every answer near it would be wrong.
        skipped.push_back(static_cast<int>(n) + 1);
      }
      // A first line that is no point is the column header.
      first = false;
    }
    // One message after the loop covers the whole file; the good points are already in the list by
    // then.
    if (!skipped.empty())
      plat::Ui().MessageBox(SkippedLinesText(file, skipped), std::string(), plat::MB_OK);
    return;
  }
  if (const JVariable* var = FindVariable(RunningScript()->m_pCurScript, text)) {
    var->GetValue(points, valueIndex);
    return;
  }
  if (strictLiteral && !IsPointListText(text)) return;
  points.SetDataByString(text, ":");
}

void ReadPointTable(JPoint3dTable& table, int index, int valueIndex, const std::string& variable) {
  const std::string text = Param(index);
  // A numeric text is taken as an entity id and nothing else: if it names no solid the call ends,
  // and a file or variable called "12" is not tried.
  if (CStringOpr::IsNumber(text)) {
    int id = 0;
    LeadingInt(text, id);
    JDatabase* db = OutDb();
    JImage* e = db ? db->OpenId(id) : nullptr;
    if (!e || e->IsA() != "SOLID") return;
    STDGlobeInfo()->SetResult(Num(id));
    const JFace3dArray& faces = static_cast<JSolid*>(e)->m_Faces;
    // valueIndex is handed to GetPoint here and has no effect on the file and variable sources
    // below.
    for (int f = 0; f < faces.GetSize(); ++f) table.Add(faces[f].m_aVertex.GetPoint(valueIndex));
    return;
  }
  const JScript* script = RunningScript()->m_pCurScript;
  std::string name = text;
  const std::string file = ExistingFile(text);
  if (!file.empty()) {
    if (variable.empty()) {
      std::vector<std::string> lines;
      if (!ReadLines(file, lines)) return;
      for (std::string& line : lines) {
        ReplaceAll(line, ' ', ',');
        // Blanks join coordinates and tabs part points, so "1 2 3\t4 5 6" becomes "1,2,3:4,5,6", a
        // row of two points. This differs from ReadPointList, where a tab separates coordinates.
        ReplaceAll(line, '\t', ':');
        JPoint3dArray row;
        row.SetDataByString(line, ":");
        table.Add(row);
      }
      return;
    }
    // If the script file can't be read, script is null; FindVariable and AppendTableVariable both
    // accept null, so the table stays as it was.
    script = LoadedScript(file);
    name = variable;
  }
  // When no file matched, name is still the parameter's own text, looked up in the running script,
  // and the variable argument plays no part.
  AppendTableVariable(table, FindVariable(script, name));
}

}  // namespace qcmodel
