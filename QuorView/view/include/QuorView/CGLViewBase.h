#pragma once
// What the 3-D view knows without an OpenGL context: its camera and camera history, the
// orthographic projection of a client size, the drag, fit and standard-view operations,
// the conversions between window positions and model points (the same matrices the
// frame loads, computed here), the navigation cube and buttons as entities, the
// resolution of picked names to widget parts and their actions, selection colours, and
// the reading of selection hit records. The window library's OpenGL view derives from it
// and adds the context, the frame and the picking passes.
//
// Units: the scene is model coordinates × 1000; cameras hold scene units; the conversion
// and fit operations take and give model units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JCamera.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseArray.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorView/QuorViewExport.h"

// A window position (client coordinates, y down).
struct QUORVIEW_EXPORT CViewPoint {
  int x = 0, y = 0;
};

class QUORVIEW_EXPORT CGLViewBase {
 public:
  // Cameras the history keeps; the oldest go first.
  static constexpr int kHistoryLimit = 100;
  // Offsets of the widget's pick names from m_nNaviNameBase.
  enum NaviOffset { kNaviPanels = 0, kNaviCorners = 6, kNaviEdges = 14, kNaviBody = 26,
                    kNaviTripod = 27, kNaviButtons = 28, kNaviLast = 32 };
  // The palette of selection colours, by position in the picked list.
  static const int kSelectPalette[6];
  // Names the frame gives above the entities' own.
  static constexpr int kNaviNameGap = 256;

  CGLViewBase();
  virtual ~CGLViewBase();
  CGLViewBase(const CGLViewBase&) = delete;
  CGLViewBase& operator=(const CGLViewBase&) = delete;

  // ---- host ----
  // The client size of the host window (the last ReSize when there is no host).
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;
  // Asks the host to draw again (nothing without a host).
  virtual void Refresh();

  // The defaults of every field; resetCamera: the camera becomes a default one with
  // distance size, rotation (-45, 0, -45) and no pan. Anti-aliasing on, option off.
  void InitState(double size, int bitmap, int resetCamera);

  // ---- projection and camera history ----
  // The orthographic box of a client size: x, y and z limits in scene units.
  static void OrthoBox(int w, int h, const JCamera& camera, JPoint3d& lo, JPoint3d& hi);
  // Keeps the box of the size in m_ptViewMin/m_ptViewMax and records the camera.
  // Nothing for a zero size.
  virtual void ReSize(int cx, int cy);
  void PhotoCamera();
  void PreviousCamera();
  void SetCamera(const JCamera& camera);
  void StopRotation() { m_bRotating = 0; }
  void StopZooming() { m_bZooming = 0; }
  void StopPanning() { m_bPanning = 0; }

  // ---- matrices (column-major, as OpenGL takes them) ----
  // glOrtho of the last ReSize box.
  void ProjectionMatrix(double m[16]) const;
  // The model-view of a frame: rotations x, y, z (degrees) about the axes, then the move
  // by minus target. With translate false the move is left out.
  static void CameraMatrix(double rx, double ry, double rz, const JPoint3d& target,
                           bool translate, double m[16]);
  void CameraMatrix(double m[16]) const;
  // gluProject and gluUnProject over a viewport (x, y, w, h); false when singular.
  static bool Project(const double p[3], const double mv[16], const double proj[16],
                      const int vp[4], double out[3]);
  static bool Unproject(const double win[3], const double mv[16], const double proj[16],
                        const int vp[4], double out[3]);

  // ---- view operations ----
  void ZoomView(CViewPoint from, CViewPoint to);
  void ZoomView(CViewPoint at, double factor);
  void PanView(CViewPoint from, CViewPoint to);
  // alt: the Alt key is held (turns about y instead of z).
  void RotateView(CViewPoint from, CViewPoint to, bool alt);
  void TopView();
  void BottomView();
  void FrontView();
  void BackView();
  void LeftView();
  void RightView();
  void AxonView();
  void ResetView();
  void FitAll();
  // True while the camera is as the last FitAll left it (nobody zoomed, panned or turned).
  bool IsStillFitted() const;
  void ZoomWindow(JBoundingBox& box);
  void FitView(JBoundingBox box, int rotated);
  // A rectangle in window coordinates with y up.
  void Fit3d(JRect rect);
  // A rectangle dragged in the window (y down): it then fills 80 % of the view.
  void ZoomWindow(const CRect& rect);
  // Pan compensation for a rotation change: position (x, y) and angle changes in turn.
  void ZoomWindow(JPoint3d point, JPoint3d turn);
  // Window position (y down) to model point; setup is accepted for callers and changes
  // nothing, since the matrices are computed rather than read back.
  void ScreenToPoint(const int& x, const int& y, JPoint3d& out, int setup = 1) const;
  // Model point to window position with y counted up from the bottom of the viewport.
  void PointToScreen(const JPoint3d& p, int& x, int& y, int setup = 1) const;
  void GetViewBox(JBoundingBox& box) const;
  // Trackball rotation between two window positions; m receives the rotation.
  void drag_ball(int x1, int y1, int x2, int y2, JMatrix& m, JMatrix& n) const;
  // Kept for callers: reduces the three angles to within one turn; changes no view.
  void Rotate(double& ax, double& ay, double& az, double, double, double, int) const;

