// Store catalogues (a server's answer) and the local list of installed packages: any
// bytes read as both, through the same steps the store takes; the parsed lists are
// queried for updates, written, and must read back to the same entries.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/QcsArray.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

void Query(const QcsArray& list) {
  std::vector<std::string> names;
  list.GetDataList(names, 0);
  for (std::size_t i = 0; i < list.size() && i < 32; ++i) {
    const QcsItem& it = list[i];
    list.NeedUpdateByID(it.m_sID, it.m_sVer);
    QcsArray::VersionDouble(it.m_sVer);
    it.GetValidPathVer();
    CQcStoreSite::IsValidKey(it.m_sID);
    CQcStoreSite::IsValidZipName(it.m_sName);
    CQcStoreSite::UrlEncode(it.m_sID);
  }
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  const std::string hash = CAutoUpdater::Sha256Hex("package bytes");
  QcsArray list;
  list.SetStringArray({"d1|Demo|2020-1-1 10:00||grp|13|" + hash, "d2|Demo|2020-1-1 10:01||grp",
                       "k|N|2020-1-2 3:04|/p/Tools/?/p/Tools/a.qcf?|k|1234|" + hash,
                       "x|路网|2030-1-1 1:00||x"});
  std::vector<std::string> lines;
  list.GetStringArray(lines);
  std::string catalogue;
  for (const std::string& l : lines) catalogue += l + "\r\n";
  quorfuzz::Seed("catalogue.txt", catalogue);
  const std::string path = quorfuzz::ScratchDir() + "/seed.lst";
  if (list.SaveFile(path)) {
    std::string bytes;
    if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("saved.lst", bytes);
  }
  quorfuzz::Seed("short.txt", "abc|Demo|2019-3-15 14:20||g1\r\n|||||\r\nc|C|2019-1-2 2:00\r\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // As a catalogue answer.
  const std::string text =
      CAutoUpdater::BodyText(std::string(reinterpret_cast<const char*>(data), size), true);
  QcsArray web;
  web.SetStringArray(SplitLines(text));
  Query(web);
  // As a saved list, and as the installed-package list in the store folder.
  const std::string path = quorfuzz::InputFile(data, size, "input.lst");
  QcsArray loaded;
  loaded.LoadFile(path);
  Query(loaded);
  const std::string listFile = QcsArray::GetQcsListFile();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(listFile).parent_path(), ec);
  if (!plat::WriteFileAtomic(listFile, bytes)) return 0;
  QcsArray local;
  QcsArray::GetLocalQcsList(local);
  Query(local);
  // One write may normalise what a damaged list held (line ends, marks, control bytes);
  // from then on the list must come back as it was written. A list whose first key
  // begins with the byte-order mark's character is not one the store writes (keys are
  // plain names): its reader takes that character for the file's mark each time.
  if (!local.empty() && local[0].m_sID.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
  QcsArray once;
  if (!QcsArray::SetLocalQcsList(local)) return 0;
  QcsArray::GetLocalQcsList(once);
  if (!QcsArray::SetLocalQcsList(once)) return 0;
  QcsArray twice;
  QcsArray::GetLocalQcsList(twice);
  if (twice != once) __builtin_trap();
  return 0;
}
