#pragma once
// The drawing-library window "图库": library folder trees on the left (three tabs of a
// slider pane), the drawing list of the chosen folder on the right above a preview of
// the chosen drawing. The frame owns the layout, the bars and the list's view styles;
// the views browse by themselves and reach one another through it.
#include <QMainWindow>
#include <map>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CViewBmp;
class CViewImage;
class CViewLibLeft;
class CWndSliderView;
class QAction;
class QMenu;
class ST_SplitterWnd;

class QUORFRAMEUI_EXPORT CFrameLib : public QMainWindow {
 public:
  static constexpr const char* kTitle = "图库";
  static constexpr const char* kPlaceName = "FrameLib";
  static constexpr const char* kSplitterName = "Framelib_SplitterWnd";
  enum Command {
    ID_VIEW_THUMBNAIL = 32915,
    ID_VIEW_SMALLICON = 59408,
    ID_VIEW_LARGEICON = 59409,
    ID_VIEW_LIST = 59410,
    ID_VIEW_DETAILS = 59411,
    ID_VIEW_LINEUP = 59412,
    ID_VIEW_BYNAME = 59413,
    ID_FRAME_TREE = 32785,
    ID_FRAME_BMPVIEW = 32788,
    ID_FRAME_DWGVIEW = 32793,
    ID_APP_EXIT = 57665,
  };

  // With pFrame null: makes a frame, keeps it in pFrame and loads it; pFrame is null
  // again when loading fails and once the frame is gone. Otherwise brings the existing
  // frame back.
  static void CreateFrame(CFrameLib*& pFrame, QWidget* pParent);
  // Builds and shows the frame pFrame holds. On failure the frame is deleted and pFrame
  // cleared, so no caller keeps a pointer to it.
  static bool LoadInitFrame(CFrameLib*& pFrame, QWidget* pParent);

  explicit CFrameLib(QWidget* parent = nullptr);
  ~CFrameLib() override;

  // The active library tree.
  CViewLibLeft* GetViewLeft() const;
  CViewBmp* GetViewBmp() const { return m_pViewBmp; }
  CViewImage* GetViewImage() const { return m_pViewImage; }
  CWndSliderView* GetSlider() const { return m_pSlider; }
  ST_SplitterWnd* GetSplitter(int inner) const { return inner ? m_pInner : m_pOuter; }
  void OnExit();

  // Runs a command of the frame, the list or the active tree; false when none has it.
  bool OnCommand(int id);
  // Brings the check marks and enabled states of the commands up to date.
  void UpdateCommands();
  QAction* GetAction(int id) const;

  void OnViewStyle(int id);
  void OnViewThumbnail();

 protected:
  // The splitters and views; false when they cannot be made.
  virtual bool OnCreateClient();
  // The bars, the library tabs and the stored placement; -1 on failure.
  virtual int OnCreate();
  void closeEvent(QCloseEvent* e) override;

 private:
  QAction* AddCommand(QMenu* menu, int id, const char* text, bool checkable);
  CWndSliderView* m_pSlider = nullptr;
  CViewBmp* m_pViewBmp = nullptr;
  CViewImage* m_pViewImage = nullptr;
  ST_SplitterWnd* m_pOuter = nullptr;
  ST_SplitterWnd* m_pInner = nullptr;
  std::map<int, QAction*> m_actions;
  CFrameLib** m_ppSlot = nullptr;
  bool m_bClosed = false;
};

// A plain frame window made by class name; it has nothing of its own.
class QUORFRAMEUI_EXPORT CFrameBlock : public QMainWindow {
 public:
  explicit CFrameBlock(QWidget* parent = nullptr) : QMainWindow(parent) {}
  ~CFrameBlock() override;
};
