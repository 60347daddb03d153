#pragma once
// Starting things outside the process. Documents, folders and web addresses go to the
// desktop's opener; programs the suite starts itself get an argument vector. Nothing
// here ever passes a line to a shell.
#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// The desktop opener: $QUORVID_OPENER when set (tests point it at a recorder),
// else "xdg-open".
PLATFORM_EXPORT std::string OpenerProgram();

// Opens an existing local file or folder (a path or a file:// address) or an http/https
// address with the desktop opener. Other schemes, missing files and texts that are not a
// single path (command lines) are refused, and so is everything when there is no desktop
// session and no opener override. With wait the call returns when the opener has ended.
// False when refused or the opener could not be started; why gets a short reason.
PLATFORM_EXPORT bool OpenWithDesktop(const std::string& target, bool wait = false,
                                     std::string* why = nullptr);

// True for what must never be opened from a link: files with an executable bit, scripts
// ("#!"), programs (ELF, MZ), desktop launchers and script or program extensions, also
// behind a symbolic link, and anything that is not a regular file or folder.
PLATFORM_EXPORT bool IsRunnableFile(const std::string& path);

// The one rule for a link a person clicks (help pages, rich text, hyperlink controls),
// whose target is outside data: http/https addresses open; an existing document or
// folder (path or file:// address) opens after the person confirmed its name, and a run
// without a window answers no; programs, scripts and launchers never open; other
// schemes, command lines and control characters are refused. 1 opened, -1 declined by
// the person, 0 refused or failed (why gets a short reason).
PLATFORM_EXPORT int OpenLink(const std::string& target, std::string* why = nullptr);

// Starts program (a path, or a bare name looked up on PATH) with args as its arguments,
// in workDir when that is not empty. With wait the call blocks until the program ends
// and exitStatus gets its exit code (128 + signal number when it was killed). A program
// not waited for is reaped in the background. False when it could not be started.
PLATFORM_EXPORT bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workDir = std::string(), bool wait = false,
                                  int* exitStatus = nullptr);

}  // namespace plat
