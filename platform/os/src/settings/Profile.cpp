#include "platform/Profile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "FileSnapshot.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace plat {
namespace {

enum class Enc { Utf8, Utf8Bom, Utf16LE, Utf16BE, Gbk };
enum class Kind { Blank, Comment, Section, Entry, Other };

struct Line {
  Kind kind = Kind::Other;
  std::string text;   // the line as read (UTF-8), without its line end
  std::string name;   // section or key name, blanks trimmed
  std::string value;  // entry value, blanks trimmed, quotes kept
};

struct Section {
  std::size_t header = 0;                             // line index of "[name]"
  std::size_t end = 0;                                // one past its last line
  std::unordered_map<std::string, std::size_t> keys;  // folded key -> first entry line
};

struct Doc {
  bool exists = false;
  Enc enc = Enc::Utf8;
  std::string eol = "\r\n";
  std::vector<Line> lines;
  std::vector<Section> sections;
  std::unordered_map<std::string, std::size_t> firstSection;  // folded name -> sections index
};

using DocPtr = std::shared_ptr<const Doc>;

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

std::string Fold(std::string_view s) { return AsciiLower(s); }

Line ParseLine(std::string text) {
  Line l;
  std::string_view t = Trim(text);
  if (t.empty()) {
    l.kind = Kind::Blank;
  } else if (t[0] == ';') {
    l.kind = Kind::Comment;
  } else if (t[0] == '[') {
    l.kind = Kind::Section;
    std::string_view inner = t.substr(1);
    std::size_t close = inner.rfind(']');
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    l.name = std::string(Trim(inner));
  } else if (std::size_t eq = t.find('='); eq != std::string_view::npos) {
    l.kind = Kind::Entry;
    l.name = std::string(Trim(t.substr(0, eq)));
    l.value = std::string(Trim(t.substr(eq + 1)));
  }
  l.text = std::move(text);
  return l;
}

void BuildIndex(Doc& d) {
  d.sections.clear();
  d.firstSection.clear();
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const Line& l = d.lines[i];
    if (l.kind == Kind::Section) {
      if (!d.sections.empty()) d.sections.back().end = i;
      d.sections.push_back(Section{i, d.lines.size(), {}});
      d.firstSection.emplace(Fold(l.name), d.sections.size() - 1);
    } else if (l.kind == Kind::Entry && !d.sections.empty()) {
      d.sections.back().keys.emplace(Fold(l.name), i);
    }
  }
}

std::string Decode(const std::string& bytes, Enc& enc) {
  auto starts = [&](const char* p, std::size_t n) { return bytes.compare(0, n, p, n) == 0; };
  std::string text;
  if (starts("\xEF\xBB\xBF", 3)) {
    enc = Enc::Utf8Bom;
    return MultibyteToUtf8(std::string_view(bytes).substr(3));
  }
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    enc = bytes[0] == '\xFF' ? Enc::Utf16LE : Enc::Utf16BE;
    ConvertEncoding(std::string_view(bytes).substr(2),
                    enc == Enc::Utf16LE ? "UTF-16LE" : "UTF-16BE", "UTF-8", text, true);
    return text;
  }
  if (IsValidUtf8(bytes)) {
    enc = Enc::Utf8;
    return bytes;
  }
  enc = Enc::Gbk;
  return GbkToUtf8(bytes);
}

std::string Encode(const std::string& text, Enc enc) {
  std::string out;
  switch (enc) {
    case Enc::Utf8:
      return text;
    case Enc::Utf8Bom:
      return "\xEF\xBB\xBF" + text;
    case Enc::Utf16LE:
    case Enc::Utf16BE:
      out = enc == Enc::Utf16LE ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
      {
        std::string body;
        ConvertEncoding(text, "UTF-8", enc == Enc::Utf16LE ? "UTF-16LE" : "UTF-16BE", body, true);
        out += body;
      }
      return out;
    case Enc::Gbk: {
      bool ok = true;
      out = Utf8ToGbk(text, &ok);
      // Text the code page cannot hold turns the file into UTF-8 rather than into '?'.
      return ok ? out : text;
    }
  }
  return text;
}

