#pragma once
// The pane that shows a command tree (the options frame's page tree).
#include <QWidget>

#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CViewCmdTree : public QWidget {
 public:
  explicit CViewCmdTree(QWidget* parent = nullptr);
  ~CViewCmdTree() override;
  CCmdTreeCtrl& GetTreeCtrl() { return *m_pTree; }

 private:
  CCmdTreeCtrl* m_pTree;
};
