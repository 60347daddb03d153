#pragma once
// What the host keeps between sessions in the per-user settings folder: the system
// variables that belong to the user rather than to a drawing (dialogs, picking, object
// snaps, trusted folders) and the support file search path. The host program reads
// them when it starts and writes them when it ends; a host made in-process (tests, the
// library alone) starts from the defaults.
#include <string>
#include <vector>

#include "cadhost/CadHostExport.h"

namespace cadhost {

class Host;

// <settings folder>/cadhost/session.ini
CADHOST_EXPORT std::string SessionSettingsFile();
// The names of the kept variables.
CADHOST_EXPORT const std::vector<std::string>& KeptVariables();
// Values that no longer pass the variable's checks, and unknown names, are skipped.
// False when the file cannot be read (a first session: nothing changes).
CADHOST_EXPORT bool LoadSessionSettings(Host& host, const std::string& file = SessionSettingsFile());
// Replaces the file whole; false when it cannot be written. A kept variable the session
// did not change keeps the value the file holds by then (another program may have
// changed it while the session ran).
CADHOST_EXPORT bool SaveSessionSettings(Host& host, const std::string& file = SessionSettingsFile());
// Forgets what the host's session started with (the host goes).
CADHOST_EXPORT void ForgetSessionSettings(const Host& host);

// One kept variable as the file holds it, for programs that edit the user's settings
// while no host runs (the configuration program's trusted folders). Read: false when the
// file or the variable's line is missing. Write: replaces that one line (or adds it to
// the variables), every other line staying as it was; false for a value with a line
// break or a file that cannot be written.
CADHOST_EXPORT bool ReadKeptVariable(const std::string& name, std::string& value,
                                     const std::string& file = SessionSettingsFile());
CADHOST_EXPORT bool WriteKeptVariable(const std::string& name, const std::string& value,
                                      const std::string& file = SessionSettingsFile());

}  // namespace cadhost
