#pragma once
// The entity command texts of a run: a script prints the text form of an entity, or a
// command word with "=|="-separated fields acting on listed entity ids, and the output
// database follows. Also the registry function by which a caller asks the run to stop.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class JDatabase;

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

  // ======== end of materials, meshes, solids and terrain models ========
};
