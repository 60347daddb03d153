#pragma once
// The pane that shows a command tree, with an image list of colour swatches: image i
// shows CAD colour index i (1 to 255), so items can carry a colour as their image.
#include <QImage>
#include <QWidget>
#include <vector>

#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CViewCmdTree : public QWidget {
 public:
  static constexpr int kTreeId = 256;
  static constexpr int kImageSize = 16;

  explicit CViewCmdTree(QWidget* parent = nullptr);
  ~CViewCmdTree() override;
  CCmdTreeCtrl& GetTreeCtrl() { return *m_pTree; }
  // The first visible item becomes the selected one (none in an empty tree).
  virtual void OnInitialUpdate();
  // Swatch i of the strip: white, with the colour of index i from row 3 to 2 rows above
  // the bottom, framed; image 0 is left empty (transparent).
  static QImage MakeSwatch(int index, int size = kImageSize);

 private:
  CCmdTreeCtrl* m_pTree;
};
