// One preview item: reset state, deep copy, view rectangle, XML names, the stored bitmap
// as a temporary file and the archive record (versions 0 to 7).
#include "QuorView/ImageSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JImageArray.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "database/RecordDepth.h"

// Holds one preview item whose drawing is made only when something needs to change it. Until then
// the item keeps just an identity string, which moves into the drawing once Database() creates it.
// Copying, reading and storing all respect this, so an item without a drawing still writes the
// same identity each time. ESerialize stores the newest record layout and reads old ones through
// LoadRecord into a copy, which replaces the item only on success.
ImageSetup::ImageSetup() { Reset(); }

ImageSetup::ImageSetup(const JImageArray& images) {
  Reset();
  JDatabase& db = Database();
  // After the assignment each entity is pointed at this item's drawing, so that it does not refer
  // to the one it came from.
  db.m_ImageArray = images;
  for (JImage* e : db.m_ImageArray)
    if (e) e->SetDatabase(&db);
}

ImageSetup::ImageSetup(const ImageSetup& other) { *this = other; }

ImageSetup& ImageSetup::operator=(const ImageSetup& other) {
  // Needed because Reset would empty the source before it is copied.
  if (this == &other) return *this;
  Reset();
  CopyDatabase(other);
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

JDatabase& ImageSetup::Database() {
  if (!m_pDatabase) {
    m_pDatabase = std::make_unique<JDatabase>();
    // The identity may already have been written or copied while there was no drawing, so the new
    // drawing must carry it on.
    if (!m_sEmptyGuid.empty()) m_pDatabase->m_sGUID = std::move(m_sEmptyGuid);
    // A moved-from string has no specified value, so it is cleared explicitly.
    m_sEmptyGuid.clear();
  }
  return *m_pDatabase;
}

// Reading does not create a drawing: items without one share a single empty drawing. Its identity
// is not the item's own; EmptyGuid gives that.
const JDatabase& ImageSetup::Database() const {
  if (m_pDatabase) return *m_pDatabase;
  static const JDatabase* const empty = new JDatabase;  // read at exit too
  return *empty;
}

void ImageSetup::CopyDatabase(const ImageSetup& other) {
  if (&other == this) return;
  if (other.m_pDatabase) {
    Database() = *other.m_pDatabase;
    return;
  }
  // The copy writes the same identity as the item it copies.
  m_pDatabase.reset();
  // EmptyGuid draws an identity for the source if it has none yet, so both items hold the same
  // one.
  m_sEmptyGuid = other.EmptyGuid();
}

// Drawn at first need and then remembered, even through a const item, so repeated writes agree.
const std::string& ImageSetup::EmptyGuid() const {
  if (m_sEmptyGuid.empty()) m_sEmptyGuid = CStringOpr::GetGUID();
  return m_sEmptyGuid;
}

void ImageSetup::Reset() {
  // A drawing already made is reset in place, keeping its reference folder.
  if (m_pDatabase) m_pDatabase->Reset();
  // The next write without a drawing then gets a new identity.
  m_sEmptyGuid.clear();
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
  // as_const picks the overload that does not create a drawing just to measure it.
  if (m_bFitAll) return std::as_const(*this).Database().m_ImageArray.GetRect();
  return m_rcView;
}

void ImageSetup::SaveAllDataToXML(std::string section, std::string key, CXMLFile xml) {
  xml.SetString(section, key + "/m_sImgName", m_sImgName);
  xml.SetString(section, key + "/m_sDwgName", m_sDwgName);
  xml.SetString(section, key + "/m_sHandle", m_sHandle);
  xml.SetString(section, key + "/m_sLayer", m_sLayer);
}

// The current value serves as the default, so a missing key leaves its field unchanged.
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

// Writes the stored bitmap to a new temporary file and returns its path, or "" when there is no
// bitmap or the write failed. The file is left for the caller to remove.
std::string ImageSetup::GetByteFilePath(const std::string& ext) {
  if (m_arImage.empty()) return std::string();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = SetByteFilePath(ext);
    // O_EXCL makes the open fail if the name exists, even as a link, and 0600 limits the file to
    // its owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a name already in use is worth another try; other errors would come back.
      if (errno == EEXIST) continue;
      return std::string();
    }
    const uint8_t* p = m_arImage.data();
    std::size_t left = m_arImage.size();
    bool ok = true;
    while (left > 0) {
      // write may take fewer bytes than asked, so the loop moves on by what was taken. An
      // interrupted call is repeated.
      const ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on close, so this counts as a failure too and
    // the file is removed.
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
  // The record holds four bytes whatever the size of int.
  int32_t v = 0;
  ar >> v;
  value = v;
}

// The bytes of a database record with its identity left out.
std::string RecordWithoutGuid(JDatabase& db) {
  std::string guid;
  // The identity is swapped out while the record is made and put back afterwards, so two drawings
  // that differ only in identity give equal bytes.
  guid.swap(db.m_sGUID);
  plat::CMemFile mem(1 << 12);
  {
    plat::CArchive ar(&mem, plat::CArchive::store);
    db.ESerialize(ar, 0);
    // Closing flushes the archive's buffer, without which the memory file could lack the end of
    // the record.
    ar.Close();
  }
  db.m_sGUID.swap(guid);
  return mem.ToString();
}

}  // namespace

