#pragma once
// How long a text is in the host's drawing file: the bytes of its group value there,
// after the file's code page and \U+ escapes. The format keeps at most 255 bytes in one
// text group of extended data, so writers measure what the file will hold, not UTF-8.
#include <cstddef>

#include "cadhost/CadHostExport.h"

// Measured for the drawing's file (the working drawing when db is null): its version
// decides whether texts are UTF-8 there.
class AcDbDatabase;
CADHOST_EXPORT std::size_t cadhostDrawingFileTextBytes(const char* utf8, const AcDbDatabase* db = nullptr);
