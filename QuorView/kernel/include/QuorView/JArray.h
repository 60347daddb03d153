#pragma once
// The suite's growable array of records: the class library's array with a tag text,
// element-wise comparison, a versioned archive form and storage of the whole array
// as a file of its own behind a 40-byte header. Element types supply what is used:
// operator!= for comparison, int ESerialize(plat::CArchive&) for the stored forms.
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/CArray.h"
#include "platform/Folders.h"

// Limits on a stored count, checked before anything is built from it. kMinBytes is the
// smallest archive record an element can have (its reading fails after that at the
// earliest); a count the remaining bytes cannot hold is refused. Element types declare
// it as a static constant kArchiveRecordMinBytes; without one records may be empty, and
// such counts are bounded by kMaxCount alone.
template <typename T>
struct JArrayRecord {
  static constexpr uint64_t kMinBytes = [] {
    if constexpr (requires { T::kArchiveRecordMinBytes; })
      return static_cast<uint64_t>(T::kArchiveRecordMinBytes);
    else
      return uint64_t{0};
  }();
  static constexpr uint64_t kMaxCount = 1u << 24;
};

namespace jarray_detail {
// The whole-file header: kind byte "X", five format bytes, 34 zero bytes.
inline constexpr unsigned kHeaderSize = 40;
inline constexpr uint8_t kKindByte = 0x58;
inline constexpr uint8_t kFormatByte = 0x18;
inline constexpr uint32_t kFileVersion = 1;
}  // namespace jarray_detail

template <typename T, typename ARG = const T&>
class JArray : public plat::CArray<T, ARG> {
 public:
  // Free tag text; stored with the archive form, not compared.
  std::string m_sTag;

  JArray() { Reset(); }
  JArray(const JArray& other) : plat::CArray<T, ARG>() { *this = other; }
  JArray(JArray&& other) noexcept
      : plat::CArray<T, ARG>(std::move(other)), m_sTag(std::move(other.m_sTag)) {}
  ~JArray() override = default;

  JArray& operator=(const JArray& other) {
    if (this != &other) {
      this->data_ = other.data_;
      m_sTag = other.m_sTag;
    }
    return *this;
  }
  JArray& operator=(JArray&& other) noexcept {
    if (this != &other) {
      this->data_ = std::move(other.data_);
      m_sTag = std::move(other.m_sTag);
    }
    return *this;
  }

  // Empties the tag and the elements.
  void Reset() {
    m_sTag.clear();
    this->RemoveAll();
  }

  // Same count and no pair at the same index unequal by T::operator!=; tags ignored.
  int operator==(const JArray& other) const {
    if (this->GetSize() != other.GetSize()) return 0;
    for (int i = 0; i < this->GetSize(); ++i)
      if (this->data_[static_cast<std::size_t>(i)] != other.data_[static_cast<std::size_t>(i)])
        return 0;
    return 1;
  }
  int operator!=(const JArray& other) const { return *this == other ? 0 : 1; }

  // Version 0, tag, count, element records. Writing stops with 0 at the first element
  // that fails; reading gives 0 for another version or at the first failing element
  // (the elements read before it stay). Archive errors (data ending early, a count
  // the data cannot hold) are thrown by the archive.
  int ESerialize(plat::CArchive& ar) {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(0);
      quorview::WriteArchiveText(ar, m_sTag);
      ar << static_cast<int32_t>(this->GetSize());
      for (auto& element : this->data_)
        if (!element.ESerialize(ar)) return 0;
      return 1;
    }
    int32_t version = 0;
    ar >> version;
    if (version != 0) return 0;
    m_sTag = quorview::ReadArchiveText(ar);
    this->RemoveAll();
    uint32_t count = 0;
    ar >> count;
    if (count > JArrayRecord<T>::kMaxCount)
      throw plat::CArchiveException(plat::CArchiveException::badSize);
    if (JArrayRecord<T>::kMinBytes > 0) ar.CheckCount(count, JArrayRecord<T>::kMinBytes);
    for (uint32_t i = 0; i < count; ++i) {
      T element;
      if (!element.ESerialize(ar)) return 0;
      this->data_.push_back(std::move(element));
    }
    return 1;
  }

  // Writes the whole-file form under a temporary name beside path and renames it over
  // path. 1 on success; 0 (and path untouched) when an element cannot be written or
  // the file cannot be written.
  int SaveFile(const std::string& path) {
    std::string bytes;
    if (!ToFileBytes(bytes)) return 0;
    return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
  }

  // Reads the whole-file form. 0, with the array unchanged, when the file cannot be
  // read, is not of this kind, or its body is damaged or incomplete; else 1. A file
  // version of 0 skips the body and leaves the array unchanged.
  int ReadFile(const std::string& path) {
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) return 0;
    return FromFileBytes(bytes);
  }

  // The whole-file form in memory (header, file version 1, archive form).
  bool ToFileBytes(std::string& bytes) {
    try {
      plat::CMemFile file;
      {
        plat::CArchive ar(&file, plat::CArchive::store, 4096);
        const uint8_t kind = jarray_detail::kKindByte;
        ar << kind;
        for (int i = 0; i < 5; ++i) ar << jarray_detail::kFormatByte;
        for (unsigned i = 6; i < jarray_detail::kHeaderSize; ++i) ar << static_cast<uint8_t>(0);
        ar << static_cast<int32_t>(jarray_detail::kFileVersion);
        if (!ESerialize(ar)) {
          ar.Abort();
          return false;
        }
        ar.Close();
      }
      bytes = file.ToString();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // Reads the whole-file form from memory; the rules of ReadFile.
  int FromFileBytes(const std::string& bytes) {
    if (bytes.size() < jarray_detail::kHeaderSize + 4) return 0;
    if (static_cast<uint8_t>(bytes[0]) != jarray_detail::kKindByte) return 0;
    try {
      plat::CMemFile file(bytes.data(), bytes.size());
      plat::CArchive ar(&file, plat::CArchive::load, 4096);
      uint8_t header[jarray_detail::kHeaderSize];
      ar.ReadExact(header, sizeof header);
      int32_t version = 0;
      ar >> version;
      if (version < 1) return 1;
      JArray loaded;
      if (!loaded.ESerialize(ar)) return 0;
      this->data_.swap(loaded.data_);
      m_sTag.swap(loaded.m_sTag);
      return 1;
    } catch (const std::exception&) {
      return 0;
    }
  }
};
