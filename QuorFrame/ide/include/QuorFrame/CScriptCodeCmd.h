#pragma once
// The editor's code commands on the lines of a code page (comment, uncomment, turning
// selected assignments into variables) and on the script's illustration (the preview
// item image menus and the store show). Line edits come back as a list, so that the
// frame can apply them to its text buffer as undoable steps.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class IScriptEditHost;
class JCamera;
class JDatabase;
class JRect;
class JScript;
class JVariableArray;

class QUORFRAME_EXPORT CScriptCodeCmd {
 public:
  static constexpr const char* kCommentMark = "--";
  static constexpr const char* kReplaceQuestion = "示意图已存在，是否用选中图形替换？";
  static constexpr const char* kReplaceCaption = "QuorvidQuorcode";
  static constexpr const char* kNotQcfText =
      "示意图片只能保存在.qcf脚本文件中，请先将脚本另存为.qcf文件！";
  static constexpr const char* kPreviewQuestion =
      "正在编辑的脚本无法显示这个窗口！\n是否查看原文件的？";

  // One step on a line: insert the mark at col, or delete the two characters at col.
  struct Edit {
    int line = 0;
    int col = 0;
    bool insert = true;
    bool operator==(const Edit& o) const {
      return line == o.line && col == o.col && insert == o.insert;
    }
  };

  // Lines first..last (both included, clipped to the text). Comment puts "--" before
  // the first character that is neither blank nor tab; Uncomment removes the first
  // "--" of a line when only blanks and tabs stand before it.
  static std::vector<Edit> CommentEdits(const std::vector<std::string>& lines, int first, int last);
  static std::vector<Edit> UncommentEdits(const std::vector<std::string>& lines, int first,
                                          int last);
  static void ApplyEdits(std::vector<std::string>& lines, const std::vector<Edit>& edits);
  static void Comment(std::vector<std::string>& lines, int first, int last);
  static void Uncomment(std::vector<std::string>& lines, int first, int last);

  // A selected text as lines ("\r\n" or "\n"; a final line break adds no line).
  static std::vector<std::string> SplitLines(const std::string& text);
  // Enabled when the selection holds an assignment sign.
  static bool CanExtract(const std::string& selected) {
    return selected.find('=') != std::string::npos;
  }
  // Every selected line of the form name = value sets that variable of list, or adds
  // it. When any did, lines first..last end up commented once. Returns 1 then.
  static int ExtractParams(JVariableArray& list, const std::string& selected,
                           std::vector<std::string>& lines, int first, int last);

  // Only a script file (or a script not yet saved) can hold an illustration; for any
  // other open file the user is told and 0 comes back.
  static int CanHoldIllustration(const std::string& filePath);
  // Takes a drawing as the script's illustration: its entities exploded into simple
  // ones, extent as the view rectangle, the camera when given, stored picture bytes
  // dropped. Nothing changes (0) when the drawing has no entity. The caller marks the
  // document modified and saves it the normal way.
  static int SetIllustration(JScript& script, JDatabase& drawing, const JRect& extent,
                             const JCamera* camera);

  // The "save as illustration" command of the editor frame: refused for a file that
  // is no script; asks before replacing an illustration; takes the drawing and marks
  // the frame changed, so that its normal save (which keeps the file's kind) writes
  // it. 1 when the illustration was taken.
  static int SaveAsIllustration(IScriptEditHost& host, const std::string& filePath,
                                JDatabase& drawing, const JRect& extent, const JCamera* camera);

  // The "preview the input window" command: a frame that saves to its file saves first
  // (save returns non-zero on success); one editing a script held elsewhere asks
  // whether to show the file instead. Then the run frame opens on the file.
  template <typename SaveFn>
  static int PreviewInputWindow(bool saveToFile, SaveFn&& save, const std::string& filePath) {
    if (saveToFile ? !save() : !AskPreviewOriginal()) return 0;
    return OpenInputWindow(filePath);
  }
  static bool AskPreviewOriginal();

  // Opens the run frame on a script file ("QC_OpenFrameParam" with a button record
  // naming it). 1 when the function ran.
  static int OpenInputWindow(const std::string& filePath);
};
