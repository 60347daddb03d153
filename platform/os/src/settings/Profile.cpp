#include "platform/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "FileSnapshot.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace plat {
namespace {

enum class Enc { Utf8, Utf8Bom, Utf16LE, Utf16BE, Gbk };
enum class Kind : std::uint8_t { Blank, Comment, Section, Entry, Other };

// A settings file is a few kilobytes; one of more than this is damaged (or no settings
// file at all) and is neither read nor written.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// A line is a stretch of the document's text: a file of millions of empty lines costs
// twelve bytes a line, not the hundred that strings of its own would.
struct Line {
  std::uint32_t at = 0;  // offset of the line (without its line end) in Doc::text
  std::uint32_t len = 0;
  Kind kind = Kind::Other;
};

struct Section {
  std::uint32_t header = 0;  // line index of "[name]"
  std::uint32_t end = 0;     // one past its last line
  bool first = false;        // the first section of its name: the one reads see
};

struct Doc {
  bool exists = false;
  Enc enc = Enc::Utf8;
  std::string eol = "\r\n";
  std::string text;  // the file's text; lines given by edits are appended
  std::vector<Line> lines;
  std::vector<Section> sections;
  // Open-addressed tables of (name hash, index + 1): the first section of each folded
  // name, and the entries of those sections by section and folded key. Eight bytes a
  // slot, where a node map would take seventy an entry.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sectionSlots, keySlots;  // never full
  std::size_t damagedLine = 0;  // 1-based line of the first byte no text holds; 0 none
  bool undecodable = false;     // bytes of no encoding a settings file is read in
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

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// FNV-1a of the folded name, mixed with a section number for entries.
std::uint32_t NameHash(std::string_view name, std::uint64_t section = 0) {
  std::uint64_t h = 1469598103934665603ull ^ (section * 0x9E3779B97F4A7C15ull);
  for (char c : name) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

using SlotTable = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Doubles the table when it is half full; the hashes kept in the slots place them again.
void MakeRoom(SlotTable& slots, std::size_t used) {
  if (!slots.empty() && 2 * (used + 1) <= slots.size()) return;
  SlotTable bigger(slots.empty() ? 16 : 2 * slots.size(), {0, 0});
  const std::size_t mask = bigger.size() - 1;
  for (const auto& slot : slots) {
    if (!slot.second) continue;
    std::size_t i = slot.first & mask;
    while (bigger[i].second) i = (i + 1) & mask;
    bigger[i] = slot;
  }
  slots.swap(bigger);
}

// The slot holding a value for which same(value) holds, or the empty slot where such a
// value belongs.
template <class Table, class Same>
auto* Probe(Table& slots, std::uint32_t hash, Same&& same) {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    auto& slot = slots[i];
    if (slot.second == 0 || (slot.first == hash && same(slot.second - 1))) return &slot;
  }
}

Kind KindOf(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) return Kind::Blank;
  if (t[0] == ';') return Kind::Comment;
  if (t[0] == '[') return Kind::Section;
  if (t.find('=') != std::string_view::npos) return Kind::Entry;
  return Kind::Other;
}

std::string_view TextOf(const Doc& d, const Line& l) {
  return std::string_view(d.text).substr(l.at, l.len);
}

// The section's or the key's name, blanks trimmed.
std::string_view NameOf(const Doc& d, const Line& l) {
  std::string_view t = Trim(TextOf(d, l));
  if (l.kind == Kind::Section) {
    std::string_view inner = t.substr(1);
    std::size_t close = inner.rfind(']');
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    return Trim(inner);
  }
  if (l.kind == Kind::Entry) return Trim(t.substr(0, t.find('=')));
  return {};
}

// The entry's value, blanks trimmed, quotes kept.
std::string_view ValueOf(const Doc& d, const Line& l) {
  if (l.kind != Kind::Entry) return {};
  std::string_view t = Trim(TextOf(d, l));
  return Trim(t.substr(t.find('=') + 1));
}

// A line whose text is appended to the document (an edit).
Line AddText(Doc& d, std::string_view text) {
  Line l;
  l.at = static_cast<std::uint32_t>(d.text.size());
  l.len = static_cast<std::uint32_t>(text.size());
  l.kind = KindOf(text);
  d.text += text;
  return l;
}

void BuildIndex(Doc& d) {
  d.sections.clear();
  d.sectionSlots.clear();
  d.keySlots.clear();
  std::size_t named = 0, keyed = 0;
  MakeRoom(d.sectionSlots, 0);
  MakeRoom(d.keySlots, 0);
  bool indexing = false;  // inside the first section of its name
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const Line& l = d.lines[i];
    if (l.kind == Kind::Section) {
      if (!d.sections.empty()) d.sections.back().end = static_cast<std::uint32_t>(i);
      const auto index = static_cast<std::uint32_t>(d.sections.size());
      const std::string_view name = NameOf(d, l);
      const std::uint32_t h = NameHash(name);
      auto* slot = Probe(d.sectionSlots, h, [&](std::uint32_t s) {
        return SameFolded(NameOf(d, d.lines[d.sections[s].header]), name);
      });
      indexing = slot->second == 0;
      if (indexing) {
        *slot = {h, index + 1};
        MakeRoom(d.sectionSlots, ++named);
      }
      d.sections.push_back(Section{static_cast<std::uint32_t>(i),
                                   static_cast<std::uint32_t>(d.lines.size()), indexing});
    } else if (l.kind == Kind::Entry && indexing) {
      const auto section = static_cast<std::uint32_t>(d.sections.size() - 1);
      const std::string_view name = NameOf(d, l);
      const std::uint32_t h = NameHash(name, section + 1);
      const std::uint32_t header = d.sections.back().header;
      auto* slot = Probe(d.keySlots, h, [&](std::uint32_t line) {
        return line > header && SameFolded(NameOf(d, d.lines[line]), name);
      });
      if (slot->second == 0) {
        *slot = {h, static_cast<std::uint32_t>(i) + 1};
        MakeRoom(d.keySlots, ++keyed);
      }
    }
  }
}

