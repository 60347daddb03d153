/*
 * Keeps a list of store packages as a vector of QcsItem plus one header text, and answers lookups
 * by ID, name, group and version. Text from files and from the online catalogue is cut into lines
 * and goes through SetStringArray, which appends to what is there. Versions are date texts that
 * StampOf turns into comparable tuples, and the update checks rest on that order. SaveFile and
 * LoadFile put the header on the first line, while SetLocalQcsList and GetLocalQcsList use no
 * header line, so the two file forms are not interchangeable.
 */
#include "QuorFrame/QcsArray.h"

#include <cmath>
#include <cstdio>
#include <tuple>

#include "QuorFrame/CHttpFetch.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Archive.h"
#include "platform/DateTime.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

using Stamp = std::tuple<int, int, int, int, int>;

// Fields compare as numbers, so "2024-10-2" is later than "2024-9-30", which a text comparison
// would get wrong. Parts that sscanf does not reach stay 0: a date alone means midnight, and an
// empty text sorts before every real date.
Stamp StampOf(const std::string& ver) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  std::sscanf(ver.c_str(), "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi);
  return {y, mo, d, h, mi};
}

std::string Folder(const std::string& path) {
  plat::MakeDirs(path);
  return path;
}

}  // namespace

QcsArray::QcsArray(const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    QcsItem item;
    item.m_sID = id;
    // With the ID as its own group, NeedUpdateByID matches such an entry by either field.
    item.m_sGuid = id;
    push_back(item);
  }
}

QcsArray::~QcsArray() = default;

bool QcsArray::operator==(const QcsArray& o) const {
  // The header takes no part.
  return static_cast<const std::vector<QcsItem>&>(*this) ==
         static_cast<const std::vector<QcsItem>&>(o);
}

void QcsArray::Reset() {
  clear();
  m_sHeader.clear();
}

// With duplicate IDs the first entry wins, here and in the lookups built on this.
int QcsArray::Find(const std::string& id) const {
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i].m_sID == id) return i;
  return -1;
}

std::string QcsArray::GetIDByName(const std::string& name) const {
  std::string id;
  GetIDByName(name, id);
  return id;
}

// On no match id is left untouched, which is why the overload above starts from an empty string
// and returns that.
int QcsArray::GetIDByName(const std::string& name, std::string& id) const {
  for (const QcsItem& it : *this)
    if (it.m_sName == name) {
      id = it.m_sID;
      return 1;
    }
  return 0;
}

std::string QcsArray::GetNameByID(const std::string& id) const {
  std::string name;
  GetNameByID(id, name);
  return name;
}

int QcsArray::GetNameByID(const std::string& id, std::string& name) const {
  const int i = Find(id);
  if (i < 0) return 0;
  name = (*this)[i].m_sName;
  return 1;
}

std::string QcsArray::GetVerByID(const std::string& id) const {
  std::string ver;
  GetVerByID(id, ver);
  return ver;
}

int QcsArray::GetVerByID(const std::string& id, std::string& ver) const {
  const int i = Find(id);
  if (i < 0) return 0;
  ver = (*this)[i].m_sVer;
  return 1;
}

// An unknown ID, or an entry without a group, stands for its own group, so callers get a usable
// key back.
std::string QcsArray::GetGuidByID(const std::string& id) const {
  const int i = Find(id);
  if (i < 0 || (*this)[i].m_sGuid.empty()) return id;
  return (*this)[i].m_sGuid;
}

// Any other kind leaves the list empty and returns 0, the same answer as for an empty array.
int QcsArray::GetDataList(std::vector<std::string>& list, int kind) const {
  list.clear();
  for (const QcsItem& it : *this) {
    if (kind == 0) list.push_back(it.m_sName);
    if (kind == 1) list.push_back(it.m_sID);
    if (kind == 2) list.push_back(it.m_sVer);
  }
  return list.empty() ? 0 : 1;
}

void QcsArray::DelItemByName(const std::string& name) {
  for (auto it = begin(); it != end(); ++it)
    if (it->m_sName == name) {
      erase(it);
      // Leaving at once matters: erase invalidates the iterator the loop would step. Later entries
      // of the same name stay.
      return;
    }
}

// Returns 1 when an entry was changed and 0 when a new one was appended, so 0 is no failure. With
// all set, every entry of that name gets the ID, otherwise the first.
int QcsArray::SetIDByName(const std::string& name, const std::string& id, int all) {
  bool found = false;
  for (QcsItem& it : *this) {
    if (it.m_sName != name) continue;
    it.m_sID = id;
    found = true;
    if (!all) break;
  }
  if (found) return 1;
  QcsItem item;
  item.m_sName = name;
  item.m_sID = id;
  push_back(item);
  return 0;
}

