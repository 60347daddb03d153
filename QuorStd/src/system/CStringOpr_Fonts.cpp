#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/QuorStdModule.h"
#include "core/StdText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace {

// The mutex is not recursive: a helper running under it must not call a public method that locks
// it again.
struct FontState {
  std::mutex mutex;
  std::string folder;                       // empty: the install tree's default
  std::map<std::string, std::string> faces;  // the face map: face -> file
  // Set before the read begins, so a failed read is not repeated and the list stays empty for the
  // rest of the process.
  bool installedRead = false;
  bool installedOk = false;
  std::vector<CStringOpr::FontFace> installed;
  // Filled together with the installed list, so Installed() has to run before AcceptListedFile()
  // compares against these.
  std::vector<std::string> fontDirs;        // canonical system font folders
};

// Built on first use, so a caller that runs during static initialization still finds it
// constructed.
FontState& State() {
  static FontState s;
  return s;
}

using quorstd_detail::Slashes;

// fontconfig, loaded the first time the installed fonts are listed: linked directly it
// and what it needs (expat, freetype) would be mapped at every start of every program.
struct Fontconfig {
  // Each pointer type must match fontconfig's own declaration: Bind() casts the address, so the
  // compiler cannot catch a mismatch.
  FcConfig* (*InitLoadConfigAndFonts)();
  void (*ConfigDestroy)(FcConfig*);
  FcStrList* (*ConfigGetFontDirs)(FcConfig*);
  FcPattern* (*PatternCreate)();
  void (*PatternDestroy)(FcPattern*);
  FcBool (*PatternAddBool)(FcPattern*, const char*, FcBool);
  FcResult (*PatternGetString)(const FcPattern*, const char*, int, FcChar8**);
  FcResult (*PatternGetInteger)(const FcPattern*, const char*, int, int*);
  FcObjectSet* (*ObjectSetBuild)(const char*, ...);
  void (*ObjectSetDestroy)(FcObjectSet*);
  FcFontSet* (*FontList)(FcConfig*, FcPattern*, FcObjectSet*);
  void (*FontSetDestroy)(FcFontSet*);
  FcChar8* (*StrListNext)(FcStrList*);
  void (*StrListDone)(FcStrList*);
};

