#pragma once
// The ruler of the word-processor frame: a bar that shows the current paragraph's
// indents and tab stops over a scale in centimetres.
#include <QToolBar>
#include <vector>

#include "QuorCtrl/richedit/CRulerRichEdit.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CRulerBar : public QToolBar {
 public:
  explicit CRulerBar(int bShowTabs = 1, QWidget* parent = nullptr);
  ~CRulerBar() override;

  // Takes the indents and tab stops of the paragraph to show.
  void Update(const PARAFORMAT& pf);
  // Repaints when what is shown changed since the last time.
  void OnUpdateCmdUI();

  int m_bShowTabs = 1;
  int m_nStartIndent = 0;  // twips
  int m_nRightIndent = 0;
  int m_nOffset = 0;
  std::vector<int> m_aTabs;  // twips
  int m_nUpdates = 0;

 private:
  QWidget* m_pScale = nullptr;
  bool m_bDirty = true;
};
