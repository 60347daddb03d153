#pragma once
// The class library's archive: a buffered stream of little-endian records over a
// CFile, byte for byte the form the suite's Windows build wrote. Numbers are stored
// as their size in bytes (bool as one byte 0/1); texts as the archive string record;
// counts in 16 bits with escapes; objects with class tags and back references.
// Reading past the end, or a count or length larger than the bytes that remain,
// throws CArchiveException; file boundaries catch it and report failure.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/ArchiveFile.h"
#include "platform/PlatformExport.h"
#include "platform/RuntimeClass.h"

namespace plat {

class PLATFORM_EXPORT CArchiveException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException,
    readOnly,   // writing to a loading archive
    endOfFile,  // reading past the end
    writeOnly,  // reading from a storing archive
    badIndex,   // an object or class reference that was never stored
    badClass,   // an unknown class name, or an object of an unexpected class
    badSchema,  // a stored schema the class cannot read
    bufferFull,
    badSize,  // a negative size or a count larger than the data that remains
  };
  explicit CArchiveException(int cause = none, const std::string& fileName = std::string());
  ~CArchiveException() override;
  int m_cause;
  std::string m_strFileName;
};

// How string records are written: the multibyte form in code page 936 (a text 936
// cannot hold falls back to the wide form, so nothing is lost), or always the wide
// (UTF-16) form. Readers accept both forms whatever this says.
enum class ArchiveStrings { Multibyte936, Wide };

class PLATFORM_EXPORT CArchive {
 public:
  enum Mode : unsigned { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // The file is not owned. bufferSize is the size of the archive's own buffer.
  CArchive(CFile* file, unsigned mode, std::size_t bufferSize = 4096);
  // A loading archive that reads the caller's bytes in place (no file, no copy); the
  // bytes must outlive the archive.
  CArchive(const void* data, std::size_t size);
  // A storing archive that was not closed writes out its buffer (errors are dropped).
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return loading_; }
  bool IsStoring() const { return !loading_; }
  CFile* GetFile() const { return file_; }
  // Writes out the buffer of a storing archive; a loading archive gives back unread
  // buffered bytes by seeking the file back.
  void Flush();
  // Flushes and detaches from the file (which stays open). Once a write to the file
  // has failed, Flush and Close throw that failure again: the file is incomplete.
  void Close();
  // Detaches without writing anything.
  void Abort();

  void SetStringForm(ArchiveStrings form) { stringForm_ = form; }
  ArchiveStrings GetStringForm() const { return stringForm_; }

  // Raw bytes. Read returns how many it got (fewer at the end, no exception).
  std::size_t Read(void* buffer, std::size_t count);
  void Write(const void* buffer, std::size_t count);
  // Reads exactly count bytes or throws endOfFile.
  void ReadExact(void* buffer, std::size_t count);

  // Bytes that a loading archive can still read (buffered plus the rest of the file).
  uint64_t BytesLeft() const;
  // Throws badSize unless count elements of elementSize bytes can still be read;
  // call before allocating from a count read out of the archive.
  void CheckCount(uint64_t count, uint64_t elementSize = 1) const;

