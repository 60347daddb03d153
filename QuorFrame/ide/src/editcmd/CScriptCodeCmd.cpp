// Comment, uncomment and parameter extraction on code lines; the script's illustration.
#include "QuorFrame/CScriptCodeCmd.h"

#include <algorithm>

#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JCamera.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JRect.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

namespace {

// Clips first..last to the text; false when nothing is left.
bool Clip(const std::vector<std::string>& lines, int& first, int& last) {
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(lines.size()) - 1);
  return first <= last;
}

}  // namespace

std::vector<CScriptCodeCmd::Edit> CScriptCodeCmd::CommentEdits(
    const std::vector<std::string>& lines, int first, int last) {
  std::vector<Edit> edits;
  if (!Clip(lines, first, last)) return edits;
  for (int i = first; i <= last; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    std::size_t col = line.find_first_not_of(" \t");
    if (col == std::string::npos) col = 0;
    edits.push_back({i, static_cast<int>(col), true});
  }
  return edits;
}

std::vector<CScriptCodeCmd::Edit> CScriptCodeCmd::UncommentEdits(
    const std::vector<std::string>& lines, int first, int last) {
  std::vector<Edit> edits;
  if (!Clip(lines, first, last)) return edits;
  for (int i = first; i <= last; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const std::size_t mark = line.find(kCommentMark);
    if (mark == std::string::npos) continue;
    if (line.find_first_not_of(" \t") != mark) continue;
    edits.push_back({i, static_cast<int>(mark), false});
  }
  return edits;
}

void CScriptCodeCmd::ApplyEdits(std::vector<std::string>& lines, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) {
    if (e.line < 0 || e.line >= static_cast<int>(lines.size())) continue;
    std::string& line = lines[static_cast<std::size_t>(e.line)];
    const std::size_t col = static_cast<std::size_t>(e.col);
    if (col > line.size()) continue;
    if (e.insert)
      line.insert(col, kCommentMark);
    else
      line.erase(col, 2);
  }
}

void CScriptCodeCmd::Comment(std::vector<std::string>& lines, int first, int last) {
  ApplyEdits(lines, CommentEdits(lines, first, last));
}

void CScriptCodeCmd::Uncomment(std::vector<std::string>& lines, int first, int last) {
  ApplyEdits(lines, UncommentEdits(lines, first, last));
}

std::vector<std::string> CScriptCodeCmd::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += text[i];
    }
  }
  if (!current.empty() || lines.empty()) lines.push_back(current);
  if (text.empty()) lines.clear();
  return lines;
}

int CScriptCodeCmd::ExtractParams(JVariableArray& list, const std::string& selected,
                                  std::vector<std::string>& lines, int first, int last) {
  if (selected.empty()) return 0;
  if (!list.AnalyseScr2Var(SplitLines(selected))) return 0;
  // Uncommenting first leaves every line with exactly one mark.
  Uncomment(lines, first, last);
  Comment(lines, first, last);
  return 1;
}

int CScriptCodeCmd::CanHoldIllustration(const std::string& filePath) {
  // The illustration lives in the .qcf container; writing the container over a Lua
  // or text file would destroy its source.
  if (filePath.empty() || plat::AsciiLower(CStringOpr::getExt(filePath)) == ".qcf") return 1;
  plat::Ui().MessageBox(kNotQcfText, kReplaceCaption, plat::MB_OK | plat::MB_ICONWARNING);
  return 0;
}

int CScriptCodeCmd::SetIllustration(JScript& script, JDatabase& drawing, const JRect& extent,
                                    const JCamera* camera) {
  if (drawing.m_ImageArray.GetSize() == 0) return 0;
  JImageArray parts;
  drawing.explode(parts);
  ImageSetup& item = script.m_preview;
  item.m_arImage.clear();
  item.Database() = drawing;  // keeps the drawing's layers and styles
  item.Database().m_ImageArray.Reset();
  item.Database().AddImgToDb(parts);
  item.m_rcView = extent;
  item.m_rcImage = JRect();
  if (camera) item.m_Camera = *camera;
  return 1;
}

int CScriptCodeCmd::OpenInputWindow(const std::string& filePath) {
  CJButtonParam button;
  button.m_sName = filePath;
  return STDGlobeInfo()->RunFunction("QC_OpenFrameParam", button.GetString("|"), "", "", "", "", "")
             ? 1
             : 0;
}

int CScriptCodeCmd::SaveAsIllustration(IScriptEditHost& host, const std::string& filePath,
                                       JDatabase& drawing, const JRect& extent,
                                       const JCamera* camera) {
  if (!CanHoldIllustration(filePath)) return 0;
  JScript& script = host.EditScript();
  if (script.havePreview() &&
      plat::Ui().MessageBox(kReplaceQuestion, kReplaceCaption,
                            plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return 0;
  if (!SetIllustration(script, drawing, extent, camera)) return 0;
  host.SetModified(1);
  return 1;
}

bool CScriptCodeCmd::AskPreviewOriginal() {
  return plat::Ui().MessageBox(kPreviewQuestion, "Quorvid软件",
                               plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}
