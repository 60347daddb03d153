#pragma once
// Where the suite reads and writes on this machine: per-user folders, the private
// temporary folder of the process, and the files of loaded modules.
#include <cstddef>
#include <string>

#include "platform/PlatformExport.h"

namespace plat {

// $QUORVID_CONFIG_DIR, else $XDG_CONFIG_HOME/Quorvid, else ~/.config/Quorvid (no trailing "/").
PLATFORM_EXPORT std::string ConfigDir();
// $QUORVID_DATA_DIR, else $XDG_DATA_HOME/Quorvid, else ~/.local/share/Quorvid.
PLATFORM_EXPORT std::string DataDir();
// Folder for lock files: $XDG_RUNTIME_DIR if it exists, else the process temporary folder's parent.
PLATFORM_EXPORT std::string RuntimeDir();

// The private temporary folder of this process (mode 0700, made on first use, removed
// at exit).
PLATFORM_EXPORT std::string ProcessTempDir();
// Removes the private temporary folder now, for a program that ends without running its
// exit handlers (_exit, a fatal signal it raises itself).
PLATFORM_EXPORT void RemoveProcessTempDir();
// A path in the private temporary folder that no file has yet, e.g. "<dir>/prefix-000012.ext".
PLATFORM_EXPORT std::string UniqueTempPath(const std::string& prefix, const std::string& ext = "");

// The file of the loaded module holding addr (dladdr), the running program, and their folders.
PLATFORM_EXPORT std::string ModuleFileOf(const void* addr);
PLATFORM_EXPORT std::string ProgramFile();

// True when path lies inside folder once both are resolved (links, "." and ".." of the
// parts that exist followed); false when either cannot be resolved.
PLATFORM_EXPORT bool IsInsideFolder(const std::string& folder, const std::string& path);

// Makes the folder and its parents; true when it exists afterwards.
PLATFORM_EXPORT bool MakeDirs(const std::string& dir);

// The one way the suite's writers make their temporary files. OpenTempBeside opens a
// fresh file beside path (in its folder, so a rename over path stays on one file
// system) under an unguessable name, created new and exclusive (O_CREAT | O_EXCL |
// O_NOFOLLOW: a name planted there, a link among them, is never written through), with
// the permissions of the file it replaces, or 0666 less the umask for a new one; its
// name goes to temp. -1 when none can be made. CommitTempBeside syncs and closes the
// file and renames it over path (a link at path is replaced, never followed);
// AbandonTempBeside closes and removes it. On failure errno tells why (ENOSPC for a
// full disk) and path is untouched.
PLATFORM_EXPORT int OpenTempBeside(const std::string& path, std::string& temp);
PLATFORM_EXPORT bool CommitTempBeside(int fd, const std::string& temp, const std::string& path);
PLATFORM_EXPORT void AbandonTempBeside(int fd, const std::string& temp);
// Writes all of the bytes to fd (short writes and interruptions resumed); false with
// errno set when the file cannot take them.
PLATFORM_EXPORT bool WriteAllTo(int fd, const char* data, size_t size);
// Writes data to a temporary file beside path and renames it over path, so an existing
// file is never left half-written. False (path untouched, errno set) on any failure.
PLATFORM_EXPORT bool WriteFileAtomic(const std::string& path, const std::string& data);
// Reads a whole file. False when it cannot be read.
PLATFORM_EXPORT bool ReadWholeFile(const std::string& path, std::string& data);
// Reads at most maxBytes bytes from the start of a file, so a file from outside costs
// no more than its reader allows whatever its size. False when it cannot be read.
PLATFORM_EXPORT bool ReadFileHead(const std::string& path, std::string& data, std::size_t maxBytes);

}  // namespace plat
