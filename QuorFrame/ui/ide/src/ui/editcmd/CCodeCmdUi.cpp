#include "QuorFrame/ui/CCodeCmdUi.h"

#include <QPoint>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "QuorFrame/CScriptActionCmd.h"
#include "QuorFrame/CScriptCodeCmd.h"
#include "QuorFrame/CScriptSrcLib.h"

namespace {

std::vector<std::string> Lines(const CCrystalTextBuffer& buffer) {
  std::vector<std::string> lines;
  for (int i = 0; i < buffer.GetLineCount(); ++i) lines.push_back(buffer.GetLineString(i));
  return lines;
}

int Apply(CCrystalTextView* view, CCrystalTextBuffer& buffer,
          const std::vector<CScriptCodeCmd::Edit>& edits) {
  for (const CScriptCodeCmd::Edit& e : edits) {
    if (e.insert) {
      int endLine = 0, endChar = 0;
      buffer.InsertText(view, e.line, e.col, CScriptCodeCmd::kCommentMark, endLine, endChar,
                        CCrystalTextBuffer::ACTION_INDENT);
    } else {
      buffer.DeleteText(view, e.line, e.col, e.line, e.col + 2, CCrystalTextBuffer::ACTION_INDENT);
    }
  }
  return static_cast<int>(edits.size());
}

enum class Op { kComment, kUncomment, kBoth };

int Run(CCrystalTextView* view, Op op) {
  CCrystalTextBuffer* buffer = view ? view->GetTextBuffer() : nullptr;
  if (!buffer || buffer->GetReadOnly()) return 0;
  int first = 0, last = 0;
  CCodeCmdUi::SelectedLines(view, first, last);
  buffer->BeginUndoGroup();
  int changed = 0;
  if (op != Op::kComment)
    changed += Apply(view, *buffer, CScriptCodeCmd::UncommentEdits(Lines(*buffer), first, last));
  if (op != Op::kUncomment)
    changed += Apply(view, *buffer, CScriptCodeCmd::CommentEdits(Lines(*buffer), first, last));
  buffer->FlushUndoGroup(view);
  return changed;
}

}  // namespace

void CCodeCmdUi::SelectedLines(CCrystalTextView* view, int& first, int& last) {
  QPoint start, end;
  view->GetSelection(start, end);
  first = start.y();
  last = end.y();
}

int CCodeCmdUi::Comment(CCrystalTextView* view) { return Run(view, Op::kComment); }

int CCodeCmdUi::Uncomment(CCrystalTextView* view) { return Run(view, Op::kUncomment); }

int CCodeCmdUi::ExtractParams(CCrystalTextView* view, JVariableArray& list) {
  if (!view) return 0;
  const std::string selected = view->GetSelection();
  if (selected.empty()) return 0;
  std::vector<std::string> scratch;  // the lines change in the buffer, not here
  if (!CScriptCodeCmd::ExtractParams(list, selected, scratch, 0, -1)) return 0;
  Run(view, Op::kBoth);
  return 1;
}

namespace {

std::string StartLine(CCrystalTextView* view) {
  CCrystalTextBuffer* buffer = view ? view->GetTextBuffer() : nullptr;
  if (!buffer) return std::string();
  QPoint start, end;
  view->GetSelection(start, end);
  return buffer->GetLineString(start.y());
}

}  // namespace

int CCodeCmdUi::FindCall(CCrystalTextView* view, const std::string& openFile) {
  const std::string line = StartLine(view);
  return line.empty() ? 0 : CScriptActionCmd::OpenCalledFiles(line, openFile);
}

bool CCodeCmdUi::CanFindCall(CCrystalTextView* view, const std::string& openFile) {
  const std::string line = StartLine(view);
  return !line.empty() && !CScriptActionCmd::CalledFiles(line, openFile).empty();
}

int CCodeCmdUi::CaretLine(CCrystalTextView* view) {
  if (!view) return -1;
  QPoint start, end;
  view->GetSelection(start, end);
  return CScriptSrcLib::CaretLine(start.x(), end.y());
}
