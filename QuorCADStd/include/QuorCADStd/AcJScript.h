#pragma once
// The script functions that act in the open drawing while a script runs inside the host.
// They are registered when the plug-in loads, over the frame library's functions of the
// same names, and those come back when it unloads. Each reads its arguments from the
// function registry's parameter list and answers through its result list.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcGePoint3d.h"

class CIntArray;
class CRunJScriptOut;
class JDatabase;
class JImage;
class JQcGroup;
class JScript;

class QUORCADSTD_EXPORT AcJScript {
 public:
  AcJScript();
  virtual ~AcJScript();

  // ---- registration and what every function shares ----
  // Registers the functions under their names, remembering what each name ran before.
  // A second call while registered does nothing.
  static void Init();
  // Removes the names Init registered and gives each back the function it ran before
  // (a name another module has taken since is left to that module).
  static void Close();
  // The names Init registered, in registration order; empty after Close.
  static std::vector<std::string> RegisteredNames();

  // Parameter i of the call in progress: as text, as the leading integer or number of
  // its text (0 when there is none).
  static std::string ParamText(int i);
  static int ParamInt(int i);
  static double ParamNumber(int i);
  // Numbers, ids and counts as results: trailing zeros and point dropped.
  static std::string NumberText(double value);
  // The running script's output database; null outside a run.
  static JDatabase* RunDatabase();
  // The live entity of the output under that id; null for none, a bad id or no run.
  static JImage* RunEntity(int id);
  // A script-given path made absolute against the running script's folder. "" when the
  // path is relative and no script file gives a folder: a bare relative path would mean
  // the process's working folder, which a script does not choose.
  static std::string RunPath(const std::string& path);

  // The run globals of the working drawing's settings, five Lua lines appended.
  static void AddOnlyACADScript(std::vector<std::string>& lines);

  // A script run and its output drawn; the ids drawn, empty when nothing was.
  static AcArray<AcDbObjectId> DrawScriptImage(JScript& script);
  static AcArray<AcDbObjectId> DrawScriptImage(CRunJScriptOut& out);
  // With the grips flag the output becomes one script entity: with reuse an earlier one
  // among ids is updated in place (nothing returned), else a new one is added at the
  // insertion point when given.
  static AcArray<AcDbObjectId> DrawScriptImage(CRunJScriptOut& out, AcArray<AcDbObjectId>& ids, int reuse,
                                               AcGePoint3d* insertion);

  // ---- drawn scripts marked in the drawing ----
  // Marks drawn entities as the output of the collector's script: gathered into an
  // anonymous group when group is not 0, the script and its run path kept in the
  // extension dictionary of the first, which is returned (null for an empty list).
  static AcDbObjectId SetXDataInfo(CRunJScriptOut& out, AcArray<AcDbObjectId>& ids, int group);
  static AcDbObjectId SetXDataInfo(const JScript& script, AcArray<AcDbObjectId>& ids, int group);
  // Marks as above without grouping, and keeps the placement point as extended data of
  // the first entity; 1 when stored.
  static int SetXData(const AcArray<AcDbObjectId>& ids, const JScript& script, const AcGePoint3d& at);
  // An earlier drawing of a script among the ids: 3 a script entity, 1 marked entities,
  // 2 marked entities of a group (also found through another member); 0 none. found is
  // the entity that carries the script.
  static int GetScriptXData(const AcArray<AcDbObjectId>& ids, AcDbObjectId& found);
  // The handle text of that entity ("" when none) and, when asked, the entities drawn
  // with it.
  static std::string GetScriptEntKey(const AcArray<AcDbObjectId>& ids, AcArray<AcDbObjectId>* related = nullptr);

  // "AcDbBulidScriptStart", "AcDbBulidScriptEnd": nothing to do inside the host.
  static void BulidScriptStart();
  static void BulidScriptEnd();

  // ---- curves: drawing curves the run carries and model curves, by the host's geometry ----
  static void CurveClosestPoint();
  static void CurveDistAtPoint();
  static void CurveEndDist();
  static void CurvePointAtDist();
  static void CurveBreak();
  static void CurveMerge();
  static void CurveOffset();

  // ---- terrain: the drawing's elevation points as a source, the rest the frame library's ----
  static void DEMCutPt();
  static void DEMSplit();
  static void DEMDraw();
  static void DEMPoint();
  // "QC_DEMFace": 0 terrain, 1 face layer, 2 number setting, 3 mode. The empty name reads
  // the drawing's faces on the layer (mode 0) or its polylines as grid lines (other modes);
  // results the count and the plan corners of what was read.
  static void DEMFace();
  static void Elevation();
  // "QC_Triangle", "QC_Contour": 0 point list, 1 longest edge; without a list the
  // drawing's elevation points.
  static void Triangle();
  static void JContour();

  // ---- booleans on carried host solids ----
  // "QC_AcadBoolOper": 0 code (0 union, 1 intersection, 2 subtraction), 1 base, 2 tools.
  static void EntityBoolOper();
  // "QC_AcadBoolSlice": 0 id, 1 plane point, 2 plane normal; the part behind the normal stays.
  static void EntityBoolSlice();

