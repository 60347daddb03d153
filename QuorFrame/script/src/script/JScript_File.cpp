// The body record of a script, its three containers (ZIP wrapping, plain archive,
// packed archive) and the hexadecimal text form. Containers are built and taken apart
// in memory; files are replaced whole (temporary file beside the target, renamed).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <string_view>

#include "QuorFrame/JScript.h"

#include "QuorFrame/CLuaRestricted.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "ScriptArchive.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

using quorscript::ContainerReader;
using quorscript::kContainerHeaderSize;
using quorscript::SerializeText;
using quorscript::SerializeTextList;
using quorscript::SerializeValue;
using quorscript::StringSinkFile;

namespace {

constexpr uint8_t kPlainKind = 0x58;   // 'X'
constexpr uint8_t kPackedKind = 0x99;
constexpr const char* kEntryName = "file.dat";
constexpr const char* kProduct = "QuorvidQuorcode";
constexpr const char* kOldReleasePage = "https://www.quorvid.com/download/quorcode-20180118";
constexpr const char* kNewReleasePage = "https://www.quorvid.com/download/quorcode";

// Bodies being read on this thread: bounds the nesting of embedded called scripts.
thread_local int g_readDepth = 0;
// Set when a body names a version later than this reader's: the file is newer, not damaged.
thread_local bool g_newerBody = false;
// Body versions grow by one a release; one far past ours is damage, not a newer file.
constexpr int32_t kNewestPlausibleVersion = JScript::kBodyVersion + 100;

struct ReadDepthScope {
  ReadDepthScope() { ++g_readDepth; }
  ~ReadDepthScope() { --g_readDepth; }
};

void WriteHeader(plat::CArchive& ar, uint8_t kind) {
  uint8_t header[kContainerHeaderSize] = {0};
  header[0] = kind;
  for (int i = 1; i < 6; ++i) header[i] = kind == kPlainKind ? 0x18 : static_cast<uint8_t>(kind - i);
  ar.Write(header, sizeof header);
}

bool IsZipBytes(const std::string& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

// Compared only within the process, so the library's word-at-a-time hash serves.
uint64_t ContentHash(const std::string& bytes) {
  const uint64_t h = std::hash<std::string_view>{}(bytes);
  return h ? h : 1;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The class library's error box for an archive that could not be read.
void ReportArchiveError(const std::exception& e) {
  plat::Ui().MessageBox(e.what(), kProduct, plat::MB_OK | plat::MB_ICONERROR);
}

// Reads a file of one container kind through read; damage is reported, and packed
// still records which kind the document was meant to be.
int ReadContainerFile(JScript& script, int (JScript::*read)(const std::string&, int), int packed,
                      const std::string& path, int nMode) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return 0;
  JVariableArray::ReadScope beside(path);
  try {
    return (script.*read)(bytes, nMode);
  } catch (const std::exception& e) {
    ReportArchiveError(e);
    script.m_bPacked = packed;
    return 0;
  }
}

std::string Heading(const char* page, const char* label) {
  return std::string("<center><h3><a href=\"") + page + "\">" + label + "</a></h3></center>";
}

// Value of each upper-case hexadecimal digit; -1 for every other byte.
constexpr std::array<int8_t, 256> kHexValue = [] {
  std::array<int8_t, 256> v{};
  for (auto& x : v) x = -1;
  for (int c = '0'; c <= '9'; ++c) v[static_cast<std::size_t>(c)] = static_cast<int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c)
    v[static_cast<std::size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
  return v;
}();

// A character outside the digits ends the pair with the value gathered so far.
inline uint8_t PairValue(char high, char low) {
  const int h = kHexValue[static_cast<unsigned char>(high)];
  if (h < 0) return 0;
  const int l = kHexValue[static_cast<unsigned char>(low)];
  return static_cast<uint8_t>(l < 0 ? h : h * 16 + l);
}

}  // namespace

// ---- body record ----

int JScript::ESerialize(plat::CArchive& ar, int nMode) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kBodyVersion);
    ar << static_cast<int32_t>(nMode);
    if (nMode != 2 && !m_preview.ESerialize(ar, nMode != 0 ? 1 : 0)) return 0;
    quorview::WriteArchiveText(ar, m_sGUID);
    if (++m_nSaveStamp >= 32000) m_nSaveStamp = 0;
    ar << static_cast<int32_t>(m_nSaveStamp);
    if (!m_table.ESerialize(ar, 1)) return 0;
    if (!m_callScripts.ESerialize(ar)) return 0;
    if (!m_callScripts2.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nOption);
    ar << static_cast<int32_t>(m_nCurAction);
    if (!m_actions.ESerialize(ar)) return 0;
    if (!m_variables.ESerialize(ar, 1)) return 0;
    if (!m_fonts.ESerialize(ar)) return 0;
    if (!m_layers.ESerialize(ar)) return 0;
    SerializeTextList(ar, m_asTexts);
    for (std::string* t : {&m_sText1, &m_sText2, &m_sText3, &m_sText4, &m_sText5}) SerializeText(ar, *t);
    ar << static_cast<int32_t>(m_bPacked);
    if (!m_mat.ESerialize(ar) || !m_pt1.ESerialize(ar) || !m_bill.ESerialize(ar) || !m_pt2.ESerialize(ar))
      return 0;
    ar << m_d1 << m_d2;
    return 1;
  }

  ReadDepthScope depth;
  if (g_readDepth > kMaxCallDepth) {
    plat::Ui().Diagnostic("脚本嵌套调用层数超过上限，停止读取");
    return 0;
  }
  int32_t version = 0;
  ar >> version;
  if (version > kBodyVersion && version <= kNewestPlausibleVersion) g_newerBody = true;
  if (version < 0 || version > kBodyVersion) return 0;
  if (version >= 8) {
    int32_t mode = 0;
    ar >> mode;
    nMode = mode;
  }
  if (version == 7 || (version >= 8 && nMode != 2)) {
    if (!m_preview.ESerialize(ar, 0)) return 0;
    if (nMode == 1) return 1;
  }
  if (version >= 6) m_sGUID = quorview::ReadArchiveText(ar);
  if (version >= 1) {
    int32_t stamp = 0;
    ar >> stamp;
    m_nSaveStamp = stamp;
    if (!m_table.ESerialize(ar, version >= 9 ? 1 : 0)) return 0;
    if (!m_callScripts.ESerialize(ar)) return 0;
  }
  // The second list's own result does not decide the body's.
  if (version >= 2) m_callScripts2.ESerialize(ar);
  int32_t value = 0;
  if (version >= 3) {
    ar >> value;
    m_nOption = value;
  }
  ar >> value;
  m_nCurAction = value;
  if (!m_actions.ESerialize(ar)) return 0;
  if (!m_variables.ESerialize(ar, version >= 9 ? 1 : 0)) return 0;
  if (!m_fonts.ESerialize(ar)) return 0;
  if (!m_layers.ESerialize(ar)) return 0;
  SerializeTextList(ar, m_asTexts);
  if (version >= 4 && version <= 6 && !m_preview.ESerialize(ar, 0)) return 0;
  if (version >= 4) {
    for (std::string* t : {&m_sText1, &m_sText2, &m_sText3, &m_sText4, &m_sText5}) SerializeText(ar, *t);
  } else {
    m_preview.Reset();
  }
  if (version >= 5) {
    ar >> value;
    m_bPacked = value;
  }
  if (version >= 10) {
    if (!m_mat.ESerialize(ar) || !m_pt1.ESerialize(ar) || !m_bill.ESerialize(ar) || !m_pt2.ESerialize(ar))
      return 0;
    ar >> m_d1 >> m_d2;
  }
  // A damaged current-action index would break the document's invariant.
  if (m_nCurAction < -1 || m_nCurAction >= m_actions.GetSize()) m_nCurAction = -1;
  return 1;
}

