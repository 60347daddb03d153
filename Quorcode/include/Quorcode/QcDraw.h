#pragma once
// Turning a finished run into drawing entities and letting the user place them: one
// undo step and one transaction per placement, so a cancel leaves the drawing as it was.
#include <string>

#include "QuorFrame/CRunJScriptOut.h"
#include "Quorcode/QuorcodeExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class CQcWnd;

namespace qc {

// Draws the run; with its action's switches, places its point variables with the jig
// and drags the result (once, or as continuous copies). The ids drawn; empty when
// nothing was drawn or the placement was cancelled. out may be replaced by a rerun.
// With release, the run's entities go as they are drawn (out keeps its script, not its
// entities): for a caller that is done with the run once it is placed.
QUORCODE_EXPORT AcArray<AcDbObjectId> DrawScriptOutput(CRunJScriptOut& out,
                                                       const AcArray<AcDbObjectId>& oldIds,
                                                       int inPlace, CQcWnd* wnd = nullptr,
                                                       bool release = false);
// 0: an edited drawing was redrawn in place and the window is to close; 1: drawn and
// kept; 2: nothing drawn.
QUORCODE_EXPORT int DrawWindowResult(CQcWnd& wnd, int closeAfterEdit);

// The run's entities made drawing entities at the base point, grouped when asked, the
// head stamped with the script; the custom entity when the action keeps grips. In
// place, the old drawing's entities go. Entities the run took from the drawing stay at
// their own places; fixed, when given, receives their ids (they are in the result too).
// With release, the run's entities go as they are drawn.
QUORCODE_EXPORT AcArray<AcDbObjectId> DrawScriptImage(CRunJScriptOut& out,
                                                      const AcArray<AcDbObjectId>& oldIds,
                                                      int inPlace, const AcGePoint3d& base,
                                                      int group,
                                                      AcArray<AcDbObjectId>* fixed = nullptr,
                                                      bool release = false);
// Groups the entities (when asked) and writes the script's dictionary entries on the
// first; it is returned (null for an empty list).
QUORCODE_EXPORT AcDbObjectId SetXDataInfo(const JScript& script, AcArray<AcDbObjectId>& ids,
                                          int group);
// Stamps every entity with the script's placement point as extended data and the head
// with the dictionary entries.
QUORCODE_EXPORT int SetXData(const AcArray<AcDbObjectId>& ids, const JScript& script);

// A window that writes its edited script into the drawing before it redraws it keeps the
// write as an undo step of its own and notes it here; an in-place redraw of the same
// entities takes that step back first, so that one undo of the redraw brings back the
// drawing as it was before the edit. The note holds only while nothing else was undone
// or recorded since.
QUORCODE_EXPORT void NoteScriptWrittenBack(const AcArray<AcDbObjectId>& ids);

// QC_RUN's routine: prompts (unless last), runs the script file and places its output.
QUORCODE_EXPORT void RunScriptFile(int askFiles);

// The script file written again after a run changed its values: into a temporary file
// beside it, then renamed over it; a failure leaves the old file whole. 1 on success.
QUORCODE_EXPORT int SaveScriptOver(JScript& script, const std::string& path);

// Drawing-scale code lines the script's runs in the host get.
QUORCODE_EXPORT void AddOnlyACADScript(std::vector<std::string>& lines);

// The path with an exact ".~~tmp" suffix removed once.
QUORCODE_EXPORT std::string StripTmpSuffix(const std::string& path);

}  // namespace qc
