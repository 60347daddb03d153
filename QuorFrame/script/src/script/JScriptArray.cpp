#include "QuorFrame/JScriptArray.h"

#include <exception>

#include "QuorFrame/JScriptPtrArray.h"
#include "QuorStd/ZipKit.h"
#include "ScriptArchive.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

using quorscript::kContainerHeaderSize;

namespace {
constexpr uint8_t kListKind = 0x68;  // 'h'
// The smallest body record (version 0: action index, three empty lists, texts).
constexpr uint64_t kMinBodyBytes = 8;
}  // namespace

// ---- JScriptArray ----

JScriptArray::JScriptArray() = default;
JScriptArray::JScriptArray(const JScriptArray& other) : plat::CArray<JScript, JScript&>(other), m_sTag(other.m_sTag) {}
JScriptArray& JScriptArray::operator=(const JScriptArray& other) {
  plat::CArray<JScript, JScript&>::operator=(other);
  m_sTag = other.m_sTag;
  return *this;
}
JScriptArray::~JScriptArray() = default;

int JScriptArray::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0);
    quorview::WriteArchiveText(ar, m_sTag);
    ar << static_cast<int32_t>(GetSize());
    for (int i = 0; i < GetSize(); ++i)
      if (!GetAt(i).ESerialize(ar, 2)) return 0;
    return 1;
  }
  RemoveAll();
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  m_sTag = quorview::ReadArchiveText(ar);
  int32_t count = 0;
  ar >> count;
  if (count < 0) throw plat::CArchiveException(plat::CArchiveException::badSize);
  ar.CheckCount(static_cast<uint64_t>(count), kMinBodyBytes);
  for (int32_t i = 0; i < count; ++i) {
    JScript script;
    if (!script.ESerialize(ar, 2)) return 0;
    Add(script);
  }
  return 1;
}

int JScriptArray::SaveFile(const std::string& path) {
  std::string bytes;
  try {
    plat::CMemFile file;
    plat::CArchive ar(&file, plat::CArchive::store, 4096);
    uint8_t header[kContainerHeaderSize] = {0};
    for (int i = 0; i < 6; ++i) header[i] = kListKind;
    ar.Write(header, sizeof header);
    ar << static_cast<int32_t>(0);
    if (!ESerialize(ar)) {
      ar.Abort();
      return 0;
    }
    ar.Close();
    bytes = file.ToString();
  } catch (const std::exception& e) {
    plat::Ui().Diagnostic(std::string("脚本列表写入失败: ") + e.what());
    return 0;
  }
  return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
}

int JScriptArray::ReadFile(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return 0;
  if (bytes.size() >= 4 && bytes.compare(0, 4, "PK\x03\x04") == 0) {
    std::string inner;
    if (UnzipFirstEntryInMemory(bytes, inner, JScript::kMaxUnzippedBytes) != ZR_OK) return 0;
    bytes.swap(inner);
  }
  if (bytes.size() < kContainerHeaderSize + 4 || static_cast<uint8_t>(bytes[0]) != kListKind)
    return 0;
  RemoveAll();
  try {
    quorscript::ContainerReader in(bytes);
    return in.word == 0 ? ESerialize(in.ar) : 0;
  } catch (const std::exception& e) {
    plat::Ui().MessageBox(e.what(), "QuorvidQuorcode", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
}

// ---- JScriptPtrArray ----

JScriptPtrArray::JScriptPtrArray() = default;

JScriptPtrArray::JScriptPtrArray(const JScriptPtrArray& other) : plat::CArray<JScript*, JScript*>() {
  *this = other;
}

JScriptPtrArray::~JScriptPtrArray() { Reset(); }

JScriptPtrArray& JScriptPtrArray::operator=(const JScriptPtrArray& other) {
  if (this == &other) return *this;
  Reset();
  for (int i = 0; i < other.GetSize(); ++i)
    if (other.GetAt(i)) Add(new JScript(*other.GetAt(i)));
  return *this;
}

JScriptPtrArray& JScriptPtrArray::operator=(const JScriptArray& other) {
  Reset();
  for (int i = 0; i < other.GetSize(); ++i) Add(new JScript(other.GetAt(i)));
  return *this;
}

void JScriptPtrArray::Reset() {
  for (int i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

void JScriptPtrArray::ClearNull() {
  for (int i = GetSize() - 1; i >= 0; --i)
    if (!GetAt(i)) RemoveAt(i);
}

bool JScriptPtrArray::isValid(int i) const { return i >= 0 && i < GetSize(); }

JScript* JScriptPtrArray::Get(int i) const { return isValid(i) ? GetAt(i) : nullptr; }

int JScriptPtrArray::Set(int i, JScript& s) {
  if (i < 0) return 0;
  if (i >= GetSize()) SetSize(i + 1);
  if (GetAt(i))
    *GetAt(i) = s;
  else
    SetAt(i, new JScript(s));
  return 1;
}

int JScriptPtrArray::Set(int i, JScript* p) {
  if (i < 0) return 0;
  if (i >= GetSize()) SetSize(i + 1);
  // The slot's old script would otherwise be lost: the list owns what it holds.
  if (GetAt(i) != p) delete GetAt(i);
  SetAt(i, p);
  return 1;
}
