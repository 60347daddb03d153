/*
 * Checks how catalogue text becomes store items and how those items are looked up, compared and
 * saved. One line, with fields split by bars, is parsed into a QcsItem; a QcsArray holds the items
 * and answers queries by ID, name and group. The network tests build a LoopbackStore first,
 * because its constructor points the store settings at a local server, and then read the catalogue
 * through GetWebQcsList. That call reports failure both by returning 0 and through messages caught
 * by the store's UI recorder. The last tests cover the checks on URLs, keys and zip names.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "QuorFrame/DownloadOptions.h"
#include "QuorFrame/QcsArray.h"
#include "QuorStd/BillRecord.h"
#include "StoreTestSupport.h"
#include "TinyHttpsServer.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"

namespace {

using storetest::LoopbackStore;

// Parsing fills gaps and writing makes them explicit: a line with three fields has no group, so
// the ID stands in, and "abc|Demo|2019-3-15 14:20" is written back with "||abc" added. Each "?" in
// the file field is a separator, so "a.qcf?T\\?" gives three entries, the last one empty.
TEST(QcsItem, TextFormReadsAndWritesBack) {
  struct Case {
    const char* line;
    const char* id;
    const char* guid;
    std::vector<std::string> files;
    // Expected GetString result, with at least five fields: an empty line comes back as four bars.
    const char* written;
  } cases[] = {
      {"abc|Demo|2019-3-15 14:20", "abc", "abc", {}, "abc|Demo|2019-3-15 14:20||abc"},
      {"abc|Demo|2019-3-15 14:20|a.qcf?T\\?|g1",
       "abc",
       "g1",
       {"a.qcf", "T\\", ""},
       "abc|Demo|2019-3-15 14:20|a.qcf?T\\?|g1"},
      // A CR LF file must not leave the CR in the group key.
      {"abc|Demo|2019-3-15 14:20||g1\r", "abc", "g1", {}, "abc|Demo|2019-3-15 14:20||g1"},
      {"", "", "", {}, "||||"},
  };
  for (const Case& c : cases) {
    QcsItem item;
    item.SetString(c.line);
    EXPECT_EQ(item.m_sID, c.id) << c.line;
    EXPECT_EQ(item.m_sGuid, c.guid) << c.line;
    EXPECT_EQ(item.m_aFile, c.files) << c.line;
    EXPECT_EQ(item.GetString(), c.written) << c.line;
  }
  QcsItem item;
  item.SetString("abc|Demo|2019-3-15 14:20");
  EXPECT_DOUBLE_EQ(item.m_dVer, QcsArray::VersionDouble("2019-3-15 14:20"));
  // The space and the colon both turn into hyphens, so the stamp can be part of a path.
  EXPECT_EQ(item.GetValidPathVer(), "2019-3-15-14-20");
}

TEST(QcsItem, PublishedSizeAndHashAreReadOnlyWhenWellFormed) {
  const std::string hash(64, 'a');
  QcsItem item;
  item.SetString("k|N|2020-1-2 3:04||k|1234|" + hash);
  EXPECT_EQ(item.m_nSize, 1234);
  EXPECT_EQ(item.m_sSha256, hash);
  EXPECT_EQ(item.GetString(), "k|N|2020-1-2 3:04||k|1234|" + hash);
  // Reuses the filled item, so this also proves that a second SetString clears the old size and
  // hash. "12x" is refused as a whole rather than read as 12; -1 then means no published size, and
  // the text form drops both fields.
  item.SetString("k|N|2020-1-2 3:04||k|12x|zz");
  EXPECT_EQ(item.m_nSize, -1);
  EXPECT_EQ(item.m_sSha256, "");
  EXPECT_EQ(item.GetString(), "k|N|2020-1-2 3:04||k");
}

// NeedUpdate(a, b) gives 1 only if a is strictly later than b. Fields count as numbers, not text:
// "2019-3-16 0:00" beats "2019-3-15 23:59". An empty stamp is older than a real one.
TEST(QcsArray, NewerMeansALaterMinuteAcrossHoursDaysAndYears) {
  struct Case {
    const char *a, *b;
    int newer;
  } cases[] = {
      {"2019-3-15 14:21", "2019-3-15 14:20", 1},  // one minute
      {"2019-3-15 14:22", "2019-3-15 14:20", 1},
      {"2019-3-15 14:20", "2019-3-15 14:20", 0},
      {"2019-3-15 14:19", "2019-3-15 14:20", 0},
      {"2019-3-15 15:00", "2019-3-15 14:59", 1},  // next hour
      {"2019-3-16 0:00", "2019-3-15 23:59", 1},   // next day
      {"2020-1-1 0:00", "2019-12-31 23:59", 1},   // next year
      {"2019-3-15 14:20", "", 1},
      {"", "2019-3-15 14:20", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QcsArray::NeedUpdate(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

// A stamp passes through a double and must return to the same minute, without zero padding:
// "2024-12-31 0:1" stays as it is.
TEST(QcsArray, VersionNumbersGoBackToTheirStamps) {
  for (const char* stamp : {"2019-3-15 14:20", "2019-3-15 23:59", "2024-12-31 0:1", "2001-1-1 9:9"})
    EXPECT_EQ(QcsArray::VersionString(QcsArray::VersionDouble(stamp)), stamp);
  EXPECT_EQ(QcsArray::VersionDouble(""), 0.0);
  // Zero is written in a padded form, unlike the stamps above, so only its shape is checked.
  EXPECT_TRUE(
      std::regex_match(QcsArray::VersionString(0), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)")));
}

// NeedUpdateByID returns an index, or -1 when nothing is newer; 0 is therefore a valid hit and
// must not be tested as false. For "a", group "g" is searched: b and c tie at 1:01 and the earlier
// one, index 1, wins. The later "x" is in another group and is ignored.
TEST(QcsArray, NewestReleaseOfAGroup) {
  QcsArray w;
  w.SetStringArray({"a|A|2019-1-1 1:00||g", "b|B|2019-1-1 1:01||g", "c|C|2019-1-1 1:01||g",
                    "x|X|2030-1-1 1:00||x", "g|G|2018-1-1 1:00||g"});
  EXPECT_EQ(w.GetGuidByID("a"), "g");
  // An unknown ID comes back unchanged as its own group.
  EXPECT_EQ(w.GetGuidByID("nope"), "nope");
  EXPECT_EQ(w.NeedUpdateByID("a", ""), 1);  // the first of the two newest
  EXPECT_EQ(w.NeedUpdateByID("a", "2019-1-1 1:00"), 1);
  EXPECT_EQ(w.NeedUpdateByID("a", "2019-1-1 1:01"), -1);
  EXPECT_EQ(w.NeedUpdateByID("g", "2017-1-1 1:00"),
            1);  // an ID absent as group still matches by key
  EXPECT_EQ(w.NeedUpdateByID("nope", ""), -1);
}

TEST(QcsArray, LookUpsAndEdits) {
  QcsArray w;
  w.SetStringArray({"a|A|2019-1-1 1:00", "", "b|B|2019-1-2 1:00", "\r"});
  ASSERT_EQ(w.GetSize(), 2);  // empty lines are no packages
  EXPECT_EQ(w.GetIDByName("B"), "b");
  std::string id = "keep";
  // This overload returns a found flag and leaves the caller's string untouched on a miss.
  EXPECT_EQ(w.GetIDByName("Z", id), 0);
  EXPECT_EQ(id, "keep");
  EXPECT_EQ(w.GetVerByID("b"), "2019-1-2 1:00");
  std::vector<std::string> names;
  // The result is a success flag, not the count of names.
  EXPECT_EQ(w.GetDataList(names, 0), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(w.SetIDByName("B", "bb", 0), 1);
  EXPECT_EQ(w.Find("bb"), 1);
  // An unknown name is appended, yet the return is 0; 1 means an existing item got the new ID.
  EXPECT_EQ(w.SetIDByName("New", "n", 0), 0);
  EXPECT_EQ(w.GetSize(), 3);
  // An item added this way has no group, whereas a parsed line falls back to its ID.
  EXPECT_EQ(w[2].m_sGuid, "");
  w.DelItemByName("A");
  EXPECT_EQ(w.Find("a"), -1);
}

TEST(QcsArray, UrlQueryPairs) {
  BillRecord r;
  // "c" has no "=" and is dropped; "d=2=3" splits at the first "=" only.
  QcsArray::GetUrlParam("a?b=1&c&d=2=3", r);
  ASSERT_EQ(r.GetSize(), 2);
  EXPECT_EQ(r.GetAt(0).m_sName, "b");
  EXPECT_EQ(r.GetAt(0).m_sValue, "1");
  EXPECT_EQ(r.GetAt(1).m_sName, "d");
  EXPECT_EQ(r.GetAt(1).m_sValue, "2=3");
  // The record is not cleared between calls: an empty query adds nothing, so the two earlier pairs
  // remain.
  QcsArray::GetUrlParam("a?", r);
  EXPECT_EQ(r.GetSize(), 2);
}

TEST(QcsArray, CatalogueFileAndArchiveRoundTrip) {
  QcsArray a;
  a.m_sHeader = "header";
  a.SetStringArray({"a|甲|2019-1-1 1:00|x.qcf?|g", "b|B|2019-1-2 1:00"});
  const std::string path = quortest::FreshDir("cat") + "/c.lst";
  ASSERT_EQ(a.SaveFile(path), 1);
  QcsArray b;
  ASSERT_EQ(b.LoadFile(path), 1);
  EXPECT_EQ(b.m_sHeader, "header");
  EXPECT_EQ(b, a);
  EXPECT_EQ(b[0].m_aFile, (std::vector<std::string>{"x.qcf", ""}));

  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    ASSERT_EQ(a.ESerialize(ar), 1);
    // Close before the bytes are copied, so that buffered output has reached the memory file.
    ar.Close();
  }
  const std::string bytes = file.ToString();
  QcsArray c;
  plat::CMemFile in(bytes.data(), bytes.size());
  plat::CArchive ar(&in, plat::CArchive::load);
  ASSERT_EQ(c.ESerialize(ar), 1);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c[0].m_aFile, a[0].m_aFile);
  // Every cut of the archive is a failed read, never a crash.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
    QcsArray d;
    plat::CMemFile part(bytes.data(), cut);
    plat::CArchive pa(&part, plat::CArchive::load);
    EXPECT_EQ(d.ESerialize(pa), 0) << cut;
  }
}

// Two of the five lines survive: "../b" is no valid key, and the blank line and the bare bars have
// none. Item "a" stays but loses its file list, so a server cannot name local paths through it.
TEST(QcsArray, OnlineCatalogueIgnoresFileListsEmptyLinesAndBadKeys) {
  LoopbackStore store;
  store.server.Serve("/qcstore/list.txt",
                     "a|A|2019-1-1 1:00|../../victim.txt?/etc/x?|g\r\n\r\n../b|B|2019-1-1 1:00\r\n"
                     "c|C|2019-1-2 2:00\r\n|||||\r\n");
  QcsArray w;
  ASSERT_EQ(QcsArray::GetWebQcsList(w), 1);
  ASSERT_EQ(w.GetSize(), 2);
  EXPECT_EQ(w[0].m_sID, "a");
  EXPECT_TRUE(w[0].m_aFile.empty());
  EXPECT_EQ(w[0].m_sGuid, "g");
  EXPECT_EQ(w[1].m_sID, "c");
  EXPECT_EQ(w[1].m_sGuid, "c");
}

TEST(QcsArray, ADeadCatalogueServerIsReportedAfterTheTimeout) {
  LoopbackStore store;
  // Must follow the store's construction, which blanks this key.
  storetest::SetStoreSetting(CQcStoreSite::kTimeoutKey, "1");
  quortest::TinyHttpServer::Response hang;
  hang.hang = true;
  store.server.Serve("/qcstore/list.txt", hang);
  QcsArray w;
  EXPECT_EQ(QcsArray::GetWebQcsList(w), 0);
  EXPECT_TRUE(w.empty());
  ASSERT_EQ(store.ui.messages.size(), 1u);
  EXPECT_EQ(store.ui.messages[0].text,
            "无法读取商店目录：" + store.server.Url("/qcstore/list.txt"));
}

// A store on https is verified: refused with the system's authorities alone, read once
// the configuration names the authority that signed it; a cancel in the progress stops
// the read.
TEST(QcsArray, AnHttpsStoreIsReadOnlyWithATrustedAuthorityAndCanBeCancelled) {
  LoopbackStore store;
  quortest::TinyHttpsServer secure(quortest::FreshDir("storetls"));
  secure.Serve("/qcstore/list.txt", "a|A|2019-1-1 1:00||g\r\n");
  storetest::SetStoreSetting(CQcStoreSite::kServerKey, secure.Url(""));
  const std::string cfg = STDGlobeInfo()->GetCfgsFile();
  QcsArray w;
  EXPECT_EQ(QcsArray::GetWebQcsList(w), 0);
  ASSERT_EQ(store.ui.messages.size(), 1u);
  // Nothing was served: the connection was refused before a request got through.
  EXPECT_EQ(secure.Served(), 0);

  ASSERT_TRUE(plat::WritePrivateProfileString(DownloadOptions::kSection, "CAFile",
                                              secure.CaFile().c_str(), cfg.c_str()));
  ASSERT_EQ(QcsArray::GetWebQcsList(w), 1);
  ASSERT_EQ(w.GetSize(), 1);
  EXPECT_EQ(w[0].m_sID, "a");
  ASSERT_FALSE(store.ui.progress.empty());
  EXPECT_TRUE(store.ui.progress.back().ended);

  // Drops the earlier refusal message, so the check below sees only the cancelled read.
  store.ui.messages.clear();
  store.ui.cancelProgressAtStep = 0;
  EXPECT_EQ(QcsArray::GetWebQcsList(w), 0);
  EXPECT_TRUE(store.ui.messages.empty());  // a cancel is the person's own doing
  // A null key removes the whole section; LoopbackStore does not reset this file, so the authority
  // would otherwise carry over into later tests.
  plat::WritePrivateProfileString(DownloadOptions::kSection, nullptr, nullptr, cfg.c_str());
}

// Scheme, host and port must all match, with the scheme in either case. The store's address inside
// a query does not count, and a user name before the host is refused.
TEST(CQcStoreSite, OnlyTheConfiguredServerIsTheStore) {
  LoopbackStore store;
  const std::string port = std::to_string(store.server.Port());
  struct Case {
    std::string url;
    bool store;
  } cases[] = {
      {"http://127.0.0.1:" + port + "/qcstore/qcdown.php?key=a", true},
      {"HTTP://127.0.0.1:" + port + "/x", true},
      {"http://127.0.0.1:" + std::to_string(store.server.Port() + 1) + "/qcstore/qcdown.php",
       false},
      {"https://127.0.0.1:" + port + "/qcstore/qcdown.php", false},
      {"http://evil.example/qcstore/qcdown.php?x=http://127.0.0.1:" + port, false},
      {"http://u@127.0.0.1:" + port + "/qcstore/qcdown.php", false},
      {"file:///qcstore/qcdown.php", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CQcStoreSite::IsStoreUrl(c.url), c.store) << c.url;
  // An empty result means the address is acceptable. Plain http passes for localhost but not for a
  // remote host, and credentials are refused even with https.
  EXPECT_EQ(CQcStoreSite::ServerProblem("https://store.example"), "");
  EXPECT_EQ(CQcStoreSite::ServerProblem("http://localhost:8080"), "");
  EXPECT_NE(CQcStoreSite::ServerProblem("http://store.example"), "");
  EXPECT_NE(CQcStoreSite::ServerProblem("https://user:pw@store.example"), "");
  // LoopbackStore::Package serves this same path and query, so the two must change together.
  EXPECT_EQ(CQcStoreSite::PackageUrl("a-b_1"),
            store.server.Url("/qcstore/qcdown.php?key=a-b_1&downmode=1"));
}

TEST(CQcStoreSite, KeysAndZipNamesAreBareNames) {
  for (const char* k : {"abc", "A-1_b"}) EXPECT_TRUE(CQcStoreSite::IsValidKey(k)) << k;
  // A key goes into the download URL as it is: "a&b=c" would add a second parameter.
  for (const char* k : {"", "a&b=c", "a/b", "a b", "../x", "a%20"})
    EXPECT_FALSE(CQcStoreSite::IsValidKey(k)) << k;
  for (const char* z : {"demo.zip", "道路 工具-1.ZIP", "a_b.c.zip"})
    EXPECT_TRUE(CQcStoreSite::IsValidZipName(z)) << z;
  // Separators, a colon, a leading dot, ".." and other extensions are refused, so the name cannot
  // lead out of its folder.
  for (const char* z : {"../x.zip", "a/b.zip", "a\\b.zip", ".zip", "x.exe", "/abs.zip", "a..zip",
                        "c:x.zip", ".h.zip"})
    EXPECT_FALSE(CQcStoreSite::IsValidZipName(z)) << z;
}

}  // namespace
