/*
 * Keeps a tree of named keys and typed values in one XML file and serves the Reg calls from a
 * cached copy of it. A handle carries a hive, a folded path and access rights, and its key is
 * looked up again from that path when it is used. Reads take g_registryMutex, refresh the cache
 * through LoadLocked and search the tree. Writes go through Mutate, which also locks between
 * processes, reloads, applies the change and saves the whole tree. Mutate takes the mutex itself,
 * so writers resolve their handle in a scope that ends first.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "FileSnapshot.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace plat {

// Holds a path rather than a Key pointer, because a reload replaces the whole tree. A handle
// therefore survives a reload, and if its key is gone the lookup fails and the call reports
// ERROR_KEY_DELETED.
struct RegKeyHandle {
  int hive = 0;
  std::vector<std::string> path;  // folded step names
  std::uint32_t access = 0;
};

namespace {

constexpr std::uintptr_t kHiveBase = 0x80000000u;
constexpr int kHiveCount = 6;  // 0x80000004 (performance data) stays unused
const char* const kHiveNames[kHiveCount] = {
    "HKEY_CLASSES_ROOT",  "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", nullptr,
    "HKEY_CURRENT_CONFIG"};
// Bounds the recursion in ReadKey. RegCreateKeyEx applies the same limit, so it cannot build a
// tree too deep to be read back.
constexpr std::size_t kMaxDepth = 512;
constexpr std::size_t kMaxKeyNameChars = 255;
// Stripped from the rights in NewHandle: there is one tree, whichever view is asked for.
constexpr std::uint32_t kViewBits = KEY_WOW64_64KEY | KEY_WOW64_32KEY;

struct Value {
  std::string name;
  std::uint32_t type = REG_NONE;
  std::string data;
};

// The map key is the folded name used for lookup, while name keeps the spelling given when the key
// was created and is what gets listed and saved.
struct Key {
  std::string name;
  std::map<std::string, std::unique_ptr<Key>> subkeys;  // by upper-cased name: sorted as listed
  std::vector<Value> values;
};

struct Db {
  Key hives[kHiveCount];
};

// Stored and requested names must both pass through here, or a lookup misses an entry that exists.
std::string FoldName(std::string_view s) { return AsciiUpper(s); }

// ---- file form ----

const std::pair<std::uint32_t, const char*> kTypeNames[] = {
    {REG_NONE, "REG_NONE"},           {REG_SZ, "REG_SZ"},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},         {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},           {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_QWORD, "REG_QWORD"},
};

// A type outside the table is written as a decimal number, which ParseType accepts, so unknown
// types survive a save and reload.
std::string TypeName(std::uint32_t type) {
  for (const auto& [t, n] : kTypeNames)
    if (t == type) return n;
  return std::to_string(type);
}

bool ParseType(const char* s, std::uint32_t& type) {
  for (const auto& [t, n] : kTypeNames)
    if (std::strcmp(n, s) == 0) return type = t, true;
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 10);
  // An absent type attribute arrives as an empty string and is refused here, as are trailing
  // characters such as in "12x".
  if (!*s || *end || v > 0xFFFFFFFFul) return false;
  type = static_cast<std::uint32_t>(v);
  return true;
}

std::string Hex(const std::string& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char shifted right would index before the digits table.
  for (unsigned char c : data) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Accepts both letter cases, so "4F" gives 4 * 16 + 15 = 79. An empty string succeeds with empty
// data, which is how a value without data is read back.
bool Unhex(std::string_view s, std::string& out) {
  if (s.size() % 2) return false;
  auto nib = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  for (std::size_t i = 0; i < s.size(); i += 2) {
    int h = nib(s[i]), l = nib(s[i + 1]);
    if (h < 0 || l < 0) return false;
    out += static_cast<char>(h * 16 + l);
  }
  return true;
}

// Text that an XML attribute carries unchanged: one terminator at the end, no other
// control characters, valid UTF-8.
bool PlainText(const std::string& data) {
  // Empty data has no terminator, so it is saved as hex; as text it would come back one byte long.
  if (data.empty() || data.back() != '\0') return false;
  // Leaves the final terminator out of the check. A zero byte further in still fails it, which
  // matters because the text is written through c_str() and would be cut there.
  std::string_view t(data.data(), data.size() - 1);
  for (unsigned char c : t)
    if (c < 0x20 || c == 0x7F) return false;
  return IsValidUtf8(t);
}

template <typename T>
std::string Bytes(T v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T FromBytes(const std::string& data) {
  T v{};
  // Copies no more than either side holds; missing bytes stay zero from the initialisation above.
  std::memcpy(&v, data.data(), std::min(sizeof v, data.size()));
  return v;
}

void WriteKey(pugi::xml_node parent, const Key& key) {
  for (const Value& v : key.values) {
    pugi::xml_node e = parent.append_child("value");
    e.append_attribute("name").set_value(v.name.c_str());
    e.append_attribute("type").set_value(TypeName(v.type).c_str());
    // The readable forms are used only when they reproduce the exact bytes. A string without its
    // terminator falls through to hex, so odd data is kept as it was set.
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && PlainText(v.data))
      e.append_attribute("text").set_value(v.data.c_str());
    else if (v.type == REG_DWORD && v.data.size() == 4)
      e.append_attribute("dword").set_value(
          std::to_string(FromBytes<std::uint32_t>(v.data)).c_str());
    else if (v.type == REG_QWORD && v.data.size() == 8)
      e.append_attribute("qword").set_value(
          std::to_string(FromBytes<std::uint64_t>(v.data)).c_str());
    else
      e.append_attribute("hex").set_value(Hex(v.data).c_str());
  }
  for (const auto& [folded, sub] : key.subkeys) {
    pugi::xml_node e = parent.append_child("key");
    e.append_attribute("name").set_value(sub->name.c_str());
    WriteKey(e, *sub);
  }
}

std::string Serialize(const Db& db) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("registry");
  root.append_attribute("version").set_value("1");
  for (int i = 0; i < kHiveCount; ++i) {
    const Key& h = db.hives[i];
    // The unnamed slot has no name to save under, and an empty hive reads back the same when it is
    // left out.
    if (!kHiveNames[i] || (h.subkeys.empty() && h.values.empty())) continue;
    pugi::xml_node e = root.append_child("hive");
    e.append_attribute("name").set_value(kHiveNames[i]);
    WriteKey(e, h);
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// Succeeds only if the whole string is a decimal number no greater than max; v is left alone on
// failure.
bool ReadNumber(const char* s, std::uint64_t max, std::uint64_t& v) {
  char* end = nullptr;
  // strtoull reports overflow through errno but does not clear it on success, so an old error
  // would look like a failure here.
  errno = 0;
  unsigned long long n = std::strtoull(s, &end, 10);
  // The minus sign needs its own test because strtoull accepts it and wraps the result: "-1" would
  // become the largest value.
  if (!*s || *end || errno || n > max || *s == '-') return false;
  v = n;
  return true;
}

// Fills key from the children of e, with a hive at depth 0. On failure key may be half filled, so
// the caller has to discard it. Elements of other names are skipped and thus vanish at the next
// save.
bool ReadKey(pugi::xml_node e, Key& key, std::size_t depth) {
  if (depth > kMaxDepth) return false;
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
    if (std::strcmp(c.name(), "value") == 0) {
      Value v;
      v.name = c.attribute("name").value();
      if (!ParseType(c.attribute("type").value(), v.type)) return false;
      std::uint64_t n = 0;
      // The attribute present decides how the data is decoded, independently of the stored type.
      // Without text, dword or qword the value is read as hex.
      if (pugi::xml_attribute a = c.attribute("text")) {
        // Puts back the terminator that c_str() dropped on saving.
        v.data = std::string(a.value()) + '\0';
      } else if (pugi::xml_attribute d = c.attribute("dword")) {
        if (!ReadNumber(d.value(), 0xFFFFFFFFull, n)) return false;
        v.data = Bytes(static_cast<std::uint32_t>(n));
      } else if (pugi::xml_attribute q = c.attribute("qword")) {
        if (!ReadNumber(q.value(), ~0ull, n)) return false;
        v.data = Bytes(static_cast<std::uint64_t>(n));
      } else if (!Unhex(c.attribute("hex").value(), v.data)) {
        return false;
      }
      bool dup = false;
      // Names are compared folded, as FindValue does; a second value with the same name could
      // never be reached, so the first is kept.
      for (const Value& o : key.values) dup = dup || FoldName(o.name) == FoldName(v.name);
      if (!dup) key.values.push_back(std::move(v));
    } else if (std::strcmp(c.name(), "key") == 0) {
      std::string name = c.attribute("name").value();
      // SplitPath skips empty steps and cuts at the backslash, so no caller could address a key
      // with such a name.
      if (name.empty() || name.find('\\') != std::string::npos) return false;
      auto sub = std::make_unique<Key>();
      sub->name = name;
      if (!ReadKey(c, *sub, depth + 1)) return false;
      key.subkeys.emplace(FoldName(name), std::move(sub));  // the first of two alike wins
    }
  }
  return true;
}

bool Parse(const std::string& bytes, Db& db) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8))
    return false;
  pugi::xml_node root = doc.child("registry");
  if (!root) return false;
  for (pugi::xml_node h = root.child("hive"); h; h = h.next_sibling("hive")) {
    // A hive name that matches no slot is ignored, and a hive listed twice is merged into the same
    // tree.
    for (int i = 0; i < kHiveCount; ++i)
      if (kHiveNames[i] && std::strcmp(kHiveNames[i], h.attribute("name").value()) == 0 &&
          !ReadKey(h, db.hives[i], 0))
        return false;
  }
  return true;
}

// ---- process state ----

std::mutex g_registryMutex;
// The open handles, owned here until RegCloseKey. Membership is tested before a handle is
// dereferenced.
std::set<RegKeyHandle*> g_handles;
std::string g_path;  // the file the cache belongs to
// Describes the file content g_db was built from. The two are reset together, since a snapshot
// without its tree would vouch for data that is not there.
detail::FileSnapshot g_snap;
// Null until a load succeeds and again after a failed load or save.
std::unique_ptr<Db> g_db;

// Under g_registryMutex: brings the cached tree up to date with the file.
std::int32_t LoadLocked() {
  std::string path = RegistryFilePath();
  // The path is worked out on each load, so a changed location drops the tree of the old file.
  if (path != g_path) {
    g_path = path;
    g_snap.Reset();
    g_db.reset();
  }
  std::string bytes;
  switch (g_snap.Refresh(path, bytes)) {
    case detail::FileSnapshot::State::Missing:
      // No file yet means an empty registry, not an error; the first change creates it.
      g_db = std::make_unique<Db>();
      return ERROR_SUCCESS;
    case detail::FileSnapshot::State::Unreadable:
    case detail::FileSnapshot::State::TooLarge:  // no bound is given here
      g_db.reset();
      return ERROR_ACCESS_DENIED;
    case detail::FileSnapshot::State::Same:
      if (g_db) return ERROR_SUCCESS;
      [[fallthrough]];
    case detail::FileSnapshot::State::Changed: {
      // Parsing goes into a separate tree, so a file that fails halfway never becomes the cache.
      auto db = std::make_unique<Db>();
      if (!Parse(bytes, *db)) {
        // A damaged file is left for a person to look at, never overwritten.
        g_snap.Reset();
        g_db.reset();
        return ERROR_REGISTRY_CORRUPT;
      }
      g_db = std::move(db);
      return ERROR_SUCCESS;
    }
  }
  return ERROR_REGISTRY_CORRUPT;
}

// Holds the lock file between processes for one read-modify-write.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    // The lock belongs to the open file, so a descriptor inherited by a started program would keep
    // it held after this process closes its own; O_CLOEXEC prevents that.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      // A signal can interrupt the wait, which is then taken up again; other errors give up.
      if (errno != EINTR) {
        ::close(fd_);
        // Makes held() false and keeps the destructor from closing the descriptor a second time.
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Runs change on an up-to-date tree under both locks and writes the file when it
// reports a change. change returns a status and sets changed.
std::int32_t Mutate(const std::function<std::int32_t(Db&, bool& changed)>& change) {
  // The mutex is not recursive: a caller that still holds it would deadlock here, and change must
  // not call back into the Reg functions.
  std::lock_guard<std::mutex> guard(g_registryMutex);
  std::string path = RegistryFilePath();
  std::string dir = path.substr(0, path.rfind('/'));
  if (!MakeDirs(dir)) return ERROR_ACCESS_DENIED;
  // Cuts the four characters of ".xml", so "registry.xml" is guarded by "registry.lock" beside it.
  FileLock lock(path.substr(0, path.size() - 4) + ".lock");
  if (!lock.held()) return ERROR_ACCESS_DENIED;
  // Loading has to follow the lock. A tree read earlier could lack another process's latest write,
  // and saving it would undo that write.
  std::int32_t st = LoadLocked();
  if (st != ERROR_SUCCESS) return st;
  bool changed = false;
  st = change(*g_db, changed);
  // Covers both errors and calls that found nothing to do, such as creating a key that exists; the
  // file is not touched.
  if (!changed) return st;
  std::string bytes = Serialize(*g_db);
  if (!WriteFileAtomic(path, bytes)) {
    // The tree in memory no longer matches the file: read it again next time.
    g_snap.Reset();
    g_db.reset();
    return ERROR_CANTWRITE;
  }
  // Recorded while the file lock is still held, so the snapshot describes exactly the tree in
  // g_db.
  g_snap.Record(path, bytes);
  return st;
}

// Maps a predefined handle to its slot, or gives -1. For example 0x80000002 gives 2, while
// 0x80000004 is in range but has no name and gives -1.
int HiveIndex(HKEY k) {
  auto v = reinterpret_cast<std::uintptr_t>(k);
  if (v < kHiveBase || v >= kHiveBase + kHiveCount) return -1;
  int i = static_cast<int>(v - kHiveBase);
  return kHiveNames[i] ? i : -1;
}

// The hive, path and rights a handle stands for. Under g_registryMutex.
bool Resolve(HKEY k, RegKeyHandle& out) {
  int hive = HiveIndex(k);
  if (hive >= 0) {
    // Predefined hives need no opening and carry full rights.
    out = RegKeyHandle{hive, {}, KEY_ALL_ACCESS};
    return true;
  }
  // The set compares the pointer value alone, so a closed or made-up handle is rejected without
  // being read.
  if (!k || !g_handles.count(k)) return false;
  // Copied out so that the caller can use it after releasing the mutex, even if the handle is
  // closed meanwhile.
  out = *k;
  return true;
}

// Expects folded steps; an empty path gives the hive itself. The result points into the tree and
// is good only until the tree is replaced or the key erased, so it must not outlive the mutex.
Key* Find(Db& db, int hive, const std::vector<std::string>& path) {
  Key* cur = &db.hives[hive];
  for (const std::string& step : path) {
    auto it = cur->subkeys.find(step);
    if (it == cur->subkeys.end()) return nullptr;
    cur = it->second.get();
  }
  return cur;
}

// Splits a key path at "\" (empty steps skipped). False when a step is too long.
bool SplitPath(const char* subKey, std::vector<std::string>& names) {
  names.clear();
  std::string_view s = subKey ? subKey : "";
  std::size_t start = 0;
  // Equality is allowed so that a trailing backslash ends normally: for "A\" start becomes 2, the
  // rest is empty and is skipped. A null path yields no names, which stands for the base key.
  while (start <= s.size()) {
    std::size_t bs = s.find('\\', start);
    std::string_view part = s.substr(start, bs == std::string_view::npos ? s.npos : bs - start);
    if (!part.empty()) {
      if (CodePointCount(part) > kMaxKeyNameChars) return false;
      names.emplace_back(part);
    }
    if (bs == std::string_view::npos) break;
    start = bs + 1;
  }
  return true;
}

// The caller must hold g_registryMutex, as g_handles changes. Names are folded here because Find
// compares steps exactly.
HKEY NewHandle(const RegKeyHandle& base, const std::vector<std::string>& names,
               std::uint32_t access) {
  auto* h = new RegKeyHandle(base);
  for (const std::string& n : names) h->path.push_back(FoldName(n));
  h->access = access & ~kViewBits;
  g_handles.insert(h);
  return h;
}

// Null and the empty string both mean the unnamed value. The pointer goes into the values vector,
// so adding or erasing a value invalidates it.
Value* FindValue(Key& k, const char* name) {
  std::string f = FoldName(name ? name : "");
  for (Value& v : k.values)
    if (FoldName(v.name) == f) return &v;
  return nullptr;
}

}  // namespace

// These are numbers in pointer form and must never be dereferenced. Each offset has to match the
// position in kHiveNames, hence the jump from 3 to 5.
HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(kHiveBase + 0);
HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(kHiveBase + 1);
HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(kHiveBase + 2);
HKEY const HKEY_USERS = reinterpret_cast<HKEY>(kHiveBase + 3);
HKEY const HKEY_CURRENT_CONFIG = reinterpret_cast<HKEY>(kHiveBase + 5);

// Mutate depends on this form: a slash before the file name and a four-character extension.
std::string RegistryFilePath() { return ConfigDir() + "/registry.xml"; }

std::int32_t RegCreateKeyEx(HKEY root, const char* subKey, std::uint32_t /*options*/,
                            std::uint32_t access, HKEY* result, std::uint32_t* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  if (!SplitPath(subKey, names)) return ERROR_INVALID_PARAMETER;
  RegKeyHandle base;
  {
    std::lock_guard<std::mutex> guard(g_registryMutex);
    if (!Resolve(root, base)) return ERROR_INVALID_HANDLE;
  }
  if (base.path.size() + names.size() > kMaxDepth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  std::int32_t st = Mutate([&](Db& db, bool& changed) -> std::int32_t {
    Key* cur = Find(db, base.hive, base.path);
    if (!cur) return ERROR_KEY_DELETED;
    for (const std::string& n : names) {
      std::string f = FoldName(n);
      auto it = cur->subkeys.find(f);
      if (it == cur->subkeys.end()) {
        // The right is needed only for the first missing step. With "A\B\C" and only A present, B
        // is checked and C follows freely. A refusal thus comes before any change.
        if (!created && !(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        auto k = std::make_unique<Key>();
        k->name = n;
        it = cur->subkeys.emplace(f, std::move(k)).first;
        created = changed = true;
      }
      cur = it->second.get();
    }
    return ERROR_SUCCESS;
  });
  if (st != ERROR_SUCCESS) return st;
  // Mutate has released the mutex, so it is taken again to register the handle. A key deleted in
  // between still gets a handle, whose later use reports ERROR_KEY_DELETED.
  std::lock_guard<std::mutex> guard(g_registryMutex);
  *result = NewHandle(base, names, access);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

std::int32_t RegOpenKeyEx(HKEY root, const char* subKey, std::uint32_t /*options*/,
                          std::uint32_t access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  if (!SplitPath(subKey, names)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_registryMutex);
  RegKeyHandle base;
  if (!Resolve(root, base)) return ERROR_INVALID_HANDLE;
  std::int32_t st = LoadLocked();
  if (st != ERROR_SUCCESS) return st;
  Key* cur = Find(*g_db, base.hive, base.path);
  // A vanished base key and a missing step below it are reported differently.
  if (!cur) return ERROR_KEY_DELETED;
  for (const std::string& n : names) {
    auto it = cur->subkeys.find(FoldName(n));
    if (it == cur->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    cur = it->second.get();
  }
  *result = NewHandle(base, names, access);
  return ERROR_SUCCESS;
}

std::int32_t RegCloseKey(HKEY key) {
  // Closing a predefined hive succeeds and frees nothing.
  if (HiveIndex(key) >= 0) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> guard(g_registryMutex);
  // Erasing first proves the handle is live, so a second close fails instead of deleting twice.
  if (!key || !g_handles.erase(key)) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

std::int32_t RegSetValueEx(HKEY key, const char* name, std::uint32_t type, const void* data,
                           std::uint32_t size) {
  if (size > 0 && !data) return ERROR_INVALID_PARAMETER;
  // Only the numeric types have a fixed size; other data is stored as given, with or without a
  // terminator.
  if ((type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) && size != 4)
    return ERROR_INVALID_PARAMETER;
  if (type == REG_QWORD && size != 8) return ERROR_INVALID_PARAMETER;
  RegKeyHandle h;
  {
    std::lock_guard<std::mutex> guard(g_registryMutex);
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
  }
  if (!(h.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string bytes(static_cast<const char*>(data), size);
  return Mutate([&](Db& db, bool& changed) -> std::int32_t {
    Key* k = Find(db, h.hive, h.path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = FindValue(*k, name);
    if (!v) {
      k->values.push_back(Value{name ? name : "", type, {}});
      // Taken after the insertion, because growing the vector may move its elements.
      v = &k->values.back();
    }
    v->type = type;
    // Moving is fine because Mutate runs the change at most once.
    v->data = std::move(bytes);
    changed = true;
    return ERROR_SUCCESS;
  });
}

std::int32_t RegQueryValueEx(HKEY key, const char* name, std::uint32_t* type, void* data,
                             std::uint32_t* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_registryMutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
  if (!(h.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  std::int32_t st = LoadLocked();
  if (st != ERROR_SUCCESS) return st;
  Key* k = Find(*g_db, h.hive, h.path);
  if (!k) return ERROR_KEY_DELETED;
  Value* v = FindValue(*k, name);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  auto needed = static_cast<std::uint32_t>(v->data.size());
  // With a DWORD and *size of 2, *size becomes 4 and nothing is copied. A null data pointer skips
  // this and just reports type and size.
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data) std::memcpy(data, v->data.data(), needed);
  if (size) *size = needed;
  return ERROR_SUCCESS;
}

std::int32_t RegDeleteValue(HKEY key, const char* name) {
  RegKeyHandle h;
  {
    std::lock_guard<std::mutex> guard(g_registryMutex);
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
  }
  if (!(h.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return Mutate([&](Db& db, bool& changed) -> std::int32_t {
    Key* k = Find(db, h.hive, h.path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = FindValue(*k, name);
    if (!v) return ERROR_FILE_NOT_FOUND;
    // Turns the pointer from FindValue into an index, since erase needs an iterator.
    k->values.erase(k->values.begin() + (v - k->values.data()));
    changed = true;
    return ERROR_SUCCESS;
  });
}

std::int32_t RegEnumKeyEx(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameSize) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_registryMutex);
  RegKeyHandle h;
  if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
  if (!(h.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  std::int32_t st = LoadLocked();
  if (st != ERROR_SUCCESS) return st;
  Key* k = Find(*g_db, h.hive, h.path);
  if (!k) return ERROR_KEY_DELETED;
  // Must precede std::advance, which may not step past the end. The index follows the sorted
  // order, so deleting a key shifts those after it down by one.
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  const std::string& n = it->second->name;
  // The size counts the terminator on the way in but not on the way out: "abc" needs 4 and reports
  // 3. When the buffer is too small, *nameSize stays unchanged.
  if (n.size() + 1 > *nameSize) return ERROR_MORE_DATA;
  std::memcpy(name, n.c_str(), n.size() + 1);
  *nameSize = static_cast<std::uint32_t>(n.size());
  return ERROR_SUCCESS;
}

std::int32_t RegDeleteKey(HKEY key, const char* subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  if (!SplitPath(subKey, names)) return ERROR_INVALID_PARAMETER;
  RegKeyHandle h;
  {
    std::lock_guard<std::mutex> guard(g_registryMutex);
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
  }
  std::vector<std::string> path = h.path;
  for (const std::string& n : names) path.push_back(FoldName(n));
  // An empty subKey on an opened key deletes that key itself; only a path that ends at a hive is
  // refused.
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a hive itself
  return Mutate([&](Db& db, bool& changed) -> std::int32_t {
    if (!Find(db, h.hive, h.path)) return ERROR_KEY_DELETED;
    Key* parent = Find(db, h.hive, std::vector<std::string>(path.begin(), path.end() - 1));
    if (!parent) return ERROR_FILE_NOT_FOUND;
    auto it = parent->subkeys.find(path.back());
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can go; its values go with it. Handles to it stay registered and
    // still have to be closed.
    if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace plat
