/*
 * Stores objects, counts and strings as a tagged byte stream and loads them back, through a buffer
 * over a CFile or straight from bytes in memory. Classes and objects share one sequence of
 * indexes: storing maps pointers to indexes, loading maps indexes back to entries, and both sides
 * must number in the same order for back-references to resolve. WriteObject and ReadObjectImpl
 * call the object's Serialize, which comes back here for nested objects. Failures are thrown as
 * CArchiveException, while file errors pass through as CFileException. A storing archive needs
 * Close before it goes away if the caller wants to learn of write errors.
 */
#include "platform/Archive.h"

#include <algorithm>
#include <limits>

#include "platform/Encoding.h"

namespace plat {

namespace {

// Index 0 doubles as the null object, so real entries must start above it.
constexpr uint16_t kNullTag = 0;
// Announces a class not met before; its schema, name length and name follow.
constexpr uint16_t kNewClassTag = 0xFFFF;
// The top bit of a 16-bit tag marks a class index: 0x8005 is class entry 5, 0x0005 is object entry
// 5.
constexpr uint16_t kClassTag = 0x8000;
// An escape: the real tag follows as 32 bits. Indexes from 0x7FFF up need it, because 0x7FFF
// itself would read as the escape and 0x8000 as the class bit.
constexpr uint16_t kBigObjectTag = 0x7FFF;
// The class bit moved to the top of a 32-bit tag; ReadTag widens short tags to this layout too, so
// one test serves both.
constexpr uint32_t kBigClassTag = 0x80000000u;
// Keeps indexes well below kBigClassTag, so that an index cannot set the class bit.
constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;
constexpr std::size_t kMaxClassName = 64;

const char* ArchiveCauseText(int cause) {
  switch (cause) {
    case CArchiveException::readOnly:
      return "the archive is for loading and cannot be written";
    case CArchiveException::endOfFile:
      return "unexpected end of the archive";
    case CArchiveException::writeOnly:
      return "the archive is for storing and cannot be read";
    case CArchiveException::badIndex:
      return "the archive refers to an object that was not stored";
    case CArchiveException::badClass:
      return "the archive holds an object of an unexpected class";
    case CArchiveException::badSchema:
      return "the archive holds an object of an unknown version";
    case CArchiveException::bufferFull:
      return "the archive buffer is full";
    case CArchiveException::badSize:
      return "the archive holds a size larger than its data";
    default:
      return "the archive is damaged";
  }
}

}  // namespace

CArchiveException::CArchiveException(int cause, const std::string& fileName)
    : m_cause(cause), m_strFileName(fileName) {
  message_ = fileName.empty() ? std::string(ArchiveCauseText(cause))
                              : fileName + ": " + ArchiveCauseText(cause);
}

CArchiveException::~CArchiveException() = default;

// The file is borrowed, and Close flushes it without closing it. A loading archive starts with an
// empty read range, so its first read fills the buffer.
CArchive::CArchive(CFile* file, unsigned mode, std::size_t bufferSize)
    : file_(file),
      loading_((mode & load) != 0),
      noFlushOnDelete_((mode & bNoFlushOnDelete) != 0),
      buffer_(std::max<std::size_t>(bufferSize, 128)) {
  if (loading_) {
    rCur_ = rMax_ = buffer_.data();
    loadMap_.resize(1);  // index 0 is the null object
  } else {
    wCur_ = buffer_.data();
    wMax_ = buffer_.data() + buffer_.size();
  }
}

// The bytes are used in place, so they must outlive the archive. A null file_ marks this mode in
// Read, Flush and BytesLeft.
CArchive::CArchive(const void* data, std::size_t size)
    : file_(nullptr), loading_(true), noFlushOnDelete_(true) {
  // Never written through: a loading archive only reads [rCur_, rMax_).
  rCur_ = const_cast<uint8_t*>(static_cast<const uint8_t*>(data));
  rMax_ = rCur_ + size;
  loadMap_.resize(1);  // index 0 is the null object
}

// Closing may throw, and an exception leaving a destructor would end the program, so errors are
// swallowed here. Only an explicit Close reports them.
CArchive::~CArchive() {
  if (closed_ || !file_ || noFlushOnDelete_) return;
  try {
    Close();
  } catch (...) {
  }
}

void CArchive::Throw(int cause) const {
  throw CArchiveException(cause, file_ ? file_->GetFilePath() : std::string());
}

// A write that failed may have left part of the data in the file; the failure sticks,
// so no later flush or close can report the incomplete file as written.
void CArchive::FlushBuffer() {
  // After one failed write each later flush throws the same cause again instead of trying to
  // write.
  if (writeCause_ != CFileException::none)
    throw CFileException(writeCause_, writeOsError_, file_->GetFilePath());
  std::size_t n = static_cast<std::size_t>(wCur_ - buffer_.data());
  if (n) WriteToFile(buffer_.data(), n);
  wCur_ = buffer_.data();
}

void CArchive::WriteToFile(const void* data, std::size_t count) {
  try {
    file_->Write(data, count);
  } catch (const CFileException& e) {
    // A cause of none would make the failure look like success to FlushBuffer, so it is stored as
    // a generic one.
    writeCause_ = e.m_cause != CFileException::none ? e.m_cause : CFileException::genericException;
    writeOsError_ = e.m_lOsError;
    throw;
  } catch (...) {
    writeCause_ = CFileException::genericException;
    throw;
  }
}

void CArchive::Flush() {
  if (closed_) return;
  if (loading_) {
    if (!file_) return;  // in-place bytes: nothing to give back
    // The buffer was filled ahead of what was consumed. Stepping back puts the file where the
    // archive's reader stands: with 4096 bytes buffered and 100 used, it moves back 3996.
    auto unread = static_cast<int64_t>(rMax_ - rCur_);
    rCur_ = rMax_ = buffer_.data();
    if (unread) file_->Seek(-unread, CFile::current);
  } else {
    FlushBuffer();
    file_->Flush();
  }
}

void CArchive::Close() {
  if (closed_) return;
  // Flushing comes before closed_ is set, since Flush returns at once on a closed archive. If it
  // throws, the archive stays open and its buffer pointers stay valid.
  Flush();
  closed_ = true;
  wCur_ = wMax_ = rCur_ = rMax_ = nullptr;
}

// Drops what is still buffered without writing it; bytes flushed earlier remain in the file.
void CArchive::Abort() {
  closed_ = true;
  wCur_ = wMax_ = rCur_ = rMax_ = nullptr;
}

// Takes the writes that need the buffer emptied. Flushing first keeps the bytes in order, and
// afterwards anything smaller than the buffer is sure to fit.
void CArchive::PutBytesSlow(const void* data, std::size_t count) {
  if (closed_ || loading_) Throw(CArchiveException::readOnly);
  FlushBuffer();
  // A block as large as the buffer gains nothing from being copied, so it goes straight to the
  // file.
  if (count >= buffer_.size()) {
    WriteToFile(data, count);
    return;
  }
  std::memcpy(wCur_, data, count);
  wCur_ += count;
}

// Returns fewer bytes than asked only when the data ends; callers that need them all use
// ReadExact.
std::size_t CArchive::Read(void* data, std::size_t count) {
  if (closed_ || !loading_) Throw(CArchiveException::writeOnly);
  auto* out = static_cast<uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    std::size_t have = static_cast<std::size_t>(rMax_ - rCur_);
    if (have == 0) {
      if (!file_) break;  // in-place bytes end here
      std::size_t want = count - done;
      // The buffer is empty here, so reading directly into the caller's memory skips nothing. With
      // a 128-byte buffer holding 50 bytes, a request for 300 copies 50 and then reads 250
      // directly. A short result means the end, because CFile::Read itself loops until then.
      if (want >= buffer_.size()) {
        done += file_->Read(out + done, want);
        break;
      }
      std::size_t got = file_->Read(buffer_.data(), buffer_.size());
      rCur_ = buffer_.data();
      rMax_ = rCur_ + got;
      if (got == 0) break;
      continue;
    }
    std::size_t n = std::min(have, count - done);
    std::memcpy(out + done, rCur_, n);
    rCur_ += n;
    done += n;
  }
  return done;
}