std::string Decode(const std::string& bytes, Enc& enc, bool* undecodable) {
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
  if (ConvertEncoding(bytes, kCodePage936, "UTF-8", text)) return text;
  if (undecodable) *undecodable = true;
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

// Bytes no settings file holds: control characters other than blanks and line ends.
bool HoldsNoText(std::string_view line) {
  for (unsigned char c : line)
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\v' && c != '\f') return true;
  return false;
}

std::shared_ptr<Doc> Parse(const std::string& bytes) {
  auto d = std::make_shared<Doc>();
  d->exists = true;
  d->text = Decode(bytes, d->enc, &d->undecodable);
  const std::string& text = d->text;
  std::size_t firstNl = text.find('\n');
  d->eol = firstNl != std::string::npos && firstNl > 0 && text[firstNl - 1] == '\r' ? "\r\n"
           : firstNl != std::string::npos                                           ? "\n"
                                                                                    : "\r\n";
  d->lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t cut = end > pos && text[end - 1] == '\r' ? end - 1 : end;
    const std::string_view line(text.data() + pos, cut - pos);
    d->lines.push_back(Line{static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(cut - pos), KindOf(line)});
    if (!d->damagedLine && HoldsNoText(line)) d->damagedLine = d->lines.size();
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
  BuildIndex(*d);
  return d;
}

std::string Serialize(const Doc& d) {
  std::string text;
  std::size_t size = 0;
  for (const Line& l : d.lines) size += l.len + d.eol.size();
  text.reserve(size);
  for (const Line& l : d.lines) {
    text += TextOf(d, l);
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
// Damaged files already named: each is said once a process, however often it is read.
std::unordered_set<std::string> g_said;

// What is wrong with the file at path, the first time it is found; empty otherwise.
std::string DamageNote(const std::string& path, const Doc* d, bool tooLarge) {
  if (!tooLarge && (!d || (!d->damagedLine && !d->undecodable))) return {};
  if (!g_said.insert(path).second) return {};
  char text[400];
  if (tooLarge)
    std::snprintf(text, sizeof text, "大于任何设置文件（上限 %zu MB）：文件已损坏，既不读也不写，"
                  "其中的设置取默认值", kMaxFileBytes >> 20);
  else if (d->undecodable)
    std::snprintf(text, sizeof text, "已损坏：其编码不是设置文件所用的任何一种（UTF-8、UTF-16、GBK）；"
                  "仍使用其中能读出的部分，但不再写入该文件");
  else
    std::snprintf(text, sizeof text, "已损坏：第 %zu 行含有设置文件中不会有的字节；"
                  "仍使用其中能读出的部分", d->damagedLine);
  return "设置文件 " + path + " " + text;
}

// Under g_profileMutex. nullptr when the file exists but cannot be read. A damage found
// for the first time goes to note, to be said once the lock is released.
DocPtr LoadLocked(const std::string& path, std::string& note) {
  if (g_cache.size() > kMaxCachedFiles && !g_cache.count(path)) g_cache.clear();
  CacheEntry& e = g_cache[path];
  std::string bytes;
  switch (e.snap.Refresh(path, bytes, kMaxFileBytes)) {
    case detail::FileSnapshot::State::Missing:
      e.doc = std::make_shared<Doc>();
      return e.doc;
    case detail::FileSnapshot::State::TooLarge:
      note = DamageNote(path, nullptr, true);
      e.doc.reset();
      return nullptr;
    case detail::FileSnapshot::State::Unreadable:
      e.doc.reset();
      return nullptr;
    case detail::FileSnapshot::State::Same:
      if (e.doc) return e.doc;
      [[fallthrough]];
    case detail::FileSnapshot::State::Changed:
      e.doc.reset();  // the old form goes before the new one is built
      e.doc = Parse(bytes);
      note = DamageNote(path, e.doc.get(), false);
      return e.doc;
  }
  return nullptr;
}

void Say(const std::string& note) {
  if (!note.empty()) Ui().Diagnostic(note);
}

// Writes d (consumed: it is gone before the written file is parsed again).
bool StoreLocked(const std::string& path, Doc&& d) {
  // The cached form goes first (with its snapshot, which would vouch for it): only the
  // edited copy and the bytes made of it are held while the file is written.
  CacheEntry& e = g_cache[path];
  e.doc.reset();
  e.snap.Reset();
  std::string bytes = Serialize(d);
  d = Doc();
  if (!WriteFileAtomic(path, bytes)) {
    g_cache.erase(path);
    return false;
  }
  e.snap.Record(path, bytes);
  e.doc = Parse(bytes);
  return true;
}

DocPtr Load(const std::string& path) {
  std::string note;
  DocPtr d;
  {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    d = LoadLocked(path, note);
  }
  Say(note);
  return d;
}

const Section* FindSection(const Doc& d, std::string_view section) {
  if (d.sectionSlots.empty()) return nullptr;  // no file: nothing was indexed
  const std::string_view name = Trim(section);
  const auto* slot = Probe(d.sectionSlots, NameHash(name), [&](std::uint32_t s) {
    return SameFolded(NameOf(d, d.lines[d.sections[s].header]), name);
  });
  return slot->second ? &d.sections[slot->second - 1] : nullptr;
}

// The line index of key's first entry in sec (a first section); -1 when none.
long FindKey(const Doc& d, const Section& sec, std::string_view key) {
  if (d.keySlots.empty()) return -1;
  const std::string_view name = Trim(key);
  const auto section = static_cast<std::uint64_t>(&sec - d.sections.data());
  const auto* slot = Probe(d.keySlots, NameHash(name, section + 1), [&](std::uint32_t line) {
    return line > sec.header && line < sec.end && SameFolded(NameOf(d, d.lines[line]), name);
  });
  return slot->second ? static_cast<long>(slot->second) - 1 : -1;
}

const Line* FindEntry(const Doc& d, std::string_view section, std::string_view key) {
  const Section* sec = FindSection(d, section);
  const long at = sec ? FindKey(d, *sec, key) : -1;
  return at >= 0 ? &d.lines[static_cast<std::size_t>(at)] : nullptr;
}

std::string_view Unquote(std::string_view v) {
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
  if (n) std::memcpy(buffer, s.data(), n);  // an empty view may have no data at all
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
  for (const Section& s : d.sections)
    if (s.first) names.emplace_back(NameOf(d, d.lines[s.header]));
  return names;
}

std::vector<std::string> KeyNames(const Doc& d, std::string_view section) {
  std::vector<std::string> names;
  const Section* sec = FindSection(d, section);
  if (!sec) return names;
  for (std::size_t i = sec->header + 1; i < sec->end; ++i) {
    const Line& l = d.lines[i];
    if (l.kind == Kind::Entry && FindKey(d, *sec, NameOf(d, l)) == static_cast<long>(i))
      names.emplace_back(NameOf(d, l));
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
  std::vector<std::string> addedNames;
  std::unordered_map<std::string, std::size_t> addedIndex;
  for (const auto& [k, v] : entries) {
    std::string key(Trim(k));
    std::string folded = Fold(key);
    if (sec) {
      const long at = FindKey(d, *sec, key);
      if (at >= 0) {
        Line& l = d.lines[static_cast<std::size_t>(at)];
        const std::string name(NameOf(d, l));
        l = AddText(d, name + "=" + v);
        continue;
      }
    }
    auto a = addedIndex.find(folded);
    if (a != addedIndex.end()) {
      added[a->second] = AddText(d, addedNames[a->second] + "=" + v);
    } else {
      addedIndex.emplace(folded, added.size());
      addedNames.push_back(key);
      added.push_back(AddText(d, key + "=" + v));
    }
  }
  if (added.empty()) return true;
  // Room for exactly the new lines: growing by doubling would make a copy of a large
  // file's lines twice its size.
  d.lines.reserve(d.lines.size() + added.size() + 1);
  if (sec) {
    // New keys go after the section's last non-blank line, before blank lines that
    // separate it from the next section.
    std::size_t at = sec->end;
    while (at > sec->header + 1 && d.lines[at - 1].kind == Kind::Blank) --at;
    d.lines.insert(d.lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  } else {
    d.lines.push_back(AddText(d, "[" + std::string(Trim(section)) + "]"));
    d.lines.insert(d.lines.end(), added.begin(), added.end());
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
  for (const Line& l : d.lines) {
    if (l.kind == Kind::Section) {
      const bool match = Fold(NameOf(d, l)) == fs;
      inside = match && !(firstOnly && sectionsSeen > 0);
      if (match) ++sectionsSeen;
      if (inside && !key) {
        ++removed;
        continue;
      }
    } else if (inside) {
      if (!key) continue;
      if (l.kind == Kind::Entry && Fold(NameOf(d, l)) == fk && !(firstOnly && removed > 0)) {
        ++removed;
        continue;
      }
    }
    kept.push_back(l);
  }
  d.lines = std::move(kept);
  return removed;
}

int WriteEntries(const std::string& file, std::string_view section,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string path = ProfilePath(file);
  if (path.empty()) return 0;
  std::string note;
  int ok = 0;
  {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    DocPtr cur = LoadLocked(path, note);
    // Bytes that no encoding reads would not survive a rewrite: such a file stays as it is.
    if (cur && !cur->undecodable) {
      Doc d = *cur;
      cur.reset();
      ok = ApplyEntries(d, section, entries) && StoreLocked(path, std::move(d)) ? 1 : 0;
    }
  }
  Say(note);
  return ok;
}

// -1: the file cannot be read or written; -2: there is no file.
int Remove(const std::string& file, std::string_view section, const char* key, bool firstOnly) {
  std::string path = ProfilePath(file);
  if (path.empty()) return -1;
  std::string note;
  int removed = -1;
  {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    DocPtr cur = LoadLocked(path, note);
    if (cur && !cur->exists) {
      removed = -2;
    } else if (cur && !cur->undecodable) {
      Doc d = *cur;
      cur.reset();
      removed = RemoveMatching(d, section, key, firstOnly);
      if (removed > 0 && !StoreLocked(path, std::move(d))) removed = -1;
    }
  }
  Say(note);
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
  if (l) return CopyValue(Unquote(ValueOf(*d, *l)), buffer, size);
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
        if (l.kind == Kind::Entry)
          items.push_back(std::string(NameOf(*d, l)) + "=" + std::string(ValueOf(*d, l)));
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
  value = std::string(Unquote(ValueOf(*d, *l)));
  return true;
}

bool ProfileLines(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  return VisitProfileLines(file, [&](std::string_view line) { lines.emplace_back(line); });
}

bool VisitProfileLines(const std::string& file, const std::function<void(std::string_view)>& visit) {
  DocPtr d = file.empty() ? nullptr : Load(ProfilePath(file));
  if (!d || !d->exists) return false;
  for (const Line& l : d->lines) visit(TextOf(*d, l));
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
