#pragma once
// Scripts kept inside drawings run code from whoever made the drawing. The script
// plug-in asks here before it runs one: a drawing in a folder of TRUSTEDPATHS runs its
// scripts; any other runs a script only once the person confirmed that very script
// (its content, hashed) for this drawing. A run without a window never confirms.
#include <string>

#include "cadhost/CadHostExport.h"

class AcDbDatabase;

namespace cadhost {

// True when the file lies in a folder that TRUSTEDPATHS lists (";" between folders; a
// folder ending in "..." trusts its sub-folders too). Links, "." and ".." are resolved
// first; relative entries and an empty path are never trusted.
CADHOST_EXPORT bool IsInTrustedPaths(const std::string& file);

// Trust belongs to the drawing a script came from. A script entity copied into another
// drawing (inserted, pasted, cloned, written out as a block) carries the file of the
// drawing it came from as extended data of this application, filed with it; "" when it
// has none. Extended data can only narrow trust: a script runs untold only when both its
// drawing and its origin lie in TRUSTEDPATHS.
inline constexpr const char* kScriptOriginApp = "QUORVID_SCRIPT_ORIGIN";

// The origin a copy carries, made from a script whose drawing is source and whose own
// origin is origin: the first untrusted drawing on its way stays; a drawing without a
// file (a side database of the copy itself) passes it on as it is.
CADHOST_EXPORT std::string ScriptOriginOfCopy(const AcDbDatabase* source, const std::string& origin);

// Whether a script of the drawing with this origin runs without asking.
CADHOST_EXPORT bool IsDrawingScriptTrusted(const AcDbDatabase* db, const std::string& origin = std::string());

// Whether the script kept in the drawing may run now. Asks the person when the drawing
// or the script's origin is not trusted and this script was not confirmed for this
// drawing before; the answer "yes" is kept in the per-user settings, so the same script
// in the same drawing is not asked about again, while a changed script is. A refusal is
// reported as a failure with a message that names TRUSTEDPATHS (and the origin).
CADHOST_EXPORT bool MayRunDrawingScript(const AcDbDatabase* db, const std::string& script,
                                        const std::string& origin = std::string());

// The file that keeps the confirmations (one "<sha256 of drawing path and script>" a line).
CADHOST_EXPORT std::string ConfirmedScriptsFile();

}  // namespace cadhost
