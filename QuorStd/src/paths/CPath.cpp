/*
 * Takes a path text, with or without arguments behind it, apart into drive, folder, file title,
 * extension and arguments, and answers questions from these parts, some by looking at the disk.
 * SetPath fills the text parts at once; the lists of folders and arguments are filled from m_sDir
 * and m_sArgs when first needed. Argument text and argument list stand for each other: editing one
 * clears the other, which is rebuilt on demand. The switch words decide whether a "/" word is a
 * switch, and a new object takes over the process-wide words as they are at that moment.
 */
#include "QuorStd/CPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "QuorStd/CStringOpr.h"
#include "paths/PathText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

std::vector<std::string>& ProgramSwitchWords() {
  static std::vector<std::string> words;
  return words;
}

// Used on both sides of a comparison, so "/p", "-p" and "p" are the same word. A word made of
// marks alone becomes empty.
std::string StripSwitchMarks(const std::string& word) {
  std::size_t i = 0;
  while (i < word.size() && (word[i] == '/' || word[i] == '-')) ++i;
  return word.substr(i);
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(' ');
  // For "  a b " b is 2 and e is 4, so 3 characters are kept; blanks inside stay.
  return s.substr(b, e - b + 1);
}

std::string TrimLeft(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Marks and blanks removed from a switch name; the mark it was written with is kept.
void ApplyNameRule(std::string name, CPath::CArgument& arg) {
  // Marks go wherever they stand, so "-no-wait" is stored as "nowait"; lookups pass through the
  // same rule and still match. A name without a mark leaves m_cSwitch as it was.
  if (name.find('/') != std::string::npos) {
    name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
    arg.m_cSwitch = '/';
  }
  if (name.find('-') != std::string::npos) {
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    arg.m_cSwitch = '-';
  }
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  arg.m_sName = name;
}

// The process's command line as one text: its words joined by blanks, a word holding a
// blank (or an empty word) in double quotes.
std::string ProcessCommandLine() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::string line;
  std::size_t i = 0;
  while (i < raw.size()) {
    // Each word in /proc/self/cmdline ends with a zero byte. The words "run" and "a b" become run
    // "a b", a form that SetPath and FillArgArray split at the same places again.
    std::size_t j = raw.find('\0', i);
    if (j == std::string::npos) j = raw.size();
    std::string word = raw.substr(i, j - i);
    if (!line.empty()) line += ' ';
    if (word.empty() || word.find(' ') != std::string::npos)
      line += "\"" + word + "\"";
    else
      line += word;
    i = j + 1;
  }
  return line;
}

