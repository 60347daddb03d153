#pragma once
// The table plug-in's one settings object, from module load to unload: its folder, the
// tables waiting to be drawn, the table editor, the shared recogniser, the settings
// file, and the registered function through which other modules open the editor.
#include <memory>
#include <string>

#include "QuorGrid/CTableParam.h"
#include "Quorsheet/CPickCADTable.h"
#include "Quorsheet/CSheetEditor.h"
#include "Quorsheet/QuorsheetExport.h"

class QUORSHEET_EXPORT CQSGlobeInfo {
 public:
  static constexpr const char* kCommandGroup = "QR_QUORSHEET";
  static constexpr const char* kOpenFunction = "QS_OpenOKTABLEDlg";
  static constexpr const char* kEditorWindow = "TableDialog";
  static constexpr const char* kImportWindow = "DlgExcelImport";

  CQSGlobeInfo();
  virtual ~CQSGlobeInfo();

  // Start-up after the commands are registered: folders, the drawing settings of
  // tables, the registered function.
  void Init(const std::string& modulePath);
  // Before unload: the registered function goes, and every window of the plug-in.
  void Close();
  // Every window of the plug-in's classes: its editor, the editors opened for other
  // modules and the import window.
  void CloseWindows();
  // The plug-in's settings file "Quorsheet.ini" in the local settings folder.
  static std::string GetSettFile();
  // Opens an editor of function mode 2 on a copy of the table; it runs followUp when it
  // closes after OK.
  void OpenOKTABLEDlg(CTableParam table, std::string followUp, std::string windowName, int followUpKind);

  std::string m_sPath;
  CTableParam m_LastTable;
  CTableParam m_FunctionTable;
  int m_bFunctionTable = 0;
  // The plug-in's own editor, made by the window library's factory; null when none.
  CSheetEditor* m_pEditor = nullptr;
  CPickCADTable m_Picker;

  // The table frame slot: a frame some caller keeps here, closed with the plug-in. A
  // frame deleted meanwhile reads as empty.
  CRegWnd* Frame() const { return m_frameLife.expired() ? nullptr : m_pFrame; }
  void SetFrame(CRegWnd* frame);
  // Closes the frame held (when it still has its window) and empties the slot.
  void ReleaseFrame();

 private:
  CRegWnd* m_pFrame = nullptr;
  std::weak_ptr<void> m_frameLife;
};

// The settings object; null before the module is loaded.
QUORSHEET_EXPORT CQSGlobeInfo* QSGlobeInfo();