std::shared_ptr<Doc> Parse(const std::string& bytes) {
  auto d = std::make_shared<Doc>();
  d->exists = true;
  std::string text = Decode(bytes, d->enc);
  std::size_t firstNl = text.find('\n');
  d->eol = firstNl != std::string::npos && firstNl > 0 && text[firstNl - 1] == '\r' ? "\r\n"
           : firstNl != std::string::npos                                           ? "\n"
                                                                                    : "\r\n";
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t cut = end > pos && text[end - 1] == '\r' ? end - 1 : end;
    d->lines.push_back(ParseLine(text.substr(pos, cut - pos)));
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
  BuildIndex(*d);
  return d;
}

std::string Serialize(const Doc& d) {
  std::string text;
  for (const Line& l : d.lines) {
    text += l.text;
    text += d.eol;
  }
  return Encode(text, d.enc);
}

struct CacheEntry {
  detail::FileSnapshot snap;
  DocPtr doc;
};

std::mutex g_profileMutex;
std::unordered_map<std::string, CacheEntry> g_cache;
constexpr std::size_t kMaxCachedFiles = 64;

// Under g_profileMutex. nullptr when the file exists but cannot be read.
DocPtr LoadLocked(const std::string& path) {
  if (g_cache.size() > kMaxCachedFiles && !g_cache.count(path)) g_cache.clear();
  CacheEntry& e = g_cache[path];
  std::string bytes;
  switch (e.snap.Refresh(path, bytes)) {
    case detail::FileSnapshot::State::Missing:
      e.doc = std::make_shared<Doc>();
      return e.doc;
    case detail::FileSnapshot::State::Unreadable:
      e.doc.reset();
      return nullptr;
    case detail::FileSnapshot::State::Same:
      if (e.doc) return e.doc;
      [[fallthrough]];
    case detail::FileSnapshot::State::Changed:
      e.doc = Parse(bytes);
      return e.doc;
  }
  return nullptr;
}

bool StoreLocked(const std::string& path, Doc& d) {
  std::string bytes = Serialize(d);
  if (!WriteFileAtomic(path, bytes)) {
    g_cache.erase(path);
    return false;
  }
  CacheEntry& e = g_cache[path];
  e.snap.Record(path, bytes);
  e.doc = Parse(bytes);
  return true;
}

DocPtr Load(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  return LoadLocked(path);
}

const Line* FindEntry(const Doc& d, std::string_view section, std::string_view key) {
  auto s = d.firstSection.find(Fold(Trim(section)));
  if (s == d.firstSection.end()) return nullptr;
  const Section& sec = d.sections[s->second];
  auto k = sec.keys.find(Fold(Trim(key)));
  return k == sec.keys.end() ? nullptr : &d.lines[k->second];
}

std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool ValidKey(std::string_view key) {
  std::string_view k = Trim(key);
  return !k.empty() && !HasLineBreak(k) && k.find('=') == std::string_view::npos && k[0] != '[' &&
         k[0] != ';';
}

