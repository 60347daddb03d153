#pragma once
// One CAD text style: the logical tag a kind of text is drawn with, the drawing's
// style name, the shape and big font files, height and width factor. A value type
// copied across every library; other libraries derive their own style classes from it.
//
// The settings-file form is one line of fields joined by "|"; a record with a field
// holding "|" (or a line break) is refused on writing, since it would read back as
// other fields.
#include <string>

#include "QuorStd/CXMLFile.h"
#include "QuorStd/QuorStdExport.h"

namespace plat {
class CArchive;
}

class QUORSTD_EXPORT JFont {
 public:
  JFont();
  JFont(const std::string& tag, const std::string& styleName, const std::string& fontName,
        const std::string& bigFontName, double height = 3.0, double widthFactor = 0.7);
  JFont(const JFont&) = default;
  JFont& operator=(const JFont&) = default;
  virtual ~JFont();

  // Tag, style, font and big font compared exactly, height and width factor exactly;
  // the selector and the referenced tag take no part.
  int operator==(const JFont& other) const;
  int operator!=(const JFont& other) const { return *this == other ? 0 : 1; }

  // 1 when tag, style name and font name are all set.
  int isValid() const;
  // The font lists' placeholders for "no big font" become an empty big font.
  void ValidData();
  // 1 when the font name holds ".shx" in any letter case.
  int IsShx() const;
  // Shape fonts that the installation does not have fall back to "Txt.shx" and
  // "hztxt.shx"; fonts that are no shape files are left alone.
  void ValidShxFileExist();

  // Text form under key in section of the settings file at path. Save: 1 written, 0
  // refused (a field holding "|" or a line break) or not written.
  int SaveAllData(const std::string& section, const std::string& key,
                  const std::string& file) const;
  // Fields without a part in the stored line keep their values.
  void LoadAllData(const std::string& section, const std::string& key, const std::string& file);

  // One element per field below section, named keyPrefix + field name. The document is
  // shared with the caller's object. Save: 1 written, 0 not.
  int SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                       CXMLFile xml) const;
  // Absent keys leave their fields as they are.
  void LoadAllDataToXML(const std::string& section, const std::string& keyPrefix, CXMLFile xml);

  // Archive form (version 0): 1 done, 0 for another stored version (nothing more read).
  // The selector and the referenced tag are not archived.
  int ESerialize(plat::CArchive& ar);

  std::string TextTag;
  std::string StyleName;
  std::string FontName;
  std::string BigFontName;
  double Height = 3.0;
  double WidthFactor = 0.7;
  // 0 own values, 1 stands for the record tagged sByName, 2 follows the drawing.
  int bByUser = 0;
  std::string sByName;
};
