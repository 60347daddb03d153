#pragma once
// The restricted Lua state that scripts kept in drawings run in. A drawing is outside
// input: even a trusted one reads only its own folder, the suite's support folders and
// its run's private temporary folder, writes only in that temporary folder, and starts
// no program, loads no native code, reaches no network, reads no environment variable,
// ends no process, changes no locale and types no command into the CAD host. Pure Lua
// and the suite's other functions stay as in a full state.
//
// The switch is per thread: while a Scope lives, every state the Lua host opens (the
// run's, and those of scripts it calls or starts) is restricted, every script read is
// marked as the drawing's (JScript::m_bFromDrawing), so it runs restricted wherever it
// runs later, and the platform's layers refuse programs, the desktop opener and the
// network (plat::Containment). Each refusal is said once per run.
#include <optional>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "platform/Containment.h"

struct lua_State;

class QUORFRAME_EXPORT CLuaRestricted {
 public:
  class QUORFRAME_EXPORT Scope {
   public:
    // drawingFolder: the folder of the drawing the code came from. Empty: the folder of
    // an enclosing scope, else the one the folder finder names (the working drawing's).
    explicit Scope(const std::string& drawingFolder = std::string());
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::optional<plat::Containment> m_contained;
  };

  // True while a Scope lives on this thread.
  static bool IsOn();

  // The CAD plug-in tells where the drawing being worked on lies ("" for none).
  using FolderFinder = std::string (*)();
  static void SetDrawingFolderFinder(FolderFinder finder);
  // The drawing folder of the innermost scope ("" without one, or for an unsaved drawing).
  static std::string DrawingFolder();
  // The folders a restricted script may read in: the drawing's, the installation's
  // support, library and Lua folders, and the run's temporary folder.
  static std::vector<std::string> ReadFolders(const std::string& drawingFolder);

  // The only folder a restricted script may write in (the process's private one).
  static std::string WritableFolder();
  // True when path, resolved, lies inside WritableFolder.
  static bool MayWrite(const std::string& path);
  // True when path (relative: to the current folder), links resolved, lies in a folder
  // the running restricted script may read; always true with the switch off.
  static bool MayRead(const std::string& path);
  // True for a copy of a drawing's script a window keeps to edit it: a ".~~tmp" file in
  // WritableFolder. Read back from there it is still the drawing's code.
  static bool IsDrawingCopy(const std::string& path);

  // The checks of the suite's own script functions. While the switch is on and the call
  // would leave the script's bounds it is refused: answers true, puts the reason in
  // *message when given and says it once per run, and the caller does nothing. With
  // the switch off, or inside the bounds, answers false.
  // Before writing, renaming, copying onto or removing path (resolved as the function
  // resolves it).
  static bool RefuseWrite(const std::string& what, const std::string& path,
                          std::string* message = nullptr);
  // Before reading path or listing it.
  static bool RefuseRead(const std::string& what, const std::string& path,
                         std::string* message = nullptr);
  // For functions that start programs: a program runs outside these rules.
  static bool RefuseProgram(const std::string& what, std::string* message = nullptr);
  // For functions that fetch or send over the network.
  static bool RefuseNetwork(const std::string& what, std::string* message = nullptr);

  // The one check of every call of a registered suite function from a restricted state
  // (JCallFunction, run and the QC_ names): commands typed into the host are refused,
  // and so is any parameter that names an existing file or folder outside ReadFolders,
  // taken as the current folder or scriptFolder (the folder of the script the state
  // runs) would resolve it, so no file, archive, settings or picture function reads
  // what the drawing may not.
  static bool RefuseCall(const std::string& name, const std::vector<std::string>& params,
                         const std::string& scriptFolder = std::string(),
                         std::string* message = nullptr);

  // Restricts a state whose standard libraries and suite globals are open. Raises a Lua
  // error when it runs out of memory, so call it protected. After it:
  // - os.execute, os.exit, os.getenv, io.popen and package.loadlib raise an error, and so
  //   does QC_AcadCommand called through JCallFunction or run (the commands it types run
  //   after the script, outside these rules); os.setlocale only answers the locale
  //   (setting one answers nil, as a failed set does);
  // - io.open, io.lines and io.input read only in ReadFolders; io.open in a writing mode
  //   ("w", "a" or "+"), io.output(name), os.remove, os.rename, os.tmpname and the
  //   suite's mkdir act only inside WritableFolder (otherwise they answer nil and the
  //   reason, as a failed io.open does); the suite's globals that take file names
  //   (include, readTable, getallfilewc, ...) and its registered functions check them
  //   as RefuseCall does;
  // - package.searchers keeps the preload and Lua-file searchers, package.cpath is
  //   empty, and load, loadfile, dofile and require take text chunks only (binary
  //   chunks are not checked by Lua and can break out of the state), but for the
  //   compiled companions the build made of the files in supportFolder (SupportChunk.h),
  //   which are the suite's, not the script's; loadfile, dofile and require read only
  //   in ReadFolders;
  // - debug keeps traceback alone (the rest reaches the original functions and the
  //   registry), in the global and in package.loaded.
  static void Apply(lua_State* L, const std::string& supportFolder = std::string(),
                    const std::string& scriptFolder = std::string());
};