// Bytes of s that fit in limit without cutting a UTF-8 sequence.
std::size_t FitUtf8(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return s.size();
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::uint32_t CopyValue(std::string_view s, char* buffer, std::uint32_t size) {
  if (!buffer || size == 0) return 0;
  std::size_t n = FitUtf8(s, size - 1);
  std::memcpy(buffer, s.data(), n);
  buffer[n] = '\0';
  return static_cast<std::uint32_t>(n);
}

std::uint32_t CopyList(const std::vector<std::string>& items, char* buffer, std::uint32_t size) {
  if (!buffer || size == 0) return 0;
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t pos = 0;
  for (const std::string& item : items) {
    // Room for the item, its terminator and the list's final terminator.
    if (pos + item.size() + 2 > size) {
      // What is left after pos: a part of the item, then the terminators up to the end.
      std::size_t n = pos + 2 <= size ? FitUtf8(item, size - 2 - pos) : 0;
      std::memcpy(buffer + pos, item.data(), n);
      std::memset(buffer + pos + n, 0, size - pos - n);
      return size - 2;
    }
    std::memcpy(buffer + pos, item.data(), item.size());
    pos += item.size();
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  return static_cast<std::uint32_t>(pos);
}

std::vector<std::string> SectionNames(const Doc& d) {
  std::vector<std::string> names;
  for (const Section& s : d.sections) {
    const std::string& n = d.lines[s.header].name;
    if (d.sections[d.firstSection.at(Fold(n))].header == s.header) names.push_back(n);
  }
  return names;
}

const Section* FindSection(const Doc& d, std::string_view section) {
  auto s = d.firstSection.find(Fold(Trim(section)));
  return s == d.firstSection.end() ? nullptr : &d.sections[s->second];
}

std::vector<std::string> KeyNames(const Doc& d, std::string_view section) {
  std::vector<std::string> names;
  const Section* sec = FindSection(d, section);
  if (!sec) return names;
  for (std::size_t i = sec->header + 1; i < sec->end; ++i) {
    const Line& l = d.lines[i];
    if (l.kind == Kind::Entry && sec->keys.at(Fold(l.name)) == i) names.push_back(l.name);
  }
  return names;
}

// Applies entries to a copy of the document; false when a name or value is refused.
bool ApplyEntries(Doc& d, std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  if (HasLineBreak(section)) return false;
  for (const auto& [k, v] : entries)
    if (!ValidKey(k) || HasLineBreak(v)) return false;
  const Section* sec = FindSection(d, section);
  std::vector<Line> added;
  std::unordered_map<std::string, std::size_t> addedIndex;
  for (const auto& [k, v] : entries) {
    std::string key(Trim(k));
    std::string folded = Fold(key);
    if (sec) {
      auto it = sec->keys.find(folded);
      if (it != sec->keys.end()) {
        Line& l = d.lines[it->second];
        l = ParseLine(l.name + "=" + v);
        continue;
      }
    }
    auto a = addedIndex.find(folded);
    if (a != addedIndex.end()) {
      added[a->second] = ParseLine(added[a->second].name + "=" + v);
    } else {
      addedIndex.emplace(folded, added.size());
      added.push_back(ParseLine(key + "=" + v));
    }
  }
  if (added.empty()) return true;
  if (sec) {
    // New keys go after the section's last non-blank line, before blank lines that
    // separate it from the next section.
    std::size_t at = sec->end;
    while (at > sec->header + 1 && d.lines[at - 1].kind == Kind::Blank) --at;
    d.lines.insert(d.lines.begin() + static_cast<std::ptrdiff_t>(at),
                   std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  } else {
    d.lines.push_back(ParseLine("[" + std::string(Trim(section)) + "]"));
    for (Line& l : added) d.lines.push_back(std::move(l));
  }
  return true;
}

// Removes matching sections or entries; returns how many. firstOnly limits the work to
// the first matching section (and its first matching entry), which is all a read sees.
int RemoveMatching(Doc& d, std::string_view section, const char* key, bool firstOnly) {
  std::string fs = Fold(Trim(section));
  std::string fk = key ? Fold(Trim(key)) : std::string();
  std::vector<Line> kept;
  kept.reserve(d.lines.size());
  bool inside = false;
  int sectionsSeen = 0;
  int removed = 0;
  for (Line& l : d.lines) {
    if (l.kind == Kind::Section) {
      inside = Fold(l.name) == fs && !(firstOnly && sectionsSeen > 0);
      if (Fold(l.name) == fs) ++sectionsSeen;
      if (inside && !key) {
        ++removed;
        continue;
      }
    } else if (inside) {
      if (!key) continue;
      if (l.kind == Kind::Entry && Fold(l.name) == fk && !(firstOnly && removed > 0)) {
        ++removed;
        continue;
      }
    }
    kept.push_back(std::move(l));
  }
  d.lines = std::move(kept);
  return removed;
}

int WriteEntries(const std::string& file, std::string_view section,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string path = ProfilePath(file);
  if (path.empty()) return 0;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  DocPtr cur = LoadLocked(path);
  if (!cur) return 0;
  Doc d = *cur;
  if (!ApplyEntries(d, section, entries)) return 0;
  return StoreLocked(path, d) ? 1 : 0;
}

// -1: the file cannot be read or written; -2: there is no file.
int Remove(const std::string& file, std::string_view section, const char* key, bool firstOnly) {
  std::string path = ProfilePath(file);
  if (path.empty()) return -1;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  DocPtr cur = LoadLocked(path);
  if (!cur) return -1;
  if (!cur->exists) return -2;
  Doc d = *cur;
  int removed = RemoveMatching(d, section, key, firstOnly);
  if (removed > 0 && !StoreLocked(path, d)) return -1;
  return removed;
}

}  // namespace

std::string ProfilePath(const std::string& file) {
  std::string p = file;
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty()) return p;
  if (p.find('/') == std::string::npos) return ConfigDir() + "/" + p;
  return p;
}

std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def,
                                      char* buffer, std::uint32_t size, const char* file) {
  DocPtr d = file && *file ? Load(ProfilePath(file)) : nullptr;
  if (!section) return CopyList(d ? SectionNames(*d) : std::vector<std::string>{}, buffer, size);
  if (!key) return CopyList(d ? KeyNames(*d, section) : std::vector<std::string>{}, buffer, size);
  const Line* l = d ? FindEntry(*d, section, key) : nullptr;
  if (l) return CopyValue(Unquote(l->value), buffer, size);
  std::string_view dv = def ? def : "";
  std::size_t e = dv.find_last_not_of(' ');
  return CopyValue(dv.substr(0, e == std::string_view::npos ? 0 : e + 1), buffer, size);
}