int JScript::ESerializeMin(plat::CArchive& ar) {
  int32_t version = 0;
  SerializeValue(ar, version);
  if (ar.IsLoading() && version != 0) return 0;
  int32_t cur = m_nCurAction;
  SerializeValue(ar, cur);
  m_nCurAction = cur;
  return m_variables.ESerialize(ar, 0);
}

// ---- containers in memory ----

int JScript::WritePlainBytes(std::string& bytes) {
  StringSinkFile file;
  plat::CArchive ar(&file, plat::CArchive::store, 4096);
  WriteHeader(ar, kPlainKind);
  m_nContainerWord = 1;
  ar << static_cast<int32_t>(1);
  if (!ESerialize(ar, 0)) {
    ar.Abort();
    return 0;
  }
  ar.Close();
  bytes = std::move(file.bytes);
  return 1;
}

int JScript::WritePackedBytes(std::string& bytes) {
  std::string block;
  {
    std::string text;
    if (!SaveString(text, 0, 0)) return 0;
    if (!PackScriptText(text, block)) return 0;
  }
  if (block.size() > static_cast<std::size_t>(INT32_MAX)) return 0;
  StringSinkFile file;
  file.bytes.reserve(kContainerHeaderSize + 8 + block.size());
  plat::CArchive ar(&file, plat::CArchive::store, 4096);
  WriteHeader(ar, kPackedKind);
  ar << static_cast<int32_t>(0);
  ar << static_cast<int32_t>(block.size());
  ar.Write(block.data(), block.size());
  ar.Close();
  bytes = std::move(file.bytes);
  return 1;
}

