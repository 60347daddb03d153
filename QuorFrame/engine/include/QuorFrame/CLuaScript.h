#pragma once
// The Lua host: owns one Lua state and is the only place the suite runs Lua code.
// Its static members build the chunk of a script's current action, run it under a
// protected call with the frame library's global functions, map errors back to the
// action's own lines and hand the outcome to the run's result collector.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

struct lua_State;
class JScript;
class JVariableArray;
class BillRecord;
class CRunJScriptOut;
class CQuor3DCtrl;
class CProgressCtrl;
class CStatusBar;

class QUORFRAME_EXPORT CLuaScript {
 public:
  // Deepest nesting of called scripts (jcall, CallScript) inside one run.
  static constexpr int kMaxCallDepth = 16;

  CLuaScript();
  CLuaScript(const CLuaScript&) = delete;
  CLuaScript& operator=(const CLuaScript&) = delete;
  virtual ~CLuaScript();

  // Opens a fresh state for the script at sScriptPath: a bounded allocator (MemoryLimit),
  // standard libraries, the search paths (never the current folder), the global
  // functions and the cancel hook; restricted while a CLuaRestricted::Scope lives on
  // this thread. False only when no state could be created.
  bool Init(const std::string& sScriptPath);
  // Closes the state if there is one; always true.
  bool Close();
  // Asks the running chunk to stop: the state's hook raises the abort error at its next
  // check. Only sets a flag, so it may be called from any thread.
  void Stop();
  virtual bool IsValid();

  // Joins the lines with "\n" (empty elements left out) and runs them; an empty chunk
  // name gives "Temp". True when the chunk loaded and ran; otherwise the error value
  // stays on top of the stack for ErrorMessage.
  bool RunBuffer(std::vector<std::string>& aryLine, const std::string& sName);
  // The same for a chunk given as one text (nothing is dropped).
  bool RunBuffer(const std::string& sChunk, const std::string& sName);

  // The run's output text (print appends to it). The state argument is not used.
  std::string printMessage(lua_State* L = nullptr);
  // Formats the error on top of this host's stack as "Error at line %i => %s", the line
  // counted in the script's own code (an error in a public-function action names that
  // action: "Error at line 2 => [name] text"); a cancelled run gives the cancel text
  // alone. The run's output text is left as it is, so what was printed stays.
  std::string ErrorMessage(lua_State* L = nullptr);

  // The text with every position in this host's chunk ("[string "<name>"]:<line>:", and
  // "...:<line>>" in tracebacks) written as the script line it stands for ("line 3",
  // "line 2 [name]"). firstLine, when given and 0, receives the first chunk line found.
  std::string MapChunkPositions(const std::string& text, long* firstLine = nullptr) const;

  lua_State* GetState() const { return m_pState; }
  // True once this host, a host it runs inside, or the run as a whole was asked to stop.
  bool IsStopRequested() const;
  // True when the last RunBuffer ended because the run was cancelled.
  bool WasCancelled() const { return m_bCancelled; }
  // True once the run in progress on this thread was asked to stop (the run's abort
  // flag, or a stop of the running host or of a host it runs inside).
  static bool CancelRequested();

  // Where a chunk line came from: line nLine (1-based, empty lines counted) of the code
  // of piece nPiece, or a line the host wrote itself (nPiece -1: prelude, variables,
  // require and run-time lines). Piece 0 is the action being run; other pieces are
  // public-function actions, named for the message.
  struct SourceLine {
    int nPiece = -1;
    int nLine = 0;
  };
  // The origin of every chunk line (index = chunk line - 1) and the names of the pieces.
  // ErrorMessage names lines through it; without a map a chunk line is its own line.
  void SetSourceMap(std::vector<SourceLine> aryLine, std::vector<std::string> aryPiece);

  // The memory one run may hold in Lua states, in bytes: the "Lua" / "MemoryLimitMB"
  // setting of the frame settings file, or half the machine's memory when it is absent
  // or not above 0. The states of called scripts share the bound of the run they are
  // called from. An allocation beyond it fails, and the run ends with Lua's memory error.
  static std::size_t MemoryLimit();