// The bytes before the early end have already been consumed when this throws.
void CArchive::GetBytesSlow(void* data, std::size_t count) {
  if (Read(data, count) != count) Throw(CArchiveException::endOfFile);
}

void CArchive::ReadExact(void* data, std::size_t count) { GetBytes(data, count); }

void CArchive::Write(const void* data, std::size_t count) { PutBytes(data, count); }

// Counts what is buffered plus what the file has not yet delivered: length 1000, position 512 and
// 100 unread bytes give 588. A position beyond the end adds nothing instead of wrapping around.
uint64_t CArchive::BytesLeft() const {
  if (closed_ || !loading_) return 0;
  if (!file_) return static_cast<uint64_t>(rMax_ - rCur_);
  uint64_t len = file_->GetLength(), pos = file_->GetPosition();
  return static_cast<uint64_t>(rMax_ - rCur_) + (len > pos ? len - pos : 0);
}

// Call this on a count read from the archive before allocating for it; a damaged count then throws
// instead of asking for huge memory.
void CArchive::CheckCount(uint64_t count, uint64_t elementSize) const {
  if (elementSize == 0) return;
  // Most records fit in what is buffered; only larger ones ask the file.
  // Compared without a division (called for every text): below 2^32 the product cannot
  // overflow for element sizes below 2^32.
  auto buffered = static_cast<uint64_t>(rMax_ - rCur_);
  if (count < (uint64_t{1} << 32) && elementSize < (uint64_t{1} << 32) &&
      count * elementSize <= buffered)
    return;
  // Dividing avoids overflow and rounds down: with 10 bytes left and 4-byte elements the limit is
  // 2, so a count of 3 throws.
  if (count > BytesLeft() / elementSize) Throw(CArchiveException::badSize);
}

