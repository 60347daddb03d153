#pragma once
// Module handles and exported functions by name, for code that finds another module's
// functions at run time. A name with a folder or without one matches a loaded module by
// its file name, without regard to case; a plug-in name (".arx", ".crx", ".dbx", ".dll")
// stands for this platform's shared object of the same base name ("X.dll" -> "X.so" or
// "libX.so"), and a program name (".exe") or none stands for the running program, whose
// look-ups search it and every library it was started with.
#include <atomic>
#include <string>

#include "platform/PlatformExport.h"

namespace plat {

using HMODULE = void*;
using FARPROC = void (*)();

// The handle of a module that is already loaded, or null; no reference is added.
PLATFORM_EXPORT HMODULE GetModuleHandle(const char* name);
PLATFORM_EXPORT HMODULE GetModuleHandleW(const wchar_t* name);
// Loads the module (found as dlopen finds it, under the names above) and adds a
// reference; null when it cannot be loaded.
PLATFORM_EXPORT HMODULE LoadLibrary(const char* name);
// Drops a reference taken by LoadLibrary; false for a null handle or a failure.
PLATFORM_EXPORT bool FreeLibrary(HMODULE module);
// The exported function of that name, or null.
PLATFORM_EXPORT FARPROC GetProcAddress(HMODULE module, const char* name);
// The file a handle stands for ("" when unknown).
PLATFORM_EXPORT std::string ModuleFileName(HMODULE module);
// Loads the suite's library libNAME.so from the folder of the library that holds the
// address anchor (a function of the caller's own library), once per name and process:
// later calls give what the first gave. For the parts that bring Qt Gui or OpenGL, which
// a run without a window loads only when it first draws. On failure, why holds the
// loader's reason.
PLATFORM_EXPORT bool LoadSuiteLibrary(const char* name, const void* anchor, std::string* why = nullptr);
// Throws std::runtime_error: what needed the suite library could not have it (it did not
// load, for the loader's reason why, or it loaded without registering what was asked).
[[noreturn]] PLATFORM_EXPORT void SuiteLibraryFailed(const char* name, const char* what, const std::string& why,
                                                     bool loaded);
// The implementation the suite library libNAME.so registers in slot as it loads, the
// library loaded first (LoadSuiteLibrary) when nothing has registered yet. A window
// program links the library, so it is registered at start; a run without a window pays
// for the library the first time it needs it.
template <class T>
T& SuiteLibraryPart(std::atomic<T*>& slot, const char* name, const void* anchor, const char* what) {
  if (T* impl = slot.load(std::memory_order_acquire)) return *impl;
  std::string why;
  if (!LoadSuiteLibrary(name, anchor, &why)) SuiteLibraryFailed(name, what, why, false);
  if (T* impl = slot.load(std::memory_order_acquire)) return *impl;
  SuiteLibraryFailed(name, what, std::string(), true);
}
// Whether the process holds a Qt application object, asked without linking Qt: Qt Core's
// own variable (QCoreApplication::self) once Qt Core is loaded. While it is not, the
// loader is asked again only after it loaded something new, so a run without a window
// can ask between script steps; once found, Qt Core is kept loaded by the reference taken.
PLATFORM_EXPORT bool QtApplicationExists();

}  // namespace plat