// F is deduced from the member passed in, which therefore supplies the type for the cast. A
// missing symbol stores null and returns false.
template <class F>
bool Bind(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

// Every call bound, or null when the library cannot be loaded (no installed fonts then).
const Fontconfig* Fc() {
  static Fontconfig fc;
  // The initializer runs once even with several threads, and its result is kept, null included: a
  // failed load is not tried again.
  static const Fontconfig* loaded = [] () -> const Fontconfig* {
    void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    // The chain stops at the first missing symbol. The table is then only partly bound and must
    // not be handed out.
    const bool ok = Bind(lib, "FcInitLoadConfigAndFonts", fc.InitLoadConfigAndFonts) &&
                    Bind(lib, "FcConfigDestroy", fc.ConfigDestroy) &&
                    Bind(lib, "FcConfigGetFontDirs", fc.ConfigGetFontDirs) &&
                    Bind(lib, "FcPatternCreate", fc.PatternCreate) &&
                    Bind(lib, "FcPatternDestroy", fc.PatternDestroy) &&
                    Bind(lib, "FcPatternAddBool", fc.PatternAddBool) &&
                    Bind(lib, "FcPatternGetString", fc.PatternGetString) &&
                    Bind(lib, "FcPatternGetInteger", fc.PatternGetInteger) &&
                    Bind(lib, "FcObjectSetBuild", fc.ObjectSetBuild) &&
                    Bind(lib, "FcObjectSetDestroy", fc.ObjectSetDestroy) &&
                    Bind(lib, "FcFontList", fc.FontList) && Bind(lib, "FcFontSetDestroy", fc.FontSetDestroy) &&
                    Bind(lib, "FcStrListNext", fc.StrListNext) && Bind(lib, "FcStrListDone", fc.StrListDone);
    if (!ok) {
      dlclose(lib);
      return nullptr;
    }
    // The library handle stays open on purpose: closing it could unmap the functions the table
    // points to.
    return &fc;
  }();
  return loaded;
}

// The carriage return counts as blank, so lines of a text file with Windows line ends come out
// clean. Text of blanks only gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Copies the n-th value of a property, or gives an empty string when there is none. The copy
// matters because the pattern owns the text. Fc() is used unchecked, so call this only after it
// has returned non-null.
std::string Str(FcPattern* p, const char* object, int n = 0) {
  FcChar8* s = nullptr;
  return Fc()->PatternGetString(p, object, n, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s)
                                                                    : std::string();
}

// The fallback also covers a value stored under a type that cannot be read as an integer.
int Int(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  return Fc()->PatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// CFF is the outline format inside an OpenType font; other format names pass through unchanged.
std::string KindOf(const std::string& format) {
  if (format == "CFF") return "OpenType";
  return format;
}

// Reads the installed outline fonts from fontconfig: per family the file nearest to the
// upright regular style answers to the family name; the other styles answer to their
// full names ("DejaVu Sans Bold"). Sorted by face.
void ReadInstalled(FontState& st) {
  st.installedRead = true;
  // A private configuration, released once read: nothing of fontconfig's global state
  // is shared with (or left behind for) the window libraries.
  const Fontconfig* fc = Fc();
  if (!fc) return;
  FcConfig* cfg = fc->InitLoadConfigAndFonts();
  if (!cfg) return;
  FcPattern* pat = fc->PatternCreate();
  fc->PatternAddBool(pat, FC_OUTLINE, FcTrue);
  // FontList() fills the patterns with these properties only, so one read further down has to be
  // named here too. The null ends the variable argument list.
  FcObjectSet* os = fc->ObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_FONTFORMAT, FC_WEIGHT,
                                     FC_SLANT, FC_WIDTH, nullptr);
  FcFontSet* set = fc->FontList(cfg, pat, os);
  fc->ObjectSetDestroy(os);
  fc->PatternDestroy(pat);
  if (!set) {
    fc->ConfigDestroy(cfg);
    return;
  }

  struct Font {
    std::vector<std::string> families;
    std::string style, fullname, file, kind;
    int distance;
  };
  std::vector<Font> fonts;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    Font f;
    // A font can carry several family names, for instance one per language. The first index
    // without a value ends the list.
    for (int n = 0;; ++n) {
      std::string fam = Str(p, FC_FAMILY, n);
      if (fam.empty()) break;
      f.families.push_back(fam);
    }
    f.file = Str(p, FC_FILE);
    if (f.families.empty() || f.file.empty()) continue;
    f.style = Str(p, FC_STYLE);
    f.fullname = Str(p, FC_FULLNAME);
    f.kind = KindOf(Str(p, FC_FONTFORMAT));
    // Ranks how far a font is from upright regular. An upright bold (weight 200 against 80) gets
    // 120 and a regular italic gets 1000, so the bold comes first: the slant outweighs the weight
    // and width differences of ordinary fonts.
    f.distance = std::abs(Int(p, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
                 std::abs(Int(p, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL) +
                 (Int(p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1000 : 0);
    fonts.push_back(std::move(f));
  }
  // The patterns die with the set; everything needed later has been copied into fonts by now.
  fc->FontSetDestroy(set);
  // The file path breaks ties, so the choice does not depend on the order in which fontconfig
  // lists the fonts.
  std::sort(fonts.begin(), fonts.end(), [](const Font& a, const Font& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.file < b.file;
  });

  std::map<std::string, CStringOpr::FontFace> byFace;
  std::set<std::string> familiesTaken;
  for (const Font& f : fonts) {
    for (const std::string& fam : f.families) {
      std::string face = fam;
      // Fonts arrive nearest first, so the first to insert a family keeps its plain name. With
      // DejaVu Sans, the regular file takes "DejaVu Sans" and the bold one, arriving later, is
      // listed as "DejaVu Sans Bold". Lower case makes spellings that differ only in ASCII case
      // count as one family.
      if (!familiesTaken.insert(plat::AsciiLower(fam)).second) {
        face = f.fullname.empty() ? fam + " " + f.style : f.fullname;
      }
      // emplace() leaves an existing entry alone, so of two fonts with the same face the nearer
      // one stays.
      byFace.emplace(face, CStringOpr::FontFace{face, f.file, f.kind});
    }
  }
  for (auto& [face, item] : byFace) st.installed.push_back(item);

  if (FcStrList* dirs = fc->ConfigGetFontDirs(cfg)) {
    while (FcChar8* d = fc->StrListNext(dirs)) {
      std::error_code ec;
      // Links are resolved here because Below() compares text, and AcceptListedFile() hands it
      // resolved paths.
      fs::path c = fs::weakly_canonical(reinterpret_cast<const char*>(d), ec);
      if (!ec) st.fontDirs.push_back(c.string());
    }
    fc->StrListDone(dirs);
  }
  // Only now, since the folder list was still being read from this configuration.
  fc->ConfigDestroy(cfg);
  st.installedOk = !st.installed.empty();
}

// The reference stays valid after the call, as the list does not change once it has been read.
const std::vector<CStringOpr::FontFace>& Installed(FontState& st) {
  if (!st.installedRead) ReadInstalled(st);
  return st.installed;
}

// The result ends in "/", so callers append a file name directly.
std::string FolderOf(FontState& st) {
  std::string f = st.folder.empty() ? QuorStdModule::InstallRoot() + "/Support/Fonts/" : st.folder;
  if (f.back() != '/') f += '/';
  return f;
}

// Compares text, so both sides must be canonical. The character after the prefix has to be "/":
// "/usr/share/fonts2/a.ttf" is not below "/usr/share/fonts". The folder itself does not count as
// below itself.
bool Below(const fs::path& path, const std::string& dir) {
  std::string p = path.string();
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return p.size() > d.size() && p.compare(0, d.size(), d) == 0 && p[d.size()] == '/';
}

// The file a "facename.txt" line may name: an existing file inside the suite's font
// folder or a system font folder, or a bare file name (looked for in those folders
// later). Anything else is dropped: the list must not point the suite at other files.
std::string AcceptListedFile(FontState& st, const std::string& text) {
  std::string f = Slashes(Trim(text));
  if (f.size() >= 2 && f[1] == ':') {
    // A Windows installation's path: only its file name can mean anything here.
    size_t slash = f.find_last_of('/');
    // "C:/Windows/Fonts/simsun.ttc" becomes "simsun.ttc"; "C:simsun.ttc" has no slash and just
    // loses its first two characters.
    f = f.substr(slash == std::string::npos ? 2 : slash + 1);
  }
  if (f.empty()) return std::string();
  std::error_code ec;
  std::string folder = FolderOf(st);
  fs::path candidate;
  if (f[0] == '/') {
    candidate = f;
  } else {
    fs::path rel(f);
    for (const fs::path& part : rel)
      if (part == "..") return std::string();
    candidate = fs::path(folder) / rel;
    // Only a name without a folder part may be absent here; GetSystemFontPath() searches for it
    // later. A relative path with a folder part must exist.
    if (f.find('/') == std::string::npos && !fs::exists(candidate, ec)) return f;  // a bare name
  }
  // Resolved before the folder check, so a link inside the font folder is judged by the file it
  // leads to.
  fs::path real = fs::weakly_canonical(candidate, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::string();
  fs::path realFolder = fs::weakly_canonical(folder, ec);
  if (!ec && Below(real, realFolder.string())) return real.string();
  for (const std::string& d : st.fontDirs)
    if (Below(real, d)) return real.string();
  return std::string();
}

// Installed fonts go in first and the lines of facename.txt overwrite them, a later line winning
// over an earlier one. Without that file the map holds the installed fonts alone.
void FillFaceMap(FontState& st) {
  for (const CStringOpr::FontFace& f : Installed(st)) st.faces[f.face] = f.file;
  std::string data;
  if (!plat::ReadWholeFile(FolderOf(st) + "facename.txt", data)) return;
  data = plat::MultibyteToUtf8(data);
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    // The last line may lack a line break; start then moves past the end and the loop stops.
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    start = end + 1;
    // The first "=" separates face and file, so a file name may contain further ones.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string face = Trim(line.substr(0, eq));
    std::string file = AcceptListedFile(st, line.substr(eq + 1));
    if (!face.empty() && !file.empty()) st.faces[face] = file;
  }
}

// Installed families that stand in for the face names of Windows installations.
const std::vector<std::string>* SimilarFamilies(const std::string& face) {
  // Each list is in order of preference, as SystemFontFile() takes the first installed family. The
  // CJK lists end with families of another style, which still carry the characters.
  static const std::vector<std::string> sans = {
      "Noto Sans CJK SC", "Source Han Sans SC", "Source Han Sans CN", "WenQuanYi Zen Hei",
      "WenQuanYi Micro Hei", "Droid Sans Fallback", "Noto Serif CJK SC", "AR PL UMing CN"};
  static const std::vector<std::string> serif = {
      "Noto Serif CJK SC", "Source Han Serif SC", "Source Han Serif CN", "AR PL UMing CN",
      "AR PL SungtiL GB", "AR PL UMing TW", "Noto Sans CJK SC", "WenQuanYi Zen Hei"};
  static const std::vector<std::string> kai = {"AR PL UKai CN", "AR PL KaitiM GB", "Noto Serif CJK SC",
                                               "AR PL UMing CN", "Noto Sans CJK SC", "WenQuanYi Zen Hei"};
  static const std::vector<std::string> latinSans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
  static const std::vector<std::string> latinSerif = {"Liberation Serif", "Tinos", "DejaVu Serif"};
  static const std::vector<std::string> latinMono = {"Liberation Mono", "Cousine", "DejaVu Sans Mono"};
  // Keys are in ASCII lower case to match the lowered name: "SimSun" finds "simsun". The values
  // point at the lists above, which therefore have to be static as well.
  static const std::map<std::string, const std::vector<std::string>*> table = {
      {"黑体", &sans},          {"simhei", &sans},         {"微软雅黑", &sans},     {"microsoft yahei", &sans},
      {"幼圆", &sans},          {"youyuan", &sans},        {"等线", &sans},         {"dengxian", &sans},
      {"华文细黑", &sans},      {"stxihei", &sans},        {"宋体", &serif},        {"simsun", &serif},
      {"新宋体", &serif},       {"nsimsun", &serif},       {"仿宋", &serif},        {"fangsong", &serif},
      {"仿宋_gb2312", &serif},  {"华文宋体", &serif},      {"stsong", &serif},      {"华文中宋", &serif},
      {"stzhongsong", &serif},  {"华文仿宋", &serif},      {"stfangsong", &serif},  {"隶书", &serif},
      {"lisu", &serif},         {"楷体", &kai},            {"kaiti", &kai},         {"楷体_gb2312", &kai},
      {"华文楷体", &kai},       {"stkaiti", &kai},         {"arial", &latinSans},   {"times new roman", &latinSerif},
      {"courier new", &latinMono}};
  auto it = table.find(plat::AsciiLower(Trim(face)));
  return it == table.end() ? nullptr : it->second;
}

std::string ExactFace(const std::vector<CStringOpr::FontFace>& fonts, const std::string& face) {
  for (const CStringOpr::FontFace& f : fonts)
    if (plat::EqualsNoCase(f.face, face)) return f.file;
  return std::string();
}

std::string SystemFontFile(FontState& st, const std::string& face) {
  if (face.empty()) return std::string();
  const auto& fonts = Installed(st);
  std::string file = ExactFace(fonts, face);
  if (!file.empty()) return file;
  if (const auto* similar = SimilarFamilies(face)) {
    for (const std::string& fam : *similar) {
      file = ExactFace(fonts, fam);
      if (!file.empty()) return file;
    }
  }
  // Last resort: the closest face that begins with the name.
  std::string lower = plat::AsciiLower(face);
  const CStringOpr::FontFace* best = nullptr;
  for (const CStringOpr::FontFace& f : fonts) {
    // rfind() from position 0 can match only at the start. The shortest face wins: "DejaVu" picks
    // "DejaVu Sans" (11 characters) over "DejaVu Serif" (12) and "DejaVu Sans Mono" (16).
    if (plat::AsciiLower(f.face).rfind(lower, 0) == 0 && (!best || f.face.size() < best->face.size())) best = &f;
  }
  return best ? best->file : std::string();
}

// The result may be a bare file name taken from facename.txt, not only a full path.
std::string FindFontFile(FontState& st, const std::string& face) {
  std::error_code ec;
  // Returned exactly as given, which lets GetSystemFontPath() recognise the caller's own path by
  // comparing the two.
  if (!face.empty() && fs::is_regular_file(Slashes(face), ec)) return face;
  if (st.faces.empty()) FillFaceMap(st);
  // This match is case-sensitive; a name in other case goes on to SystemFontFile(), which ignores
  // ASCII case.
  auto it = st.faces.find(face);
  if (it != st.faces.end()) return it->second;
  return SystemFontFile(st, face);
}

}  // namespace

// Appends to faces without clearing it. A filled face map is the source, with an empty kind
// because the map keeps only files; before that the installed list is used. The map is not filled
// here, so an earlier lookup changes which source answers.
int CStringOpr::GetRegisterFontFile(std::vector<FontFace>& faces) {
  FontState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  if (!st.faces.empty()) {
    for (const auto& [face, file] : st.faces) faces.push_back({face, file, std::string()});
    return 1;
  }
  const auto& fonts = Installed(st);
  if (!st.installedOk) return 0;
  faces.insert(faces.end(), fonts.begin(), fonts.end());
  return 1;
}

std::string CStringOpr::GetSystemFontFile(const std::string& face) {
  FontState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  return SystemFontFile(st, face);
}

std::string CStringOpr::FindFontFilePath(const std::string& face) {
  FontState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  return FindFontFile(st, face);
}

// Gives a path in every case, if need be one that was not found on disk.
std::string CStringOpr::GetSystemFontPath(const std::string& face) {
  FontState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  std::string file = FindFontFile(st, face);
  // An unknown face gets the Arial file, here whichever installed family stands in for it.
  if (file.empty()) file = FindFontFile(st, "Arial");
  if (file.empty()) file = "arial.ttf";
  std::string path = Slashes(file);
  std::error_code ec;
  if (path[0] == '/' && fs::is_regular_file(path, ec)) return file;
  if (file == face && fs::is_regular_file(path, ec)) return file;  // the caller's own existing path
  // A bare name: an installed font file of that name, else the suite's font folder.
  std::string name = fs::path(path).filename().string();
  // Compares file names without their folders and ignores case, so "SIMSUN.TTC" finds an installed
  // "simsun.ttc".
  for (const FontFace& f : Installed(st))
    if (plat::EqualsNoCase(fs::path(f.file).filename().string(), name)) return f.file;
  // Not checked for existence; the caller has to cope with a missing file.
  return FolderOf(st) + path;
}

void CStringOpr::SetFontFolder(const std::string& folder) {
  FontState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.folder = Slashes(folder);
  if (!st.folder.empty() && st.folder.back() != '/') st.folder += '/';
  // Makes the next lookup read facename.txt from the new folder. The installed list does not
  // depend on the folder and is kept.
  st.faces.clear();
}

std::string CStringOpr::GetFontFolder() {
  FontState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  return FolderOf(st);
}
