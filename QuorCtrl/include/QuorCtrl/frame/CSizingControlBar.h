#pragma once
// A docking bar the user resizes by dragging its edges. It keeps one size for each of
// its three states (docked at the top or bottom, docked at a side, floating) and
// stores them in a section of the frame's settings file, so a frame comes back with
// the bar sizes it had. Frames load the sizes before their dock layout and save them
// before it.
#include <QDockWidget>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QMainWindow;
class QRubberBand;

class QUORCTRL_EXPORT CSizingControlBar : public QDockWidget {
  Q_OBJECT
 public:
  enum : uint32_t {
    SCBS_EDGE_LEFT = 0x01,
    SCBS_EDGE_RIGHT = 0x02,
    SCBS_EDGE_TOP = 0x04,
    SCBS_EDGE_BOTTOM = 0x08,
    SCBS_EDGEALL = 0x0F,
    SCBS_SHOW_EDGES = 0x10,
    SCBS_SIZE_CHILD = 0x20,
  };
  // Ids of the dock bars a bar can sit in.
  enum : int {
    AFX_IDW_DOCKBAR_TOP = 0xE81B,
    AFX_IDW_DOCKBAR_LEFT = 0xE81C,
    AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
    AFX_IDW_DOCKBAR_BOTTOM = 0xE81E,
    AFX_IDW_DOCKBAR_FLOAT = 0xE81F,
  };
  // Hit-test codes.
  enum : int { HTNOWHERE = 0, HTCLIENT = 1, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTBOTTOM = 15,
               HTCLOSE = 20 };
  // Bar style bits: where the bar may dock and where it docks first.
  enum : uint32_t {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
    CBRS_STYLE_MASK = 0x40FFFF,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
    kDefaultStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT,
  };
  static constexpr const char* kStateVersion = "5.6.60105";

  explicit CSizingControlBar(QWidget* parent = nullptr);
  ~CSizingControlBar() override;

  // Makes the bar a bar of the frame under the id and docks it at the first side its
  // style names (left when none). False without a frame.
  virtual bool Create(const std::string& title, QMainWindow* pParentWnd, int nID,
                      uint32_t dwStyle = kDefaultStyle);
  virtual bool Create(const std::string& title, QMainWindow* pParentWnd, QSize sizeDefault,
                      bool bHasGripper, int nID, uint32_t dwStyle = kDefaultStyle);

  int GetDlgCtrlID() const { return m_nID; }
  uint32_t GetBarStyle() const { return m_dwStyle; }
  void SetSCBStyle(uint32_t style) { m_dwSCBStyle = style & ~static_cast<uint32_t>(SCBS_EDGEALL); }
  uint32_t GetSCBStyle() const { return m_dwSCBStyle; }

  bool IsHorzDocked() const;
  bool IsVertDocked() const;
  bool IsFloating() const;
  bool IsSideTracking() const;
  int GetDockBarID() const { return m_nDockBarID; }
  // The size of the state the bar is in now.
  QSize CurrentStateSize() const;

  // This bar's section "<prefix>-SCBar-<id>" of the settings file.
  void SaveState(const std::string& prefix, const std::string& file) const;
  void LoadState(const std::string& prefix, const std::string& file);
  static std::string StateSection(const std::string& prefix, int id);
  // Every sizing bar of the frame, in the order the frame holds them.
  static void GlobalSaveState(QMainWindow* frame, const std::string& prefix,
                              const std::string& file);
  static void GlobalLoadState(QMainWindow* frame, const std::string& prefix,
                              const std::string& file);
  static std::vector<CSizingControlBar*> FrameSizingBars(QMainWindow* frame);

  // Gives the frame's layout the size of the bar's state.
  void ApplyStateSize();

  // Geometry in the bar's own coordinates: the client area left inside a window
  // rectangle (sets the edge bits), one edge's strip, and what a point is over.
  virtual void NcCalcClient(QRect& rc, int nDockBarID);
  QRect GetEdgeRect(int nEdge) const;
  static int GetEdgeHTCode(int nEdge);
  virtual int OnNcHitTest(QPoint pt) const;

  // Dragging an edge (the point is in global coordinates).
  virtual void StartTracking(int nHitTest, QPoint ptGlobal);
  virtual void StopTracking();
  virtual void OnTrackUpdateSize(QPoint ptGlobal);
  virtual void OnTrackInvertTracker();
  QSize TrackMin() const { return m_sizeMinTrack; }
  QSize TrackMax() const { return m_sizeMaxTrack; }

  // Which bars changed the client area's layout: recomputes edges and margins.
  void RecalcNcArea();

  uint32_t m_dwStyle = 0;
  uint32_t m_dwSCBStyle = 0;
  int m_nTrackEdge = 0;
  QSize m_sizeHorz{300, 200};
  QSize m_sizeVert{300, 200};
  QSize m_sizeFloat{300, 200};
  QSize m_sizeMinHorz{33, 32};
  QSize m_sizeMinVert{33, 32};
  QSize m_sizeMinFloat{37, 32};
  QSize m_sizeMinTrack{0, 0};
  QSize m_sizeMaxTrack{0, 0};
  QSize m_sizeTrackStart{0, 0};
  QPoint m_ptTrackStart{0, 0};
  bool m_bTracking = false;
  bool m_bKeepSize = false;
  bool m_bParentSizing = false;
  bool m_bDragShowContent = false;
  int m_nDockBarID = 0;
  int m_cxEdge = 5;

 protected:
  QMainWindow* Frame() const;
  // The visible sizing bars docked in the same area, in the frame's order.
  std::vector<CSizingControlBar*> GetRowSizingBars() const;
  QSize& StateSize();
  const QSize& StateMin() const;
  void UpdateDockBarID();
  // A hook for drawing into the grip strip; nothing here.
  virtual void OnDockStateChanged() {}

  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

  int m_nID = 0;
  bool m_bApplying = false;
  bool m_bPendingApply = false;
  QRubberBand* m_pTracker = nullptr;
  bool m_bTrackerShown = false;
};
