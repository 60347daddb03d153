#pragma once
// A view that shows one picture, optionally stretched to the view. It stands wherever
// a drawing view is expected (the parameter dialog, the picture panes of run windows).
#include <QImage>
#include <QLabel>

#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CViewPicture : public CViewDrawBase {
 public:
  static constexpr int kPictureId = 256;

  explicit CViewPicture(QWidget* parent = nullptr);
  ~CViewPicture() override;

  // Takes the picture and shows it; a null picture is ignored and the old one stays.
  void InitBitmap(const QImage& picture, int bStretch);
  // Shows the picture held, stretched to the view's client size when bStretch is set.
  void InitBitmap(int bStretch);

  QLabel m_stcPicture;
  QImage m_hBitmap;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};
