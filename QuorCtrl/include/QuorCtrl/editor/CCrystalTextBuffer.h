#pragma once
// The text of one script in the script editor: lines of UTF-8 bytes with a flag word
// each, the line-end style, the read-only and modified states, the undo history and
// the views that show the text. Every change goes through the buffer, which then tells
// each attached view what changed and how its points move.
//
// Points are QPoint(x = byte offset in the line, y = 0-based line index).
//
// Line ends. Inserted text breaks lines at LF, CR LF and a lone CR alike, and so does
// loading. The style only decides what saving writes and what the status bar shows:
//   CRLF_DOS  "DOS"  CR LF
//   CRLF_UNIX "UNIX" LF
//   CRLF_MAC  "MAC"  CR
// Files the suite's Windows editor wrote in its "UNIX" style (LF CR between lines) are
// recognised by their first line end, read with LF CR as one break, shown as "UNIX" and
// written back with LF.
//
// Encodings. A file that is valid UTF-8 loads as it is (a byte-order mark is dropped
// and written back); any other file is read as code page 936 and converted. Saving
// writes the encoding the file was loaded in; a code-page-936 file whose text gained a
// character that code page cannot hold is written as UTF-8 instead, so nothing is lost.
#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class CCrystalTextView;

class QUORCTRL_EXPORT CCrystalTextBuffer {
 public:
  enum CrlfStyle { CRLF_AUTO = -1, CRLF_DOS = 0, CRLF_UNIX = 1, CRLF_MAC = 2 };

  // The encoding a loaded file had; saving writes the same one.
  enum FileEncoding { ENC_UTF8 = 0, ENC_UTF8_BOM = 1, ENC_CP936 = 2, ENC_UTF16LE = 3, ENC_UTF16BE = 4 };

  enum UpdateFlags : uint32_t {
    UPD_LINE_LENGTHS = 0x0001,
    UPD_LINE_COUNT = 0x0002,
    UPD_ONE_LINE = 0x0100,
    UPD_FLAGS_ONLY = 0x0200,
    UPD_RESET = 0x1000,
  };

  // Edit action codes of the undo records.
  enum EditAction {
    ACTION_UNKNOWN = 0,
    ACTION_PASTE = 1,
    ACTION_DELETE_SELECTION = 2,
    ACTION_CUT = 3,
    ACTION_TYPING = 4,
    ACTION_BACKSPACE = 5,
    ACTION_INDENT = 6,
    ACTION_DRAG_AND_DROP = 7,
    ACTION_REPLACE = 8,
    ACTION_DELETE = 9,
    ACTION_AUTO_INDENT = 10,
  };

  static constexpr uint32_t LF_BOOKMARK_FIRST = 0x1;  // numbered bookmark n is 1 << n
  static constexpr uint32_t LF_EXECUTION = 0x10000;
  static constexpr uint32_t LF_ERROR_LINE = 0x20000;
  static constexpr uint32_t LF_BREAKPOINT = 0x40000;
  static constexpr uint32_t LF_BOOKMARKS = 0x80000;
  static constexpr uint32_t LF_MARKER = 0x100000;

  struct SLineInfo {
    std::string text;  // the line's bytes; capacity grows in 16-byte steps
    uint32_t dwFlags = 0;
  };

  struct SUndoRecord {
    uint32_t dwFlags = 0;  // UNDO_INSERT, UNDO_BEGINGROUP
    QPoint ptStart;
    QPoint ptEnd;
    int nAction = 0;
    std::string text;  // lines joined by CR LF
  };
  static constexpr uint32_t UNDO_INSERT = 0x0001;
  static constexpr uint32_t UNDO_BEGINGROUP = 0x0100;

  // Tells a view how a point moves so that it denotes the same text after a change.
  class QUORCTRL_EXPORT CUpdateContext {
   public:
    virtual ~CUpdateContext();
    virtual void AdjustPoint(QPoint& pt) = 0;
  };
  class QUORCTRL_EXPORT CInsertContext : public CUpdateContext {
   public:
    CInsertContext(QPoint start, QPoint end) : m_ptStart(start), m_ptEnd(end) {}
    void AdjustPoint(QPoint& pt) override;
    QPoint m_ptStart, m_ptEnd;
  };
  class QUORCTRL_EXPORT CDeleteContext : public CUpdateContext {
   public:
    CDeleteContext(QPoint start, QPoint end) : m_ptStart(start), m_ptEnd(end) {}
    void AdjustPoint(QPoint& pt) override;
    QPoint m_ptStart, m_ptEnd;
  };

  CCrystalTextBuffer();
  virtual ~CCrystalTextBuffer();
  CCrystalTextBuffer(const CCrystalTextBuffer&) = delete;
  CCrystalTextBuffer& operator=(const CCrystalTextBuffer&) = delete;

  // Setup
  bool InitNew(int nCrlfStyle = CRLF_DOS);
  // Reads the whole file first and swaps the text in only when reading succeeded, so a
  // failed load leaves the buffer and its views as they were.
  bool LoadFromFile(const std::string& sFileName, int nCrlfStyle = CRLF_AUTO);
  bool SaveToFile(const std::string& sFileName, int nCrlfStyle = CRLF_AUTO, bool bClearModifiedFlag = true);
  void FreeAll();
  bool Load(const std::vector<std::string>& arr);
  bool Save(std::vector<std::string>& arr, bool bClearModifiedFlag = true);

