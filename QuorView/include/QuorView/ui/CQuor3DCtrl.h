#pragma once
// The 3-D preview control: a window that owns an OpenGL view and forwards its paint,
// size, timer, mouse and key events to it. It adds mouse navigation (rotate, pan,
// zoom, window zoom), picking and rectangle selection, placing an external reference
// with the mouse, Ctrl+Delete (erase the picked entities), Ctrl+E (export) and Ctrl+I
// (import), and snapshots of the view or of a preview item as BMP, JPEG or PNG.
#include <QCursor>
#include <QOpenGLWidget>
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/ImageSetup.h"
#include "QuorView/ui/CGLView.h"
#include "QuorView/ui/QuorViewUiExport.h"

class QUORVIEWUI_EXPORT CQuor3DCtrl : public QOpenGLWidget {
 public:
  // Line styles of the rubber band.
  enum LineStyle { kSolid = 0, kDotted = 1, kDashedRed = 2, kDashedNot = 3 };
  // Key and button state of a mouse handler.
  enum Flags : unsigned { kShift = 1, kCtrl = 2, kAlt = 4, kLeftDown = 8, kMiddleDown = 16,
                          kRightDown = 32 };
  // The commands of Ctrl + key.
  enum KeyCommand { kNoCommand = 0, kErase, kExport, kImport };
  // The timer after which the view fits all entities.
  static constexpr int kFitTimer = 301;
  static constexpr const char* kExportFilter =
      "3D OBJ 文件 (*.obj)|*.obj|3D STL 文件 (*.stl)|*.stl|AutoCAD DXF 文件(*.dxf)|*.dxf|"
      "Quorvid图形文件 (*.jif)|*.jif||";

  // The process-wide rubber band: the rectangle last drawn, whether it is on screen,
  // the current style and mix mode.
  struct RubberBand {
    CRect rect{0, 0, 0, 0};
    bool onScreen = false;
    int style = kSolid;
    int mixMode = 14;
  };
  static RubberBand& Band();
  // Pen width, colour (0xBBGGRR), Qt pen style and mix mode of a line style.
  struct PenOfStyle {
    int width;
    std::uint32_t colour;
    Qt::PenStyle pen;
    int mixMode;
  };
  static PenOfStyle StylePen(int style);

  explicit CQuor3DCtrl(QWidget* parent = nullptr);
  ~CQuor3DCtrl() override;

  void Init();
  // Deletes the view; the control then paints only its background.
  void Close();
  // Creates (or re-initialises) the view.
  void OnInit();
  // The three axes from the origin, 1000 scene units long, into the current frame.
  void Render();
  // Shows a new entity list: fits it when the view was empty, else redraws.
  void UpdatePreview(JImageArray& ents);
  virtual void DrawRectangle(bool draw, LineStyle style);

  // Off-screen snapshot of a preview item (rect: the picture size). file empty or
  // ".jpg": the item's m_arImage gets a BMP or JPEG file's bytes; otherwise the file is
  // written. 1 when the picture was made and stored, 0 otherwise.
  static int SaveBitmap(ImageSetup& item, const std::string& file, JRect& rect,
                        QWidget* parent);
  // Snapshot of the control into bytes: format empty BMP, ".jpg" JPEG, anything else
  // is a path written and kept. 1 on success.
  int SaveBitmap(std::vector<std::uint8_t>& bytes, const std::string& format);
  // Snapshot of the control into a file; 1 when written.
  int SaveBitmap(const std::string& path);

  // The mouse handlers (client coordinates, flags of Flags).
  void OnLButtonDown(unsigned flags, QPoint point);
  void OnLButtonUp(unsigned flags, QPoint point);
  void OnMButtonDown(unsigned flags, QPoint point);
  void OnMButtonUp(unsigned flags, QPoint point);
  void OnRButtonDown(unsigned flags, QPoint point);
  void OnRButtonUp(unsigned flags, QPoint point);
  void OnMouseMove(unsigned flags, QPoint point);
  // delta > 0: the wheel turned forward.
  void OnMouseWheel(unsigned flags, int delta, QPoint point);
  // A Ctrl + key press with a Windows virtual-key code; the command run.
  KeyCommand OnCtrlKey(int virtualKey);
  // Which command a virtual-key code names: only Delete, 'E' and 'I'.
  static KeyCommand CommandOfKey(int virtualKey);
  // The commands themselves.
  void EraseSelected();
  // 1 when the file was written, 0 when cancelled, refused or failed (said).
  int ExportFile();
  int ExportFile(const std::string& path);
  int ImportFile();
  int ImportFile(const std::string& path);
  // A timer of id kFitTimer fits the view once it fires.
  void StartFitTimer(int milliseconds);

  int m_bBitmapView = 0;
  CGLView* m_pGLView = nullptr;
  int m_bZoom = 1, m_bPan = 1, m_bRotate = 1;
  int m_bInited = 0;
  bool m_bLButton = false, m_bMButton = false, m_bRButton = false;
  QPoint m_ptLButton, m_ptMButton, m_ptRButton;
  CRect m_rcSelect{0, 0, 100, 100};
  std::string m_sCoord;
  QCursor m_hCursorPan, m_hCursorCross, m_hCursorRotate, m_hCursorRotateAlt, m_hCursorPick;
  // Signals: a reference placed, moved or cancelled runs "QR_OPEN_DLG_XREF_RE"; the
  // number of background paints made without a view (tests).
  int m_nBarePaints = 0;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void EndPlacement();
  void RunXRefDialog();
  bool m_bBareLogged = false;
  int m_nFitTimerId = 0;
};
