/*
 * Records commented time marks and renders the spans between neighbouring marks as a table, or
 * writes given lines to a debug file. AddSysTime() pushes to two parallel vectors that
 * MessageBox() reads by index and Reset() clears together. A mark holds a monotonic reading for
 * the spans and a wall clock reading for the start column. The CJDebugInfo methods at the end
 * record, show and write nothing.
 */
#include "QuorStd/JTimeTest.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "QuorStd/CJDebugInfo.h"
#include "platform/Entropy.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

const char kHeader[] = "注释\t\t耗时\t开始时间";

// The format must take two long long values, seconds and milliseconds: 1234 gives 1 and 234.
std::string Seconds(long long ms, const char* format) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, ms / 1000, ms % 1000);
  return buf;
}

}  // namespace

void JTimeTest::Reset() {
  m_aComments.clear();
  m_aTimes.clear();
}

std::string JTimeTest::TimeText(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Keeps the remainder positive for times before 1970: -1 ms gives 999, and the seconds below
  // become -1.
  long long msOfSecond = ((ms % 1000) + 1000) % 1000;
  std::time_t secs = static_cast<std::time_t>((ms - msOfSecond) / 1000);
  std::tm utc{};
  // The text is in UTC, whatever the local time zone.
  gmtime_r(&secs, &utc);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d时%02d分%02d秒%lld毫秒", utc.tm_hour, utc.tm_min, utc.tm_sec, msOfSecond);
  return buf;
}

std::string JTimeTest::AddSysTime(const std::string& comment) {
  Mark m{std::chrono::steady_clock::now(), plat::Now()};
  m_aTimes.push_back(m);
  m_aComments.push_back(comment);
  return TimeText(m.wall);
}

std::string JTimeTest::MessageBox(int bShow) {
  std::string text = kHeader;
  if (m_aComments.size() != m_aTimes.size()) return text;
  long long total = 0;
  // The last mark only ends the span before it and gets no row. Writing i + 1 avoids an unsigned
  // wrap when there are no marks.
  for (size_t i = 0; i + 1 < m_aTimes.size(); ++i) {
    long long e = std::chrono::duration_cast<std::chrono::milliseconds>(m_aTimes[i + 1].mono - m_aTimes[i].mono).count();
    total += e;
    text += "\n" + m_aComments[i] + "\t" + Seconds(e, "%lld.%03lld\t秒") + "\t" + TimeText(m_aTimes[i].wall);
  }
  text += Seconds(total, "\n总耗时%lld.%03lld秒");
  if (bShow) plat::Ui().MessageBox(text, "", plat::MB_OK);
  return text;
}

int JTimeTest::OutDebugFile(const std::vector<std::string>& lines, const std::string& file) {
  if (file.empty()) return 0;
  std::string path = file;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path[0] != '/') {
    // Nothing is written next to the program or into the current folder.
    path = plat::DataDir() + "/" + path;
    plat::MakeDirs(std::filesystem::path(path).parent_path().string());
  }
  std::string data;
  for (const std::string& line : lines) data += line + "\r\n";
  if (!plat::WriteFileAtomic(path, data)) {
    char msg[1024];
    std::snprintf(msg, sizeof msg, "Could not open file %s.\n", path.c_str());
    plat::Ui().MessageBox(msg, "", plat::MB_OK);
    return 0;
  }
  return 1;
}

int JTimeTest::OutDebugFile(const std::string& text, const std::string& file) {
  return OutDebugFile(std::vector<std::string>{text}, file);
}

void CJDebugInfo::Reset() {
  m_aComments.clear();
  m_aTimes.clear();
}

std::string CJDebugInfo::AddSysTime(const std::string&) { return std::string(); }

std::string CJDebugInfo::MessageBox(int) { return kHeader; }

int CJDebugInfo::OutDebugFile(const std::vector<std::string>&, const std::string&) { return 0; }

int CJDebugInfo::OutDebugFile(const std::string&, const std::string&) { return 0; }
