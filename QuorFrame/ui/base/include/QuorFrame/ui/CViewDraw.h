#pragma once
// The plan view of a flat list of entities: it owns its entities (there is no
// document), maps a rectangle in drawing units (Y up) onto its client area, zooms about
// the pointer, pans, hit-tests, keeps a selection with grips, copies and pastes through
// the suite's own clipboard format, opens and saves the native drawing file and prints.
// Left-button input goes to the shared mouse tools (CDrawTool).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <unordered_set>
#include <vector>

#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JLineType.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"

class JImage;
class JImageArray;

class QUORFRAMEUI_EXPORT CViewDraw : public CViewDrawBase {
  Q_OBJECT
 public:
  // Commands of the drawing menu.
  enum Command : int {
    ID_MENUITEM_NEW = 32859,
    ID_MENUITEM_OPEN = 32862,
    ID_MENUITEM_SAVEAS = 43066,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_CUT = 32865,
    ID_EDIT_COPY = 32866,
    ID_EDIT_PASTE = 32867,
    ID_EDIT_CLEAR = 32868,
    ID_FILE_PRINT = 57607,
  };
  // Update hints of OnUpdate.
  enum Hint : int { HINT_ALL = 0, HINT_OBJECT = 1, HINT_LIST = 2, HINT_REMOVE = 3 };

  // The registered name of the view's clipboard format, and the MIME name it travels
  // under (the one Qt gives a registered format, so other Qt programs see the same).
  static constexpr const char* kClipFormatName = "QuorDraw Draw Sample";
  static const std::string& ClipMime();
  // A clipboard block is outside data: more entries than this are refused whole.
  static constexpr int kMaxPasteEntities = 1000000;
  // Zoom limits in drawing units per pixel, as multiples of the size of the drawing
  // last fitted: a view can neither collapse to nothing nor grow without end.
  static constexpr double kMinZoomRel = 1e-9;
  static constexpr double kMaxZoomRel = 1e9;

  explicit CViewDraw(QWidget* parent = nullptr);
  ~CViewDraw() override;

  // ---- the drawing-view operations ----
  void SetImages(JDatabase& db, int nFit) override;
  void SetImagesRect(JRect& rect) override;
  void GetImages(JDatabase& db) override;
  JRect GetImagesRect() override;

  // ---- entity list ----
  // The view takes ownership.
  void Add(JImage* p);
  void Add(JImageArray& a);
  // Clones prepared for display; the database keeps its own entities.
  void Add(JDatabase& db);
  // Takes p out of the list (not deleted).
  void Remove(JImage* p);
  void RemoveSelect(JImage* p);
  // Deletes every entity and empties the selection.
  void Reset();
  // Fits the view to the entities.
  void Init();
  std::vector<JImage*>* GetObjects() { return &m_objects; }
  const std::vector<JImage*>& GetSelection() const { return m_selection; }
  QSize GetSize() const { return m_sizePage; }

  // ---- coordinates and zoom ----
  // Stores pt as the zoom anchor and returns the drawing point under it (z = 0).
  JPoint3d GetMouseCurrentPoint(QPoint pt);
  // The drawing point under a client point, leaving the anchor alone.
  JPoint3d ClientToDrawing(QPoint pt) const;
  // The client point (fractional pixels) over a drawing point.
  QPointF DrawingToClient(const JPoint3d& p) const;
  // Drawing units per pixel.
  double GetZoomLevel() const;
  // Zooms about the stored pointer; 1 when applied, 0 when refused (empty client area,
  // pointer outside it, or a level beyond the limits that cannot be brought within).
  int SetZoomLevel(double z);
  // The zoom limits for the drawing as last fitted.
  double MinZoomLevel() const;
  double MaxZoomLevel() const;

  // ---- painting and hit testing ----
  void Draw(plat::CDC* pDC);
  void OnDraw(plat::CDC* pDC) override;
  void InvalObj(JImage* p);
  JImage* ObjectAt(const JPoint3d& p);
  void OnUpdate(QWidget* pSender, int lHint, void* pHint);
  // Paints at once (what the tools and the zoom ask for).
  void RedrawNow();

  // ---- selection ----
  void Select(JImage* p, int bAdd = 0);
  void SelectWithinRect(QRect rc, int bAdd = 0);
  void Deselect(JImage* p);
  virtual int IsSelected(const JImage* p) const;
  void CloneSelection();

  // ---- activation and input state ----
  void OnActivateView(bool bActivate) override;
  // The mouse belongs to the view until released (the tools' capture).
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const { return m_bCapture; }
  // The rubber band the selection tool shows (an empty rectangle hides it).
  void SetBandRect(const QRect& rc);
  QRect GetBandRect() const { return m_rcBand; }

  // ---- commands ----
  // Runs a command of the table above; false for an unknown id.
  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  void OnMenuitemOpen();
  void OnMenuitemSaveas();
  void OnEditSelectAll();
  // False (and a message) when the selection did not reach the clipboard.
  bool OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditClear();
  void OnFilePrint();
  // The clipboard record of the selection, and its reverse. PasteNative appends what
  // it reads, or nothing at all when the block is not a whole valid record (then it
  // says so); it returns the number of entities appended.
  std::string CopyRecord() const;
  int PasteNative(const std::string& block);
  // Reads a native drawing file into the view (emptied first) and fits it; writes the
  // view's entities to one. 1 on success.
  int OpenFile(const std::string& path);
  int SaveFile(const std::string& path);
  // Prints the view onto one PDF page of the page size; 1 on success.
  int PrintToPdf(const std::string& path);
  void ComputePageSize();

  // ---- data, in declaration order ----
  int m_nViewColor = 0;
  JRect m_rcImages;
  QPoint m_ptMouse;
  int m_bPanning = 0;
  int m_bRefit = 0;
  int m_bShowStatus = 0;
  std::vector<JImage*> m_objects;
  QSize m_sizePage{850, 1100};
  std::vector<JImage*> m_selection;
  int m_bViewActive = 0;
  double m_dScale = 1.0;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void OnMouseMoveView(QPoint point, unsigned flags);
  void WriteStatus(QPoint point);
  void FitTo(double factor);
  // The client rectangle of a drawing rectangle, grown by the grips' size.
  QRect ClientRectOf(const JRect& r) const;
  void InvalidateSelection();
  // Called before an entity of the view is deleted.
  static void ForgetInTools(const JImage* e);

  std::unordered_set<const JImage*> m_selected;  // members of m_selection
  double m_dExtent = 1.0;                        // size of the drawing last fitted (zoom limits)
  // The tables of the database shown that its entities draw with (by-layer colours and
  // line types, the drawing's own line types and line-type scale).
  double m_dLineTypeScale = 1.0;
  JLayerArray m_drawLayers;
  JLineTypeTable m_drawLineTypes;
  bool m_bCapture = false;
  QRect m_rcBand;
};
