#pragma once
// An ordered list of preview items with an XML form, an archive form and a file of its
// own (the 40-byte header with kind 'Q').
#include <string>

#include "QuorView/ImageSetup.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

class QUORVIEW_EXPORT ImageSetupArray : public plat::CArray<ImageSetup, const ImageSetup&> {
 public:
  // Version number written after the file header; lower numbers carry no list.
  static constexpr int kFileVersion = 10;

  ImageSetupArray();
  ImageSetupArray(const ImageSetupArray& other);
  ImageSetupArray& operator=(const ImageSetupArray& other);
  ~ImageSetupArray() override;

  void Reset();

  // Count under key + "/nCount", item i under key + "Item<i>".
  void SaveAllDataToXML(std::string section, std::string key, CXMLFile xml);
  void LoadAllDataToXML(std::string section, std::string key, CXMLFile xml);

  // Version 0, count, item records. Reading stops with 0 at the first failing item
  // (the items before it stay).
  int ESerialize(plat::CArchive& ar);

  // Writes the file through a temporary file beside path renamed over it; 1 written, 0
  // (path untouched) when it could not be.
  int SaveFile(const std::string& path);
  // 0 (list unchanged) when no file is there or its kind byte is not 'Q', and for a
  // damaged body, which is reported through the message hook; 1 when the list was read
  // (or the file's version carries none, which leaves the list as it was).
  int ReadFile(const std::string& path);
};
