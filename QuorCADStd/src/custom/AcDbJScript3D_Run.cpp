// Running the script a script entity keeps, and turning its output into the entity's
// kept lists. The script came with the drawing: it runs only where the host's trust rule
// allows (or when the user gave it in this session), and a run that is refused or fails
// leaves what the entity showed before.
#include <map>
#include <string>
#include <vector>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CLuaVarReadBack.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CallJScript.h"
#include "QuorCADStd/DrawingScriptRun.h"
#include "QuorView/JDimLinear.h"
#include "ScriptOutToHost.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbText.h"
#include "cadhost/DrawingScripts.h"
#include "cadhost/TextMetrics.h"

namespace {

// One rebuild at a time in the process: a draw during a rebuild shows the kept entities.
bool g_rebuilding = false;

// Drawings and scripts whose run the trust rule refused this session: the refusal is
// said once, later draws show the kept entities without asking again.
std::map<std::string, bool>& Refused() {
  static std::map<std::string, bool> refused;
  return refused;
}

void CodeOf(const JScript& script, std::string& text, int depth) {
  if (depth > CLuaScript::kMaxCallDepth) return;
  for (int i = 0; i < script.m_actions.GetSize(); ++i) {
    const JAction& a = script.m_actions[i];
    text += "\x01" + a.m_sName + "\x02" + std::to_string(a.m_nKind) + "\x02";
    for (const std::string& line : a.m_asCode) text += line + "\n";
  }
  for (const CallJScriptArray* calls : {&script.m_callScripts, &script.m_callScripts2})
    for (int i = 0; i < calls->GetSize(); ++i) {
      text += "\x03" + (*calls)[i].m_sName + "\x03";
      CodeOf((*calls)[i].m_script, text, depth + 1);
    }
}

bool Has2D3D(const JScript& script) {
  return script.IsValidAct(-1) && script.GetAction(-1).m_b2D3D;
}

// Before the display lists are made: dimensions take the run's dimension style and
// scale, and come with their exploded lines and arrows (no texts, the dimension keeps its
// own) marked "ForWorldDraw", shown as plain geometry beside the dimension.
void PrepareDimensions(JDatabase& db) {
  if (db.m_DimStyle.m_font.StyleName.empty())
    db.m_DimStyle.m_font = db.m_FontArray.GetStyleBySymbol("尺寸标注");
  JImageArray& list = db.m_ImageArray;
  for (int i = list.GetSize() - 1; i >= 0; --i) {
    JImage* img = list[i];
    if (!img || img->IsA() != JDimLinear::desc()) continue;
    auto* dim = static_cast<JDimLinear*>(img);
    // A dimension's style always has a name (the built-in one's too); one of its own is
    // told by its text style, as the model's own preparation tells it, so that the lines
    // shown beside it are drawn in the style the dimension itself is drawn in.
    if (dim->m_style.m_font.TextTag.empty()) dim->m_style = db.m_DimStyle;
    if (!dim->m_sScaleSymbol.empty() && db.m_DimScaleArray.GetSize() > 0)
      dim->m_scale = db.m_DimScaleArray.GetStyleBySymbol(dim->m_sScaleSymbol);
    JImageArray pieces = dim->explode();
    pieces.DelByType("TEXT", 1, 1);
    pieces.SetXData("ForWorldDraw", "-1");
    list.Append(pieces);
  }
}

// The folder a drawing's script may read ("" for an unsaved drawing).
std::string DrawingFolder(const AcDbDatabase* db) {
  const std::string file = db ? db->filename() : std::string();
  const size_t slash = file.find_last_of('/');
  return file.empty() || file[0] != '/' || slash == std::string::npos ? std::string()
                                                                        : file.substr(0, slash);
}

void Say(const std::string& why) {
  acutPrintf("\n脚本实体的脚本运行失败，保留上次的图形：%s\n", why.c_str());
}

}  // namespace

std::string AcDbJScript3D::CodeText() const {
  std::string text;
  CodeOf(m_script, text, 0);
  return text;
}

int AcDbJScript3D::MayRunWithoutAsking() const {
  if (m_bGiven) return 1;
  AcDbDatabase* db = database();
  return db && cadhost::IsDrawingScriptTrusted(db, Origin()) ? 1 : 0;
}

int AcDbJScript3D::MayRun() const {
  if (m_bGiven) return 1;
  if (m_bDrawing) return MayRunWithoutAsking();
  AcDbDatabase* db = database();
  const std::string code = CodeText(), origin = Origin();
  const std::string key = (db ? db->filename() : std::string()) + '\0' + origin + '\0' + code;
  if (Refused().count(key)) return 0;
  if (cadhost::MayRunDrawingScript(db, code, origin)) return 1;
  Refused()[key] = true;
  return 0;
}

