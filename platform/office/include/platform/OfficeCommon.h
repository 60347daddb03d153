#pragma once
// What the spreadsheet and word-processor objects share: the variant value of their
// properties, where documents are shown, and legacy files through LibreOffice.
#include <string>

#include "platform/PlatformExport.h"

namespace plat::office {

// A property value as the automation interfaces hand it over. Null is "mixed": a
// property asked of a range whose cells disagree.
struct PLATFORM_EXPORT Variant {
  enum Type { Empty, Null, Bool, Number, String, Error };
  Type type = Empty;
  double num = 0;  // Number, and Bool as 0/1
  std::string str;  // String, and the code of an Error ("#DIV/0!")

  Variant() = default;
  static Variant MakeNull() { Variant v; v.type = Null; return v; }
  static Variant MakeBool(bool b) { Variant v; v.type = Bool; v.num = b ? 1 : 0; return v; }
  static Variant MakeNumber(double d) { Variant v; v.type = Number; v.num = d; return v; }
  static Variant MakeString(const std::string& s) { Variant v; v.type = String; v.str = s; return v; }
  static Variant MakeError(const std::string& s) { Variant v; v.type = Error; v.str = s; return v; }
  bool IsNull() const { return type == Null; }
  bool IsTrue() const { return (type == Bool || type == Number) && num != 0; }
  bool operator==(const Variant& o) const { return type == o.type && num == o.num && str == o.str; }
};

// Whether making a workbook or document visible opens its saved file with the desktop's
// program. Auto: only when a window host is installed (plat::Ui() is not the headless
// host); a run without a window saves only.
enum class ShowMode { Auto, Never, Always };
PLATFORM_EXPORT void SetShowMode(ShowMode mode);
PLATFORM_EXPORT ShowMode GetShowMode();
// True when showing opens files now.
PLATFORM_EXPORT bool ShowsDocuments();

// The LibreOffice program that converts legacy files ("soffice" or "libreoffice" on
// PATH, or $QUORVID_SOFFICE); empty when none is installed.
PLATFORM_EXPORT std::string FindOfficeConverter();
// Converts src to the format named by toExt ("xlsx", "xls", "docx", "doc") into a
// fresh file of the process's private temporary folder. False with why filled when no
// converter is installed or the conversion failed.
PLATFORM_EXPORT bool ConvertWithLibreOffice(const std::string& src, const std::string& toExt,
                                            std::string& outPath, std::string& why);

// Case-insensitive comparison of paths as the suite compares them ("\" is "/").
PLATFORM_EXPORT bool SamePath(const std::string& a, const std::string& b);

}  // namespace plat::office
