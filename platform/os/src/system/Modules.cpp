/*
 * Offers module calls in the Windows style on top of the dynamic loader. Names are first mapped to
 * the file names they may stand for; GetModuleHandle then searches the loaded objects, while
 * LoadLibrary tries to load each candidate. Handles are plain dlopen handles, so they can be
 * passed to GetProcAddress, ModuleFileName and FreeLibrary. Suite libraries take a separate path
 * that remembers each outcome by name, and the Qt check looks for an application object without
 * loading Qt.
 */
#include "platform/Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Folders.h"

namespace plat {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string BaseName(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  const std::size_t s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

std::string Extension(const std::string& name) {
  // The result includes the dot and is lower-cased, so callers can compare it directly with ".exe"
  // or ".dll".
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
}

// No name at all and any name ending in .exe both stand for the running program.
bool IsProgramName(const char* name) { return !name || !*name || Extension(BaseName(name)) == ".exe"; }

// The file names a module name may stand for, in the order they are tried.
std::vector<std::string> Candidates(const std::string& name) {
  const std::string ext = Extension(name);
  // "Foo.arx" is tried as "Foo.so", "libFoo.so" and last as "Foo.arx" itself.
  if (ext == ".arx" || ext == ".crx" || ext == ".dbx" || ext == ".dll") {
    const std::string base = name.substr(0, name.size() - ext.size());
    return {base + ".so", "lib" + base + ".so", name};
  }
  if (ext == ".so") return {name};
  return {name, name + ".so", "lib" + name + ".so"};
}

HMODULE ProgramHandle() {
  // The program's handle stays valid for the life of the process; one reference is kept.
  static HMODULE self = ::dlopen(nullptr, RTLD_LAZY);
  return self;
}

struct Search {
  std::vector<std::string> names;
  std::string found;
};

// Called once for each loaded object; a nonzero result ends the walk. The first object in load
// order that matches any candidate wins, whatever the order of the candidates.
int Visit(dl_phdr_info* info, size_t, void* data) {
  auto* s = static_cast<Search*>(data);
  // The main program is listed with an empty name.
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  const std::string base = BaseName(info->dlpi_name);
  for (const std::string& n : s->names)
    if (::strcasecmp(base.c_str(), n.c_str()) == 0) {
      // The full name is kept, so the later dlopen refers to this very object.
      s->found = info->dlpi_name;
      return 1;
    }
  return 0;
}

// Encodes each wchar_t as one code point in UTF-8: 0xE9 becomes the bytes C3 A9.
std::string Narrow(const wchar_t* w) {
  std::string out;
  for (; *w; ++w) {
    const unsigned long c = static_cast<unsigned long>(*w);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

HMODULE GetModuleHandle(const char* name) {
  if (IsProgramName(name)) return ProgramHandle();
  Search s;
  s.names = Candidates(BaseName(name));
  ::dl_iterate_phdr(Visit, &s);
  if (s.found.empty()) return nullptr;
  // RTLD_NOLOAD only looks the module up; the reference it adds is given back at once,
  // so the handle lives as long as the module stays loaded.
  HMODULE h = ::dlopen(s.found.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h) ::dlclose(h);
  return h;
}

HMODULE GetModuleHandleW(const wchar_t* name) {
  if (!name) return GetModuleHandle(nullptr);
  const std::string n = Narrow(name);
  return GetModuleHandle(n.c_str());
}

HMODULE LoadLibrary(const char* name) {
  // Unlike GetModuleHandle, this adds a reference, which a matching FreeLibrary gives back.
  if (IsProgramName(name)) return ::dlopen(nullptr, RTLD_LAZY);
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  const std::size_t slash = n.find_last_of('/');
  // Keeps the slash, so dir and the candidate join directly. Without a folder, dlopen gets a bare
  // name and uses the loader's search path.
  const std::string dir = slash == std::string::npos ? std::string() : n.substr(0, slash + 1);
  for (const std::string& cand : Candidates(n.substr(dir.size())))
    if (HMODULE h = ::dlopen((dir + cand).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  return nullptr;
}

bool FreeLibrary(HMODULE module) { return module && ::dlclose(module) == 0; }

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  return reinterpret_cast<FARPROC>(::dlsym(module, name));
}

std::string ModuleFileName(HMODULE module) {
  if (!module) return std::string();
  if (module == ProgramHandle()) return ProgramFile();
  link_map* map = nullptr;
  if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return std::string();
  // An empty link map name again means the main program.
  return *map->l_name ? map->l_name : ProgramFile();
}

// Loads from the folder of the module that contains anchor. Failures are remembered too, so a name
// is tried once and later anchors for it are ignored.
bool LoadSuiteLibrary(const char* name, const void* anchor, std::string* why) {
  static std::mutex mutex;
  static std::map<std::string, std::pair<bool, std::string>> loaded;
  const std::string key = name ? name : "";
  // Held during dlopen, so a library's initialisers must not call this function on the same
  // thread.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(key);
  if (it == loaded.end()) {
    std::string dir = ModuleFileOf(anchor);
    const std::size_t slash = dir.find_last_of('/');
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    const std::string path = dir + "lib" + key + ".so";
    std::pair<bool, std::string> result{false, std::string()};
    if (key.empty() || dir.empty()) {
      result.second = "no library named or no folder to load it from";
    } else if (::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
      // Kept loaded for the life of the process: what it registered stays valid.
      result.first = true;
    } else {
      const char* e = ::dlerror();
      result.second = e ? e : path;
    }
    it = loaded.emplace(key, std::move(result)).first;
  }
  if (!it->second.first && why) *why = it->second.second;
  return it->second.first;
}

// Always throws; loaded selects between the two messages, and why is used only when the library
// did not load.
void SuiteLibraryFailed(const char* name, const char* what, const std::string& why, bool loaded) {
  const std::string lib = std::string("lib") + (name ? name : "") + ".so";
  throw std::runtime_error(std::string(what ? what : "") + ": " + lib +
                           (loaded ? " loaded but registered nothing for it" : " did not load: " + why));
}

namespace {

// How many objects the loader has loaded in this process so far.
int CountAdds(dl_phdr_info* info, size_t, void* out) {
  *static_cast<unsigned long long*>(out) = info->dlpi_adds;
  return 1;  // the first object carries the count
}

}  // namespace

bool QtApplicationExists() {
  static std::atomic<void* const*> slot{nullptr};
  static std::atomic<unsigned long long> checkedAt{0};
  void* const* found = slot.load(std::memory_order_acquire);
  if (!found) {
    unsigned long long adds = 0;
    ::dl_iterate_phdr(&CountAdds, &adds);
    // Nothing was loaded since the last failed look, so the search can be skipped.
    if (adds == checkedAt.load(std::memory_order_relaxed)) return false;
    if (void* qtCore = ::dlopen("libQt6Core.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
      found = static_cast<void* const*>(::dlsym(qtCore, "_ZN16QCoreApplication4selfE"));
      // On success the reference is kept, because the cached address lies inside the Qt library.
      if (!found) ::dlclose(qtCore);
    }
    if (!found) {
      checkedAt.store(adds, std::memory_order_relaxed);
      return false;
    }
    // Pairs with the acquire load above. What is cached is the address of Qt's pointer, not its
    // value.
    slot.store(found, std::memory_order_release);
  }
  // Read afresh on each call, since the application object can be created or destroyed at any
  // time.
  return __atomic_load_n(found, __ATOMIC_ACQUIRE) != nullptr;
}

}  // namespace plat