int JScript::SaveToBytes(std::string& bytes, bool packed) {
  bytes.clear();
  std::string inner;
  try {
    if (!(packed ? WritePackedBytes(inner) : WritePlainBytes(inner))) return 0;
  } catch (const std::exception& e) {
    plat::Ui().Diagnostic(std::string("脚本写入失败: ") + e.what());
    return 0;
  }
  return ZipOneEntryInMemory(kEntryName, inner, bytes) == ZR_OK ? 1 : 0;
}

// May throw the archive's exceptions for damaged or cut data.
int JScript::ReadPlainBytes(const std::string& bytes, int nMode) {
  if (bytes.size() < kContainerHeaderSize || static_cast<uint8_t>(bytes[0]) != kPlainKind)
    return 0;
  ContainerReader in(bytes);
  m_nContainerWord = in.word;
  // Word 0: the earlier encoding, which this reader does not know; other words are unknown.
  const int rc = in.word == 1 ? ESerialize(in.ar, nMode) : 0;
  m_bPacked = 0;
  return rc;
}

int JScript::ReadPackedBytes(const std::string& bytes, int nMode) {
  if (bytes.size() < kContainerHeaderSize || static_cast<uint8_t>(bytes[0]) != kPackedKind)
    return 0;
  ContainerReader in(bytes);
  plat::CArchive& ar = in.ar;
  int rc = 0;
  if (in.word >= 0) {
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw plat::CArchiveException(plat::CArchiveException::badSize);
    ar.CheckCount(static_cast<uint64_t>(count));
    // The block follows the count; it is taken from where it lies.
    constexpr std::size_t kBlockAt = kContainerHeaderSize + 8;
    const std::string block(bytes, kBlockAt, static_cast<std::size_t>(count));
    std::string text;
    if (UnpackScriptText(block, text)) rc = ReadString(text, 0, nMode);
  }
  m_bPacked = 1;
  return rc;
}

int JScript::ReadFromBytes(const std::string& bytes, int nMode) {
  if (bytes.size() < kContainerHeaderSize) return 0;
  if (IsZipBytes(bytes)) {
    std::string inner;
    const ZRESULT zr = UnzipFirstEntryInMemory(bytes, inner, kMaxUnzippedBytes);
    if (zr == ZR_TOOLARGE) {
      plat::Ui().Diagnostic(plat::CFormat("脚本文件内的压缩条目超过 %llu MiB，不予读取",
                                          static_cast<unsigned long long>(kMaxUnzippedBytes >> 20)));
      return 0;
    }
    if (zr != ZR_OK) return 0;
    // One ZIP layer only: an entry that is itself a ZIP is refused, not followed.
    if (IsZipBytes(inner)) {
      plat::Ui().Diagnostic("脚本文件内的条目又是 ZIP 压缩包，不予读取");
      return 0;
    }
    if (inner.size() < kContainerHeaderSize) return 0;
    return ReadFromBytes(inner, nMode);
  }
  switch (static_cast<uint8_t>(bytes[0])) {
    case kPlainKind: return ReadPlainBytes(bytes, nMode);
    case kPackedKind: return ReadPackedBytes(bytes, nMode);
    default: return 0;
  }
}

