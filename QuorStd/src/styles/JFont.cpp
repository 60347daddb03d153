/*
 * Holds one text style and checks, repairs and stores it. Profile files keep it as a single line,
 * XML as prefixed keys and archives as a versioned record; the line and key layouts come from
 * shared helpers, while the archive layout is set here.
 */
#include "QuorStd/JFont.h"

#include "QuorStd/CDataFile.h"
#include "QuorStd/CStringOpr.h"
#include "StyleFields.h"
#include "StyleStore.h"
#include "platform/Archive.h"

using namespace quorstd::styles;

JFont::JFont() = default;

JFont::JFont(const std::string& tag, const std::string& styleName, const std::string& fontName,
             const std::string& bigFontName, double height, double widthFactor)
    : TextTag(tag),
      StyleName(styleName),
      FontName(fontName),
      BigFontName(bigFontName),
      Height(height),
      WidthFactor(widthFactor) {}

JFont::~JFont() = default;

// Strings compare with case and the doubles compare exactly, without a tolerance.
int JFont::operator==(const JFont& other) const {
  return TextTag == other.TextTag && StyleName == other.StyleName && FontName == other.FontName &&
                 BigFontName == other.BigFontName && Height == other.Height &&
                 WidthFactor == other.WidthFactor
             ? 1
             : 0;
}

int JFont::isValid() const {
  return !TextTag.empty() && !StyleName.empty() && !FontName.empty() ? 1 : 0;
}

// The two placeholder texts, "not available" and "not used", become an empty name, which
// ValidShxFileExist then leaves alone.
void JFont::ValidData() {
  if (BigFontName == "<不可用>" || BigFontName == "<未使用>") BigFontName.clear();
}

int JFont::IsShx() const { return CStringOpr::Find(FontName, ".shx", 0, 0) >= 0 ? 1 : 0; }

// A style with no tag and no fonts first gets both defaults, which then pass the same checks as
// any other names. Fonts without ".shx" in the name, and an empty big font, are left unchanged.
void JFont::ValidShxFileExist() {
  if (TextTag.empty() && FontName.empty() && BigFontName.empty()) {
    FontName = "Txt.shx";
    BigFontName = "hztxt.shx";
  }
  if (IsShx() && !HasShapeFont(FontName)) FontName = "Txt.shx";
  if (CStringOpr::Find(BigFontName, ".shx", 0, 0) >= 0 && !HasBigFont(BigFontName))
    BigFontName = "hztxt.shx";
}

int JFont::SaveAllData(const std::string& section, const std::string& key,
                       const std::string& file) const {
  std::string line;
  // A style that cannot be put into a line returns 0 before the file is touched.
  if (!FontLine(*this, line)) return 0;
  return CDataFile(file).SetData(section, key, line) ? 1 : 0;
}

void JFont::LoadAllData(const std::string& section, const std::string& key,
                        const std::string& file) {
  ApplyFontLine(*this, CDataFile(file).GetData(section, key, std::string()));
}

int JFont::SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                            CXMLFile xml) const {
  XmlKeys keys(xml, section);
  PrefixedSink sink(keys, keyPrefix);
  return SaveFontKeys(*this, sink) ? 1 : 0;
}

void JFont::LoadAllDataToXML(const std::string& section, const std::string& keyPrefix,
                             CXMLFile xml) {
  XmlKeys keys(xml, section);
  LoadFontKeys(*this, PrefixedSource(keys, keyPrefix));
}

int JFont::ESerialize(plat::CArchive& ar) {
  int32_t nVersion = 0;
  if (ar.IsStoring()) {
    // The load below must read the fields in exactly this order.
    ar << nVersion << TextTag << StyleName << FontName << BigFontName << Height << WidthFactor;
    return 1;
  }
  ar >> nVersion;
  // An unknown version is refused before any field is read, so the style keeps its values.
  if (nVersion != 0) return 0;
  ar >> TextTag >> StyleName >> FontName >> BigFontName >> Height >> WidthFactor;
  return 1;
}
