#pragma once
// One preview item: the entities to show in their own drawing database, the plan
// rectangle, a stored 3-D view, names, a stored bitmap with its pixel size, the bytes of
// an attached file, display flags and a view state. Scripts keep one as their preview,
// table cells carry one as their picture, image menus keep one per entry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/JCamera.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JRect.h"
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}
class CXMLFile;
class JImageArray;

class QUORVIEW_EXPORT ImageSetup {
 public:
  // Record version written by ESerialize; 0 up to it are read.
  static constexpr int kVersion = 7;
  // Smallest stored item record (an old-layout version word and flags).
  static constexpr int kArchiveRecordMinBytes = 4 + 4 + 4 + 8 + 4;

  ImageSetup();
  // Reset state whose entity list is a copy of images.
  explicit ImageSetup(const JImageArray& images);
  ImageSetup(const ImageSetup& other);
  ImageSetup& operator=(const ImageSetup& other);
  ~ImageSetup();

  void Reset();

  // m_rcView, or the extent of the entities when m_bFitAll is set.
  JRect GetViewRect();

  // The four names under key + "/m_sImgName" ... "/m_sLayer" in section. Loading reads
  // the first three only: m_sLayer keeps its value.
  void SaveAllDataToXML(std::string section, std::string key, CXMLFile xml);
  void LoadAllDataToXML(std::string section, std::string key, CXMLFile xml);

  // A fresh path for the stored bitmap with the extension ext (".bmp", ".jpg") in the
  // process's private temporary folder; no file is made.
  std::string SetByteFilePath(const std::string& ext);
  // Writes the stored bitmap to a fresh SetByteFilePath(ext) and returns the path; ""
  // (and no file) when no bitmap is stored.
  std::string GetByteFilePath(const std::string& ext);

  // Writes version 7; reads versions 0 to 7. 1 on success, 0 for a version out of
  // range or a part that fails (the item then keeps every field as it was). The flag
  // is not read.
  int ESerialize(plat::CArchive& ar, int flag = 0);

  // The entities and their tables, made on first use: most table cells never hold a
  // drawing, and a drawing database is most of a cell's size.
  JDatabase& Database();
  // The drawing when one was made, else an empty one shared by every item (never changed).
  const JDatabase& Database() const;
  bool HasDatabase() const { return m_pDatabase != nullptr; }
  // Takes a copy of the drawing of other, as copying the whole item does: none is made
  // when other has none, and this item then writes other's identity.
  void CopyDatabase(const ImageSetup& other);

  JRect m_rcView;
  JCamera m_Camera;
  int m_bColor = 1;   // 1 colours, 0 monochrome
  int m_bBlack = 1;   // 1 black background, 0 white
  double m_dScale = 1.0;
  int m_bFitAll = 1;  // show the extent of the entities rather than m_rcView
  std::string m_sImgName;
  std::string m_sDwgName;
  std::string m_sHandle;
  std::string m_sLayer;
  JRect m_rcImage;                 // pixel rectangle of the stored bitmap
  std::vector<uint8_t> m_arImage;  // the bitmap as the bytes of a BMP or JPEG file
  std::vector<uint8_t> m_arFile;   // an attached file
  int m_nFormat = 0;
  std::string m_sFormat = "WMF";
  int m_nExtra = 0;
  std::string m_sExtra1;
  std::string m_sExtra2;
  std::string m_sExtra3;
  int m_nViewState = 1;  // 0 colour on black, 1 colour on white, 2 white on black, 3 black on white

  // Parts of the record. The drawing's record: one that holds what a fresh drawing holds
  // makes none (its identity is kept). An entity list alone (the old forms): a list with
  // no entities makes none. 1 on success.
  int ReadDatabase(plat::CArchive& ar);
  int ReadEntityList(plat::CArchive& ar);

 private:
  // The identity of the drawing not yet made, chosen when first asked for.
  const std::string& EmptyGuid() const;

  std::unique_ptr<JDatabase> m_pDatabase;
  // The identity written for the empty drawing of an item that has made none, chosen at
  // its first write or taken from its record, so the item always writes the same bytes;
  // a drawing made later takes it over.
  mutable std::string m_sEmptyGuid;
};