// ---- counts and strings ----

void CArchive::WriteCount(uint64_t count) {
  // 0xFFFF is the escape to the next width, so 65535 itself already takes the 32-bit form. 70000
  // is stored as 0xFFFF and then 0x00011170.
  if (count < 0xFFFF) {
    *this << static_cast<uint16_t>(count);
    return;
  }
  *this << static_cast<uint16_t>(0xFFFF);
  if (count < 0xFFFFFFFFu) {
    *this << static_cast<uint32_t>(count);
    return;
  }
  *this << static_cast<uint32_t>(0xFFFFFFFFu) << count;
}

uint64_t CArchive::ReadCount() {
  uint16_t w;
  *this >> w;
  if (w != 0xFFFF) return w;
  uint32_t d;
  *this >> d;
  if (d != 0xFFFFFFFFu) return d;
  uint64_t q;
  *this >> q;
  return q;
}

void CArchive::WriteLengthPrefix(uint64_t length) {
  if (length < 0xFF) {
    *this << static_cast<uint8_t>(length);
    return;
  }
  *this << static_cast<uint8_t>(0xFF);
  // The 16-bit form stops one value earlier than in WriteCount, because 0xFFFE after a 0xFF byte
  // is the wide-string marker. So 254 takes one byte, 255 is 0xFF and 0x00FF, and 65534 goes on to
  // 32 bits.
  if (length < 0xFFFE) {
    *this << static_cast<uint16_t>(length);
    return;
  }
  *this << static_cast<uint16_t>(0xFFFF);
  if (length < 0xFFFFFFFFu) {
    *this << static_cast<uint32_t>(length);
    return;
  }
  *this << static_cast<uint32_t>(0xFFFFFFFFu) << length;
}

// The caller passes the first byte and sets wide to false beforehand. On return wide tells whether
// the length counts UTF-16 units or bytes.
uint64_t CArchive::ReadLengthAfterByte(uint8_t first, bool& wide) {
  if (first < 0xFF) return first;
  uint16_t w;
  *this >> w;
  // The bytes FF, the marker 0xFFFE and then 05 mean five UTF-16 units. Once wide is set, a second
  // 0xFFFE is not taken as a marker again.
  if (w == 0xFFFE && !wide) {
    // The wide marker: the length prefix starts over and counts UTF-16 units.
    wide = true;
    uint8_t b;
    *this >> b;
    if (b < 0xFF) return b;
    *this >> w;
  }
  if (w < 0xFFFF) return w;
  uint32_t d;
  *this >> d;
  if (d < 0xFFFFFFFFu) return d;
  uint64_t q;
  *this >> q;
  return q;
}