  // ---- view, layer and command functions ----
  // "QC_AcViewChanged": 0 switch (> 0 on), 1 script file, 2 action name or number.
  static void AcadViewChanged();
  // Runs the kept view script after a view change ("QC_ACAD_VIEWCHANGED").
  static void OnACADViewChanged();
  // "QC_AcadAddLayer": 0 name, 1 colour, 2 line type, 3 update switch.
  static void AddLayer();
  // "QC_AddQcGroup": 0 ids, 1 script file, 2 action, 3 values, 4 source id, 5 flag.
  static void AddQcGroup();
  // A script instance in the run's output of copies of the listed entities (marked to be
  // erased when the results are shown); result 0 its id. The run's output owns it.
  static JQcGroup* QcGroup(const std::string& ids, const std::string& scriptPath, const std::string& action,
                           const std::string& values, int source, int unused);
  // "QC_RunQcGroup": 0 instance id. Runs the instance's script inside the running one and
  // makes its children the run's output, moved as the instance was; result "1" or "0"
  // (no such instance, or its script failed: the reason is added to the run's text).
  static void RunQcGroup();
  // Every script entity of the drawing replaced by its exploded geometry; their ids.
  static AcArray<AcDbObjectId> ExplodeAcDbJScript3D(AcDbDatabase* db);
  // "QC_AcadCommand": 0 "WORD|arg|...", the suite's own command words only.
  static void Command();

  // ---- host entities carried by model entities ----
  // "AcDbEntityCreate": the model entity in the object slot gets the host entity its
  // creation descriptor describes.
  static void EntityCreate();
  // "AcDbEntityOperation": the operation text of the model entity in the object slot.
  static void EntityOperation();
  // "QC_AcadRotateEnt": 0 ids, 1 base point, 2 angle, 3 second axis point.
  static void EntityRotate();
  // "QC_AcadHandle2Id", "QC_AcadId2Handle".
  static void EntityHandle2Id();
  static void EntityId2Handle();

  // ---- selections into the run ----
  static void EntitySelectSingle();
  static void EntitySelectMultiple();
  static void EntitySelect2Point();
  static void EntitySelectRect();
  static void EntitySelectDwg();

  // ---- drawing files, blocks and conversions ----
  // "QC_AcadAc2e": placeholders of drawing entities as model geometry, others copied.
  static void Ac2e();
  // "QC_Cad2Dwg": 0 variable, 1 legacy-format switch; picked entities kept as its drawing.
  static void Cad2Dwg();
  // "QC_Dwg2Cad": 0 variable; its drawing into the run.
  static void Dwg2Cad();
  // "QC_EntSaveDwg": 0 path (Temp.dwg beside the script), 1 ids, 2 legacy-format switch.
  static void EntSaveDwg();
  // "QC_AcadBlockInsert": 0 block, 1 file, 2 definition name, 3 redefine switch.
  static void BlockInsert();
  static void BlockExplode();
  // "QC_BlockMake", "QC_AcadBlockSetAtt", "QC_AcadBlockGetAtt": no work inside the host;
  // they answer with no results.
  static void BlockMake();
  static void BlockSetAtt();
  static void BlockGetAtt();

  // ---- the run's window ----
  // "QC_AcadFrameShow", "QC_AcadFrameHide": the run's script window shown or hidden;
  // nothing without one.
  static void FrameShow();
  static void FrameHide();
  // "QC_AcadFrameModify": 1 switch (> 0 marks the window's values as changed).
  static void FrameModify();
  // "QC_AcadGetXData", "QC_AcadSetXData": as the block names above.
  static void EntityGetXData();
  static void EntitySetXData();

  // ---- the drawing's state ----
  // "QC_GetTextWidth": 0 text, 1 text style, 2 height, 3 width factor; the width.
  static void GetTextWidth();
  // "QC_AcadGetVar": 0 name; the host variable as text ("AcDb" for the empty name,
  // "PLATFORM" "QUOR" when the run's host-geometry switch is 0).
  static void GetVar();
  // "QC_AcadSetVar": 0 name, 2 value, written in the variable's kind; "1" or "0".
  static void SetVar();
  // "QC_AcadPrintf": 0 text on the command line.
  static void Printf();
  // "QC_AcadSelectPoint": 0 prompt, 1 base point; "1" and the point, or "0".
  static void GetPoint();
  // "QC_AcadGetLayer", "QC_AcadSetLayer": the current layer; "1" or "0" for the set.
  static void GetLayer();
  static void SetLayer();
  // "QC_AcadGetViewRect": the view's two corners. "QC_AcadSetViewRect": 0, 1 corners
  // shown. "QC_AcadSetView": 0 ids, their box shown. "QC_AcViewMove": 0 the view's new
  // centre.
  static void GetViewRect();
  static void SetViewRect();
  static void SetView();
  static void MoveAcadDwgView();
  // "QC_ReCurOpt": the tab panel refills its option-set list (parameter 0, when given,
  // the set to choose); result "1", or "0" when there is no panel with a window.
  static void RefreshCurrentOption();
  // "QC_SetDoc": 0 document name or path made current; "1" or "0".
  static void SetDoc();
  // "QC_SearchAlt": 0 plan point; "1", its height by the drawing's elevation-point
  // blocks and the point at that height, or "0" with fewer than three of them near.
  static void SearchAlt();
  // "QC_AcadRadiEnt": 0 ids, 1 seconds; the drawing entities they stand for blink.
  static void RadiEnt();
  // "QC_AcadUpdateEnt": 0 ids; the drawing entities they stand for are drawn again (marked
  // changed, so their reactors hear it). No result.
  static void UpdateEnt();

  // ---- drawing files and documents ----
  static void FileNew();
  static void FileOpen();
  static void FileSave();
  static void FileSaveAs();
  static void FileClose();
  static void EntitySaveAs();
  // "QC_ExportTilePic": the tile splitter run with a picture file of its own first.
  static void ExportTilePic();
  // The database of a drawing file: an open document's (open 1, not to be deleted) or a
  // side database read from the file (open 0, the caller's). 1 when db was set.
  static int FindDwgDb(AcDbDatabase*& db, int& open, std::string path);
};