void QcsArray::SetStringArray(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // An empty line (a final line break, a CR LF file) is no package.
    if (line.find_first_not_of("\r\n \t") == std::string::npos) continue;
    QcsItem item;
    item.SetString(line);
    push_back(item);
  }
}

void QcsArray::GetStringArray(std::vector<std::string>& lines) const {
  lines.clear();
  for (const QcsItem& it : *this) lines.push_back(it.GetString());
}

int QcsArray::SaveFile(const std::string& path) const {
  // The header is written even when empty, because LoadFile takes the first line as the header
  // whatever it holds.
  std::vector<std::string> lines{m_sHeader};
  for (const QcsItem& it : *this) lines.push_back(it.GetString());
  return CStringOpr::SaveTextFile(lines, path);
}

int QcsArray::LoadFile(const std::string& path) {
  std::vector<std::string> lines;
  clear();
  if (!CStringOpr::LoadTextFile(lines, path, "chs")) return 0;
  if (!lines.empty()) {
    m_sHeader = lines[0];
    while (!m_sHeader.empty() && m_sHeader.back() == '\r') m_sHeader.pop_back();
    // Otherwise SetStringArray would parse the header as a package.
    lines.erase(lines.begin());
  }
  SetStringArray(lines);
  return 1;
}

// Both directions must keep the same order: schema word, header, entry count, entries. A read that
// fails partway returns 0 but keeps the entries read so far.
int QcsArray::ESerialize(plat::CArchive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(0) << m_sHeader << static_cast<int32_t>(size());
      for (QcsItem& it : *this)
        if (!it.ESerialize(ar)) return 0;
      return 1;
    }
    int32_t schema = -1, count = 0;
    ar >> schema;
    if (schema != 0) return 0;
    ar >> m_sHeader;
    clear();
    ar >> count;
    // Every entry takes at least its schema word.
    if (count < 0 || static_cast<uint64_t>(count) * 4 > ar.BytesLeft()) return 0;
    for (int32_t i = 0; i < count; ++i) {
      QcsItem item;
      if (!item.ESerialize(ar)) return 0;
      push_back(item);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// Returns the index of the newest release in the package's group, or -1 when none is later than
// installedVer. With "2024-1-5" installed and releases of 2024-2-1 and 2024-3-1 listed, bestVer
// rises twice and the second index is returned. An empty installedVer counts every dated release
// as newer.
int QcsArray::NeedUpdateByID(const std::string& id, const std::string& installedVer) const {
  const std::string group = GetGuidByID(id);
  int best = -1;
  Stamp bestVer = StampOf(installedVer);
  for (int i = 0; i < GetSize(); ++i) {
    const QcsItem& it = (*this)[i];
    if (it.m_sID != group && it.m_sGuid != group) continue;
    const Stamp v = StampOf(it.m_sVer);
    // Strictly newer; among equal releases the first one met wins.
    if (v > bestVer) {
      best = i;
      bestVer = v;
    }
  }
  return best;
}

// Appends the catalogue's entries to web. Failures show a message and return 0, except that a
// download the user cancelled ends without one.
int QcsArray::GetWebQcsList(QcsArray& web) {
  const std::string server = CQcStoreSite::Server();
  const std::string problem = CQcStoreSite::ServerProblem(server);
  if (!problem.empty()) {
    plat::Ui().MessageBox(problem, "QuorvidQuorcode商店", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  DownloadOptions options = DownloadOptions::FromSettings();
  options.connectTimeoutMs = options.readTimeoutMs = CQcStoreSite::TimeoutSeconds() * 1000;
  CHttpFetch fetch(options);
  bool cancelled = false;
  plat::Ui().ProgressBegin("QuorvidQuorcode商店", "正在读取商店目录…", 0);
  fetch.m_fnProgress = [&](std::int64_t done, std::int64_t) {
    if (!plat::Ui().ProgressStep(done, std::string())) cancelled = true;
    return !cancelled;
  };
  std::string body;
  const CHttpFetch::Result fetched = fetch.ToText(CQcStoreSite::CatalogueUrl(), body);
  plat::Ui().ProgressEnd();
  // A failed fetch is turned into empty text, so it shares the error path with a body that yields
  // nothing.
  const std::string text = fetched.ok ? CAutoUpdater::BodyText(std::move(body), true) : std::string();
  if (text.empty()) {
    if (!cancelled)
      plat::Ui().MessageBox("无法读取商店目录：" + CQcStoreSite::CatalogueUrl(),
                            "QuorvidQuorcode商店", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final line break yields one more, empty line: "a\nb\n" gives "a", "b" and "", and
  // SetStringArray skips the last.
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  QcsArray got;
  got.SetStringArray(lines);
  for (QcsItem& it : got) {
    // What a package installs is what its zip holds, never what a catalogue line says.
    it.m_aFile.clear();
    // DownQcStore refuses such keys as well, so an entry kept here could not be installed.
    if (!CQcStoreSite::IsValidKey(it.m_sID)) continue;
    web.push_back(it);
  }
  return 1;
}

void QcsArray::GetLocalQcsList(QcsArray& local) {
  std::vector<std::string> lines;
  // When the list cannot be loaded, local stays as the caller passed it.
  if (!CStringOpr::LoadTextFile(lines, GetQcsListFile(), "chs")) return;
  local.SetStringArray(lines);
}

int QcsArray::SetLocalQcsList(const QcsArray& local) {
  std::vector<std::string> lines;
  local.GetStringArray(lines);
  return CStringOpr::SaveTextFile(lines, GetQcsListFile());
}

// For "p?a=1&b&c=x=y#top" the record receives a with "1" and c with "x=y": the first "=" divides a
// piece, and a piece without one is dropped. Without a query the record is not even reset.
void QcsArray::GetUrlParam(const std::string& url, BillRecord& record) {
  const std::size_t q = url.find('?');
  if (q == std::string::npos || q + 1 == url.size()) return;
  std::string query = url.substr(q + 1);
  // The fragment is no part of the query.
  const std::size_t hash = query.find('#');
  if (hash != std::string::npos) query.resize(hash);
  record.Reset();
  std::size_t start = 0;
  for (;;) {
    const std::size_t amp = query.find('&', start);
    const std::string piece =
        query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    const std::size_t eq = piece.find('=');
    if (eq != std::string::npos)
      record.Add(BillItem(piece.substr(0, eq), piece.substr(eq + 1), std::string()));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
}

// Turns the numeric form, year to day before the point and hour and minute after it, into text:
// 20240305.0907 leaves 305.0907 after the year, 5.0907 after the month and 907 as the time, giving
// "2024-3-5 9:7". Zero stands for the current time.
std::string QcsArray::VersionString(double v) {
  char buf[64];
  if (std::fabs(v) < 0.00001) {
    const plat::OleDateTime now = plat::OleDateTime::GetCurrentTime();
    return CStringOpr::FormatDateTime(now, "%Y-%m-%d %H:%M");
  }
  const int year = static_cast<int>(v / 10000);
  double r = v - 10000.0 * year;
  const int month = static_cast<int>(r / 100);
  r -= 100.0 * month;
  const int day = static_cast<int>(r);
  r -= day;
  // Rounded to the minute: the numeric form cannot hold more, and truncation would
  // turn a stamp into the minute before.
  const int minutes = static_cast<int>(std::lround(r * 10000.0));
  int hour = minutes / 100, minute = minutes % 100;
  std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d", year, month, day, hour, minute);
  return buf;
}

// The inverse of VersionString: "2024-3-5 9:07" adds up to 5.0907, then 305.0907, then
// 20240305.0907. A text without a date gives 0, which VersionString would show as the current
// time.
double QcsArray::VersionDouble(const std::string& ver) {
  const auto [y, mo, d, h, mi] = StampOf(ver);
  double v = mi * (1.0 / 10000) + h * (1.0 / 100) + d;
  v += mo * 100;
  v += y * 10000.0;
  return v;
}

// Returns 1 only when a is strictly later than b, so the order of the arguments matters.
int QcsArray::NeedUpdate(const std::string& a, const std::string& b) {
  return StampOf(a) > StampOf(b) ? 1 : 0;
}

// These getters create their folder on each call and end in "/", so callers append a file name
// directly. GetQcsListFile only builds a path.
std::string QcsArray::GetQcsHistory() { return Folder(STDGlobeInfo()->GetQcStore() + "History/"); }
std::string QcsArray::GetQcsHistorySetup() { return Folder(GetQcsHistory() + "Setup/"); }
std::string QcsArray::GetQcsDownLoad() {
  return Folder(STDGlobeInfo()->GetQcStore() + "DownLoad/");
}
std::string QcsArray::GetQcsCache() { return Folder(STDGlobeInfo()->GetQcStore() + "Cache/"); }
std::string QcsArray::GetQcsListFile() { return STDGlobeInfo()->GetQcStore() + "QcStore.lst"; }
