#pragma once
// The entity command texts of a run: a script prints the text form of an entity, or a
// command word with "=|="-separated fields acting on listed entity ids, and the output
// database follows. Also the script functions that scripts call by name through the
// function registry: their registration when the library starts and their shared
// argument readers.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class JDatabase;
class JPoint3dArray;
class JPoint3dTable;
class JScript;
class CRunJScriptOut;
class CTriangle;

class QUORFRAME_EXPORT CRunJImage {
 public:
  // Executes one command text on the database: an entity text is created and appended;
  // "MOVEENT", "COPYENT", "SCALEENT", "MIRRORENT", "ROTATEENT" transform the entities
  // whose ids are listed (":"-separated). 1 when executed, 0 when refused.
  static int OutPutToImage(JDatabase& db, const std::string& sText);
  // The text the entities named by the command text give: "GETENT=|=ids" answers their
  // entity texts, one a line. Empty when nothing matches.
  static std::string OutPutFromImage(const std::string& sText, JDatabase& db);

  // Registry function: the run state's cancel request becomes 1 for a non-zero
  // integer in parameter 0, else 0.
  static void Cancel();

  // ======== calling convention, run control, registry, dialogs, entity calls ========
  CRunJImage();
  virtual ~CRunJImage();

  // Registers every script function of the library (overwriting earlier entries) and
  // records the names; runs when the library starts. close removes the recorded names.
  static void init();
  static void close();
  // The names init registered, in registration order.
  static const std::vector<std::string>& RegisteredNames();

  // Points that parameter index names: a point file, a variable of the running script
  // (valueIndex picks its column) or a point-list text. A relative file path is taken
  // from the running script's folder.
  static void GetParam0Points(JPoint3dArray& points, int index, int valueIndex);
  // Point lists: a solid of the output by id (sets result 0 to the id), a file of one
  // list a line, or a table variable of the running script (of the script file when
  // variable names one).
  static void GetParam0Points(JPoint3dTable& table, int index, int valueIndex,
                              const std::string& variable);
  // The script document of a script file, read once per run into the run's list; null
  // for an empty path or an unreadable file. A relative path is taken from the running
  // script's folder.
  static JScript* GetMemeryFile(const std::string& path, int* index = nullptr);
  // Runs the window action of the collector's script into it (a nested run that gives
  // the calling run its state back); 1 when a window description resulted.
  static int IsScriptWindow(CRunJScriptOut& out);

  // Run control and environment.
  static void Platform();
  static void HasFunction();
  static void GetClipBoard();
  static void SetClipBoard();
  static void GetVar();
  static void SetVar();
  static void DragStart();
  static void SetRunState();
  static void GetRunState();
  static void Window();
  static void ColorIndex();
  // Names kept for scripts that call them; they do nothing and answer "0".
  static void PointOpr();
  static void VectorOpr();
  static void ClothoidLcByPt();

  // Registry values (root names as in "HKEY_CURRENT_USER\Software\...").
  static void regEnum();
  static void regRead();
  static void regWrite();
  static void regDel();

  // Run-time window descriptions, pane styles, the event map and modal windows.
  static void Dialog();
  static void DialogStyle();
  static void DialogGetStyle();
  static void MsgMap();
  static void DoModalSubDlg();
  static void DoModalDlg();

  // Other scripts called as functions, explode, custom properties.
  static void EntityRunFun();
  static void ExplodeEnt();
  static void SetCustomEntProp();

  // ======== end of run control, registry, dialogs and entity calls ========



  // ======== materials, meshes, faces, solids, terrain models ========
  // Registers the functions of this section (called by the library's start-up).
  static void InitModelFunctions();
  // The names InitModelFunctions registers, in registration order.
  static const std::vector<std::string>& ModelFunctionNames();

  // "QC_AcadMaterial": a render material of the run's output, by name.
  static void EntityMaterial();
  // Mesh solids of the run's output, built and edited face by face.
  static void AddMesh();
  static void AddFace();
  static void setSolid();
  static void getSolid();
  static void getFace();
  static void setFace();
  // "QC_Triangle": a textured mesh solid triangulated from the points of parameter 0.
  static void Triangle();
  // The same from a given point list (parameter 1 of the call in progress still gives
  // the maximum edge length); result 0 is the new solid's id.
  static void Triangle(JPoint3dArray& points);
  // The run's terrain model of that name, created from the points parameter 0 of the
  // call in progress denotes on first use; owned by the collector. Null outside a run.
  static CTriangle* GetDEM(const std::string& name);
  // 1 when the run keeps an elevation-point set of that name.
  static int HasTriangleCalc(const std::string& name);
  static void DEMPoint();
  static void DEMFace();
  static void DEMElev();
  // "QC_DEMCutPt": profiles of curves over a terrain model, added to it as points.
  static void DEMCutPt();
  // "QC_DEMSplit": the faces of a solid of the model's results split at an elevation.
  static void DEMSplit();
  // "QC_DEMDigFill": level-ground heights of one face queued for a slope pass.
  static void DEMDigFill();
  // "QC_DEMCalc": platform earthwork in steps (triangulate, split at the platform
  // borders, cut and fill slopes); the model keeps the state between the calls.
  static void DEMCalc();

  // ======== end of materials, meshes, solids and terrain models ========


  // ======== solids from descriptors, solid booleans, matrices, tables and objects kept by name ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitSolidOpFunctions(std::vector<std::string>& names);

  // ======== end of solids from descriptors and the rest of its section ========


  // ======== entity command text, drawing properties, entity update, extended data, progress and time ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitEntityDataFunctions(std::vector<std::string>& names);

  // ======== end of entity command text and the rest of its section ========


  // ======== terrain drawing, point sets, mesh outlines and holes, point clouds, model files ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitTerrainDrawFunctions(std::vector<std::string>& names);

  // ======== end of terrain drawing and the rest of its section ========


  // ======== archives, folders, console, settings files, file dialogs, tables as JSON ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitFileFunctions(std::vector<std::string>& names);

  // ======== end of archives and the rest of its section ========


  // ======== measuring, intersecting and editing curves, clothoids, transition curves, alignments ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitCurveFunctions(std::vector<std::string>& names);

  // ======== end of measuring and the rest of its section ========
};
