/*
 * Holds one drawing layer, offers its frozen and locked states as flag bits, and stores it.
 * Profile lines and XML keys are laid out by shared helpers, while the archive record is written
 * and read here under a version number.
 */
#include "QuorStd/JLayer.h"

#include "QuorStd/CDataFile.h"
#include "StyleFields.h"
#include "StyleStore.h"
#include "platform/Archive.h"

using namespace quorstd::styles;

namespace {

// Version 1 added the six state words at the end of the record; version 0 stops after LineFile.
constexpr int32_t kLayerVersion = 1;
// DXF layer flag bits (group 70).
constexpr int kFlagFrozen = 1;
constexpr int kFlagLocked = 4;

}  // namespace

JLayer::JLayer() = default;

JLayer::JLayer(const std::string& tag, const std::string& name, int color,
               const std::string& lineType, const std::string& lineFile)
    : LayerTag(tag), Name(name), Color(color), LineType(lineType), LineFile(lineFile) {}

JLayer::~JLayer() = default;

// LineView and the state fields take no part, so layers that differ only in being frozen or locked
// are equal.
int JLayer::operator==(const JLayer& other) const {
  return LayerTag == other.LayerTag && Name == other.Name && Color == other.Color &&
                 LineType == other.LineType && LineFile == other.LineFile
             ? 1
             : 0;
}

int JLayer::Getflags() const { return (bFrozen ? kFlagFrozen : 0) | (bLocked ? kFlagLocked : 0); }

// Other bits are dropped and bOff is not touched: setting 7 turns on frozen and locked, and
// Getflags then returns 5.
void JLayer::Setflags(int flags) {
  bFrozen = (flags & kFlagFrozen) ? 1 : 0;
  bLocked = (flags & kFlagLocked) ? 1 : 0;
}

int JLayer::SaveAllData(const std::string& section, const std::string& key,
                        const std::string& file) const {
  std::string line;
  // A layer that cannot be put into a line returns 0 before the file is touched.
  if (!LayerLine(*this, line)) return 0;
  return CDataFile(file).SetData(section, key, line) ? 1 : 0;
}

void JLayer::LoadAllData(const std::string& section, const std::string& key,
                         const std::string& file) {
  ApplyLayerLine(*this, CDataFile(file).GetData(section, key, std::string()));
}

int JLayer::SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                             CXMLFile xml) const {
  XmlKeys keys(xml, section);
  PrefixedSink sink(keys, keyPrefix);
  return SaveLayerKeys(*this, sink) ? 1 : 0;
}

void JLayer::LoadAllDataToXML(const std::string& section, const std::string& keyPrefix,
                              CXMLFile xml) {
  XmlKeys keys(xml, section);
  LoadLayerKeys(*this, PrefixedSource(keys, keyPrefix));
}

int JLayer::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kLayerVersion << LayerTag << Name << static_cast<int32_t>(Color) << LineType << LineView
       << LineFile;
    // These words are read back by position, so their order must match the assignments from w
    // below.
    ar << static_cast<int32_t>(bFrozen) << static_cast<int32_t>(bOff)
       << static_cast<int32_t>(nState3) << static_cast<int32_t>(nState4)
       << static_cast<int32_t>(bLocked) << static_cast<int32_t>(nState6);
    return 1;
  }
  int32_t nVersion = 0;
  ar >> nVersion;
  // Newer or negative versions are refused before any field changes.
  if (nVersion < 0 || nVersion > kLayerVersion) return 0;
  int32_t color = 0;
  ar >> LayerTag >> Name >> color >> LineType >> LineView >> LineFile;
  Color = color;
  // For a version 0 record the state fields keep the values the object already had.
  if (nVersion >= 1) {
    int32_t w[6] = {};
    for (int32_t& v : w) ar >> v;
    bFrozen = w[0];
    bOff = w[1];
    nState3 = w[2];
    nState4 = w[3];
    bLocked = w[4];
    nState6 = w[5];
  }
  return 1;
}
