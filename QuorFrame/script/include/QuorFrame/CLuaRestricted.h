#pragma once
// The restricted Lua state that scripts kept in drawings run in. A drawing is outside
// input: even a trusted one may not start programs, load native code, end the process,
// change its locale, type commands into the CAD host or write, rename or remove files
// anywhere but in the run's private temporary folder.
// Reading files, the suite's other functions and pure Lua stay as in a full state.
//
// The switch is per thread: while a Scope lives, every state the Lua host opens (the
// run's, and those of scripts it calls or starts) is restricted.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

struct lua_State;

class QUORFRAME_EXPORT CLuaRestricted {
 public:
  class QUORFRAME_EXPORT Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // True while a Scope lives on this thread.
  static bool IsOn();

  // The only folder a restricted script may write in (the process's private one).
  static std::string WritableFolder();
  // True when path, resolved, lies inside WritableFolder.
  static bool MayWrite(const std::string& path);
  // True for a copy of a drawing's script a window keeps to edit it: a ".~~tmp" file in
  // WritableFolder. Read back from there it is still the drawing's code.
  static bool IsDrawingCopy(const std::string& path);

  // The check of the suite's own script functions before they write, rename, copy onto
  // or remove path (already resolved as the function resolves it). While the switch is
  // on and path lies outside WritableFolder the call is refused: answers true, puts the
  // reason in *message when given and says it (the UI host's diagnostic), and the caller
  // writes nothing. With the switch off, or inside the folder, answers false.
  static bool RefuseWrite(const std::string& what, const std::string& path,
                          std::string* message = nullptr);
  // The same for functions that start programs: a program runs outside these rules.
  static bool RefuseProgram(const std::string& what, std::string* message = nullptr);

  // Restricts a state whose standard libraries and suite globals are open. Raises a Lua
  // error when it runs out of memory, so call it protected. After it:
  // - os.execute, os.exit, io.popen and package.loadlib raise an error, and so does
  //   QC_AcadCommand called through JCallFunction or run (the commands it types run
  //   after the script, outside these rules); os.setlocale only answers the locale
  //   (setting one answers nil, as a failed set does);
  // - io.open in a writing mode ("w", "a" or "+"), io.output(name), os.remove, os.rename,
  //   os.tmpname and the suite's mkdir act only inside WritableFolder (otherwise they
  //   answer nil and the reason, as a failed io.open does);
  // - package.searchers keeps the preload and Lua-file searchers, package.cpath is
  //   empty, and load, loadfile, dofile and require take text chunks only (binary
  //   chunks are not checked by Lua and can break out of the state), but for the
  //   compiled companions the build made of the files in supportFolder (SupportChunk.h),
  //   which are the suite's, not the script's;
  // - debug keeps traceback alone (the rest reaches the original functions and the
  //   registry), in the global and in package.loaded.
  static void Apply(lua_State* L, const std::string& supportFolder = std::string());
};
