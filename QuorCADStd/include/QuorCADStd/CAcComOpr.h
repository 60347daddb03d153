#pragma once
// The host's user interface through its automation interface: the main menu group, the
// suite's tool bars in it, a sample pull-down menu and the support file search path.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/JButtonArray.h"
#include "cadhost/AcadApplication.h"

class QUORCADSTD_EXPORT CAcComOpr {
 public:
  CAcComOpr() = default;
  virtual ~CAcComOpr();

  static void initialize();
  static bool isInitialized();
  // Hides the suite's tool bars (they are not deleted) when initialized.
  static void uninitialize();
  static bool getApplication(plat::IDispatch** app);
  // The group "Acad" (any case).
  static bool getAcadMenuGroup(IAcadMenuGroup** group);
  // Makes the host's tool bar of that name hold exactly the bar's buttons.
  static int ADDToolbarButton(JButtonArray& bar);
  static int ADDToolbarButton(CJToolBarParam& bars);
  // Deletes (hide 0) or hides the host's tool bars that are the suite's.
  static void CleanUpToolbars(int hide);
  static void CleanUpUserInterfaceForQRMA();
  static void UpdateUserInterfaceForQRMA();
  static void CreateMenus();
  static void CleanUpMenus();

  // The support file search path, folders separated by ";".
  static int GetSupportPath(std::vector<std::string>& folders);
  static int SetSupportPath(std::vector<std::string>& folders);
  // Appends the folders the path lacks (case ignored).
  static int AddSupportPath(std::vector<std::string>& folders);
  // Appends the folders the path lacks (case ignored) and lists them in added.
  static int AddSupportPath(std::vector<std::string>& folders, std::vector<std::string>& added);
};
