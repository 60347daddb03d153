#pragma once
// What the host's sources share: the chunk joiner, the chunk builder that keeps where each
// line came from, and the bookkeeping of nested runs.
#include <string>
#include <vector>

struct lua_State;

#include "QuorFrame/CLuaScript.h"

namespace quorlua {

// The chunk RunBuffer runs for a line list: every non-empty element and a line feed.
std::string JoinChunk(const std::vector<std::string>& lines);

// A chunk being put together, with where each of its lines came from, so that an error
// can name a line of the script's own code.
class ChunkBuilder {
 public:
  // Piece 0 is the action being run; public-function actions get pieces of their own.
  ChunkBuilder() : m_aPiece{std::string()} {}
  int AddPiece(const std::string& name);
  // Lines the host writes itself: prelude, variables, require and run-time lines.
  void Generated(const std::string& line);
  void Generated(const std::vector<std::string>& lines);
  void GeneratedOnTop(const std::string& line);
  // The code lines of a piece; an element holding line feeds stands for that many lines.
  void Code(const std::vector<std::string>& code, int piece);

  const std::vector<std::string>& Lines() const { return m_aLine; }
  std::vector<std::string>& Lines() { return m_aLine; }
  const std::vector<std::string>& Pieces() const { return m_aPiece; }
  // For every line of the joined chunk (JoinChunk), where it came from.
  std::vector<CLuaScript::SourceLine> SourceMap() const;

 private:
  std::vector<std::string> m_aLine;
  std::vector<CLuaScript::SourceLine> m_aOrigin;  // per element: piece and first line
  std::vector<std::string> m_aPiece;
};

// The host whose chunk runs on this thread right now (innermost), or null.
CLuaScript* RunningHost();

// Script actions whose chunk is running (outermost first): a call of one of them again
// is a cycle.
struct InProgress {
  std::string sPath;
  int nAction = -1;
};
std::vector<InProgress>& InProgressList();
bool IsInProgress(const std::string& path, int action);

// Keeps one entry on the in-progress list for a scope.
class InProgressScope {
 public:
  InProgressScope(const std::string& path, int action);
  ~InProgressScope();
  InProgressScope(const InProgressScope&) = delete;
  InProgressScope& operator=(const InProgressScope&) = delete;
};

// The cancel check every suite function makes before it runs: true once the run was
// asked to stop; RaiseStop then raises the cancel at the caller's line. Hidden, so
// the bridge's hot path calls them directly.
__attribute__((visibility("hidden"))) bool StopRequested(lua_State* L);
[[noreturn]] __attribute__((visibility("hidden"))) void RaiseStop(lua_State* L);

}  // namespace quorlua