int AcDbJScript3D::ExecuteScriptIn(CRunJScriptOut& out, int databaseRun,
                                   std::vector<std::string>& lines, int threeD) {
  if (!MayRun()) {
    m_sLastError = "the drawing's script may not run here";
    return 0;
  }
  JScript& s = out.m_script;
  s.m_asRunLines1 = lines;
  s.m_asRunLines1.push_back("nCustomEnt = 1;");
  s.m_asRunLines1.push_back(databaseRun ? "nCustomDrag = 0;" : "nCustomDrag = 1;");
  s.m_asRunLines1.push_back(threeD ? "nCustom3D = 1;" : "nCustom3D = 0;");
  out.m_nOutMode = 2;
  s.m_bPreviewRun = 0;
  // The script is kept in the drawing, even when trusted: no programs, no network, no
  // native code, no commands typed into the host, reads only in its drawing's folder and
  // the support folders, writes only in the run's temporary folder.
  CLuaRestricted::Scope restricted(DrawingFolder(database()));
  // What the script assigned to its variables stays with the entity.
  CLuaVarReadBack::Scope readBack;
  const cadstdcustom::DrawingScriptRun bounded;
  const int ok = CLuaScript::ExecuteScript(s, out);
  m_sLastError = ok                     ? std::string()
                 : out.m_sError.empty() ? std::string("the script did not run")
                                        : out.m_sError;
  return ok;
}

int AcDbJScript3D::ExecuteScript2D(CRunJScriptOut& out, int databaseRun,
                                   std::vector<std::string>& lines) {
  return ExecuteScriptIn(out, databaseRun, lines, 0);
}

int AcDbJScript3D::ExecuteScript3D(CRunJScriptOut& out, int databaseRun,
                                   std::vector<std::string>& lines) {
  const int ok = ExecuteScriptIn(out, databaseRun, lines, 1);
  if (!ok) acutPrintf("\n");
  return ok;
}

AcArray<void*> AcDbJScript3D::Create2dEntity(CRunJScriptOut& out, std::vector<std::string>& lines,
                                             AcGePoint3d*, int forDrawing) {
  if (!ExecuteScript2D(out, 0, lines)) return {};
  if (forDrawing) PrepareDimensions(out.m_db);
  AcArray<void*> made = cadstdcustom::ScriptOutToHost(out.m_db, database());
  CAcEntOpr::RemoveNullPtr(made);
  return made;
}

AcArray<void*> AcDbJScript3D::Create2dEntity(CRunJScriptOut& out, AcGePoint3d* base,
                                             int forDrawing) {
  std::vector<std::string> none;
  return Create2dEntity(out, none, base, forDrawing);
}

AcArray<void*> AcDbJScript3D::Create3dEntity(CRunJScriptOut&, std::vector<std::string>& lines,
                                             AcGePoint3d*, int) {
  if (!Has2D3D(m_script)) return {};
  CRunJScriptOut out(m_script);
  if (!ExecuteScript3D(out, 0, lines)) return {};
  AcArray<void*> made = cadstdcustom::ScriptOutToHost(out.m_db, database());
  CAcEntOpr::RemoveNullPtr(made);
  return made;
}

AcArray<void*> AcDbJScript3D::Create3dEntity(CRunJScriptOut& out, AcGePoint3d* base,
                                             int forDrawing) {
  std::vector<std::string> none;
  return Create3dEntity(out, none, base, forDrawing);
}

void AcDbJScript3D::PutErrorMarker() {
  ClearKept(m_aPlan);
  m_aPlan.append(CAcEntAdd::CreateCircle(m_ptCenter, 0.9, AcDbObjectId::kNull, nullptr));
  m_aPlan.append(CAcEntAdd::CreateCircle(m_ptCenter, 1.0, AcDbObjectId::kNull, nullptr));
  auto* text = new AcDbText(m_ptCenter, "ERROR");
  text->setHeight(1.0);
  text->setWidthFactor(0.3);
  cadhost::TextBox box;
  // The style of no record: the default shape fonts.
  const double length = cadhost::MeasureTextLine("ERROR", "", "Txt.shx", "hztxt.shx", 1.0, 0.3, box)
                            ? box.Width()
                            : 1.5;
  text->setPosition(m_ptCenter - AcGeVector3d(length / 2, 0.5, 0));
  m_aPlan.append(text);
  CAcEntOpr::RemoveNullPtr(m_aPlan);
  CAcEntOpr::SetColorIndex(m_aPlan, 1);
}

int AcDbJScript3D::ExecuteScript(int forDrawing) {
  std::vector<std::string> none;
  return ExecuteScript(none, forDrawing);
}

