#pragma once
// Archive pieces shared by the script records: wide texts and text lists with counts
// checked against the bytes left.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"

namespace quorscript {

// Script containers and script lists open with a header of this size (kind byte first).
inline constexpr unsigned kContainerHeaderSize = 40;

// A read-only file over bytes the caller keeps alive, so that an archive reads a
// container of many megabytes where it lies instead of from a copy.
class ByteViewFile : public plat::CFile {
 public:
  ByteViewFile(const char* data, std::size_t size) : data_(data), size_(size) {}

  bool Open(const std::string&, unsigned, plat::CFileException* error = nullptr) override {
    if (error)
      *error = plat::CFileException(plat::CFileException::genericException, 0, "memory view");
    return false;
  }
  std::size_t Read(void* buffer, std::size_t count) override {
    if (pos_ >= size_) return 0;
    const std::size_t n = std::min(count, size_ - pos_);
    std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  void Write(const void*, std::size_t) override {
    throw plat::CFileException(plat::CFileException::accessDenied, 0, "memory view");
  }
  uint64_t Seek(int64_t offset, int from) override {
    const int64_t base = from == begin     ? 0
                         : from == current ? static_cast<int64_t>(pos_)
                                           : static_cast<int64_t>(size_);
    if (base + offset < 0)
      throw plat::CFileException(plat::CFileException::badSeek, 0, "memory view");
    pos_ = static_cast<std::size_t>(base + offset);
    return pos_;
  }
  uint64_t GetPosition() const override { return pos_; }
  uint64_t GetLength() const override { return size_; }
  void SetLength(uint64_t) override {
    throw plat::CFileException(plat::CFileException::accessDenied, 0, "memory view");
  }
  void Flush() override {}
  void Close() override {}
  void Abort() override {}
  bool IsOpen() const override { return true; }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A write-only file that appends to a text, which the caller then takes whole
// without another copy of the bytes.
class StringSinkFile : public plat::CFile {
 public:
  bool Open(const std::string&, unsigned, plat::CFileException* error = nullptr) override {
    if (error)
      *error = plat::CFileException(plat::CFileException::genericException, 0, "memory sink");
    return false;
  }
  std::size_t Read(void*, std::size_t) override { return 0; }
  void Write(const void* buffer, std::size_t count) override {
    bytes.append(static_cast<const char*>(buffer), count);
  }
  uint64_t Seek(int64_t offset, int from) override {
    // Archives only write forward; a sink has nothing to seek back to.
    if (offset != 0 || from == begin)
      throw plat::CFileException(plat::CFileException::badSeek, 0, "memory sink");
    return bytes.size();
  }
  uint64_t GetPosition() const override { return bytes.size(); }
  uint64_t GetLength() const override { return bytes.size(); }
  void SetLength(uint64_t) override {
    throw plat::CFileException(plat::CFileException::accessDenied, 0, "memory sink");
  }
  void Flush() override {}
  void Close() override {}
  void Abort() override {}
  bool IsOpen() const override { return true; }

  std::string bytes;
};

// The loading side of a container held in memory: skips the header and reads the
// container word, leaving ar at the body. May throw the archive's exceptions. The
// bytes must outlive the reader.
struct ContainerReader {
  explicit ContainerReader(const std::string& bytes)
      : ContainerReader(bytes.data(), bytes.size()) {}
  ContainerReader(const char* data, std::size_t size)
      : file(data, size), ar(&file, plat::CArchive::load, 4096) {
    uint8_t header[kContainerHeaderSize];
    ar.ReadExact(header, sizeof header);
    ar >> word;
  }

  ByteViewFile file;  // declared before ar, which reads from it
  plat::CArchive ar;
  int32_t word = 0;
};

// A stored text takes at least one byte (the empty narrow record).
inline void SerializeTextList(plat::CArchive& ar, std::vector<std::string>& texts) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(texts.size());
    for (const std::string& t : texts) quorview::WriteArchiveText(ar, t);
    return;
  }
  int32_t count = 0;
  ar >> count;
  if (count < 0) throw plat::CArchiveException(plat::CArchiveException::badSize);
  ar.CheckCount(static_cast<uint64_t>(count), 1);
  texts.clear();
  texts.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) texts.push_back(quorview::ReadArchiveText(ar));
}

inline void SerializeText(plat::CArchive& ar, std::string& text) {
  if (ar.IsStoring())
    quorview::WriteArchiveText(ar, text);
  else
    text = quorview::ReadArchiveText(ar);
}

template <typename T>
inline void SerializeValue(plat::CArchive& ar, T& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

inline bool EqualNoCase(const std::string& a, const std::string& b) {
  return plat::EqualsNoCase(a, b);
}

}  // namespace quorscript
