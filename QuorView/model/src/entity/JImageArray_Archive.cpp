// The entity list's archive form, its list file and its text form.
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_set>

#include "EntityText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/Archive.h"
#include "platform/UiHooks.h"

namespace {

constexpr int32_t kListVersion = 1;
constexpr int32_t kFileVersion = 10;
constexpr std::size_t kHeaderSize = 40;
// Lists inside entities (block definitions, groups) inside lists: deeper than this is
// a damaged or hostile archive, not a drawing.
constexpr int kMaxListNesting = 32;
thread_local int t_listDepth = 0;

struct NestingGuard {
  NestingGuard() { ++t_listDepth; }
  ~NestingGuard() { --t_listDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// Progress every 100 entries; true when the person cancelled.
bool ProgressCancelled(const char* what, int i, int n) {
  char text[256];
  std::snprintf(text, sizeof text, "%s %d / %d ", what, i + 1, n);
  ViewGlobeInfo()->ProgressShow(i + 1, n, text);
  return ViewGlobeInfo()->ProgressCancelled() != 0;
}

// GUIDs entered into a fresh map a few entities behind the read, each slot fetched when
// its entity came in: the inserts then rarely wait on memory. Entered in read order, so
// the first of two equal GUIDs keeps it and the later one gets a new one.
class GuidsBehind {
 public:
  explicit GuidsBehind(JGuidMap& map) : map_(map) {}
  void Add(JImage* e, int id) {
    const uint64_t hash = JGuidMap::Hash(e->m_sGUID);
    map_.Prefetch(hash);
    if (count_ == kAhead) {
      Enter(ring_[head_]);
      ring_[head_] = {e, id, hash};
      head_ = (head_ + 1) % kAhead;
    } else {
      ring_[(head_ + count_++) % kAhead] = {e, id, hash};
    }
  }
  void Finish() {
    for (; count_ > 0; --count_, head_ = (head_ + 1) % kAhead) Enter(ring_[head_]);
  }

 private:
  struct Pending {
    JImage* e;
    int id;
    uint64_t hash;
  };
  static constexpr int kAhead = 16;
  void Enter(const Pending& p) {
    if (map_.TryInsert(p.e->m_sGUID, p.hash, p.id)) return;
    do p.e->m_sGUID = CStringOpr::GetGUID();
    while (!map_.TryInsert(p.e->m_sGUID, p.id));
  }
  JGuidMap& map_;
  Pending ring_[kAhead] = {};
  int head_ = 0, count_ = 0;
};

// The factory of each type met in one list, looked up in the registry once: a list
// holds a few types many times over.
class TypeMakers {
 public:
  // A new entity of the type, made to be read (no GUID of its own), or null;
  // blockTable tells whether it is a block definition.
  JImage* Make(const std::string& name, bool& blockTable) {
    for (const Known& k : known_)
      if (k.name == name) {
        blockTable = k.blockTable;
        return Build(k.make);
      }
    const JDatabase::Factory make = JDatabase::findJImageRxClass(name);
    if (!make) return nullptr;
    blockTable = name == JBlockTable::desc();
    if (known_.size() < kKept) known_.push_back({name, make, blockTable});
    return Build(make);
  }

 private:
  struct Known {
    std::string name;
    JDatabase::Factory make;
    bool blockTable;
  };
  static constexpr std::size_t kKept = 16;
  static JImage* Build(JDatabase::Factory make) {
    struct Skip {
      Skip() { quorview_entity::SkipNextGuid(true); }
      ~Skip() { quorview_entity::SkipNextGuid(false); }  // also when construction throws
    } skip;
    return make();
  }
  std::vector<Known> known_;
};

std::string FileHeader() {
  std::string h(kHeaderSize, '\0');
  h[0] = 0x51;
  h[1] = 0x23;
  for (int i = 2; i < 6; ++i) h[static_cast<std::size_t>(i)] = 0x19;
  return h;
}

}  // namespace

int JImageArray::ESerialize(plat::CArchive& ar, JDatabase* db) {
  if (ar.IsStoring()) {
    const int n = GetSize();
    ar << kListVersion << int32_t{n};
    for (int i = 0; i < n; ++i) {
      if (m_bShowProgress && i % 100 == 0 && ProgressCancelled("正在保存构件", i, n)) return 0;
      JImage* e = data_[static_cast<std::size_t>(i)];
      const std::string name = e ? e->IsA() : std::string();
      quorview::WriteArchiveText(ar, name);
      if (!name.empty() && !e->ESerialize(ar)) return 0;
    }
    if (!m_Rect.ESerialize(ar)) return 0;
    if (!m_Box.ESerialize(ar)) return 0;
    return 1;
  }

  if (t_listDepth >= kMaxListNesting) return 0;
  NestingGuard nesting;
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > kListVersion) return 0;
  const int progress = m_bShowProgress;
  Reset();
  m_bShowProgress = progress;
  int32_t n = 0;
  ar >> n;
  // Every entry takes at least the length byte of its type name.
  if (n < 0 || static_cast<uint64_t>(n) > ar.BytesLeft()) return 0;

