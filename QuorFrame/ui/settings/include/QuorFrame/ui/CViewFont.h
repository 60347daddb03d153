#pragma once
// The text-style option page: one list of text styles (the user's, or the system's
// text meanings with their logic column) edited in a grid. The grid logic lives in
// COptionFontGrid; this is its window. The script editor embeds it for a script's own
// styles and the CAD plug-in reads m_pGrid and m_arFont of the current option view.
#include <string>

#include "QuorFrame/COptionFontGrid.h"
#include "QuorFrame/ui/CViewOptions.h"

class CGridCtrl;

class QUORFRAMEUI_EXPORT CViewFont : public CViewOptions, public COptionFontGrid {
 public:
  static constexpr int kGridId = 50868;

  explicit CViewFont(QWidget* parent = nullptr);
  ~CViewFont() override;

  int OnCreate();

  CGridModel* PageGrid() const override;
  COptionFontGrid* LinkedUserPage() const override { return m_pUserView; }
  std::string FontSizeKey() const override { return m_sKey; }

  void OnReset() override;
  void OnOK() override;
  int OnSetActive() override;
  void SaveFile(const std::string& sPrefix, const std::string& sFile) override;
  void LoadFile(const std::string& sPrefix, const std::string& sFile) override;
  void OnInitialUpdate() override;
  int onAcadKeepFocus() { return 1; }

  CViewFont* m_pUserView = nullptr;
  CGridCtrl* m_pGrid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};