void CArchive::WriteWideStringRecord(const std::u16string& text) {
  *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFE);
  // The count is in UTF-16 units, so a character outside the basic plane counts as two.
  WriteLengthPrefix(text.size());
  // The units are stored low byte first, which on a little-endian machine is their layout in
  // memory, so they can go out in one block.
  if constexpr (std::endian::native == std::endian::little) {
    PutBytes(text.data(), text.size() * 2);
  } else {
    for (char16_t c : text) *this << static_cast<uint16_t>(c);
  }
}

// Chooses between the wide form and the byte form. The readers tell them apart by the marker, so
// records of both kinds can stand in one archive.
void CArchive::WriteStringRecord(const std::string& text) {
  if (stringForm_ == ArchiveStrings::Wide) {
    WriteWideStringRecord(Utf8ToUtf16(text));
    return;
  }
  if (IsAscii(text) || !IsValidUtf8(text)) {
    // ASCII is the same in every form; bytes that are not UTF-8 are kept as they are.
    WriteLengthPrefix(text.size());
    PutBytes(text.data(), text.size());
    return;
  }
  bool ok = false;
  std::string gbk = Utf8ToGbk(text, &ok);
  // The text has a character that GBK lacks; the wide form keeps it.
  if (!ok) {
    WriteWideStringRecord(Utf8ToUtf16(text));
    return;
  }
  // The prefix counts GBK bytes, not UTF-8 ones: a Chinese character of three UTF-8 bytes usually
  // counts as two.
  WriteLengthPrefix(gbk.size());
  PutBytes(gbk.data(), gbk.size());
}

// Accepts both record forms and returns UTF-16 either way; byte records that are not ASCII pass
// through UTF-8 on the way.
std::u16string CArchive::ReadWideStringRecord() {
  uint8_t first;
  *this >> first;
  bool wide = false;
  uint64_t len = ReadLengthAfterByte(first, wide);
  if (wide) {
    CheckCount(len, 2);
    std::u16string out(static_cast<std::size_t>(len), u'\0');
    GetBytes(out.data(), out.size() * 2);
    if constexpr (std::endian::native == std::endian::big)
      for (char16_t& c : out) c = static_cast<char16_t>((c >> 8) | (c << 8));
    return out;
  }
  CheckCount(len, 1);
  std::string bytes(static_cast<std::size_t>(len), '\0');
  GetBytes(bytes.data(), bytes.size());
  // Each byte is below 0x80 here, so widening it gives the same character.
  if (IsAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
  std::string utf8;
  if (!ConvertEncoding(bytes, kCodePage936, "UTF-8", utf8)) utf8 = MultibyteToUtf8(bytes);
  return Utf8ToUtf16(utf8);
}

std::string CArchive::ReadStringRecordSlow() {
  uint8_t first;
  *this >> first;
  bool wide = false;
  uint64_t len = ReadLengthAfterByte(first, wide);
  if (wide) {
    CheckCount(len, 2);
    // Short texts (names, GUIDs: most of a drawing's) are read through the stack, and
    // ASCII ones become their bytes directly: no wide copy on the heap.
    constexpr uint64_t kShort = 128;
    if (len <= kShort) {
      char16_t buffer[kShort];
      const auto n = static_cast<std::size_t>(len);
      GetBytes(buffer, n * 2);
      bool ascii = true;
      for (std::size_t i = 0; i < n; ++i) {
        if constexpr (std::endian::native == std::endian::big)
          buffer[i] = static_cast<char16_t>((buffer[i] >> 8) | (buffer[i] << 8));
        // The loop runs on after the first non-ASCII unit, because on a big-endian machine the
        // remaining units still have to be swapped.
        ascii = ascii && buffer[i] < 0x80;
      }
      if (!ascii) return Utf16ToUtf8(std::u16string_view(buffer, n));
      std::string out(n, '\0');
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(buffer[i]);
      return out;
    }
    std::u16string units(static_cast<std::size_t>(len), u'\0');
    GetBytes(units.data(), units.size() * 2);
    if constexpr (std::endian::native == std::endian::big)
      for (char16_t& c : units) c = static_cast<char16_t>((c >> 8) | (c << 8));
    return Utf16ToUtf8(units);
  }
  CheckCount(len, 1);
  std::string bytes(static_cast<std::size_t>(len), '\0');
  GetBytes(bytes.data(), bytes.size());
  if (IsAscii(bytes)) return bytes;
  // The multibyte form is code page 936 in this format; bytes that are not 936 but
  // are UTF-8 are taken as UTF-8.
  std::string utf8;
  if (ConvertEncoding(bytes, kCodePage936, "UTF-8", utf8)) return utf8;
  return MultibyteToUtf8(bytes);
}

// ---- objects ----

void CArchive::WriteClass(const CRuntimeClass* cls) {
  if (!cls || cls->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);
  if (auto it = storeMap_.find(cls); it != storeMap_.end()) {
    uint32_t idx = it->second;
    if (idx < kBigObjectTag)
      *this << static_cast<uint16_t>(kClassTag | idx);
    else
      *this << kBigObjectTag << (kBigClassTag | idx);
    return;
  }
  std::size_t len = std::strlen(cls->m_lpszClassName);
  // Checked before the tag is written, and with the same limit as in ReadTag, so a stored name is
  // one the loader accepts. The cast below cuts VERSIONABLE_SCHEMA off the schema word.
  if (len >= kMaxClassName) Throw(CArchiveException::badClass);
  *this << kNewClassTag << static_cast<uint16_t>(cls->m_wSchema) << static_cast<uint16_t>(len);
  PutBytes(cls->m_lpszClassName, len);
  if (mapCount_ >= kMaxMapCount) Throw(CArchiveException::badIndex);
  storeMap_[cls] = mapCount_++;
}

// Writes null, a back-reference or a whole object. If the next index is 1, a first object takes 1
// for its class and 2 for itself; another of that class writes 0x8001 and takes 3, and the first
// one again is just 0x0002. Objects are known by address, so they must stay alive until storing
// ends, or a new object at a reused address would be written as the old one.
void CArchive::WriteObject(const CObject* object) {
  if (!object) {
    *this << kNullTag;
    return;
  }
  if (auto it = storeMap_.find(object); it != storeMap_.end()) {
    uint32_t idx = it->second;
    if (idx < kBigObjectTag)
      *this << static_cast<uint16_t>(idx);
    else
      *this << kBigObjectTag << idx;
    return;
  }
  WriteClass(object->GetRuntimeClass());
  if (mapCount_ >= kMaxMapCount) Throw(CArchiveException::badIndex);
  // Numbered before its fields are written, so an object that refers back to itself ends in an
  // index and not in endless recursion. ReadObjectImpl numbers at the same point.
  storeMap_[object] = mapCount_++;
  const_cast<CObject*>(object)->Serialize(*this);
}

// For places where only a class may stand: an object or null tag throws badIndex. The schema
// pointer may be null.
const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, uint32_t* schema) {
  uint32_t index = 0, stored = 0;
  const CRuntimeClass* cls = ReadTag(requested, false, index, stored);
  if (schema) *schema = stored;
  return cls;
}

