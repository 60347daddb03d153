#pragma once
// The script document of the editor frame and its file commands (new, open, save, save
// as, compile, the string-form refresh), without widgets. The document is edited in
// views; the frame copies views and document through IScriptDocViews, which tests fake.
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT IScriptDocViews {
 public:
  virtual ~IScriptDocViews();
  // Shows the script; bCode also replaces the text of every code page.
  virtual void ShowScript(JScript& script, int bCode) = 0;
  // Shows the file's version taken in place of the document's edits: a code page that
  // stays keeps what it held as a step that undo takes back.
  virtual void ShowReloaded(JScript& script) { ShowScript(script, 1); }
  // Copies the views into the script; bCode also takes the code pages. Marks the
  // document changed (CScriptDoc::m_bModified) when the views differ.
  virtual void ReadViews(JScript& script, int bCode) = 0;
  // Forgets the edits of every page (after a save, open or new script).
  virtual void ClearViewsModified() = 0;
  // Puts the window text on the window.
  virtual void ShowWindowText(const std::string& text) = 0;
  // Writes the document to its file; 0 when nothing was written.
  virtual int SaveScriptFile(int check) = 0;
  virtual void AddRecentFile(const std::string&) {}
  // Reloads an image-menu window shown for the open file.
  virtual void ReflashImageMenu(int) {}
};

class QUORFRAME_EXPORT CScriptDoc {
 public:
  static constexpr const char* kCaption = "Quorvid软件";
  static constexpr const char* kAskSave = "脚本已修改，是否保存?";
  static constexpr const char* kAskDeleteTemp = "当前打开的临时文件是否删除？";
  static constexpr const char* kInitialSet = "{原程序初始设定值}";
  static constexpr const char* kFilter = "QuorvidQuorcode QuorScript 文件(*.qcf)|*.qcf||";
  static constexpr const char* kSaveFailed = "文件保存失败，脚本仍未保存：\n%s";
  static constexpr const char* kTextFormLoses =
      "“%"
      "s”将以纯文本保存，只写入各动作的代码；变量、动作名称与类型、图层和字体将丢失。\n是否仍然保存"
      "？";

  enum FileKind { kOtherFile = -1, kQcfFile = 0, kTextFile = 1 };
  // By the lower-cased extension: ".qcf", the text kinds, or any other.
  static int FileKindOf(const std::string& path);
  // "%d.%s": the tab label of action i.
  static std::string PageLabel(int i, const std::string& name);
  // The text form: the code of every action, three empty lines before each after the first.
  static std::vector<std::string> TextFormLines(const JScript& script);
  // The text form would lose something: more than one action, an action that is not a
  // plain drawing action named by default, variables, layers or text styles.
  static bool TextFormLoses(const JScript& script);

  // One code page as the document reads it.
  struct Page {
    std::vector<std::string> lines;
    bool modified = false;
  };
  // Copies pages into the actions (code only with bCode). The active page's action
  // becomes current unless it holds shared functions or runs in the background. 1 when
  // a page was edited or the current action changed.
  static int MergePages(JScript& script, const std::vector<Page>& pages, int activePage, int bCode);

  explicit CScriptDoc(IScriptDocViews* views = nullptr) : m_pViews(views) {}
  void SetViews(IScriptDocViews* views) { m_pViews = views; }

  void SetModified(int bModified);
  // The caption with the suffix of a frame that saves through a function.
  std::string WindowText(const std::string& caption) const;
  void SetCaption(const std::string& caption);

  // Asks about unsaved changes; 0 when the person cancelled. Without a person the
  // document is kept (cancel).
  int SaveNoSaveCancel();

  void SetFilePath(const std::string& path);
  void SetEditScript(const JScript& script, const std::string& path);
  void OnScriptNew();
  void OnScriptOpen();
  // 1 when the document was written (or handed to the save function).
  int ScriptSave();
  // 1 when a path was chosen and the document written there.
  int ScriptSaveAs();
  // Writes the packed container (the zipped text form: packing, not protection) to a
  // chosen path; the file, caption and changed state stay. 1 when written.
  int OnScriptCompile();
  // Shows the document again through its string form.
  void OnScriptPrint();
  // The editor's own writer: by the file kind, reporting a failure. 0 when not written
  // (no path and save as cancelled, or the write failed).
  int WriteFile();
  void ReadViewsIntoDocument() {
    if (m_pViews) m_pViews->ReadViews(m_script, 1);
  }
  // A script without a valid current action (as many files have) starts on its first
  // page, so that merely showing it does not count as a change.
  void ShowDocument(bool reloaded = false) {
    const int n = m_script.m_actions.GetSize();
    if (m_script.m_nCurAction < 0 || m_script.m_nCurAction >= n)
      m_script.m_nCurAction = n > 0 ? 0 : -1;
    if (!m_pViews) return;
    if (reloaded)
      m_pViews->ShowReloaded(m_script);
    else
      m_pViews->ShowScript(m_script, 1);
  }
  // Reads a file by its kind into the document; 0 when it could not be read.
  int ReadFile(const std::string& path);

  JScript m_script;
  std::string m_sFilePath;
  std::string m_sDlgPath;
  // Where the last compile wrote (this session only: the document has no field for it).
  std::string m_sCompilePath;
  int m_bSaveToFile = 1;
  std::string m_sSaveFunction;
  std::string m_sTitleSuffix;
  int m_bModified = 0;
  // The frame's title, and the caption (title and file) last set.
  std::string m_sFrameTitle;
  std::string m_sCaption;
  // The object the save function is run with (the frame).
  void* m_pSaveObject = nullptr;

 private:
  std::string FileCaption(const std::string& path) const { return m_sFrameTitle + " - " + path; }

  IScriptDocViews* m_pViews = nullptr;
};