// A drawing read that holds what a fresh one holds is not kept: its identity is.
int ImageSetup::ReadDatabase(plat::CArchive& ar) {
  // An existing drawing is read in place; only an item without one goes through the comparison
  // below.
  if (m_pDatabase) return m_pDatabase->ESerialize(ar, 0);
  auto read = std::make_unique<JDatabase>();
  if (!read->ESerialize(ar, 0)) return 0;
  JDatabase fresh;
  // The entity count is tested first because it is cheap. The record comparison then catches a
  // drawing without entities that differs from a fresh one in other content.
  if (read->m_ImageArray.GetSize() == 0 && RecordWithoutGuid(*read) == RecordWithoutGuid(fresh)) {
    m_sEmptyGuid = read->m_sGUID;
    // An empty identity would be drawn afresh at the next write.
    if (!m_sEmptyGuid.empty()) return 1;
  }
  m_pDatabase = std::move(read);
  return 1;
}

int ImageSetup::ReadEntityList(plat::CArchive& ar) {
  // Old records hold only entities, so each must be pointed at the drawing after reading.
  if (m_pDatabase) {
    if (!m_pDatabase->m_ImageArray.ESerialize(ar, nullptr)) return 0;
    for (JImage* e : m_pDatabase->m_ImageArray)
      if (e) e->SetDatabase(m_pDatabase.get());
    return 1;
  }
  JImageArray read;
  if (!read.ESerialize(ar, nullptr)) return 0;
  // An empty list creates no drawing, and the item keeps just its identity.
  if (read.GetSize() == 0) return 1;
  JDatabase& db = Database();
  db.m_ImageArray = std::move(read);
  for (JImage* e : db.m_ImageArray)
    if (e) e->SetDatabase(&db);
  return 1;
}

namespace {

int LoadRecord(ImageSetup& s, plat::CArchive& ar) {
  int32_t version = 0;
  ar >> version;
  // A version newer than this code knows is refused, since its layout cannot be told.
  if (version < 0 || version > ImageSetup::kVersion) return 0;
  // From version 6 the bitmap comes first and a whole drawing replaces the entity list. This order
  // must match the storing half of ESerialize.
  if (version >= 6) {
    if (!CStringOpr::ESerialize(ar, s.m_arImage)) return 0;
    if (!s.m_rcImage.ESerialize(ar)) return 0;
    ReadInt(ar, s.m_bBlack);
    ReadInt(ar, s.m_bColor);
    if (!s.ReadDatabase(ar)) return 0;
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
  if (!s.ReadEntityList(ar)) return 0;
  if (!CStringOpr::ESerialize(ar, s.m_arImage)) return 0;
  // Each version from 1 to 3 added fields at the end, so version 2 has the file bytes and format
  // but no camera.
  if (version >= 1 && !CStringOpr::ESerialize(ar, s.m_arFile)) return 0;
  if (version >= 2) {
    ReadInt(ar, s.m_nFormat);
    s.m_sFormat = quorview::ReadArchiveText(ar);
  }
  if (version >= 3 && !s.m_Camera.ESerialize(ar)) return 0;
  // Tested with == because 6 and 7 have returned above, having read this rectangle near the start.
  if (version == 5 && !s.m_rcImage.ESerialize(ar)) return 0;
  return 1;
}

}  // namespace

int ImageSetup::ESerialize(plat::CArchive& ar, int /*flag*/) {
  quorview::RecordDepth depth;
  // A drawing can hold records within records, so both reading and writing stop when they nest too
  // deeply.
  if (depth.TooDeep()) return 0;
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kVersion);
    CStringOpr::ESerialize(ar, m_arImage);
    if (!m_rcImage.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_bBlack) << static_cast<int32_t>(m_bColor);
    if (m_pDatabase) {
      if (!m_pDatabase->ESerialize(ar, 0)) return 0;
    } else {
      // A temporary drawing with the item's identity fills the place in the record, so storing
      // does not leave the item with a drawing. On reading, ReadDatabase turns it back into an
      // identity alone.
      JDatabase empty;
      empty.m_sGUID = EmptyGuid();
      if (!empty.ESerialize(ar, 0)) return 0;
    }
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
  // On failure the half-filled copy is simply dropped.
  if (!LoadRecord(read, ar)) return 0;
  *this = read;
  return 1;
}
