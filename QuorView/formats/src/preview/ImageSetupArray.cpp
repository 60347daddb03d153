// The list of preview items: copy, XML form, archive record and the list file.
#include "QuorView/ImageSetupArray.h"

#include <cstdio>

#include "QuorStd/CXMLFile.h"
#include "QuorView/RecordList.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {
constexpr unsigned kHeaderSize = 40;
constexpr uint8_t kKindByte = 'Q';
constexpr uint8_t kFormatByte = 0x19;
}  // namespace

ImageSetupArray::ImageSetupArray() = default;

ImageSetupArray::ImageSetupArray(const ImageSetupArray& other)
    : plat::CArray<ImageSetup, const ImageSetup&>() {
  *this = other;
}

ImageSetupArray& ImageSetupArray::operator=(const ImageSetupArray& other) {
  if (this == &other) return *this;
  Reset();
  try {
    data_.reserve(other.data_.size());
    for (const ImageSetup& item : other.data_) data_.push_back(item);
  } catch (const std::bad_alloc&) {
    plat::Ui().MessageBox("内存不足。", std::string(), plat::MB_OK | plat::MB_ICONERROR);
  }
  return *this;
}

ImageSetupArray::~ImageSetupArray() { Reset(); }

void ImageSetupArray::Reset() {
  for (ImageSetup& item : data_) item.Reset();
  RemoveAll();
}

void ImageSetupArray::SaveAllDataToXML(std::string section, std::string key, CXMLFile xml) {
  xml.SetLong(section, key + "/nCount", GetSize());
  for (int i = 0; i < GetSize(); ++i)
    data_[static_cast<std::size_t>(i)].SaveAllDataToXML(section, key + "Item" + std::to_string(i),
                                                        xml);
}

void ImageSetupArray::LoadAllDataToXML(std::string section, std::string key, CXMLFile xml) {
  const int count = xml.GetLong(section, key + "/nCount", 0);
  Reset();
  for (int i = 0; i < count; ++i) {
    ImageSetup item;
    item.LoadAllDataToXML(section, key + "Item" + std::to_string(i), xml);
    data_.push_back(std::move(item));
  }
}

int ImageSetupArray::ESerialize(plat::CArchive& ar) {
  // Reset, not a plain clear: each item lets go of its entities the way a reset does.
  return quorview::SerializeRecordList(
      ar, data_, ImageSetup::kArchiveRecordMinBytes, quorview::RecordListEmpty::BeforeCount,
      [](ImageSetup& item, plat::CArchive& a) { return item.ESerialize(a, 0); },
      [this](auto&) { Reset(); });
}

int ImageSetupArray::SaveFile(const std::string& path) {
  std::string bytes;
  try {
    plat::CMemFile file;
    {
      plat::CArchive ar(&file, plat::CArchive::store, 4096);
      ar << kKindByte;
      for (int i = 0; i < 5; ++i) ar << kFormatByte;
      for (unsigned i = 6; i < kHeaderSize; ++i) ar << uint8_t{0};
      ar << static_cast<int32_t>(kFileVersion);
      if (!ESerialize(ar)) {
        ar.Abort();
        return 0;
      }
      ar.Close();
    }
    bytes = file.ToString();
  } catch (const plat::CException&) {
    return 0;
  }
  return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
}

int ImageSetupArray::ReadFile(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return 0;
  // All six header bytes: title templates and part lists of the table files share the
  // kind byte 'Q' and differ only in their format bytes.
  if (bytes.size() < 6 || static_cast<uint8_t>(bytes[0]) != kKindByte) return 0;
  for (int i = 1; i < 6; ++i)
    if (static_cast<uint8_t>(bytes[static_cast<std::size_t>(i)]) != kFormatByte) return 0;
  // Read into a list of its own: a damaged file leaves this list as it was, never
  // half replaced, and answers 0 so the caller does not take it for a good read.
  ImageSetupArray read;
  try {
    plat::CMemFile file(bytes.data(), bytes.size());
    plat::CArchive ar(&file, plat::CArchive::load, 4096);
    uint8_t header[kHeaderSize];
    ar.ReadExact(header, sizeof header);
    int32_t version = 0;
    ar >> version;
    if (version < kFileVersion) return 1;  // an older list file carries no list
    if (!read.ESerialize(ar))
      throw plat::CArchiveException(plat::CArchiveException::badSchema, path);
  } catch (const plat::CException& e) {
    plat::Ui().MessageBox(e.GetErrorMessage(), std::string(), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  data_.swap(read.data_);
  return 1;
}
