#pragma once
// What the host's sources share: the chunk joiner and the bookkeeping of nested runs.
#include <string>
#include <vector>

class CLuaScript;

namespace quorlua {

// The chunk RunBuffer runs for a line list: every non-empty element and a line feed.
std::string JoinChunk(const std::vector<std::string>& lines);
// How many chunk lines the non-empty elements of the list give when joined.
int CountChunkLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last);
// The action-line map of code elements: for each chunk line the code gives, the line of
// the code it came from (1-based, empty elements counted but giving no chunk line).
std::vector<int> CodeLineMap(const std::vector<std::string>& code);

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

}  // namespace quorlua
