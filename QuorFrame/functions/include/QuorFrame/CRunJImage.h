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
class CRegWnd;
class IScriptWindow;

class QUORFRAME_EXPORT CRunJImage {
 public:
  // Executes one command text on the database: an entity text is created and appended;
  // "MOVEENT", "COPYENT", "SCALEENT", "MIRRORENT", "ROTATEENT", "DELENT", "SETENT" act on
  // the entities whose ids are listed (":"-separated, "a-b" runs), "dimScale" adds a
  // dimension scale. 1 when executed, 0 when refused.
  static int OutPutToImage(JDatabase& db, const std::string& sText);
  // "GETENT=|=ids=|=key": the key's value of each listed entity, joined by "=|=". Empty
  // for any other text.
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
  // The script document of a script file, read once per run into the run's list (its
  // address stays valid for the run); the running script for an empty path; null for
  // a missing or unreadable file. A relative path is taken from the running script's
  // folder. *loaded becomes 1 when this call read the file, else 0.
  static JScript* GetMemeryFile(const std::string& path, int* loaded = nullptr);
  // Runs the window action of the collector's script into it (a nested run that gives
  // the calling run its state back); 1 when the action asked for its window (return
  // code 0 or 10), the description then in the collector and the script's current
  // action as before. 0 without a window action, with "forbid_dialog" as parameter 0
  // of the call in progress, or when the action failed or asked for none.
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


  // ======== scripts run from a script, script windows, frames, script documents ========
  // "QC_OpenRunScript": parameter 0 a button text; field 5 "1" runs the action of
  // button number field 6 of script file field 1 at once (variables it changed are
  // saved back, drawings handed to the CAD host), anything else opens the script in a
  // new run frame.
  static void OpenRunScript();
  // The question OpenRunScript asks before a script of an installed package runs; the
  // store, above the function library, hands it in when the library loads. Without one
  // every script runs.
  static void SetRunConfirmation(bool (*confirm)(const std::string& file));
  // Runs the script's window action and, when it asks for its window, has the window
  // session open it: top-level and registered, or docked into parent when embed is 1
  // and parent is a dialog view. 1 when a window opened; 0 otherwise (also without a
  // window session). The script stays the caller's; the window keeps copies.
  static int OpenScriptWindow(JScript& script, void* parent, int embed);
  // The registered window as a script window (null when it is none), and the script
  // it edits (valid while the window lives).
  static IScriptWindow* GetScriptWindow(CRegWnd* dialog);
  static JScript* GetScriptWindowJScript(CRegWnd* dialog);

  // Frames and windows of the script product, opened through the window session.
  static void OpenFrameParam();
  static void OpenFrameScript();
  static void OpenFrameScriptLib();
  static void OpenFrameScriptOpenFile();
  static void OpenMniMenu();
  static void OpenQcStore();

  // Groups, predefined values and default-value sets of a script, by position.
  static void GroupLength();
  static void GroupDouble();
  static void SetGroupLength();
  static void SetGroupDouble();

  // Script documents edited from a script, and the run window refreshed.
  static void QcfActCopy();
  static void QcfActDel();
  static void QcfVarCopy();
  static void QcfVarDel();
  static void updateQcf();
  static void saveQcf();
  static void UpdateDlg();

  // ======== end of scripts run from a script and the rest of its section ========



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

  // "AcDbEntityCreate": builds the mesh solid a primitive descriptor (the platform
  // text of the "AcDb" stand-in in the registry's object slot) describes and hands it
  // over through the stand-in's platform link ("QUOR"). Nothing changes when no solid
  // with faces results.
  static void EntityCreate();
  // "QC_AcadBoolOper": union (0), intersection (1) or subtraction (2) of the listed
  // tool solids into the target solid; the tools used are flagged erased.
  static void EntityBoolOper();
  // "QC_AcadBoolSlice", "AcDbEntityOperation" and EntityRotate: the host's hooks, which
  // act only on drawing entities inside the CAD host; here they change nothing.
  static void EntityBoolSlice();
  static void EntityOperation();
  static void EntityRotate();
  // "QC_MatrixOpr" and "QC_TransformOpr": 4x4 matrices as text (16 numbers row by
  // row, a point p maps to M.p with the translation in numbers 3, 7 and 11), built,
  // combined and applied to entities, points and vectors.
  static void MatrixOpr();
  static void TransformOpr();
  // "QC_SetTableData", "QC_GetTableData", "QC_DelCalc": tables and other objects the
  // run keeps by name.
  static void SetTableData();
  static void GetTableData();
  static void DelCalc();

  // ======== end of solids from descriptors and the rest of its section ========


  // ======== entity command text, drawing properties, entity update, extended data, progress and time ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitEntityDataFunctions(std::vector<std::string>& names);

  // Drawing properties: text styles, layers, suite-wide settings, the action's output type.
  static void JsGetProperty();
  static void JsSetProperty();
  // Entities of the output measured and shown in the run's 3-D preview.
  static void UpdateEnt();
  static void getBox();
  static void FaceCount();
  static void SetView();
  static void SetViewRect();
  static void RadiEnt();
  // Extended data and named records of entities.
  static void EntityGetXData();
  static void EntitySetXData();
  static void EntityGetXRecord();
  static void EntitySetXRecord();
  // The run's progress window, time, pinyin, text splitting and pause.
  static void Progress();
  static void Time();
  static void CurTime();
  static void PinYin();
  static void SpliteStringByType();
  static void JsSleep();

  // ======== end of entity command text and the rest of its section ========


  // ======== terrain drawing, point sets, mesh outlines and holes, point clouds, model files ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitTerrainDrawFunctions(std::vector<std::string>& names);

