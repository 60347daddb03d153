#pragma once
// The plug-in's tab panel, docked at the left of the host window: its page of option sets
// lists the sets the working drawing keeps (the drawing's current options) with the
// drawing's current set chosen; choosing another one stores it in the drawing.
#include <QDockWidget>

#include <string>

#include "QuorCADStd/CTabPanelBase.h"
#include "QuorCADStd/QuorCADStdExport.h"

class QListWidget;
class QTabWidget;

class QUORCADSTD_EXPORT CDlgTabPanel : public QDockWidget, public CTabPanelBase {
  Q_OBJECT

 public:
  explicit CDlgTabPanel(QWidget* parent = nullptr);
  ~CDlgTabPanel() override;

  bool HasWindow() const override { return true; }
  void RefreshCurOption(const std::string& choose) override;

  QTabWidget* Tabs() const { return m_pTabs; }
  QListWidget* OptionList() const { return m_pOptions; }
  // The name of the chosen set ("" when none).
  std::string ChosenOption() const;

 private:
  void OnChosen(int row);
  QTabWidget* m_pTabs = nullptr;
  QListWidget* m_pOptions = nullptr;
  bool m_bFilling = false;
};