std::uint32_t GetPrivateProfileInt(const char* section, const char* key, int def,
                                   const char* file) {
  std::string v;
  if (!section || !key || !file || !ReadProfileString(file, section, key, v) || v.empty())
    return static_cast<std::uint32_t>(def);
  std::size_t i = 0;
  bool neg = false;
  if (v[i] == '+' || v[i] == '-') neg = v[i++] == '-';
  std::uint32_t n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
    n = n * 10u + static_cast<std::uint32_t>(v[i] - '0');
  return neg ? 0u - n : n;
}

std::uint32_t GetPrivateProfileSection(const char* section, char* buffer, std::uint32_t size,
                                       const char* file) {
  std::vector<std::string> items;
  DocPtr d = section && file && *file ? Load(ProfilePath(file)) : nullptr;
  if (d) {
    if (const Section* sec = FindSection(*d, section)) {
      for (std::size_t i = sec->header + 1; i < sec->end; ++i) {
        const Line& l = d->lines[i];
        if (l.kind == Kind::Entry) items.push_back(l.name + "=" + l.value);
      }
    }
  }
  return CopyList(items, buffer, size);
}

std::uint32_t GetPrivateProfileSectionNames(char* buffer, std::uint32_t size, const char* file) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, file);
}

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* file) {
  if (!section) {
    if (key || value) return 0;
    std::lock_guard<std::mutex> lock(g_profileMutex);
    if (file && *file)
      g_cache.erase(ProfilePath(file));
    else
      g_cache.clear();
    return 1;
  }
  if (!file || !*file) return 0;
  if (!key || !value) {
    if (key && !ValidKey(key)) return 0;
    return Remove(file, section, key, true) == -1 ? 0 : 1;
  }
  return WriteEntries(file, section, {{key, value}});
}

bool ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                       std::string& value) {
  std::string path = ProfilePath(file);
  if (path.empty()) return false;
  DocPtr d = Load(path);
  const Line* l = d ? FindEntry(*d, section, key) : nullptr;
  if (!l) return false;
  value = Unquote(l->value);
  return true;
}

bool ProfileLines(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  DocPtr d = file.empty() ? nullptr : Load(ProfilePath(file));
  if (!d || !d->exists) return false;
  lines.reserve(d->lines.size());
  for (const Line& l : d->lines) lines.push_back(l.text);
  return true;
}

std::vector<std::string> ProfileSectionNames(const std::string& file) {
  DocPtr d = file.empty() ? nullptr : Load(ProfilePath(file));
  return d ? SectionNames(*d) : std::vector<std::string>{};
}

std::vector<std::string> ProfileKeyNames(const std::string& file, const std::string& section) {
  DocPtr d = file.empty() ? nullptr : Load(ProfilePath(file));
  return d ? KeyNames(*d, section) : std::vector<std::string>{};
}

int WriteProfileStrings(const std::string& file, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
  return WriteEntries(file, section, entries);
}

int RemoveProfileEntries(const std::string& file, const std::string& section, const char* key) {
  int n = Remove(file, section, key, false);
  return n < 0 ? -1 : n;
}

}  // namespace plat
