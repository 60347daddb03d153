#pragma once
// Each command the host runs is one undo step of the drawing it started in: an undo
// group opened before the command and closed after it, whatever way it ended.
class AcDbDatabase;
class AcEdCommand;

namespace cadhost {

class CommandUndoStep {
 public:
  // Opens the group for an outermost, not transparent command; U, UNDO and REDO work
  // the history themselves and get none.
  CommandUndoStep(const AcEdCommand& cmd, bool outermost, bool transparent);
  ~CommandUndoStep();
  CommandUndoStep(const CommandUndoStep&) = delete;
  CommandUndoStep& operator=(const CommandUndoStep&) = delete;

 private:
  AcDbDatabase* db_ = nullptr;
};

}  // namespace cadhost
