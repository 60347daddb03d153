// The native drawing file: a 40-byte header, the format words and the database record,
// plain or as the single entry of a zip archive, and the record as archive text.
// Reading never writes and changes the database only when the whole file came in;
// saving goes to a temporary name that replaces the file only when complete.
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseArray.h"
#include "QuorView/JVector.h"
#include "QuorView/ViewGlobeInfo.h"
#include "core/AngleConst.h"
#include "platform/Archive.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr uint8_t kHeaderKind = 0x58;  // 'X'
constexpr uint8_t kHeaderFormat[5] = {0x23, 0x23, 0x19, 0x19, 0x19};
constexpr int32_t kFormatTail = 20000;
constexpr int kOldestFormat = 10;
using quorview::kPi;

std::atomic<uint64_t> g_maxUnzipped{uint64_t{1} << 30};

void Report(const std::string& text) { plat::Ui().Diagnostic(text); }

// The files being read on this thread, outermost first: a reference back to one of
// them is a cycle, and the chain's length bounds the nesting.
std::vector<std::string>& ReadChain() {
  thread_local std::vector<std::string> chain;
  return chain;
}

class ChainEntry {
 public:
  explicit ChainEntry(std::string key) { ReadChain().push_back(std::move(key)); }
  ~ChainEntry() { ReadChain().pop_back(); }
  ChainEntry(const ChainEntry&) = delete;
  ChainEntry& operator=(const ChainEntry&) = delete;
};

std::string ChainKey(const std::string& path) {
  std::error_code ec;
  const auto canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

void WriteFileHeader(plat::CArchive& ar) {
  uint8_t header[kHeaderSize] = {};
  header[0] = kHeaderKind;
  std::memcpy(header + 1, kHeaderFormat, sizeof kHeaderFormat);
  ar.Write(header, sizeof header);
  ar << static_cast<int32_t>(JDatabase::kFileFormat) << kFormatTail;
}

bool StartsWithZipSignature(const uint8_t* head, std::size_t n) {
  return n >= 4 && head[0] == 0x50 && head[1] == 0x4B && head[2] == 0x03 && head[3] == 0x04;
}

// A referenced model's file name reduced to the base name its prepared drawing carries;
// empty when nothing safe is left.
std::string SafeBaseName(const std::string& file) {
  const std::string base = CStringOpr::getNameWithoutPath(file);
  if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos ||
      base.find('\\') != std::string::npos || base.find(':') != std::string::npos)
    return std::string();
  return base;
}

}  // namespace

uint64_t JDatabase::MaxUnzippedBytes() { return g_maxUnzipped.load(); }

void JDatabase::SetMaxUnzippedBytes(uint64_t bytes) { g_maxUnzipped.store(bytes); }

int JDatabase::SaveFile(const std::string& path, int zipped) {
  try {
    if (!zipped) {
      plat::CAtomicFile file;
      plat::CFileException error;
      if (!file.Open(path, plat::CFile::modeCreate | plat::CFile::modeWrite, &error)) {
        Report(plat::CFormat("无法写入文件 %s：%s", path.c_str(), error.what()));
        return 0;
      }
      plat::CArchive ar(&file, plat::CArchive::store);
      WriteFileHeader(ar);
      if (!ESerialize(ar, 0)) {
        ar.Abort();
        file.Abort();
        Report(plat::CFormat("图形未能写入文件 %s，原文件保持不变。", path.c_str()));
        return 0;
      }
      ar.Close();
      file.Close();
      return 1;
    }
    plat::CMemFile plain(1 << 16);
    {
      plat::CArchive ar(&plain, plat::CArchive::store);
      WriteFileHeader(ar);
      if (!ESerialize(ar, 0)) {
        ar.Abort();
        Report(plat::CFormat("图形未能写入文件 %s，原文件保持不变。", path.c_str()));
        return 0;
      }
      ar.Close();
    }
    std::string zip;
    if (ZipOneEntryInMemory("file.dat", plain.ToString(), zip) != ZR_OK) {
      Report(plat::CFormat("图形未能压缩，文件 %s 保持不变。", path.c_str()));
      return 0;
    }
    plat::CAtomicFile file;
    plat::CFileException error;
    if (!file.Open(path, plat::CFile::modeCreate | plat::CFile::modeWrite, &error)) {
      Report(plat::CFormat("无法写入文件 %s：%s", path.c_str(), error.what()));
      return 0;
    }
    file.Write(zip.data(), zip.size());
    file.Close();
    return 1;
  } catch (const plat::CException& e) {
    Report(plat::CFormat("写入文件 %s 失败：%s", path.c_str(), e.what()));
    return 0;
  }
}

