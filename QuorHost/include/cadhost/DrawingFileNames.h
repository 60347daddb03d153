#pragma once
// Drawing names as the host reads them. DXF is this platform's drawing file: a ".dwg"
// name (any case) that is not there is read from the ".dxf" beside it, and the
// substitution is said once a process through the diagnostic hook.
#include <string>

#include "cadhost/CadHostExport.h"

// The file to read for the name: the ".dxf" sibling of a missing ".dwg" when that
// sibling exists, otherwise the name itself.
CADHOST_EXPORT std::string cadhostDrawingFileToRead(const std::string& name);
// Whether the substitution was said in this process; tests put back what they set.
CADHOST_EXPORT bool cadhostDrawingSubstitutionSaid();
CADHOST_EXPORT void cadhostSetDrawingSubstitutionSaid(bool said);
// A file in the binary DWG format (which this host does not read): its header
// "AC10nn"/"AC1nnn" at the start, where a DXF has a group code.
CADHOST_EXPORT bool cadhostIsBinaryDwg(const std::string& path);
