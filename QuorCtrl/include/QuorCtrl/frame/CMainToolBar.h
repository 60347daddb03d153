#pragma once
// The tool bar of the suite's frames: buttons by command id with check states for toggle
// buttons, a combo box and an edit box the owning frame may place in it, and tips for
// its buttons and placed controls whose texts are string resources named by command id.
#include <QToolBar>

#include <cstdint>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class JCommand;
class QAction;
class QComboBox;
class QLineEdit;

class QUORCTRL_EXPORT CMainToolBar : public QToolBar {
  Q_OBJECT
 public:
  enum : uint32_t { TBSTATE_CHECKED = 0x01, TBSTATE_ENABLED = 0x04 };

  // The tips of the bar: registered tools over rectangles, and whether the tip window
  // exists.
  struct CToolTipCtrl {
    struct Tool {
      QAction* action = nullptr;  // a button: its rectangle follows the button
      QWidget* window = nullptr;  // a placed control: its whole window
      QRect rect;
      int nIDText = 0;
      int nIDTool = 0;
    };
    bool created = false;
    int createCount = 0;
    bool active = false;
    std::vector<Tool> tools;
    int GetToolCount() const { return static_cast<int>(tools.size()); }
  };

  explicit CMainToolBar(QWidget* parent = nullptr);
  ~CMainToolBar() override;

  // A button for the command id; the text is its label.
  QAction* AddButton(int nID, const QIcon& icon, const std::string& text);
  QAction* AddSeparator();
  QAction* GetButton(int nID) const;
  int GetButtonState(int nID) const;

  int CheckButton(int nID, bool bCheck);
  bool IsButtonChecked(int nID) const;
  int SetButtonState(int nID, int nState);
  void CreateToolTip();
  // The tip text shown at a point of the bar; empty when no tool or no string.
  std::string TipTextAt(QPoint pt) const;

  // Commands go to this object first; those it does not handle are signalled.
  void SetCommandObject(JCommand* pCommand) { m_pCommand = pCommand; }

  QComboBox* m_wndCombo = nullptr;
  CToolTipCtrl m_ToolTip;
  QLineEdit* m_wndEdit = nullptr;

 signals:
  void commandTriggered(int nID);

 protected:
  bool event(QEvent* e) override;
  JCommand* m_pCommand = nullptr;
};