// Reads a tag. Returns the class for a class tag (registering a new one) with its
// stored schema; for an object tag (when allowed) returns null with the object index.
const CRuntimeClass* CArchive::ReadTag(const CRuntimeClass* requested, bool allowObject,
                                       uint32_t& index, uint32_t& schema) {
  uint32_t tag = 0;
  uint16_t w;
  *this >> w;
  // Both tag widths are brought to the 32-bit layout: 0x8005 becomes 0x80000005. The new-class tag
  // 0xFFFF also ends up with the class bit set and is told apart below by w.
  if (w == kBigObjectTag)
    *this >> tag;
  else
    tag = (static_cast<uint32_t>(w & kClassTag) << 16) | (w & ~kClassTag & 0xFFFFu);
  if (!(tag & kBigClassTag)) {
    if (!allowObject) Throw(CArchiveException::badIndex);
    index = tag;
    return nullptr;
  }
  const CRuntimeClass* cls = nullptr;
  uint32_t stored = 0;
  if (w == kNewClassTag) {
    uint16_t schemaWord, len;
    *this >> schemaWord >> len;
    if (len >= kMaxClassName) Throw(CArchiveException::badClass);
    // The name is not terminated in the stream or here, so its length goes along in the
    // string_view.
    char name[kMaxClassName];
    ReadExact(name, len);
    cls = CRuntimeClass::FromName(std::string_view(name, len));
    if (!cls) Throw(CArchiveException::badClass);
    stored = schemaWord;
    // Without VERSIONABLE_SCHEMA the stored number must match exactly. With it a different number
    // passes, and ReadObjectImpl puts that number in objectSchema_ while the object loads.
    if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != stored && !(cls->m_wSchema & VERSIONABLE_SCHEMA))
      Throw(CArchiveException::badSchema);
    if (mapCount_ >= kMaxMapCount) Throw(CArchiveException::badIndex);
    LoadEntry e;
    e.cls = cls;
    e.schema = stored;
    loadMap_.push_back(e);
    ++mapCount_;
  } else {
    uint32_t idx = tag & ~kBigClassTag;
    // An entry without a class is the null slot or an object, so a class tag that points there is
    // damaged.
    if (idx == 0 || idx >= loadMap_.size() || !loadMap_[idx].cls)
      Throw(CArchiveException::badIndex);
    cls = loadMap_[idx].cls;
    stored = loadMap_[idx].schema;
  }
  // A derived class satisfies the request as well; a null request accepts every class.
  if (requested && !cls->IsDerivedFrom(requested)) Throw(CArchiveException::badClass);
  schema = stored;
  return cls;
}