// "\x20"-style escapes of udev's label links.
std::string DecodeLabel(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // All four characters of an escape must be there. "My\x20Disk" becomes "My Disk".
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      char hex[3] = {s[i + 2], s[i + 3], 0};
      char* end = nullptr;
      long v = std::strtol(hex, &end, 16);
      // strtol must have used both characters; "\x2g" stops after one and is copied as it stands.
      if (end == hex + 2) {
        out += static_cast<char>(v);
        // Three here and one from the loop step over the four characters of the escape.
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace

CPath::CArgument::~CArgument() = default;

CPath::CPath() : m_aSwitchWords(ProgramSwitchWords()) {}

CPath::CPath(const std::string& path, int bIsFolderPath, int bHasArguments)
    : m_aSwitchWords(ProgramSwitchWords()) {
  SetPath(path, bIsFolderPath, bHasArguments);
}

CPath::CPath(std::uint32_t nType) : m_aSwitchWords(ProgramSwitchWords()) { SetPath(nType); }

CPath::CPath(const CPath& other) { *this = other; }

// m_sReturn is not copied: it only backs the pointer handed out by the const char* conversion, and
// each object keeps its own.
CPath& CPath::operator=(const CPath& other) {
  if (this == &other) return *this;
  m_sPath = other.m_sPath;
  m_sDrive = other.m_sDrive;
  m_sDriveLabel = other.m_sDriveLabel;
  m_aDir = other.m_aDir;
  m_sDir = other.m_sDir;
  m_sFileTitle = other.m_sFileTitle;
  m_sExtName = other.m_sExtName;
  m_sArgs = other.m_sArgs;
  m_aArgs = other.m_aArgs;
  m_bRelative = other.m_bRelative;
  m_fileInfo = other.m_fileInfo;
  m_aSwitchWords = other.m_aSwitchWords;
  return *this;
}

// The text is taken as a file path without arguments, so in "run -x" the blank and what follows
// stay part of the path.
CPath& CPath::operator=(const std::string& path) {
  SetPath(path, 0, 0);
  return *this;
}

CPath::~CPath() = default;

// The switch words survive, since they are a setting of the object and not part of the path.
void CPath::Clear() {
  m_sPath.clear();
  m_sDrive.clear();
  m_sDriveLabel.clear();
  m_aDir.clear();
  m_sDir.clear();
  m_sFileTitle.clear();
  m_sExtName.clear();
  m_sArgs.clear();
  m_aArgs.clear();
  m_bRelative = 0;
}

// 0 takes the process's command line with its arguments, 1 the program file alone; other values
// leave the object unchanged.
void CPath::SetPath(std::uint32_t nType) {
  if (nType == 0)
    SetPath(ProcessCommandLine(), 0, 1);
  else if (nType == 1)
    SetPath(plat::ProgramFile(), 0, 0);
}

void CPath::SetPath(const std::string& path, int bIsFolderPath, int bHasArguments) {
  Clear();
  // Keeps the whole text, arguments included, for GetPath with bAsGiven.
  m_sPath = CStringOpr::ValidPath(path);

  std::string part = path;
  if (bHasArguments) {
    bool quoted = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] == '"') quoted = !quoted;
      // The first blank outside quotes ends the path: "/opt/a b/run" -x 1, with the path quoted,
      // leaves -x 1 as the arguments. The path is cut from the raw text, so ValidPath does not
      // touch the argument text.
      if (path[i] == ' ' && !quoted) {
        m_sArgs = Trim(path.substr(i + 1));
        part = path.substr(0, i);
        break;
      }
    }
  }
  part = CStringOpr::ValidPath(part);
  if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
    part = part.substr(1, part.size() - 2);
  if (part.empty()) return;

  std::string name, ext;
  CStringOpr::SplitPath(part, &m_sDrive, &m_sDir, &name, &ext);

  if (bIsFolderPath) {
    // In a folder path the last part belongs to the folder even if it looks like a file: "/a/b.c"
    // gives the folder "/a/b.c/" and no file title.
    m_sDir = AddBackSlash(AddBackSlash(m_sDir) + name + ext);
  } else if (!name.empty()) {
    m_sFileTitle = name;
    m_sExtName = ext == "." ? std::string() : ext.substr(ext.empty() ? 0 : 1);
    // GetExtension adds no dot for an empty extension, so the dot of "name." is kept in the title;
    // otherwise GetFileName would lose it.
    if (ext == ".") m_sFileTitle += ".";
  } else if (!ext.empty()) {
    // A dot file (".profile") is a name here, not an extension without a name.
    m_sFileTitle = ext;
  }
  // Only the folder decides: "/x/y" is absolute with or without a drive in front.
  m_bRelative = !m_sDir.empty() && m_sDir[0] != '/' ? 1 : 0;
}

// The pointer leads into m_sReturn and holds until the next conversion or the end of the object.
CPath::operator const char*() {
  m_sReturn = GetPath(0, 0);
  return m_sReturn.c_str();
}

// A bare name such as "a.txt" has no folder and gives 0 here; IsFileName is the test for it.
int CPath::IsRelativePath() const { return m_bRelative; }

