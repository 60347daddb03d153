// QCSTORE and QCS against a store on this machine: the store window, the catalogue
// listed twenty lines at a time, and a package opened by its exact ID before any name
// that merely contains the answer.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "TinyHttpServer.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

int& StoreOpened() {
  static int n = 0;
  return n;
}

class QcStore : public qctest::HostFixture {
 protected:
  void SetUp() override {
    qctest::HostFixture::SetUp();
    host.ClearOutput();
    file = FrameGlobeInfo()->GetSettFile();
    hadServer = plat::ReadProfileString(file, CQcStoreSite::kSection, CQcStoreSite::kServerKey, server);
    plat::WritePrivateProfileString(CQcStoreSite::kSection, CQcStoreSite::kServerKey,
                                    store.Url("").c_str(), file.c_str());
    previous = STDGlobeInfo()->FindFunction("QC_OpenQcStore");
    StoreOpened() = 0;
    STDGlobeInfo()->AddFunction("QC_OpenQcStore", [] { ++StoreOpened(); }, 0);
  }
  void TearDown() override {
    plat::WritePrivateProfileString(CQcStoreSite::kSection, CQcStoreSite::kServerKey,
                                    hadServer ? server.c_str() : nullptr, file.c_str());
    if (previous)
      STDGlobeInfo()->AddFunction("QC_OpenQcStore", previous, 0);
    else
      STDGlobeInfo()->DelFunction("QC_OpenQcStore", 0);
    qctest::HostFixture::TearDown();
  }
  // A catalogue of packages "id|name", each with a published size and digest.
  void Catalogue(const std::vector<std::pair<std::string, std::string>>& packages) {
    const std::string zip = "not fetched";
    std::string text;
    for (const auto& [id, name] : packages)
      text += id + "|" + name + "|1.0||" + id + "|" + std::to_string(zip.size()) + "|" +
              CAutoUpdater::Sha256Hex(zip) + "\n";
    store.Serve("/qcstore/list.txt", text);
  }
  // The package keys asked for, in order.
  std::vector<std::string> Downloads() {
    std::vector<std::string> keys;
    for (const std::string& r : store.Requests()) {
      const size_t at = r.find("qcdown.php?key=");
      if (at == std::string::npos) continue;
      const size_t from = at + 15, to = r.find('&', from);
      keys.push_back(r.substr(from, to - from));
    }
    return keys;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  quortest::TinyHttpServer store;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string file, server;
  bool hadServer = false;
  CSTDGlobeInfo::Function previous = nullptr;
};

TEST_F(QcStore, QcstoreAndAnEmptyAnswerOpenTheStoreWindow) {
  EXPECT_TRUE(host.RunCommand("QCSTORE"));
  EXPECT_EQ(StoreOpened(), 1);
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QCS"));
  EXPECT_EQ(StoreOpened(), 2);
  EXPECT_TRUE(store.Requests().empty()) << "nothing fetched for the window";
}

// 45 packages: the list pauses after the 21st and the 41st line, ends, and the question
// comes again (Esc ends the command).
TEST_F(QcStore, TheCatalogueIsListedTwentyLinesAtATime) {
  std::vector<std::pair<std::string, std::string>> packages;
  for (int i = 0; i < 45; ++i) packages.push_back({"P" + std::to_string(i), "Package " + std::to_string(i)});
  Catalogue(packages);
  host.Input().Type("?\n\n\n\x1b");
  EXPECT_TRUE(host.RunCommand("QCS"));
  const std::string out = host.Output();
  EXPECT_NE(out.find("共计 45 个开始列出"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "按 ENTER 键继续"), 2) << out;
  const size_t pause1 = out.find("按 ENTER 键继续");
  EXPECT_LT(out.find("P20|"), pause1);
  EXPECT_GT(out.find("P21|"), pause1);
  EXPECT_NE(out.find("P44|"), std::string::npos);
  EXPECT_NE(out.find("列表结束。"), std::string::npos);
  EXPECT_EQ(Count(out, "访问QuorvidQuorcode商店"), 2) << "asked again after the list";
  EXPECT_TRUE(Downloads().empty());
  EXPECT_EQ(StoreOpened(), 0);
}

// An exact ID opens that package even when another's name holds the same text; a name
// held by one package opens it; held by several, they are listed and nothing opens; no
// match opens the store window.
TEST_F(QcStore, AnExactIdComesBeforeANameThatHoldsIt) {
  Catalogue({{"12", "Wall"}, {"7", "Ramp 12 m"}, {"8", "Ramp 14 m"}, {"9", "Stair"}});
  struct Case {
    const char* typed;
    std::vector<std::string> downloads;
    int store;
  } cases[] = {{"12\n", {"12"}, 0},
               {"Stair\n", {"9"}, 0},
               {"Ramp\n\x1b", {}, 0},
               {"Bridge\n", {}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = Downloads().size();
    StoreOpened() = 0;
    host.ClearOutput();
    host.Input().Clear();
    host.Input().Type(c.typed);
    EXPECT_TRUE(host.RunCommand("QCS"));
    const std::vector<std::string> all = Downloads();
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.downloads) << host.Output();
    EXPECT_EQ(StoreOpened(), c.store);
  }
}

}  // namespace
