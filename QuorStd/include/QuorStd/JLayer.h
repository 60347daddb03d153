#pragma once
// One CAD layer record: the logical tag a kind of drawn object goes on, the drawing's
// layer name, colour index, line type and its definition file, and the layer's state
// words. A value type copied across every library.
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

class QUORSTD_EXPORT JLayer {
 public:
  JLayer();
  JLayer(const std::string& tag, const std::string& name, int color,
         const std::string& lineType = "CONTINUOUS", const std::string& lineFile = "acadiso.lin");
  JLayer(const JLayer&) = default;
  JLayer& operator=(const JLayer&) = default;
  virtual ~JLayer();

  // Tag, name, line type and line file compared exactly, and the colour; the line
  // view, selector, referenced tag and state words take no part.
  int operator==(const JLayer& other) const;
  int operator!=(const JLayer& other) const { return *this == other ? 0 : 1; }

  // The DXF layer flag bits: 1 frozen, 4 locked (both when both).
  int Getflags() const;
  // Takes frozen and locked from a DXF layer flag word, bit by bit; other bits (2,
  // frozen in new viewports) change nothing.
  void Setflags(int flags);

  int SaveAllData(const std::string& section, const std::string& key,
                  const std::string& file) const;
  void LoadAllData(const std::string& section, const std::string& key, const std::string& file);
  int SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                       CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& section, const std::string& keyPrefix, CXMLFile xml);

  // Archive form, written as version 1 (version 0 has no state words). 1 done, 0 for a
  // stored version outside 0..1 (nothing more read).
  int ESerialize(plat::CArchive& ar);

  std::string LayerTag;
  std::string Name;
  int Color = 7;
  std::string LineType = "CONTINUOUS";
  // Carried by the XML and archive forms only.
  std::string LineView;
  std::string LineFile = "acadiso.lin";
  int bByUser = 0;
  std::string sByName;
  int bFrozen = 0;
  int bOff = 0;
  int nState3 = 1;
  int nState4 = 1;
  int bLocked = 0;
  int nState6 = 0;
};