  // A repeated GUID gets a new one. Into a database with no GUIDs yet, its map is the
  // record of the GUIDs seen so far; otherwise they are kept apart.
  const bool freshMap = db && db->m_mapGuid.empty();
  if (freshMap) db->m_mapGuid.reserve(static_cast<std::size_t>(n));
  std::unordered_set<std::string> guids;
  TypeMakers makers;
  std::optional<GuidsBehind> behind;
  if (freshMap) behind.emplace(db->m_mapGuid);
  data_.reserve(data_.size() + static_cast<std::size_t>(n));
  std::string name;
  for (int32_t i = 0; i < n; ++i) {
    if (m_bShowProgress && i % 100 == 0 && ProgressCancelled("正在读取构件", i, n)) return 0;
    quorview::ReadArchiveText(ar, name);
    if (name.empty()) continue;
    // Entries carry no length: an unknown type cannot be stepped over.
    bool blockTable = false;
    std::unique_ptr<JImage> e(makers.Make(name, blockTable));
    if (!e) return 0;
    if (!e->ESerialize(ar)) return 0;
    e->SetDatabase(db);
    // A read list is numbered afresh by position: the stored ids are those of the
    // session that wrote it, with the gaps its removals left.
    const int id = GetSize();
    e->m_nId = id;
    if (freshMap) {
      behind->Add(e.get(), id);
    } else if (db) {
      if (!guids.insert(e->m_sGUID).second) {
        e->m_sGUID = CStringOpr::GetGUID();
        guids.insert(e->m_sGUID);
      }
      db->m_mapGuid.Set(e->m_sGUID, id);
    }
    if (db) {
      if (blockTable)
        db->m_mapBlock[static_cast<JBlockTable*>(e.get())->m_sBlockName] = id;
    }
    AddIndexed(e.release());
  }
  if (behind) behind->Finish();
  if (version >= 1) {
    if (!m_Rect.ESerialize(ar)) return 0;
    if (!m_Box.ESerialize(ar)) return 0;
  }
  return 1;
}

int JImageArray::SaveFile(const std::string& path) {
  plat::CAtomicFile file;
  if (!file.Open(path, plat::CFile::modeCreate | plat::CFile::modeReadWrite)) return 0;
  try {
    plat::CArchive ar(&file, plat::CArchive::store, 4096);
    const std::string header = FileHeader();
    ar.Write(header.data(), header.size());
    ar << kFileVersion;
    if (!ESerialize(ar, nullptr)) {
      ar.Abort();
      file.Abort();
      return 0;
    }
    ar.Close();
    file.Close();
    return 1;
  } catch (const plat::CException&) {
    file.Abort();
    return 0;
  }
}

int JImageArray::ReadFile(const std::string& path) {
  plat::CFile file;
  if (!file.Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite)) return 0;
  // Read beside the list and taken over only when whole.
  JImageArray read;
  read.m_bShowProgress = m_bShowProgress;
  try {
    plat::CArchive ar(&file, plat::CArchive::load, 4096);
    char header[kHeaderSize];
    ar.ReadExact(header, sizeof header);
    int32_t version = 0;
    ar >> version;
    if (version < kFileVersion) return 0;
    if (!read.ESerialize(ar, nullptr)) return 0;
  } catch (const plat::CException& e) {
    plat::Ui().MessageBox(e.GetErrorMessage(), std::string(), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  const int progress = m_bShowProgress;
  *this = std::move(read);
  m_bShowProgress = progress;
  return 1;
}

int JImageArray::GetDataToString(std::vector<std::string>& lines) {
  lines.clear();
  for (JImage* e : data_)
    if (e) lines.push_back(e->GetDataToString());
  return 1;
}

int JImageArray::SetDataByString(const std::vector<std::string>& lines) {
  Reset();
  for (const std::string& line : lines)
    if (JImage* e = JImage::CreateByFormula(line)) AddIndexed(e);
  return 1;
}
