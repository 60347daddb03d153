// One preview item: reset state, deep copy, view rectangle, XML names, the stored bitmap
// as a temporary file and the archive record (versions 0 to 7).
#include "QuorView/ImageSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JImageArray.h"
#include "platform/Archive.h"
#include "platform/Folders.h"
#include "database/RecordDepth.h"

ImageSetup::ImageSetup() { Reset(); }

ImageSetup::ImageSetup(const JImageArray& images) {
  Reset();
  m_Database.m_ImageArray = images;
  for (JImage* e : m_Database.m_ImageArray)
    if (e) e->SetDatabase(&m_Database);
}

ImageSetup::ImageSetup(const ImageSetup& other) { *this = other; }

ImageSetup& ImageSetup::operator=(const ImageSetup& other) {
  if (this == &other) return *this;
  Reset();
  m_Database = other.m_Database;
  m_rcView = other.m_rcView;
  m_Camera = other.m_Camera;
  m_bColor = other.m_bColor;
  m_bBlack = other.m_bBlack;
  m_dScale = other.m_dScale;
  m_bFitAll = other.m_bFitAll;
  m_sImgName = other.m_sImgName;
  m_sDwgName = other.m_sDwgName;
  m_sHandle = other.m_sHandle;
  m_sLayer = other.m_sLayer;
  m_rcImage = other.m_rcImage;
  m_arImage = other.m_arImage;
  m_arFile = other.m_arFile;
  m_nFormat = other.m_nFormat;
  m_sFormat = other.m_sFormat;
  m_nExtra = other.m_nExtra;
  m_sExtra1 = other.m_sExtra1;
  m_sExtra2 = other.m_sExtra2;
  m_sExtra3 = other.m_sExtra3;
  m_nViewState = other.m_nViewState;
  return *this;
}

ImageSetup::~ImageSetup() = default;

void ImageSetup::Reset() {
  m_Database.Reset();
  m_rcView = JRect();
  m_Camera.Reset();
  m_bColor = 1;
  m_bBlack = 1;
  m_dScale = 1.0;
  m_bFitAll = 1;
  m_sImgName.clear();
  m_sDwgName.clear();
  m_sHandle.clear();
  m_sLayer.clear();
  m_rcImage = JRect();
  m_arImage.clear();
  m_arFile.clear();
  m_nFormat = 0;
  m_sFormat = "WMF";
  m_nExtra = 0;
  m_sExtra1.clear();
  m_sExtra2.clear();
  m_sExtra3.clear();
  m_nViewState = 1;
}

JRect ImageSetup::GetViewRect() {
  if (m_bFitAll) return m_Database.m_ImageArray.GetRect();
  return m_rcView;
}

void ImageSetup::SaveAllDataToXML(std::string section, std::string key, CXMLFile xml) {
  xml.SetString(section, key + "/m_sImgName", m_sImgName);
  xml.SetString(section, key + "/m_sDwgName", m_sDwgName);
  xml.SetString(section, key + "/m_sHandle", m_sHandle);
  xml.SetString(section, key + "/m_sLayer", m_sLayer);
}

void ImageSetup::LoadAllDataToXML(std::string section, std::string key, CXMLFile xml) {
  m_sImgName = xml.GetString(section, key + "/m_sImgName", m_sImgName);
  m_sDwgName = xml.GetString(section, key + "/m_sDwgName", m_sDwgName);
  m_sHandle = xml.GetString(section, key + "/m_sHandle", m_sHandle);
}

std::string ImageSetup::SetByteFilePath(const std::string& ext) {
  // Never a fixed name in a shared folder: another process (or another user on a
  // shared /tmp) could read the picture or plant a link there.
  return plat::UniqueTempPath("QuorTableTemp", ext);
}

std::string ImageSetup::GetByteFilePath(const std::string& ext) {
  if (m_arImage.empty()) return std::string();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = SetByteFilePath(ext);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::string();
    }
    const uint8_t* p = m_arImage.data();
    std::size_t left = m_arImage.size();
    bool ok = true;
    while (left > 0) {
      const ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) {
      ::unlink(path.c_str());
      return std::string();
    }
    return path;
  }
  return std::string();
}