  // ---- navigation widget ----
  // The 26 cube pieces (panels, corners, edges) at anchor c, appended in name order.
  static void DrawNavigation(JImageArray& list, JPoint3d c, double sx, double sy, double sz);
  // A button: a one-face solid w × h centred on c, then its centred label.
  static void DrawButton(JImageArray& list, JPoint3d c, const std::string& text, double w,
                         double h);
  // The five button labels, bottom up, for the current display mode and camera.
  std::vector<std::string> ButtonLabels() const;
  // The widget part the names designate (a button first, else the cube piece nearest
  // the viewer), or -1.
  int GetSelectNaviButton(const CIntArray& names) const;
  // Runs the action of a widget part's name; false when the name has no action.
  bool ActOnNaviPart(int name);

  // ---- selection ----
  // Entity of a pick name (1-based position in the entity list), or null.
  JImage* EntityByName(int name);
  // Colours the picked and hovered entities from kSelectPalette by list position.
  void SetSelectJImageColor();
  // Reads hit records (name count, two depths, names) of a selection buffer of 'words'
  // words: the first name of each record with names, at most maxRecords records. A
  // negative hit count (overflow) gives false and leaves names alone.
  // depths, when given, gets each kept name's nearest depth alongside.
  static bool ReadHitRecords(const std::uint32_t* buffer, std::size_t words, int hits,
                             int maxRecords, CIntArray& names,
                             std::vector<std::uint32_t>* depths = nullptr);
  // Of the names that designate entities (1 to entityCount), the one nearest the viewer
  // (smallest depth; the first of equals); 0 when none does.
  static int FrontMost(const CIntArray& names, const std::vector<std::uint32_t>& depths,
                       int entityCount);
  // The registry function run after a pick or an erase, with six empty texts.
  static void NotifySelectionChanged();

  // ---- state (the fields owners and the host control use) ----
  int m_nBackMode = 0;
  int m_bBitmap = 0;
  int m_bShowButtons = 1;
  int m_bShowNavigation = 1;
  int m_bReady = 0;
  JCamera m_camera;
  JCameraArray m_cameraHistory;
  JCamera m_fittedCamera;  // the camera the last FitAll left
  bool m_bFitDone = false;
  float m_fBackColor[3] = {0, 0, 0};
  unsigned long m_nDisplayMode = 17;
  double m_dAspect = 0;
  unsigned char m_bZoomWindow = 0, m_bZoomWindowArmed = 0;
  CIntArray m_aMoveIds;
  int m_nMoveState = -1;
  JPoint3d m_ptMoveStart;
  int m_nMoveXRef = -1;
  CViewPoint m_ptLast;
  JPoint3d m_ptRotateStart, m_ptRotatePan, m_ptRotateSum;
  unsigned char m_bZooming = 0, m_bPanning = 0;
  int m_bRotating = 0;
  int m_nRotateAlt = 0;
  int m_nNaviNameBase = -1;
  JPoint3d m_ptNavigation;
  JPoint3dArray m_aButtonPoints;
  JImageArray m_naviImages;
  JDatabase m_database;
  JDatabaseArray m_databases;
  JPoint3d m_ptViewMin, m_ptViewMax;
  double m_dTripodSize = 1;  // the axis tripod's size, scene units
  int m_nClientW = 0, m_nClientH = 0;  // the last ReSize

 protected:
  // Unprojection of a window position (y down) at depth 0.5 with a model-view matrix,
  // in scene units.
  JPoint3d UnprojectWith(double x, double y, const double mv[16]) const;
};