int CPath::IsLocalPath() const {
  if (m_bRelative) return 0;
  // Needed besides the relative test, because a bare file name is not marked relative but has
  // neither a drive nor a root.
  return (!m_sDrive.empty() || (!m_sDir.empty() && m_sDir[0] == '/')) ? 1 : 0;
}

int CPath::IsFilePath() const { return m_sFileTitle.empty() ? 0 : 1; }

int CPath::IsFileName() const {
  return (!m_sFileTitle.empty() && m_sDrive.empty() && m_sDir.empty()) ? 1 : 0;
}

int CPath::ExistFile() const {
  if (!IsFilePath()) return 0;
  std::string found;
  return quorpaths::Resolve(GetLocation() + GetFileName(), found) ? 1 : 0;
}

int CPath::ExistLocation() const {
  std::string found;
  return quorpaths::Resolve(GetLocation(), found) ? 1 : 0;
}

std::string CPath::GetDrive() const { return m_sDrive; }
std::string CPath::GetFileTitle() const { return m_sFileTitle; }
std::string CPath::GetExtName() const { return m_sExtName; }

std::string CPath::GetExtension() const {
  return m_sExtName.empty() ? std::string() : "." + m_sExtName;
}

std::string CPath::GetFileName() const { return m_sFileTitle + GetExtension(); }

std::string CPath::GetDir(int i) {
  // A negative index asks for the whole folder text. For "/a/b/" index 0 gives "a", 1 gives "b"
  // and 2 an empty string.
  if (i < 0) return m_sDir;
  if (i < GetDirCount()) return m_aDir[static_cast<std::size_t>(i)];
  return std::string();
}

int CPath::GetDirCount() {
  FillDirArray();
  return static_cast<int>(m_aDir.size());
}

std::string CPath::GetLocation() const { return m_sDrive + m_sDir; }

std::string CPath::GetPath(int bWithArguments, int bAsGiven) {
  // The text as given already carries its arguments.
  if (bAsGiven) return m_sPath;
  std::string path = GetLocation() + GetFileName();
  if (!bWithArguments) return path;
  std::string args = GetArgument(-1, 0);
  if (args.empty()) return path;
  // Quoted only when arguments follow, so that SetPath can find the end of the path again; a path
  // returned alone stays usable as a file name.
  if (path.find(' ') != std::string::npos) path = "\"" + path + "\"";
  return path + " " + args;
}

std::string CPath::GetShortPath() const { return GetLongPath(); }

std::string CPath::GetLongPath() const {
  std::string found;
  return quorpaths::Resolve(GetLocation() + GetFileName(), found) ? found : std::string();
}

std::string CPath::GetDriveLabel(int /*bPCName*/) {
  // Only a label that was found is kept; after an empty result the next call searches again.
  if (!m_sDriveLabel.empty()) return m_sDriveLabel;
  // A drive letter names nothing on this system; only "/" paths have a volume.
  if (m_bRelative || !m_sDrive.empty() || m_sDir.empty() || m_sDir[0] != '/') return std::string();
  // The nearest existing folder decides which file system holds the path.
  std::string dir = m_sDir;
  struct stat st {};
  while (::stat(dir.c_str(), &st) != 0) {
    std::string parent = CStringOpr::getPath(CPath::RemoveBackSlash(dir));
    // An empty or unchanged parent means there is nowhere further up to go; without this test the
    // climb might not end.
    if (parent.empty() || parent == dir) return std::string();
    dir = parent;
  }
  const char* byLabel = "/dev/disk/by-label";
  DIR* d = ::opendir(byLabel);
  if (!d) return std::string();
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat dev {};
    // stat follows the link to the device node, whose st_rdev is the number that files on that
    // device carry as st_dev. Equal numbers mean this label belongs to the volume holding the
    // path.
    if (::stat((std::string(byLabel) + "/" + name).c_str(), &dev) == 0 && S_ISBLK(dev.st_mode) &&
        dev.st_rdev == st.st_dev) {
      m_sDriveLabel = DecodeLabel(name);
      break;
    }
  }
  ::closedir(d);
  return m_sDriveLabel;
}