  // Reading
  bool IsInitialized() const { return m_bInitialized; }
  int GetLineCount() const { return static_cast<int>(m_aLines.size()); }
  int GetLineLength(int nLine) const;
  // The line's bytes (not terminated; use the length), null outside the text.
  const char* GetLineChars(int nLine) const;
  std::string GetLineString(int nLine) const;
  uint32_t GetLineFlags(int nLine) const;
  // The range's text, lines joined by pszCRLF (CR LF when null). Positions are clamped.
  void GetText(int nStartLine, int nStartChar, int nEndLine, int nEndChar, std::string& text,
               const char* pszCRLF = nullptr) const;
  // The bytes between lines in a style ("\r\n", "\n", "\r"); CRLF_AUTO gives the buffer's.
  const char* GetCRLFText(int nStyle = CRLF_AUTO) const;

  // Raw line operations: no undo record, no notification, no modified flag.
  void InsertLine(const char* pszLine, int nLength = -1, int nPosition = -1);
  void AppendLine(int nLineIndex, const char* pszChars, int nLength = -1);
  void SetLineCount(int nLines);

  // Editing. FALSE and no change on a read-only buffer or for a line outside the text;
  // offsets are clamped into the line and off the inside of a UTF-8 sequence.
  bool InternalInsertText(CCrystalTextView* pSource, int nLine, int nPos, const char* pszText, int& nEndLine,
                          int& nEndChar);
  bool InternalDeleteText(CCrystalTextView* pSource, int nStartLine, int nStartChar, int nEndLine, int nEndChar);
  bool InsertText(CCrystalTextView* pSource, int nLine, int nPos, const char* pszText, int& nEndLine,
                  int& nEndChar, int nAction);
  bool DeleteText(CCrystalTextView* pSource, int nStartLine, int nStartChar, int nEndLine, int nEndChar,
                  int nAction);

  // Flags
  void SetLineFlag(int nLine, uint32_t dwFlag, bool bSet, bool bRemoveFromPreviousLine);
  int GetLineWithFlag(uint32_t dwFlag) const;
  int FindNextBookmarkLine(int nCurrentLine = 0) const;
  int FindPrevBookmarkLine(int nCurrentLine = 0) const;

  // State
  int GetCRLFMode() const { return m_nCRLFMode; }
  void SetCRLFMode(int nCRLFMode) { m_nCRLFMode = nCRLFMode; }
  int GetFileEncoding() const { return m_nFileEncoding; }
  void SetFileEncoding(int nEncoding) { m_nFileEncoding = nEncoding; }
  bool GetReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(bool bReadOnly = true) { m_bReadOnly = bReadOnly; }
  bool IsModified() const { return m_bModified; }
  virtual void SetModified(bool bModified = true);
  bool GetMakeBackup() const { return m_bMakeBackup; }
  void SetMakeBackup(bool bMake) { m_bMakeBackup = bMake; }

  // Views
  void AddView(CCrystalTextView* pView);
  void RemoveView(CCrystalTextView* pView);
  void UpdateViews(CCrystalTextView* pSource, CUpdateContext* pContext, uint32_t dwUpdateFlags,
                   int nLineIndex = -1);

  // Undo and redo
  void AddUndoRecord(bool bInsert, const QPoint& ptStart, const QPoint& ptEnd, const char* pszText, int nAction);
  void BeginUndoGroup(bool bMergeWithPrevious = false);
  void FlushUndoGroup(CCrystalTextView* pSource);
  bool CanUndo() const;
  bool CanRedo() const;
  bool Undo(QPoint& ptCursorPos);
  bool Redo(QPoint& ptCursorPos);
  // The action's description ("Paste", ...); FALSE and empty for an unknown code.
  virtual bool GetActionDescription(int nAction, std::string& sDesc) const;
  // A position is a record index; 0 stands for "none": as input, start at the current
  // undo position; as result, no further group.
  int GetUndoDescription(std::string& sDesc, int pos = 0) const;
  int GetRedoDescription(std::string& sDesc, int pos = 0) const;
  int GetUndoLimit() const { return m_nUndoLimit; }
  // -1 when the saved text can no longer be reached through undo and redo.
  int GetSavedUndoPos() const { return m_nSavedUndoPos; }
  int GetUndoPos() const { return m_nUndoPos; }
  int GetUndoRecordCount() const { return static_cast<int>(m_aUndoRecords.size()); }

 protected:
  int FindLineWithFlag(uint32_t dwMask) const;
  // Splits text into lines at LF, CR LF and lone CR.
  static void SplitLines(const char* pszText, std::vector<std::string>& pieces);
  // Clamps x into the line and back to the start of a UTF-8 sequence (or forward).
  int ClampOffset(int nLine, int nPos, bool bForward) const;

  bool m_bInitialized = false;
  bool m_bReadOnly = false;
  bool m_bModified = false;
  int m_nCRLFMode = CRLF_DOS;
  int m_nFileEncoding = ENC_UTF8;
  bool m_bMakeBackup = false;
  int m_nUndoLimit = 1024;
  std::vector<SLineInfo> m_aLines;
  std::vector<SUndoRecord> m_aUndoRecords;
  int m_nUndoPos = 0;
  int m_nSavedUndoPos = 0;
  bool m_bUndoGroupOpen = false;
  bool m_bStartNewGroup = false;
  bool m_bAfterUndo = false;
  std::vector<CCrystalTextView*> m_lstViews;
};
