#pragma once
// The frame library's settings object: the flag of an active script run (the Lua
// host's re-entry guard), this library's interface texts, the option binding and the
// options frame's slot, the layer and text-style tables, the system dimension style
// and the table of the last table result the collector showed. Reached through
// FrameGlobeInfo(); used on the user-interface thread.
#include <string>

#include "QuorFrame/COptionBinding.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/sCellText.h"
#include "QuorStd/CLanguage.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JDimStyle.h"

class CDlgOptions;
class CFrameOptions;
class CViewOptions;
class IScriptEditorFrame;

class QUORFRAME_EXPORT CFrameGlobeInfo {
 public:
  CFrameGlobeInfo();
  virtual ~CFrameGlobeInfo();
  CFrameGlobeInfo(const CFrameGlobeInfo&) = delete;
  CFrameGlobeInfo& operator=(const CFrameGlobeInfo&) = delete;

  // Start-up: SHX font lists, language folder, system dimension style, the library's
  // named functions and the bindable option pages. Run once by the library's start-up
  // step, before the output and script functions register.
  void Init();
  // Shut-down: forgets the entity types and the options frame.
  void Close();
  // The entity types (groups, levels of detail) belong to the script engine above the
  // settings: its start-up hands in how to register and forget them before Init runs.
  static void SetEntityTypeHooks(void (*registerTypes)(), void (*forgetTypes)());

  int IsBuildScript() const { return m_bBuildScript; }
  // The frame settings file: the per-user location folder plus "Frame.ini".
  std::string GetSettFile() const;

  // Loads the layer, text-style and dimension-style tables once.
  void InitDwgSetting();
  // Fixes the built-in default system tables: the default configuration file's lists
  // when it exists, else what the caller put into m_arSysLayer and m_arSysFont.
  void SaveDefaultValue();

  // Opens a file in the window that suits its extension (see the definition). 1 when a
  // window or program took it, else 0.
  static int OpenXFile(const std::string& path, int mode, int shell);
  // The script editor frame registered under key ("first=|=second"), or null when none
  // is, its object is gone, or what is registered there is another kind of window.
  static IScriptEditorFrame* FrameScript(const std::string& key);

  // The options frame's operations; defined by the window library.
  void AddDlgToOptions(unsigned bitmapId, const std::string& key, const std::string& treeText,
                       const std::string& pageName, CDlgOptions* dialog);
  void InitParamsSetting();

  // 1 while the Lua host runs a script action.
  int m_bBuildScript = 0;
  // Interface texts of this library (folder set at start-up).
  CLanguage m_language;
  // The table of the last table result the collector showed.
  CTableParam m_tableResult;
  // Work records, reset at construction.
  sCellText m_cellText;
  ImageSetup m_previewItem;
  // The one options frame, or null; the frame clears it when its window goes.
  CFrameOptions* m_pFrameOptions = nullptr;
  // The bindable option pages and the bound, CAD configuration and default files.
  COptionBinding m_optionBinding;
  // Line types offered when a layer's line type is picked (filled by the CAD plug-in).
  JLayerArray m_arLineType;
  JLayerArray m_arUserLayer;
  JLayerArray m_arSysLayer;
  JFontArray m_arUserFont;
  JFontArray m_arSysFont;
  // The system dimension style.
  JDimStyle m_dimStyle;
  // Built-in default system layers and text styles.
  JLayerArray m_arDefLayer;
  JFontArray m_arDefFont;
  // 1 once the drawing settings have been loaded.
  int m_bDwgInit = 0;
  // The options view whose right-button menu command runs; its function reads it.
  CViewOptions* m_pCurOptionView = nullptr;
};

// The process's frame settings object; never null.
extern "C" QUORFRAME_EXPORT CFrameGlobeInfo* FrameGlobeInfo();
