#pragma once
// The plug-in's shell object: the argument list of the suite commands it starts, its
// settings, and the editor reactor that hands view changes to the script registered for
// them. One lives while the module is loaded (CADSTDGlobeInfo()).
#include <memory>
#include <string>
#include <vector>

#include "QuorCADStd/CTabPanelBase.h"
#include "QuorCADStd/QuorCADStdExport.h"

class QUORCADSTD_EXPORT CCADSTDGlobeInfo {
 public:
  CCADSTDGlobeInfo();
  virtual ~CCADSTDGlobeInfo();
  CCADSTDGlobeInfo(const CCADSTDGlobeInfo&) = delete;
  CCADSTDGlobeInfo& operator=(const CCADSTDGlobeInfo&) = delete;

  // "WORD|arg|arg": the suite command word is sent to the host and the pieces after it,
  // then the given parameters, become the argument list the command reads. 0 for an
  // empty text, a word that is not the suite's or a control character in any piece (the
  // argument list is then left as it was); 1 sent.
  int RunACmd(std::string command, std::vector<std::string>& parameters);
  // QC_AcadCommand: as RunACmd, and for the user's own script any host command too,
  // typed as the text says; a refusal (a key in the text, a script kept in a drawing)
  // is said on the command line.
  int RunScriptCmd(std::string command, std::vector<std::string>& parameters);
  // The same with up to six parameters; empty ones are left out.
  int RunACmd(std::string command, std::string p1 = "", std::string p2 = "", std::string p3 = "",
              std::string p4 = "", std::string p5 = "", std::string p6 = "");
  // Entry i of the argument list; "" outside it.
  std::string GetACmdParameter(int i) const;
  int GetACmdParameterCount() const { return static_cast<int>(m_aryCmdParam.size()); }
  // 1 when entities that carry tool-tip text show it.
  int GetAttViewTip() const { return m_nAttViewTip; }
  void SetAttViewTip(int on) { m_nAttViewTip = on ? 1 : 0; }

  // Before a script is opened, run or drawn in the current drawing: the drawing's scales
  // become the suite's (a drawing that keeps none is given the suite's), and the suite's
  // logical layers, text styles and dimension style are made in it where missing. 0
  // without a current drawing.
  int InitDwgSetting();

  // The host's file opener ("QR_OPEN_X_FILE" while the module is loaded, in place of the
  // frame library's): a drawing file shows its model space, read through the host, in the
  // suite's drawing window; other files go to the frame library's opener. 1 when a window
  // opened.
  static int OpenXFile(const std::string& path, int mode);

  // The module's start and end: the editor reactor attached and removed, the file opener
  // taken over and given back.
  void Start();
  void Stop();

  // The tab panel in the host window: set by the window module while its panel lives
  // (not owned), null without a window.
  CTabPanelBase* TabPanel() const { return m_pTabPanel; }
  void SetTabPanel(CTabPanelBase* panel) { m_pTabPanel = panel; }
  // Has the panel refill its option-set list (after a change of the drawing's options);
  // 0 when there is no panel with a window.
  int RefreshTabPanel(const std::string& choose = std::string());

  // The view-change handler's name in the function registry.
  static constexpr const char* kViewChanged = "QC_ACAD_VIEWCHANGED";

 private:
  struct Reactor;
  void (*m_pFrameOpener)() = nullptr;  // the frame library's "QR_OPEN_X_FILE", given back at Stop
  bool m_bOpenerTaken = false;
  std::vector<std::string> m_aryCmdParam;
  int m_nAttViewTip = 0;
  CTabPanelBase* m_pTabPanel = nullptr;
  std::unique_ptr<Reactor> m_pReactor;
};

// The plug-in's one shell object.
QUORCADSTD_EXPORT CCADSTDGlobeInfo* CADSTDGlobeInfo();