// ---- packed text ----

bool JScript::PackScriptText(const std::string& text, std::string& bytes) {
  return ZipOneEntryInMemory(kEntryName, text, bytes) == ZR_OK;
}

bool JScript::UnpackScriptText(const std::string& bytes, std::string& text) {
  const ZRESULT zr = UnzipFirstEntryInMemory(bytes, text, kMaxUnzippedBytes);
  if (zr == ZR_TOOLARGE)
    plat::Ui().Diagnostic(plat::CFormat("脚本文件内的压缩条目超过 %llu MiB，不予读取",
                                        static_cast<unsigned long long>(kMaxUnzippedBytes >> 20)));
  if (zr != ZR_OK) return false;
  // A text file of one line: its lines are joined without a separator. The text is
  // usually one line already, so nothing moves until a line break is found.
  const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  if (!std::memchr(text.data(), '\n', text.size()) && !std::memchr(text.data(), '\r', text.size()))
    return true;
  text.erase(std::remove_if(text.begin(), text.end(), isBreak), text.end());
  return true;
}

uint8_t JScript::HexPairToByte(char high, char low) { return PairValue(high, low); }

// ---- hexadecimal text form ----

int JScript::SaveString(std::string& text, int /*nIgnored*/, int nMode) {
  text.clear();
  StringSinkFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store, 4096);
    WriteHeader(ar, kPlainKind);
    ar << static_cast<int32_t>(0);
    if (!ESerialize(ar, nMode)) {
      ar.Abort();
      return 0;
    }
    ar.Close();
  }
  static const char kDigits[] = "0123456789ABCDEF";
  const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
  const std::size_t size = file.bytes.size();
  text.resize(size * 2);
  char* out = text.data();
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 15];
  }
  return 1;
}

int JScript::ReadString(const std::string& text, int /*nIgnored*/, int nMode) {
  int rc = 0;
  try {
    std::string bytes;
    bytes.resize(text.size() / 2);
    const char* in = text.data();
    char* out = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
      out[i] = static_cast<char>(PairValue(in[2 * i], in[2 * i + 1]));
    if (bytes.size() >= kContainerHeaderSize && static_cast<uint8_t>(bytes[0]) == kPlainKind) {
      ContainerReader in(bytes);
      if (in.word >= 0) rc = ESerialize(in.ar, nMode);
    }
  } catch (const std::exception& e) {
    plat::Ui().Diagnostic(std::string("脚本文本无法读取: ") + e.what());
    rc = 0;
  }
  if (!rc) Reset();
  if (rc) MarkIfRestricted();
  return rc;
}

void JScript::MarkIfRestricted() {
  // Read by a script kept in a drawing: the drawing's code wherever it runs later.
  if (!CLuaRestricted::IsOn()) return;
  m_bFromDrawing = 1;
  m_sDrawingFolder = CLuaRestricted::DrawingFolder();
}

// ---- files ----

int JScript::JustFileType(const std::string& path) {
  if (!IsRegularFile(path)) return kFileNone;
  std::ifstream in(path, std::ios::binary);
  char head[kContainerHeaderSize];
  if (!in.read(head, sizeof head)) return kFileNone;
  if (head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return kFileZip;
  if (static_cast<uint8_t>(head[0]) == kPlainKind) return kFilePlain;
  if (static_cast<uint8_t>(head[0]) == kPackedKind) return kFilePacked;
  return kFileNone;
}

int JScript::ReadFile(const std::string& path, int nMode) {
  Reset();
  if (CLuaRestricted::RefuseRead("script file", path)) return 0;
  if (!IsRegularFile(path)) return 0;
  std::string bytes;
  std::string damage;
  int rc = 0;
  g_newerBody = false;
  if (plat::ReadWholeFile(path, bytes)) {
    JVariableArray::ReadScope beside(path);
    try {
      rc = ReadFromBytes(bytes, nMode);
    } catch (const std::exception& e) {
      damage = e.what();
      rc = 0;
    }
  }
  const bool newer = g_newerBody;
  g_newerBody = false;
  if (rc) {
    m_sFilePath = path;
    m_nFileHash = ContentHash(bytes);
    MarkIfRestricted();
    return rc;
  }
  Reset();
  if (m_nContainerWord == 0) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "<center>此文件编码为%s%s早期编码<br>请下载%s%s 20180118 （3.3.80118） 等早期版本 !!!</center>",
                  "Quorvid", "Quorcode", "Quorvid", "Quorcode");
    plat::Ui().MessageBox(std::string(text) + Heading(kOldReleasePage, "下载 QuorvidQuorcode 20180118"),
                          "需要使用早期QuorvidQuorcode！", plat::MB_OK);
  } else if (newer) {
    char text[256];
    std::snprintf(text, sizeof text, "<center>打开%s文件失败，请下载软件最新软件!!!</center>", "Quorcode");
    plat::Ui().MessageBox(std::string(text) + Heading(kNewReleasePage, "下载最新版 QuorvidQuorcode"),
                          "QuorvidQuorcode需要更新！", plat::MB_OK);
  } else {
    // Cut, overwritten or not a script at all: newer software would not read it either.
    std::string text = "文件已损坏，无法读取：" + path;
    if (!damage.empty()) text += "\n（" + damage + "）";
    plat::Ui().MessageBox(text, kProduct, plat::MB_OK | plat::MB_ICONERROR);
  }
  return 0;
}

