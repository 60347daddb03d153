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

// Whether the script kept in the drawing may run now. Asks the person when the drawing
// is not trusted and this script was not confirmed for it before; the answer "yes" is
// kept in the per-user settings, so the same script in the same drawing is not asked
// about again, while a changed script is. A refusal is reported as a failure with a
// message that names TRUSTEDPATHS.
CADHOST_EXPORT bool MayRunDrawingScript(const AcDbDatabase* db, const std::string& script);

// The file that keeps the confirmations (one "<sha256 of drawing path and script>" a line).
CADHOST_EXPORT std::string ConfirmedScriptsFile();

}  // namespace cadhost