  // ---- running scripts ----
  // Reads the file, makes the named action current in the collector's copy and runs it.
  static int ExecuteScript(const std::string& sPath, const std::string& sAction,
                           CRunJScriptOut& out, CQuor3DCtrl* p3DCtrl = nullptr,
                           CProgressCtrl* pProgress = nullptr, CStatusBar* pStatus = nullptr);
  // Runs the script's current action.
  static int ExecuteScript(JScript& script, CRunJScriptOut& out, CQuor3DCtrl* p3DCtrl = nullptr,
                           CProgressCtrl* pProgress = nullptr, CStatusBar* pStatus = nullptr);
  // Runs the script's current action and then evaluates the bill's watch expressions.
  static int ExecuteScript(JScript& script, BillRecord& watch, CRunJScriptOut& out,
                           CQuor3DCtrl* p3DCtrl = nullptr, CProgressCtrl* pProgress = nullptr,
                           CStatusBar* pStatus = nullptr);

  // ---- chunk building and called scripts ----
  // Builds the chunk of the current action, runs it in a fresh host and evaluates the
  // watch bill. sMessage receives the output text on success and the error text on
  // failure; aryLine and nErrorLine are not written. Returns 1 or 0.
  static int BuildScript(JScript& script, BillRecord& watch, std::vector<std::string>& aryLine,
                         std::string& sMessage, int& nErrorLine, CProgressCtrl* pProgress,
                         CStatusBar* pStatus);
  // Appends the prelude of run globals (with bFull the run-dependent ones too), the
  // variables and the public functions of linked scripts and of the script. aryOther is
  // not touched. Returns 1.
  static int ImportVarAndPublic(JScript& script, std::vector<std::string>& aryLine,
                                std::vector<std::string>& aryOther, int bFull);
  // Applies "name = value||..." items (and the DefaultValue / DefaultValuePos keys).
  // Returns 1.
  static int InitVar(JVariableArray& aryVar, const std::string& sValues);
  // Runs the called script's current action inside the running one, in a state of its
  // own. Refused beyond kMaxCallDepth nested calls. Returns 1 or 0.
  static int CallScript(JScript& script, const std::string& sValues);

  // How many called scripts are running inside the current run right now.
  static int CallDepth();

  // While one lives on this thread, a run started from inside a running chunk is run
  // nested (the outer run's state kept and given back) instead of being refused as a
  // second run while one is building. For script functions that run a script on purpose.
  class QUORFRAME_EXPORT NestedRunScope {
   public:
    NestedRunScope();
    ~NestedRunScope();
    NestedRunScope(const NestedRunScope&) = delete;
    NestedRunScope& operator=(const NestedRunScope&) = delete;
  };

 private:
  static void* Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize);
  static int OnError(lua_State* L);
  // The line of the chunk that the innermost running function of this chunk is at.
  int CurrentChunkLine(lua_State* L) const;
  struct LineRef {
    int nPiece = 0;
    int nLine = 0;
  };
  // The script line a chunk line stands for; the host's own lines count to the nearest
  // line of the action's code.
  LineRef MapLine(int chunkLine) const;
  // "line N", with " [name]" for a line of a public-function action.
  std::string DescribeLine(int chunkLine) const;

  lua_State* m_pState = nullptr;
  bool m_bValid = false;
  std::atomic<int> m_bStop{0};
  // The host whose chunk was running when this one started (a called script's outer
  // run); a stop of the outer run stops this one too.
  CLuaScript* m_pOuter = nullptr;
  std::string m_sChunkName;
  std::vector<SourceLine> m_aSource;
  std::vector<std::string> m_aPiece;
  // Memory this state holds, and the bound it shares with every state of its run.
  struct MemoryBudget {
    std::size_t nUsed = 0;
    std::size_t nLimit = 0;
  };
  std::size_t m_nMemUsed = 0;
  std::shared_ptr<MemoryBudget> m_pBudget;
  // The chunk line at which the last error was raised or memory ran out (0: unknown).
  int m_nErrorLine = 0;
  int m_nStatus = 0;
  bool m_bCancelled = false;
};