// Returns the object a tag stands for, creating it on first sight. Repeated references give the
// same pointer, so a caller that deletes results must allow for sharing.
CObject* CArchive::ReadObjectImpl(const CRuntimeClass* requested) {
  uint32_t tag = 0, stored = 0;
  const CRuntimeClass* cls = ReadTag(requested, true, tag, stored);
  if (!cls) {
    if (tag == 0) return nullptr;
    // Catches an index past the end, one that names a class, and one whose object failed to load
    // and was deleted.
    if (tag >= loadMap_.size() || !loadMap_[tag].object) Throw(CArchiveException::badIndex);
    CObject* ob = loadMap_[tag].object;
    if (requested && !ob->IsKindOf(requested)) Throw(CArchiveException::badClass);
    return ob;
  }
  // Each nested object costs a round of recursion; the limit stops deeply nested data from
  // exhausting the stack.
  if (depth_ >= kMaxObjectDepth) Throw(CArchiveException::badIndex);
  CObject* ob = cls->CreateObject();
  if (!ob) Throw(CArchiveException::badClass);
  if (mapCount_ >= kMaxMapCount) {
    // The object is not in the map yet, so nothing else would free it.
    delete ob;
    Throw(CArchiveException::badIndex);
  }
  // Kept as an index, not a reference, because nested reads append to loadMap_ and may move its
  // entries.
  std::size_t slot = loadMap_.size();
  LoadEntry e;
  e.object = ob;
  loadMap_.push_back(e);
  ++mapCount_;
  ++depth_;
  // A nested object overwrites the schema, so the outer one's is put back afterwards: an object of
  // schema 3 sees 3 again after reading a member of schema 1.
  uint32_t saved = objectSchema_;
  objectSchema_ = stored;
  try {
    ob->Serialize(*this);
  } catch (...) {
    --depth_;
    objectSchema_ = saved;
    // The slot stays, so later indexes keep their meaning, but it no longer points at the object
    // deleted next.
    loadMap_[slot].object = nullptr;
    delete ob;
    throw;
  }
  --depth_;
  objectSchema_ = saved;
  return ob;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested) { return ReadObjectImpl(requested); }

// ---- array forms ----

void SerializeByteArray(CArchive& ar, std::vector<uint8_t>& bytes) {
  if (ar.IsStoring()) {
    ar.WriteCount(bytes.size());
    ar.Write(bytes.data(), bytes.size());
    return;
  }
  uint64_t n = ar.ReadCount();
  ar.CheckCount(n, 1);
  bytes.assign(static_cast<std::size_t>(n), 0);
  ar.ReadExact(bytes.data(), bytes.size());
}

void SerializeStringArray(CArchive& ar, std::vector<std::string>& texts) {
  if (ar.IsStoring()) {
    ar.WriteCount(texts.size());
    for (const std::string& t : texts) ar << t;
    return;
  }
  uint64_t n = ar.ReadCount();
  ar.CheckCount(n, 1);  // every string record takes at least one byte
  texts.clear();
  // A string object outweighs its one-byte minimum record: reserve only a little.
  texts.reserve(static_cast<std::size_t>(std::min<uint64_t>(n, 4096)));
  // If a record fails, the exception leaves the texts read so far in the vector.
  for (uint64_t i = 0; i < n; ++i) texts.push_back(ar.ReadStringRecord());
}

}  // namespace plat
