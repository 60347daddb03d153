#pragma once
// The entity command texts of a run: a script prints the text form of an entity, or a
// command word with "=|="-separated fields acting on listed entity ids, and the output
// database follows. Also the registry function by which a caller asks the run to stop.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class JDatabase;
class JPoint3dArray;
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
  // Registers Cancel as "QC_RunCancel".
  static void RegisterFunctions();

  // ======== calling convention, run control, registry, dialogs, entity calls ========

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

  // ======== end of materials, meshes, solids and terrain models ========
};
