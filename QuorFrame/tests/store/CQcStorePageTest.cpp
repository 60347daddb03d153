/*
 * Checks what CQcStorePage derives from two package lists, the store's and the local one, without
 * loading a page. Both lists are filled from "id|name|stamp" lines, some with a group key at the
 * end. Comparing the two decides which ids go into the address and which action link a package
 * gets.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorFrame/CQcStorePage.h"
#include "StoreTestSupport.h"

namespace {

TEST(CQcStorePage, PackageListNamesCurrentAndOutdatedPackages) {
  storetest::LoopbackStore store;
  QcsArray web, local;
  web.SetStringArray({"a|A|2020-1-1 1:00", "b|B|2020-1-1 1:00||gb", "b2|B|2020-1-1 1:01||gb"});
  const std::string page = CQcStoreSite::Server() + "/qcstore/index.php";
  EXPECT_EQ(CQcStorePage::MyQcUrl(page + "#myqc", web, local),
            page + "?viewmode=1&myqcs=&needupdate=");
  // Package a has the store's stamp and counts as current. b stands at 1:00 while b2 of the same
  // group gb is at 1:01, so b needs an update. c is not in the store's list and appears in neither
  // parameter.
  local.SetStringArray({"a|A|2020-1-1 1:00", "b|B|2020-1-1 1:00||gb", "c|C|2020-1-1 1:00"});
  EXPECT_EQ(CQcStorePage::MyQcUrl(page + "#myqc", web, local),
            page + "?viewmode=1&myqcs=a&needupdate=b");
}

TEST(CQcStorePage, PagesEscapeCatalogueTextAndLinkOnlyToTheStore) {
  storetest::LoopbackStore store;
  QcsArray web, local;
  web.SetStringArray({"x|<img src=http://evil/x>&<a href=\"http://evil/qcdown.php\">|2020-1-1 1:00",
                      "y|道路工具|2020-1-2 1:00"});
  local.SetStringArray({"y|道路工具|2020-1-1 1:00"});
  const std::string index = CQcStoreSite::Server() + "/qcstore/index.php";
  const std::string all = CQcStorePage::Html(index, web, local, "/pk/<dir>/");
  EXPECT_EQ(all.find("<img"), std::string::npos);
  EXPECT_EQ(all.find("href=\"http://evil"), std::string::npos);
  EXPECT_NE(all.find("&lt;img src=http://evil/x&gt;&amp;"), std::string::npos);
  EXPECT_NE(all.find("/pk/&lt;dir&gt;/"), std::string::npos);
  // Every link of the page is an address on the store server.
  for (std::size_t at = all.find("href=\""); at != std::string::npos;
       at = all.find("href=\"", at + 1))
    EXPECT_EQ(all.compare(at + 6, CQcStoreSite::Server().size(), CQcStoreSite::Server()), 0)
        << all.substr(at, 80);
  // The installed, outdated package offers its update; the other its installation.
  EXPECT_NE(all.find(CQcStorePage::Escape(CQcStorePage::ActionUrl(web[1], "update"))),
            std::string::npos);
  // ActionUrl gives the plain address and the page carries it escaped, so the search text must go
  // through Escape too.
  EXPECT_NE(all.find(CQcStorePage::Escape(CQcStorePage::ActionUrl(web[0], "down"))),
            std::string::npos);
  EXPECT_EQ(CQcStorePage::ZipNameOf(web[0]), "x.zip");
  EXPECT_EQ(CQcStorePage::ZipNameOf(web[1]), "道路工具.zip");

  // The address alone selects this view: y is named in needupdate and is listed, x is named
  // nowhere.
  const std::string mine =
      CQcStorePage::Html(index + "?viewmode=1&myqcs=&needupdate=y", web, local, "/pk/");
  EXPECT_NE(mine.find("道路工具"), std::string::npos);
  EXPECT_EQ(mine.find("evil"), std::string::npos);  // not listed in this view
}

}  // namespace