namespace {

void ReadInt(plat::CArchive& ar, int& value) {
  int32_t v = 0;
  ar >> v;
  value = v;
}

}  // namespace

static int LoadRecord(ImageSetup& s, plat::CArchive& ar) {
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > ImageSetup::kVersion) return 0;
  if (version >= 6) {
    if (!CStringOpr::ESerialize(ar, s.m_arImage)) return 0;
    if (!s.m_rcImage.ESerialize(ar)) return 0;
    ReadInt(ar, s.m_bBlack);
    ReadInt(ar, s.m_bColor);
    if (!s.m_Database.ESerialize(ar, 0)) return 0;
    ar >> s.m_dScale;
    ReadInt(ar, s.m_bFitAll);
    for (std::string* s : {&s.m_sImgName, &s.m_sDwgName, &s.m_sHandle, &s.m_sLayer})
      *s = quorview::ReadArchiveText(ar);
    if (!s.m_rcView.ESerialize(ar)) return 0;
    if (!CStringOpr::ESerialize(ar, s.m_arFile)) return 0;
    ReadInt(ar, s.m_nFormat);
    s.m_sFormat = quorview::ReadArchiveText(ar);
    if (!s.m_Camera.ESerialize(ar)) return 0;
    if (version >= 7) {
      ReadInt(ar, s.m_nExtra);
      for (std::string* s : {&s.m_sExtra1, &s.m_sExtra2, &s.m_sExtra3})
        *s = quorview::ReadArchiveText(ar);
      ReadInt(ar, s.m_nViewState);
    }
    return 1;
  }

  // Versions 0 to 5: flags first, the entity list alone, the bitmap after it.
  ReadInt(ar, s.m_bBlack);
  ReadInt(ar, s.m_bColor);
  ar >> s.m_dScale;
  ReadInt(ar, s.m_bFitAll);
  for (std::string* s : {&s.m_sImgName, &s.m_sDwgName, &s.m_sHandle, &s.m_sLayer})
    *s = quorview::ReadArchiveText(ar);
  if (!s.m_rcView.ESerialize(ar)) return 0;
  if (!s.m_Database.m_ImageArray.ESerialize(ar, nullptr)) return 0;
  for (JImage* e : s.m_Database.m_ImageArray)
    if (e) e->SetDatabase(&s.m_Database);
  if (!CStringOpr::ESerialize(ar, s.m_arImage)) return 0;
  if (version >= 1 && !CStringOpr::ESerialize(ar, s.m_arFile)) return 0;
  if (version >= 2) {
    ReadInt(ar, s.m_nFormat);
    s.m_sFormat = quorview::ReadArchiveText(ar);
  }
  if (version >= 3 && !s.m_Camera.ESerialize(ar)) return 0;
  if (version == 5 && !s.m_rcImage.ESerialize(ar)) return 0;
  return 1;
}

int ImageSetup::ESerialize(plat::CArchive& ar, int /*flag*/) {
  quorview::RecordDepth depth;
  if (depth.TooDeep()) return 0;
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kVersion);
    CStringOpr::ESerialize(ar, m_arImage);
    if (!m_rcImage.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_bBlack) << static_cast<int32_t>(m_bColor);
    if (!m_Database.ESerialize(ar, 0)) return 0;
    ar << m_dScale << static_cast<int32_t>(m_bFitAll);
    for (const std::string* s : {&m_sImgName, &m_sDwgName, &m_sHandle, &m_sLayer})
      quorview::WriteArchiveText(ar, *s);
    if (!m_rcView.ESerialize(ar)) return 0;
    CStringOpr::ESerialize(ar, m_arFile);
    ar << static_cast<int32_t>(m_nFormat);
    quorview::WriteArchiveText(ar, m_sFormat);
    if (!m_Camera.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nExtra);
    for (const std::string* s : {&m_sExtra1, &m_sExtra2, &m_sExtra3})
      quorview::WriteArchiveText(ar, *s);
    ar << static_cast<int32_t>(m_nViewState);
    return 1;
  }

  // Read into a copy and take it only when the whole record was read: a damaged record
  // leaves this item as it was. Fields an old record lacks keep their values.
  ImageSetup read(*this);
  if (!LoadRecord(read, ar)) return 0;
  *this = read;
  return 1;
}