  // Terrain models kept by name: one result solid (with face numbers) or the slope
  // entities copied into the output, the text form saved and loaded.
  static void DEMDraw();
  static void DEMSave();
  static void DEMLoad();
  // Outline polylines of a triangulated point set; the given points are the set, the
  // registered form reads them from parameter 0.
  static void JContour();
  static void JContour(JPoint3dArray& points);
  // Elevations looked up in a model kept under "Triangle_" + name (built from the
  // given points when absent); the registered form reads them from parameter 0.
  static void Elevation();
  static void Elevation(JPoint3dArray& points);
  // Faces of mesh solids in the output: moved into a new solid, found by their tag,
  // outline loops told apart as holes, closed curves tessellated into a solid.
  static void JPeel();
  static void JFindFace();
  static void EntityIsHole();
  static void EntityTessellat();
  // Not registered: the volume of the tetrahedron of parameters 0 to 3.
  static void TetVol();
  // Point clouds kept under "JPoint3dArray_" + name with their search index.
  static void PointCloud();
  static void PointCloudFind();
  static void PointCloudSort();
  // Model files read into and written from the output database.
  static void EntLoadFile();
  static void EntSaveFile();

  // ======== end of terrain drawing and the rest of its section ========


  // ======== archives, folders, console, settings files, file dialogs, tables as JSON ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitFileFunctions(std::vector<std::string>& names);

  // Archives and folders. Archive entries never land outside the target folder.
  static void ZipFile();
  static void UnZipFile();
  static void CopyDir();
  static void OpenDir();
  static void DirFile();
  static void DirDir();
  static void MkDir();
  // Parameter 0 unchanged as result 0: texts are UTF-8 throughout. Not registered.
  static void ToUTF8();

  // Console commands and programs; programs start from argument vectors, never a shell.
  static void cmd();
  static void cmdMsg();
  static void cmdReport();
  static void cmdDlg();
  static void cmdProgress();
  static void ShellExecuteW();
  static void OpenX();

  // Settings files and file information.
  static void FileINIGet();
  static void FileINISet();
  static void FileXMLGet();
  static void FileXMLSet();
  static void FileVer();
  static void FileInfo();

  // File and folder dialogs, through the dialog hook (cancelled without a window).
  static void OpenFileDlg();
  static void OpenFilesDlg();
  static void OpenDirDlg();

  // Stored tables as JSON files, and the geometric error of a tile box.
  static void table2json();
  static void json2table();
  static void calGeometricError();

  // ======== end of archives and the rest of its section ========


  // ======== measuring, intersecting and editing curves, clothoids, transition curves, alignments ========
  // Registers the functions of this section and appends their names to names
  // (called by init; close removes them).
  static void InitCurveFunctions(std::vector<std::string>& names);

  // Measuring along one curve of the run's output. Also called directly, with the
  // registry's parameter list as it stands, by the CAD plug-in.
  static void CurveDistAtPoint();
  static void CurveClosestPoint();
  static void CurvePointAtDist();
  static void CurveEndDist();
  // Crossings of two curves of the output, and of lines, arcs and circles given as
  // numbers.
  static void CurveIntersect();
  static void InterLineArc();
  static void InterLineCir();
  static void InterCirCir();
  static void InterArcCir();
  static void InterArcArc();
  // New curves derived from curves of the output (offset, break, merge), vertices
  // thinned in place, curves as point lists.
  static void CurveOffset();
  static void CurveBreak();
  static void CurveMerge();
  static void CurveMergePoint();
  static void CurveSmooth();
  static void CurveProjection();
  static void CurveSortByDist();
  // Faces of mesh solids as filled outlines; ids of the output's entities by kind.
  static void Face2Hatch();
  static void SelectDb();
  // Clothoid relations (local point, circle shift, A, R, Ls). The term count of the
  // series defaults to 2, which drifts once l^2/2A^2 is no longer small: design work
  // on long spirals passes 4 or more (6 for the point, 5 for the shift are the most).
  // Without a parameter (Ls*R or R of 0) the point and the shift answer "".
  static void ClothoidPtByLc();
  static void ClothoidCirCen();
  static void ClothoidA();
  static void ClothoidR();
  static void ClothoidLs();
  // Transition-curve elements carried by scripts as their twenty values.
  static void R2RType();
  static void R2R();
  static void R2Rpt();
  static void R2RLc();
  // Crossing of a line with an element (not registered).
  static void R2RInter();
  // Alignment corners by intersection points.
  static void JD();
  static void JDpt();
  static void JDCcPt();
  static void JDLc();
  static void JDCcLc();

  // ======== end of measuring and the rest of its section ========

  // ======== map tiles, overlays, tile mosaics and bitmaps of the run's output ========
  // "QC_SpliteBitmap": Web-Mercator tiles of a metafile picture for a range of zoom
  // levels, rendered on the batch runner's workers from one shared, read-only copy of
  // the picture. Result "1" when the run went through, "0" for a refused request.
  static void SpliteBitmap();
  // "QC_OverlayBitmap": a metafile picture drawn over an image file, which is replaced
  // (atomically) only when the drawing succeeded. "1" saved, "0" otherwise.
  static void OverlayBitmap();
  // "QC_MergeBitmap": tiles of one size joined row by row into one picture, written in
  // the format of the output's extension. "1" written, "0" otherwise.
  static void MergeBitmap();
  // "QC_SaveBitmap" and "QC_SaveBitmap3D": pictures of entities of the run's output,
  // drawn off screen. "1" written, "0" when nothing could be drawn or written.
  static void SaveBitmap();
  static void SaveBitmap3D();

  // ======== end of map tiles and the rest of its section ========
};