int CPath::FillFileInfoStruct() {
  // Reset first, so a failure leaves a fresh FileInfo and not the values of an earlier call.
  m_fileInfo = FileInfo();
  std::string found;
  if (!quorpaths::Resolve(GetLocation() + GetFileName(), found)) return 0;
  struct statx sx {};
  if (::statx(AT_FDCWD, found.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return 0;
  // Like opening a file for reading, a folder gives no file information.
  if (S_ISDIR(sx.stx_mode)) return 0;
  m_fileInfo.size = static_cast<std::int64_t>(sx.stx_size);
  m_fileInfo.accessed = static_cast<std::time_t>(sx.stx_atime.tv_sec);
  m_fileInfo.written = static_cast<std::time_t>(sx.stx_mtime.tv_sec);
  // A file cannot be created after its last write, so that is the best stand-in where
  // the file system keeps no birth time.
  m_fileInfo.created = (sx.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(sx.stx_btime.tv_sec)
                                                   : m_fileInfo.written;
  return 1;
}

int CPath::GetFileSize(std::int64_t& size) {
  // The disk is asked on each call. On failure size still gets a value, that of a fresh FileInfo,
  // so the result has to be checked.
  int ok = FillFileInfoStruct();
  size = m_fileInfo.size;
  return ok;
}

int CPath::GetFileTime(std::time_t& time, std::uint32_t nWhich) {
  int ok = FillFileInfoStruct();
  if (nWhich == 0)
    time = m_fileInfo.created;
  else if (nWhich == 2)
    time = m_fileInfo.written;
  else
    time = m_fileInfo.accessed;
  return ok;
}

int CPath::CreateDirectorys() {
  std::string full = CStringOpr::ValidPath(GetPath(0, 0));
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  if (quorpaths::ExistsExact(full)) return 1;
  // A drive letter cannot be resolved here, so nothing below it can be made.
  if (!m_sDrive.empty()) return 0;
  FillDirArray();
  // A relative folder is made below the current folder, an absolute one from the root.
  std::string cur = (!m_sDir.empty() && m_sDir[0] == '/') ? "/" : "";
  // Only the parts of the folder are made: for "/a/b/c.txt" these are "/a" and "/a/b", and "c.txt"
  // is not made as a folder. When one step fails, folders made before it remain.
  for (const std::string& d : m_aDir) {
    if (d.empty()) continue;
    cur += d;
    if (!quorpaths::ExistsExact(cur)) {
      // EEXIST is no failure: another process may have made the folder between the test and this
      // call.
      if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return 0;
    }
    cur += "/";
  }
  return 1;
}

std::string CPath::GetAbsolutePath(const std::string& baseFolder) const {
  if (!m_bRelative || baseFolder.empty()) return std::string();
  std::string base = quorpaths::ToSlash(baseFolder);
  // The root "/" is a folder of its own; dropping its separator would leave no base.
  if (base != "/") base = AddBackSlash(RemoveBackSlash(base));
  // "C:a/b" is relative to the base; its drive letter has nothing to add here.
  std::string rel = m_sDir + GetFileName();
  return quorpaths::Canonicalize(base + rel);
}

std::string CPath::GetRelativePath(const std::string& baseFolder) const {
  if (m_bRelative) return std::string();
  std::string base =
      quorpaths::Canonicalize(CStringOpr::RepairPath(CStringOpr::ValidPath(baseFolder)));
  std::string target = quorpaths::Canonicalize(GetLocation() + GetFileName());
  std::size_t baseRoot = quorpaths::RootLength(base);
  std::size_t targetRoot = quorpaths::RootLength(target);
  // Both must start from the same root ("/" or the same drive); there is no way from
  // one root to another.
  if (baseRoot == 0 || baseRoot != targetRoot ||
      !plat::EqualsNoCase(base.substr(0, baseRoot), target.substr(0, targetRoot)))
    return std::string();
  // A root that does not end in "/", such as a drive without one, gives no fixed starting point to
  // count folders from.
  if (base[baseRoot - 1] != '/') return std::string();
  std::vector<std::string> from = quorpaths::Components(base.substr(baseRoot));
  std::vector<std::string> to = quorpaths::Components(target.substr(targetRoot));
  std::size_t common = 0;
  // For base "/a/b/c" and target "/a/d/e.txt" only "a" is shared, so common is 1. Two steps up and
  // the remaining parts give "../../d/e.txt". Names are compared without regard to case.
  while (common < from.size() && common < to.size() && plat::EqualsNoCase(from[common], to[common]))
    ++common;
  std::string out;
  for (std::size_t i = common; i < from.size(); ++i) out += "../";
  for (std::size_t i = common; i < to.size(); ++i) out += to[i] + "/";
  // Nothing to climb and nothing to add means that base and target are the same place.
  if (out.empty()) return ".";
  out.pop_back();
  return out;
}

std::string CPath::AddBackSlash(const std::string& text, int /*bSlash*/) {
  // Empty text stays empty, as a separator added to it would turn "no folder" into the root.
  if (text.empty() || quorpaths::IsSep(text.back())) return text;
  return text + "/";
}

std::string CPath::RemoveBackSlash(const std::string& text) {
  // Takes off one separator at most, and turns "/" into an empty string.
  if (!text.empty() && quorpaths::IsSep(text.back())) return text.substr(0, text.size() - 1);
  return text;
}

void CPath::FillDirArray() {
  // A filled list is taken as current, so code that changes m_sDir has to clear m_aDir, as Clear
  // does.
  if (m_sDir.empty() || !m_aDir.empty()) return;
  std::size_t start = m_sDir[0] == '/' ? 1 : 0;
  for (;;) {
    // Only parts closed by a "/" are taken: "/a/b/" starts at 1 and yields "a" and "b", then finds
    // no further separator and stops.
    std::size_t sep = m_sDir.find('/', start);
    if (sep == std::string::npos) break;
    m_aDir.push_back(m_sDir.substr(start, sep - start));
    start = sep + 1;
  }
}

void CPath::SetArguments(const std::string& text) {
  m_aArgs.clear();
  m_sArgs = text;
}

int CPath::GetArgCount() {
  FillArgArray();
  return static_cast<int>(m_aArgs.size());
}

std::string CPath::GetArgument(int i, int bName) {
  if (i >= 0) {
    if (i >= GetArgCount()) return std::string();
    const CArgument& a = m_aArgs[static_cast<std::size_t>(i)];
    return bName ? a.m_sName : a.m_sValue;
  }
  // A negative index asks for all arguments as one text. Text that is present is returned
  // unchanged; only after an edit of the list is it rebuilt, for example as -out "a b" from the
  // name "out" and the value "a b".
  if (!m_sArgs.empty()) return m_sArgs;
  std::string text;
  for (const CArgument& a : m_aArgs) {
    if (!a.m_sName.empty()) text += std::string(" ") + a.m_cSwitch + a.m_sName;
    if (!a.m_sValue.empty()) {
      if (a.m_sValue.find(' ') != std::string::npos)
        text += " \"" + a.m_sValue + "\"";
      else
        text += " " + a.m_sValue;
    }
  }
  m_sArgs = TrimLeft(text);
  return m_sArgs;
}

int CPath::FindArgument(const std::string& name) {
  FillArgArray();
  CArgument probe;
  ApplyNameRule(name, probe);
  // Values without a switch are stored with an empty name; an empty search name would match the
  // first of them.
  if (probe.m_sName.empty()) return -1;
  for (std::size_t i = 0; i < m_aArgs.size(); ++i)
    if (plat::EqualsNoCase(m_aArgs[i].m_sName, probe.m_sName)) return static_cast<int>(i);
  return -1;
}

void CPath::AddSetArgument(const std::string& name, const std::string& value) {
  // This lookup also parses any argument text into the list. It has to come before the change,
  // because the text is cleared below and unparsed arguments would go with it.
  int i = FindArgument(name);
  if (i >= 0) {
    m_aArgs[static_cast<std::size_t>(i)].m_sValue = value;
  } else {
    CArgument a;
    ApplyNameRule(name, a);
    a.m_sValue = value;
    m_aArgs.push_back(a);
  }
  m_sArgs.clear();
}

void CPath::RemoveArgument(int i) {
  // The list is not filled here, so i should come from FindArgument or from a count by
  // GetArgCount, which fill it. Later arguments move down by one.
  if (i < 0 || static_cast<std::size_t>(i) >= m_aArgs.size()) return;
  m_aArgs.erase(m_aArgs.begin() + i);
  m_sArgs.clear();
}

void CPath::SetProgramSwitchWords(const std::vector<std::string>& words) {
  // Objects that already exist keep the words they copied; only ones built later see these.
  ProgramSwitchWords() = words;
}

std::vector<std::string> CPath::GetProgramSwitchWords() { return ProgramSwitchWords(); }

void CPath::SetSwitchWords(const std::vector<std::string>& words) {
  m_aSwitchWords = words;
  m_aArgs.clear();  // parse the text again under the new words
}

bool CPath::IsSwitchWord(const std::string& word) const {
  std::string bare = StripSwitchMarks(word);
  if (bare.empty()) return false;
  for (const std::string& w : m_aSwitchWords)
    if (plat::EqualsNoCase(StripSwitchMarks(w), bare)) return true;
  return false;
}

void CPath::FillArgArray() {
  if (m_sArgs.empty() || !m_aArgs.empty()) return;
  // The added blank closes the last word, as the loop acts only on a blank or a quote.
  std::string work = Trim(m_sArgs) + " ";
  std::string name, value;
  // One argument record is reused, so a mark carries over to the arguments after it.
  CArgument arg;
  // With -o "a b" c -v the list becomes "o" with the value "a b", an unnamed "c", and "v" without
  // a value.
  auto add = [&](const std::string& n, const std::string& v) {
    ApplyNameRule(n, arg);
    arg.m_sValue = v;
    m_aArgs.push_back(arg);
  };
  for (;;) {
    std::size_t pos = work.find_first_of(" \"");
    if (pos == std::string::npos) break;
    if (work[pos] == '"') {
      if (pos + 1 >= work.size()) break;
      std::size_t close = work.find('"', pos + 1);
      // A quote that is never closed ends the parsing; arguments found so far are kept, and so is
      // a switch still waiting for its value.
      if (close == std::string::npos) break;
      value = work.substr(pos + 1, close - pos - 1);
      pos = close;
    } else {
      std::string token = work.substr(0, pos);
      // "/" starts a switch only for the program's own words; otherwise it is a path.
      bool isSwitch =
          !token.empty() && (token[0] == '-' || (token[0] == '/' && IsSwitchWord(token)));
      if (isSwitch) {
        // A switch directly after another one shows that the earlier has no value, so it is stored
        // before its name is replaced.
        if (!name.empty()) add(name, std::string());
        name = token;
      } else {
        value = token;
      }
    }
    // A value goes to the switch waiting in name, or stands unnamed if there is none. Clearing
    // both keeps it from being added again in the next round.
    if (!value.empty()) {
      add(name, value);
      name.clear();
      value.clear();
    }
    work = TrimLeft(work.substr(pos + 1));
  }
  // A switch at the very end has no value behind it to trigger its storing, so it is added here.
  if (!name.empty()) add(name, std::string());
}
