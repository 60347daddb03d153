#pragma once
// Static helpers of the option dialogs: the table-title templates (".qst" files of the
// table library folder) by type and name, and the sample figure the dimension-style
// page draws with the style being edited.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CJSysVar.h"

class CTableTitleParam;
class JDimScale;
class JDimStyle;
class JFont;
class JImageArray;
class JLayer;

class QUORFRAME_EXPORT CAcDlgVar : public CJSysVar {
 public:
  CAcDlgVar() = default;
  ~CAcDlgVar() override;

  // The frame settings file.
  static std::string GetSettingFile();

  // The distinct non-empty types of all templates (exact comparison). 1.
  static int GetTitleType(std::vector<std::string>& types);
  // The non-empty names of the templates of that type (all when type is empty);
  // duplicates stay. 1.
  static int GetTitleName(std::vector<std::string>& names, const std::string& type);
  // Loads the first template called name and sets path to its file: 1. 0 when name is
  // empty (path untouched) or no template has it. type is not consulted.
  static int GetTitleParam(CTableTitleParam& title, std::string& path, const std::string& type,
                           const std::string& name);

  // Replaces images by the sample: a wall section with a filleted corner and a sloped
  // face, three linear, one angular and one radius dimension in the style at the scale
  // (drawing-stamp scale, plot scale, unit scale), and four lines naming the style, the
  // model length, the drawn distance and the unit. font ends with the texts' height.
  static void DrawDimStylePreview(JImageArray& images, JDimStyle& style, JDimScale& scale,
                                  JFont& font, JLayer& layer);
};
