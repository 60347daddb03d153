#pragma once
// What the functions that read and change script documents share: the document a
// script key names and its write-back.
#include <string>

class JScript;

namespace qcfunc {

// The document of a script key: the running script for an empty key, else the file's
// copy the run holds (read on first use). Null when there is none.
JScript* ScriptOfKey(const std::string& key, int* loaded = nullptr);
// Writes the document to the file the key names when the key is a path and that file
// exists (the running script, an empty key, is never written). 1 when written.
int SaveToKeyFile(const std::string& key, JScript& script);
// Field 1 of a button text ("file|command|..."); a plain path is its own field 1.
std::string ButtonFile(const std::string& button);

}  // namespace qcfunc
