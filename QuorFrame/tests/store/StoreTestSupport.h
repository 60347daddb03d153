#pragma once
// A loopback store for the store tests: a catalogue and packages served by
// TinyHttpServer, the store server setting pointed at it, a private package folder,
// and zip files made in memory (hostile ones by hand).
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/QcsArray.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/ZipKit.h"
#include "QuorTestUtil.h"
#include "TinyHttpServer.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace storetest {

namespace fs = std::filesystem;

inline void SetStoreSetting(const char* key, const std::string& value) {
  plat::WritePrivateProfileString(CQcStoreSite::kSection, key, value.c_str(),
                                  FrameGlobeInfo()->GetSettFile().c_str());
}

// A deflated zip of the given (name, bytes) entries; a name ending in "/" is a folder.
inline std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string path = quortest::FreshDir("zip") + "/p.zip";
  HZIP h = CreateZipZ(path, 0, ZIP_FILENAME);
  for (const auto& [name, data] : entries) {
    if (!name.empty() && name.back() == '/')
      ZipAdd(h, name, "", 0, ZIP_FOLDER);
    else
      ZipAdd(h, name, data, 0, ZIP_MEMORY);
  }
  CloseZipZ(h);
  return quortest::ReadFile(path);
}

inline unsigned long Crc32(const std::string& data) {
  unsigned long crc = 0xFFFFFFFFul;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFul;
}

// A stored archive with exactly the given names; unixMode (non-zero) marks an entry
// made on Unix with those mode bits (0120777 for a symbolic link).
struct RawEntry {
  std::string name, data;
  unsigned unixMode = 0;
};
inline std::string HandMadeZip(const std::vector<RawEntry>& entries) {
  auto u16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& s, unsigned long v) {
    u16(s, v & 0xFFFF);
    u16(s, (v >> 16) & 0xFFFF);
  };
  std::string body, central;
  for (const RawEntry& e : entries) {
    const unsigned long crc = Crc32(e.data);
    const unsigned long offset = body.size();
    body += "PK\3\4";
    u16(body, 20), u16(body, 0), u16(body, 0), u16(body, 0), u16(body, 0x21);
    u32(body, crc), u32(body, e.data.size()), u32(body, e.data.size());
    u16(body, e.name.size()), u16(body, 0);
    body += e.name + e.data;
    central += "PK\1\2";
    u16(central, e.unixMode ? (3u << 8) | 20 : 20), u16(central, 20), u16(central, 0),
        u16(central, 0);
    u16(central, 0), u16(central, 0x21);
    u32(central, crc), u32(central, e.data.size()), u32(central, e.data.size());
    u16(central, e.name.size()), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0);
    u32(central, static_cast<unsigned long>(e.unixMode) << 16), u32(central, offset);
    central += e.name;
  }
  std::string end = "PK\5\6";
  u16(end, 0), u16(end, 0), u16(end, entries.size()), u16(end, entries.size());
  u32(end, central.size()), u32(end, body.size()), u16(end, 0);
  return body + central + end;
}

// One catalogue line with the zip's published size and SHA-256.
inline std::string Line(const std::string& id, const std::string& name, const std::string& ver,
                        const std::string& zip, const std::string& group = std::string()) {
  return id + "|" + name + "|" + ver + "||" + (group.empty() ? id : group) + "|" +
         std::to_string(zip.size()) + "|" + CAutoUpdater::Sha256Hex(zip);
}

class LoopbackStore {
 public:
  LoopbackStore() {
    fs::remove_all(STDGlobeInfo()->GetQcStore());
    packages = quortest::FreshDir("packages") + "/";
    STDGlobeInfo()->SetDownload(packages);
    SetStoreSetting(CQcStoreSite::kServerKey, server.Url(""));
    SetStoreSetting(CQcStoreSite::kTimeoutKey, "");
    SetStoreSetting(CQcStoreSite::kTrustAllKey, "");
    SetStoreSetting(CQcStoreSite::kUncheckedKey, "");
    plat::RemoveProfileEntries(FrameGlobeInfo()->GetSettFile(), CQcStoreSite::kTrustedSection,
                               nullptr);
  }
  void Catalogue(const std::vector<std::string>& lines, const std::string& eol = "\n") {
    std::string text;
    for (const std::string& l : lines) text += l + eol;
    server.Serve("/qcstore/list.txt", text);
  }
  void Package(const std::string& key, const std::string& zip) {
    server.Serve("/qcstore/qcdown.php?key=" + key + "&downmode=1", zip);
  }
  void Package(const std::string& key, const quortest::TinyHttpServer::Response& r) {
    server.Serve("/qcstore/qcdown.php?key=" + key + "&downmode=1", r);
  }
  QcsArray Local() const {
    QcsArray l;
    QcsArray::GetLocalQcsList(l);
    return l;
  }
  // Every file below the store folder and the package folder, relative and sorted.
  static std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (!fs::is_directory(it->symlink_status()))
        out.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Every entry below root, relative: folders end in "/" and map to "", files to their
  // bytes, links to "-> " and their target.
  static std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string rel = fs::relative(it->path(), root).generic_string();
      const fs::file_status st = it->symlink_status();
      if (fs::is_symlink(st))
        out[rel] = "-> " + fs::read_symlink(it->path()).string();
      else if (fs::is_directory(st))
        out[rel + "/"] = "";
      else
        out[rel] = quortest::ReadFile(it->path().string());
    }
    return out;
  }

  quortest::TinyHttpServer server;
  std::string packages;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

}  // namespace storetest