namespace {

// Memory for a whole file's bytes, its pages given at once (one call, where a page at a
// time would cost a fault each), and not cleared first: the read fills them.
class ReadBuffer {
 public:
  explicit ReadBuffer(std::size_t size) {
    if (size == 0) return;
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    capacity_ = size;
  }
  ~ReadBuffer() {
    if (data_) ::munmap(data_, capacity_);
  }
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;
  char* data() { return data_; }
  std::size_t size() const { return size_; }
  void resize(std::size_t n) { size_ = n; }
  std::size_t capacity() const { return capacity_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};

// The file's bytes, read in one go from its start; a drawing of a million entities is
// then read in place from memory. (A mapping of the file would spare the copy, but a
// file cut short by another program while it is read would end the process with a
// bus error and every unsaved drawing with it; read bytes cannot go away.) A file that
// shrank meanwhile gives fewer bytes, which its reader finds cut short.
template <class Buffer>
void ReadAll(plat::CFile& file, Buffer& bytes) {
  file.SeekToBegin();
  std::size_t have = 0;
  while (have < bytes.size()) {
    const std::size_t n = file.Read(bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    have += n;
  }
  bytes.resize(have);
}

// Reads the plain form from the archive into db; 0 with the reason reported on any failure.
int ReadPlain(JDatabase& db, plat::CArchive& ar, const std::string& path, int headerOnly) {
  uint8_t header[kHeaderSize];
  ar.ReadExact(header, sizeof header);
  int32_t format = 0;
  ar >> format;
  if (format < kOldestFormat || format > JDatabase::kFileFormat) {
    Report(plat::CFormat("文件 %s 的格式 %d 不受支持，未读取。", path.c_str(), format));
    return 0;
  }
  if (format >= JDatabase::kFileFormat) {
    int32_t tail = 0;
    ar >> tail;
  }
  if (!db.ESerialize(ar, headerOnly)) {
    if (ViewGlobeInfo()->ProgressCancelled())
      Report(plat::CFormat("已停止读取文件 %s。", path.c_str()));
    else
      Report(plat::CFormat("文件 %s 已损坏或版本过新，未读取。", path.c_str()));
    return 0;
  }
  return 1;
}

}  // namespace

int JDatabase::ReadFile(const std::string& path, const std::string& referenceFolder,
                        int headerOnly) {
  const std::string resolved = plat::CFile::ResolvePath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(resolved, ec)) return 0;

  const std::string key = ChainKey(resolved);
  for (const std::string& open : ReadChain())
    if (open == key) {
      Report(plat::CFormat("参照 %s 引用了正在读取的图形，已跳过（循环参照）。", path.c_str()));
      return 0;
    }
  if (static_cast<int>(ReadChain().size()) > kMaxReferenceDepth) {
    Report(plat::CFormat("参照嵌套超过 %d 层，已跳过 %s。", kMaxReferenceDepth, path.c_str()));
    return 0;
  }
  ChainEntry entry(key);