  // Little-endian numbers: sizeof(T) bytes; bool is one byte. Use fixed-width types:
  // long is 8 bytes here, where the Windows LONG is int32_t; wchar_t is refused (its
  // Windows form is char16_t).
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, wchar_t>) CArchive& operator<<(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      uint8_t b = value ? 1 : 0;
      PutBytes(&b, 1);
    } else {
      uint8_t bytes[sizeof(T)];
      std::memcpy(bytes, &value, sizeof(T));
      if constexpr (std::endian::native == std::endian::big) ReverseBytes(bytes, sizeof(T));
      PutBytes(bytes, sizeof(T));
    }
    return *this;
  }
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, wchar_t>) CArchive& operator>>(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      uint8_t b = 0;
      GetBytes(&b, 1);
      value = b != 0;
    } else {
      uint8_t bytes[sizeof(T)];
      // A number of known size is copied in line: readers take millions of them.
      if (sizeof(T) <= static_cast<std::size_t>(rMax_ - rCur_)) {
        std::memcpy(bytes, rCur_, sizeof(T));
        rCur_ += sizeof(T);
      } else {
        GetBytesSlow(bytes, sizeof(T));
      }
      if constexpr (std::endian::native == std::endian::big) ReverseBytes(bytes, sizeof(T));
      std::memcpy(&value, bytes, sizeof(T));
    }
    return *this;
  }

  // The archive string record. Texts are UTF-8 inside the program.
  CArchive& operator<<(const std::string& text) {
    WriteStringRecord(text);
    return *this;
  }
  CArchive& operator<<(const char* text) {
    WriteStringRecord(text ? std::string(text) : std::string());
    return *this;
  }
  CArchive& operator>>(std::string& text) {
    ReadStringRecord(text);
    return *this;
  }
  void WriteStringRecord(const std::string& text);
  // Writes the wide form whatever the archive's string form.
  void WriteWideStringRecord(const std::u16string& text);
  std::string ReadStringRecord() {
    std::string text;
    ReadStringRecord(text);
    return text;
  }
  // The same into text (its storage reused): no temporary for the common texts.
  void ReadStringRecord(std::string& text) {
    if (!ReadShortStringInPlace(text)) text = ReadStringRecordSlow();
  }
  // The record as UTF-16 (the multibyte form is converted).
  std::u16string ReadWideStringRecord();

  // Counts: 16 bits below 0xFFFF; else 0xFFFF and 32 bits below 0xFFFFFFFF; else
  // 0xFFFFFFFF and 64 bits.
  void WriteCount(uint64_t count);
  uint64_t ReadCount();

  // Objects: null is the tag 0; a new class is 0xFFFF, the 16-bit schema, the 16-bit
  // name length and the name; a class stored before is 0x8000 | its index; an object
  // stored before is its index. Classes and objects share one index sequence from 1;
  // an index of 0x7FFF or more goes as 0x7FFF and 32 bits.
  void WriteObject(const CObject* object);
  // A new object (caller owns) or one read before (the same pointer), or null. With
  // a requested class, an object of another class throws badClass.
  CObject* ReadObject(const CRuntimeClass* requested = nullptr);
  template <typename T>
  T* ReadObjectAs() {
    return static_cast<T*>(ReadObject(PLAT_RUNTIME_CLASS(T)));
  }
  void WriteClass(const CRuntimeClass* cls);
  // Reads a class tag (a new class or a reference); throws when it is not one.
  const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr,
                                 uint32_t* schema = nullptr);
  // While a versionable object is read: the schema stored for its class.
  uint32_t GetObjectSchema() const { return objectSchema_; }
  void SetObjectSchema(uint32_t schema) { objectSchema_ = schema; }

  // Deepest nesting of objects that a load accepts.
  static constexpr int kMaxObjectDepth = 256;

 private:
  // A storing archive fills [wCur_, wMax_); a loading one reads [rCur_, rMax_). The
  // other pair stays null, so a write to a loading archive (or the reverse) always
  // takes the slow path, which throws.
  // Empty blocks (an empty text or list, whose data pointer may be null) move nothing.
  void PutBytes(const void* data, std::size_t count) {
    if (count == 0) return;
    if (count <= static_cast<std::size_t>(wMax_ - wCur_)) {
      std::memcpy(wCur_, data, count);
      wCur_ += count;
    } else {
      PutBytesSlow(data, count);
    }
  }
  void GetBytes(void* data, std::size_t count) {
    if (count == 0) return;
    if (count <= static_cast<std::size_t>(rMax_ - rCur_)) {
      std::memcpy(data, rCur_, count);
      rCur_ += count;
    } else {
      GetBytesSlow(data, count);
    }
  }
  // Most texts of a drawing are empty or short ASCII, buffered whole: taken straight
  // from the buffer. False (nothing consumed) for any other record (longer prefixes,
  // other characters, a record the buffer does not hold whole).
  bool ReadShortStringInPlace(std::string& text) {
    const auto have = static_cast<std::size_t>(rMax_ - rCur_);
    if (have == 0) return false;
    if (rCur_[0] < 0xFF) {
      // The multibyte form: ASCII is the same in every code page.
      const std::size_t n = rCur_[0];
      if (have - 1 < n) return false;
      const uint8_t* bytes = rCur_ + 1;
      uint8_t any = 0;
      for (std::size_t i = 0; i < n; ++i) any |= bytes[i];
      if (any >= 0x80) return false;
      text.assign(reinterpret_cast<const char*>(bytes), n);
      rCur_ += 1 + n;
      return true;
    }
    if (have < 4 || rCur_[1] != 0xFE || rCur_[2] != 0xFF || rCur_[3] == 0xFF) return false;
    const std::size_t n = rCur_[3];
    if (n == 0) {  // most texts of an entity are empty
      text.clear();
      rCur_ += 4;
      return true;
    }
    if (have - 4 < 2 * n) return false;
    const uint8_t* units = rCur_ + 4;
    char narrow[255];
    uint64_t seen = 0;  // every unit or-ed in: ASCII when no bit above 0x7F is set
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 4 <= n; i += 4) {  // four units a step
        uint64_t w;
        std::memcpy(&w, units + 2 * i, 8);
        seen |= w;
        const auto packed = static_cast<uint32_t>((w & 0xFF) | ((w >> 8) & 0xFF00) |
                                                  ((w >> 16) & 0xFF0000) | ((w >> 24) & 0xFF000000));
        std::memcpy(narrow + i, &packed, 4);
      }
    }
    for (; i < n; ++i) {
      seen |= units[2 * i] | static_cast<uint64_t>(units[2 * i + 1]) << 8;
      narrow[i] = static_cast<char>(units[2 * i]);
    }
    if (seen & 0xFF80FF80FF80FF80ull) return false;
    text.assign(narrow, n);
    rCur_ += 4 + 2 * n;
    return true;
  }
  std::string ReadStringRecordSlow();
  void PutBytesSlow(const void* data, std::size_t count);
  void GetBytesSlow(void* data, std::size_t count);
  void FlushBuffer();
  void WriteToFile(const void* data, std::size_t count);
  void WriteLengthPrefix(uint64_t length);
  uint64_t ReadLengthAfterByte(uint8_t first, bool& wide);
  [[noreturn]] void Throw(int cause) const;
  CObject* ReadObjectImpl(const CRuntimeClass* requested);
  const CRuntimeClass* ReadTag(const CRuntimeClass* requested, bool allowObject, uint32_t& index,
                               uint32_t& schema);
  static void ReverseBytes(uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
  }

  CFile* file_;
  bool loading_;
  bool noFlushOnDelete_;
  bool closed_ = false;
  // The first failed write to the file (CFileException cause and errno), 0 before.
  int writeCause_ = 0;
  int writeOsError_ = 0;
  ArchiveStrings stringForm_ = ArchiveStrings::Multibyte936;
  std::vector<uint8_t> buffer_;
  uint8_t* wCur_ = nullptr;
  uint8_t* wMax_ = nullptr;
  uint8_t* rCur_ = nullptr;
  uint8_t* rMax_ = nullptr;

  // Storing: object or class address -> index. Loading: index -> object or class.
  std::unordered_map<const void*, uint32_t> storeMap_;
  struct LoadEntry {
    const CRuntimeClass* cls = nullptr;  // set for a class entry
    CObject* object = nullptr;           // set for an object entry
    uint32_t schema = 0;
  };
  std::vector<LoadEntry> loadMap_;
  uint32_t mapCount_ = 1;
  uint32_t objectSchema_ = 0xFFFFFFFFu;
  int depth_ = 0;
};

// The class library's array forms: a count (WriteCount) and the elements.
PLATFORM_EXPORT void SerializeByteArray(CArchive& ar, std::vector<uint8_t>& bytes);
PLATFORM_EXPORT void SerializeStringArray(CArchive& ar, std::vector<std::string>& texts);

// The bitmap header of the Windows drawing interface; bmBits points at
// bmHeight * bmWidthBytes bytes of pixel rows.
struct BITMAP {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  uint16_t bmPlanes = 0;
  uint16_t bmBitsPixel = 0;
  void* bmBits = nullptr;
};

}  // namespace plat