int AcDbJScript3D::ExecuteScript(std::vector<std::string>& lines, int forDrawing) {
  if (!MayRun()) return 0;
  CRunJScriptOut out(m_script);
  AcArray<void*> plan = Create2dEntity(out, lines, nullptr, forDrawing);
  if (!m_sLastError.empty()) {
    // The last drawing stays; only an entity that never showed anything gets the marker.
    Say(m_sLastError);
    if (m_aPlan.isEmpty() && m_a3D.isEmpty()) PutErrorMarker();
    m_bReDraw = 0;
    return 0;
  }
  m_script.m_variables = out.m_script.m_variables;
  ClearKept(m_aPlan);
  m_aPlan = plan;
  if (Has2D3D(m_script)) {
    AcArray<void*> threeD = Create3dEntity(out, lines, nullptr, forDrawing);
    if (m_sLastError.empty()) {
      ClearKept(m_a3D);
      m_a3D = threeD;
    } else {
      Say(m_sLastError);
    }
  }
  if (m_aPlan.isEmpty() && m_a3D.isEmpty()) PutErrorMarker();
  m_bReDraw = 0;
  return 1;
}

int AcDbJScript3D::ReDraw(int forDrawing) {
  if (m_bReDraw == 0 && (!m_aPlan.isEmpty() || !m_a3D.isEmpty())) return 0;
  if (g_rebuilding || RunningScript()->IsRunning()) return 0;
  struct Rebuilding {
    Rebuilding() { g_rebuilding = true; }
    ~Rebuilding() { g_rebuilding = false; }
  } scope;
  return ExecuteScript(forDrawing);
}

AcArray<void*> AcDbJScript3D::ExplodeEntity(int run, AcGePoint3d* base, AcGiWorldDraw* draw,
                                            int* viewKind) {
  const int forDrawing = draw ? 1 : 0;
  const int kind = Is3dView(draw);
  if (viewKind) *viewKind = kind;
  // A run the trust rule refuses shows what is kept instead.
  if (run && !MayRun()) run = 0;
  auto fresh = [&](bool threeD) {
    CRunJScriptOut out(m_script);
    AcArray<void*> made =
        threeD ? Create3dEntity(out, base, forDrawing) : Create2dEntity(out, base, forDrawing);
    if (!m_sLastError.empty()) Say(m_sLastError);
    return made;
  };
  auto source = [&](bool threeD) {
    return run ? fresh(threeD) : CAcEntOpr::CloneEntity(threeD ? m_a3D : m_aPlan);
  };
  AcArray<void*> result = source(kind != 0);
  if (result.isEmpty()) result = source(kind == 0);
  AcGePoint3d to = m_ptCenter;
  if (base) to += base->asVector();
  CAcEntOpr::MoveEntity(result, AcGePoint3d::kOrigin, to);
  return result;
}

int AcDbJScript3D::ExecuteScriptDb() {
  std::vector<std::string> none;
  return ExecuteScriptDb(none);
}

int AcDbJScript3D::ExecuteScriptDb(std::vector<std::string>& lines) {
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  auto drawInto = [&](CRunJScriptOut& out) {
    AcArray<void*> made = cadstdcustom::ScriptOutToHost(out.m_db, db);
    CAcEntOpr::MoveEntity(made, AcGePoint3d::kOrigin, m_ptCenter);
    CAcEntAdd::AddEntity(made, db, 1);
  };
  CRunJScriptOut out(m_script);
  if (ExecuteScript2D(out, 1, lines)) {
    drawInto(out);
    m_script.m_variables = out.m_script.m_variables;
    for (const char* name : {"layer", "color", "act"})
      m_script.m_bill.SetValueByName(name, out.m_script.m_bill.GetValueByName(name, 1, ""), 0);
    const std::string layer = out.m_script.m_bill.GetValueByName("layer", 1, "");
    m_script.m_bill.SetValueByName("layername", out.m_db.m_LayerArray.GetStyleBySymbol(layer).Name,
                                   0);
    if (out.m_db.m_ImageArray.GetSize() == 0) return 0;
  } else {
    Say(m_sLastError);
  }
  if (Has2D3D(m_script)) {
    CRunJScriptOut out3(m_script);
    if (ExecuteScript3D(out3, 0, lines)) {
      m_script.m_variables = out3.m_script.m_variables;
      drawInto(out3);
    }
  }
  m_bReDraw = 1;
  return 1;
}

int AcDbJScript3D::RunHandler(const std::string& handler) const {
  auto* self = const_cast<AcDbJScript3D*>(this);
  if (!self->MayRun()) return 0;
  CRunJScriptOut out(m_script);
  out.m_script.m_asRunLines2 = {handler + "()"};
  out.m_script.SetCurrentAction(-1);
  out.m_nOutMode = 2;
  CLuaRestricted::Scope restricted(DrawingFolder(database()));
  const cadstdcustom::DrawingScriptRun bounded;
  const int ok = CLuaScript::ExecuteScript(out.m_script, out);
  if (!ok) Say(out.m_sError);
  return ok;
}