  // The folder is part of what a failed read must leave as it was.
  const std::string oldFolder = m_XRefArray.m_sFolder;
  if (!referenceFolder.empty()) m_XRefArray.m_sFolder = referenceFolder;
  int ok = 0;
  try {
    plat::CFile file;
    plat::CFileException error;
    if (!file.Open(resolved, plat::CFile::modeRead | plat::CFile::shareDenyWrite, &error)) {
      Report(plat::CFormat("无法打开文件 %s：%s", path.c_str(), error.what()));
    } else {
      uint8_t head[4] = {};
      const std::size_t got = file.Read(head, sizeof head);
      if (StartsWithZipSignature(head, got)) {
        // Unpacked in memory, never beside the file, and only up to the cap.
        std::string zip(static_cast<std::size_t>(file.GetLength()), '\0');
        ReadAll(file, zip);
        file.Close();
        std::string plain;
        const ZRESULT r = UnzipFirstEntryInMemory(zip, plain, MaxUnzippedBytes());
        if (r == ZR_TOOLARGE) {
          Report(plat::CFormat("文件 %s 解压后超过 %llu 字节，未读取。", path.c_str(),
                               static_cast<unsigned long long>(MaxUnzippedBytes())));
        } else if (r != ZR_OK) {
          Report(plat::CFormat("文件 %s 不是可读的压缩图形文件，未读取。", path.c_str()));
        } else {
          zip.clear();
          zip.shrink_to_fit();
          plat::CArchive ar(plain.data(), plain.size());
          ok = ReadPlain(*this, ar, path, 0);  // a zipped file is always read whole
        }
      } else if (headerOnly) {
        // The header alone: through the archive's buffer, which reads no further.
        file.SeekToBegin();
        plat::CArchive ar(&file, plat::CArchive::load, std::size_t{1} << 20);
        ok = ReadPlain(*this, ar, path, headerOnly);
      } else {
        ReadBuffer bytes(static_cast<std::size_t>(file.GetLength()));
        bytes.resize(bytes.capacity());
        ReadAll(file, bytes);
        file.Close();
        plat::CArchive ar(bytes.data(), bytes.size());
        ok = ReadPlain(*this, ar, path, 0);
      }
    }
  } catch (const plat::CException& e) {
    Report(plat::CFormat("文件 %s 已损坏或不完整，未读取：%s", path.c_str(), e.what()));
    ok = 0;
  } catch (const std::bad_alloc&) {
    Report(plat::CFormat("文件 %s 太大，内存不足以读取，未读取。", path.c_str()));
    ok = 0;
  }
  if (!ok) m_XRefArray.m_sFolder = oldFolder;
  return ok;
}

int JDatabase::SaveString(std::string& text) {
  plat::CArchive* ar = nullptr;
  if (!CStringOpr::SaveArStringBegin("JDatabase", ar) || !ar) return 0;
  int ok = 0;
  try {
    ok = ESerialize(*ar, 0);
  } catch (const plat::CException&) {
    ok = 0;
  }
  if (!ok) {
    CStringOpr::AbortArFile(ar);
    return 0;
  }
  return CStringOpr::SaveArString(text, ar);
}

int JDatabase::ReadString(const std::string& text) {
  if (text.empty()) return 0;
  plat::CArchive* ar = nullptr;
  const std::string key = CStringOpr::LoadArString(text, ar);
  if (!ar) return 0;
  int ok = 0;
  if (key == "JDatabase") {
    try {
      ok = ESerialize(*ar, 0);
    } catch (const plat::CException&) {
      ok = 0;
    }
  }
  CStringOpr::LoadArStringEnd(ar);
  return ok;
}

void JDatabase::LoadReferences() {
  JDatabaseArray cache;  // each referenced file is read once per read of this drawing
  const std::string folder = m_XRefArray.m_sFolder;
  // Without a reference folder there is no place the drawings may come from (the
  // current folder would depend on who runs the program).
  if (folder.empty()) return;
  bool placed = false;
  for (std::size_t r = 0; r < m_XRefArray.size(); ++r) {
    JXRef& ref = m_XRefArray[r];
    if (ref.m_nViewMode == 0) continue;
    const std::string name = ref.GetValidName();
    JDatabase* drawing = cache.FindValue(ref.m_sFile);
    if (!drawing) {
      if (SafeBaseName(ref.m_sFile).empty()) {
        Report(plat::CFormat("参照文件名 %s 无效，已跳过。", ref.m_sFile.c_str()));
        continue;
      }
      const std::string path = ref.GetJifPath(folder);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(plat::CFile::ResolvePath(path), ec)) continue;
      JDatabase loaded;
      loaded.m_ImageArray.m_bShowProgress = 0;
      if (!loaded.ReadFile(path, folder, 0)) continue;  // the reason was reported
      loaded.m_sName = ref.m_sFile;
      drawing = &cache[static_cast<std::size_t>(cache.AddValue(loaded))];
    }
    drawing->m_ImageArray.SetXData(name, -1);
    const CIntArray ids = AddImgToDb(*drawing);

    const double toRad = kPi / 180;
    JMatrix rotate, scale, move;
    rotate.Rotating(JVector(ref.m_ptRotate.x * toRad, ref.m_ptRotate.y * toRad,
                            ref.m_ptRotate.z * toRad));
    scale.Scaling(JVector(ref.m_ptScale.x, ref.m_ptScale.y, ref.m_ptScale.z));
    move.Translation(ref.m_ptPosition);
    // Scaled before it is turned: a non-uniform scale then never shears the model.
    for (int id : ids)
      if (JImage* e = OpenId(id)) {
        e->transformBy(scale);
        e->transformBy(rotate);
        e->transformBy(move);
        placed = true;
      }
  }
  if (!placed) return;
  // The extent follows the placed entities.
  m_ImageArray.m_Box.clear();
  for (JImage* e : m_ImageArray)
    if (e) m_ImageArray.m_Box.AddBox(e->GetBox());
}