int JScript::ReadNoEncryptFile(const std::string& path, int nMode) {
  return ReadContainerFile(*this, &JScript::ReadPlainBytes, 0, path, nMode);
}

int JScript::ReadEncryptFile(const std::string& path, int nMode) {
  return ReadContainerFile(*this, &JScript::ReadPackedBytes, 1, path, nMode);
}

int JScript::SaveNoEncryptFile(const std::string& path) {
  std::string bytes;
  if (!SaveToBytes(bytes, false) || !plat::WriteFileAtomic(path, bytes)) return 0;
  m_nFileHash = ContentHash(bytes);
  return 1;
}

int JScript::SaveEncryptFile(const std::string& path) {
  std::string bytes;
  if (!SaveToBytes(bytes, true) || !plat::WriteFileAtomic(path, bytes)) return 0;
  m_nFileHash = ContentHash(bytes);
  return 1;
}

int JScript::SaveFile(const std::string& path, int bCheck) {
  if (!CStringOpr::IsFile(path, "")) return 0;
  if (bCheck && IsRegularFile(path)) {
    std::string bytes;
    JScript onDisk;
    int read = 0;
    if (plat::ReadWholeFile(path, bytes)) {
      JVariableArray::ReadScope beside(path);
      try {
        read = onDisk.ReadFromBytes(bytes, 0);
      } catch (const std::exception&) {
        read = 0;  // a damaged file is simply replaced
      }
    }
    if (read) {
      onDisk.m_sFilePath = path;
      onDisk.m_nFileHash = ContentHash(bytes);
      const int packed = onDisk.m_bPacked;
      const int answer = CheckModify(&onDisk);
      if (answer == 1) {
        // The user took the other window's version: the document now equals the file,
        // so nothing is written.
        m_bPacked = packed;
        return kSaveReloaded;
      }
      if (answer < 0) return kSaveCancelled;
    }
  }
  return m_bPacked ? SaveEncryptFile(path) : SaveNoEncryptFile(path);
}

int JScript::CheckModify(const JScript* other) {
  if (!other) return 0;
  // A 16-bit stamp alone collides; the content of the file as this document last saw
  // it tells a change the stamp misses.
  const bool sameContent = m_nFileHash == 0 || other->m_nFileHash == 0 || m_nFileHash == other->m_nFileHash;
  if (other->m_nSaveStamp == m_nSaveStamp && sameContent) return 0;
  // Reloading drops this document's edits and overwriting the other window's: without a
  // person neither happens, the file keeps the other save and this document its edits.
  // Enter alone does the same: the default button is Cancel.
  const int answer = plat::Ui().Question(
      "此文件已经被其它窗口编辑过，是否重新加载！\n是：重新加载（放弃本窗口的修改）\n否：覆盖文件\n取消：不保存",
      kProduct, plat::MB_YESNOCANCEL | plat::MB_ICONWARNING | plat::MB_DEFBUTTON3, plat::IDCANCEL);
  if (answer == plat::IDNO) return 0;
  if (answer != plat::IDYES) return -1;
  *this = *other;
  return 1;
}
