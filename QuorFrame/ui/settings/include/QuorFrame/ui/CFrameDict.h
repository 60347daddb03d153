#pragma once
// The dictionary frame "词库": on the left three folder trees of dictionary files
// (common words, word pairs, replacements), on the right the dictionary view of the
// selected file. It remembers its placement, its splitter and the active tab.
#include <QMainWindow>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CViewDict;
class CViewDirTree;
class CWndSliderView;
class ST_SplitterWnd;

class QUORFRAMEUI_EXPORT CFrameDict : public QMainWindow {
 public:
  static constexpr const char* kTitle = "词库";
  static constexpr const char* kPlaceName = "FrameDict";
  static constexpr const char* kSplitterName = "FrameDict_SplitterWnd";
  static constexpr const char* kBarState = "Dict.BarState";
  static constexpr const char* kCurDictKey = "CurDict";

  // With frame null: makes, shows and remembers the frame in frame (null again once it
  // is closed). Otherwise brings the existing one back from minimised or maximised.
  static void CreateFrame(CFrameDict*& frame, QWidget* parent);

  explicit CFrameDict(QWidget* parent = nullptr);
  ~CFrameDict() override;

  // The active tab, or -1 without the pane.
  int GetDictType() const;
  // The path selected in the tree of the active tab; empty when none.
  std::string GetFileName() const;
  int GetEditMode() const { return 1; }
  CViewDirTree* GetTree(int index) const;

  ST_SplitterWnd* m_pSplitter = nullptr;
  CWndSliderView* m_pSlider = nullptr;
  CViewDict* m_pViewDict = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void OnTabChanged(int index);
  CFrameDict** m_ppSlot = nullptr;
  bool m_bClosed = false;
};
