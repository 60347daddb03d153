#pragma once
// Reading drawn scripts back from the drawing.
#include <string>

#include "QuorFrame/JScript.h"
#include "Quorcode/QuorcodeExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"

namespace qc {

// 3 a script custom entity, 1 ungrouped stamped entities, 2 grouped ones; 0 none. The
// head names the entity that carries the script.
QUORCODE_EXPORT int GetScriptXData(const AcArray<AcDbObjectId>& ids, AcDbObjectId& head);
// The handle text of the head of the drawn script among the ids ("" when none), and the
// entities that belong to it.
QUORCODE_EXPORT std::string GetScriptEntKey(const AcArray<AcDbObjectId>& ids,
                                            AcArray<AcDbObjectId>* related = nullptr);
// Reads the script the head carries; its insertion point from the stamp. 0 when none.
QUORCODE_EXPORT int ReadDrawnScript(AcDbObjectId head, int kind, JScript& script);
// Where a picked script's temporary copy goes: always under the local script folder,
// named after the script's file name only.
QUORCODE_EXPORT std::string TempScriptPath(const JScript& script);
// Lets the user pick a drawn script: 1 with the script, its temporary copy and the ids.
QUORCODE_EXPORT int PickScriptEntity(JScript& script, std::string& tempFile,
                                     AcArray<AcDbObjectId>& ids);
// The host's trust rule for a script that came from the drawing; says why when refused.
QUORCODE_EXPORT bool MayRunDrawnScript(const JScript& script);

}  // namespace qc
