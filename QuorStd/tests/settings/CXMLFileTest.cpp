#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"
#include "platform/Encoding.h"
#include "platform/Process.h"

namespace {

using quortest::ReadFile;
using quortest::WriteFile;

std::string Xml(const std::string& body) { return "<?xml version=\"1.0\"?>\n" + body; }

TEST(CXMLFile, NewDocumentReachesDiskOnlyOnSave) {
  std::string f = quortest::FreshDir("xml") + "/s.xml";
  CXMLFile x(f);
  EXPECT_NE(x.IsValid(), 0);
  pugi::xml_node root;
  ASSERT_EQ(x.GetRootElem(root), 0);
  EXPECT_STREQ(root.name(), "xmlRoot");
  EXPECT_EQ(x.SetData("Setting", "Width", 5), 1);
  EXPECT_EQ(x.SetData("Setting", "Name", "Main"), 1);
  EXPECT_FALSE(std::filesystem::exists(f));
  ASSERT_TRUE(x.save());
  EXPECT_EQ(ReadFile(f), Xml("<xmlRoot>\n"
                             "\t<Setting>\n"
                             "\t\t<Width>5</Width>\n"
                             "\t\t<Name>Main</Name>\n"
                             "\t</Setting>\n"
                             "</xmlRoot>\n"));
  CXMLFile back(f);
  EXPECT_EQ(back.GetData("Setting", "Width", 0), 5);
  EXPECT_EQ(back.GetData("setting", "Width", 0), 0);  // element names keep their case
  EXPECT_EQ(back.GetData("Setting", "Name", std::string()), "Main");
}

TEST(CXMLFile, BlankValuesSurviveTheFile) {
  std::string f = quortest::FreshDir("xml") + "/b.xml";
  CXMLFile x(f);
  ASSERT_EQ(x.SetData("S", "blank", "   "), 1);
  ASSERT_EQ(x.SetData("S", "padded", " a "), 1);
  ASSERT_EQ(x.SetData("S", "next", 3), 1);
  ASSERT_TRUE(x.save());
  CXMLFile back(f);
  EXPECT_EQ(back.GetData("S", "blank", std::string("default")), "   ");
  EXPECT_EQ(back.GetData("S", "padded", std::string()), " a ");
  // The indentation between elements is still no value.
  EXPECT_EQ(back.GetData("S", "next", 0), 3);
}

TEST(CXMLFile, ReadsWalkThePathWritesUse) {
  CXMLFile x(quortest::FreshDir("xml") + "/p.xml");
  ASSERT_EQ(x.SetData("A/B", "k", 3), 1);
  EXPECT_EQ(x.GetData("A/B", "k", 0), 3);
  EXPECT_EQ(x.GetData("A/B/", "k", 0), 3);
  // Not a search anywhere in the document: B alone is no path below the root.
  EXPECT_EQ(x.GetData("B", "k", -1), -1);

  ASSERT_EQ(x.SetData("My Section", "the key", "v"), 1);
  EXPECT_EQ(x.GetData("My Section", "the key", std::string("d")), "v");
  EXPECT_EQ(x.GetData("My_Section", "the_key", std::string("d")), "v");
  std::vector<std::string> names;
  x.GetKeys("My_Section", names);
  EXPECT_EQ(names, std::vector<std::string>{"the_key"});
}

TEST(CXMLFile, TextValues) {
  CXMLFile x(quortest::FreshDir("xml") + "/t.xml");
  ASSERT_EQ(x.SetData("S", "k", "old"), 1);
  ASSERT_EQ(x.SetData("S", "k", ""), 1);
  EXPECT_EQ(x.GetData("S", "k", std::string("default")), "");
  ASSERT_EQ(x.SetData("S", "k", "0"), 1);
  EXPECT_EQ(x.GetData("S", "k", std::string()), "0");
  // Markup in a value is text, not structure.
  ASSERT_EQ(x.SetData("S", "k", "<a>&\"b\"</a>"), 1);
  EXPECT_EQ(x.GetData("S", "k", std::string()), "<a>&\"b\"</a>");
  EXPECT_EQ(x.GetData("S", "missing", 7), 7);
  ASSERT_EQ(x.SetData("S", "n", " 12abc"), 1);
  EXPECT_EQ(x.GetData("S", "n", 7), 12);
}

TEST(CXMLFile, DoublesReadBackExactly) {
  std::string f = quortest::FreshDir("xml") + "/d.xml";
  CXMLFile x(f);
  for (double v : {0.1, 1e-7, 1.0 / 3.0, -2.5e300, 0.0}) {
    ASSERT_EQ(x.SetData("D", "v", v), 1);
    EXPECT_EQ(x.GetData("D", "v", 9.0), v);
  }
  ASSERT_EQ(x.SetData("D", "v", 0.1), 1);
  EXPECT_EQ(x.GetData("D", "v", std::string()), "0.1");
  EXPECT_EQ(x.GetData("D", "missing", 1.2345678), 1.2345678);
  // Texts of the older fixed-decimal form still read.
  ASSERT_EQ(x.SetData("D", "old", "0.100000"), 1);
  EXPECT_EQ(x.GetData("D", "old", 9.0), 0.1);
}

TEST(CXMLFile, Attributes) {
  CXMLFile x(quortest::FreshDir("xml") + "/a.xml");
  ASSERT_EQ(x.SetAttribute("S", "k", "unit", "mm"), 0);
  EXPECT_EQ(x.GetString("S", "k", "d"), "");
  EXPECT_EQ(x.GetAttribute("S", "k", "unit", "m"), "mm");
  EXPECT_EQ(x.GetAttribute("S", "k", "other", "m"), "m");
  EXPECT_EQ(x.GetAttribute("S", "none", "unit", "m"), "m");

  // Setting an attribute leaves the text; setting text leaves the attribute.
  ASSERT_EQ(x.SetString("S", "k", "5"), 0);
  ASSERT_EQ(x.SetAttribute("S", "k", "unit", "cm"), 0);
  std::string value, attr;
  EXPECT_EQ(x.GetNodeValue("S", "k", "d", value, "unit", "m", attr), 0);
  EXPECT_EQ(value, "5");
  EXPECT_EQ(attr, "cm");
  // Element found, attribute missing: -1, the text read, the attribute default kept.
  EXPECT_EQ(x.GetNodeValue("S", "k", "d", value, "scale", "1", attr), -1);
  EXPECT_EQ(value, "5");
  EXPECT_EQ(attr, "1");
  EXPECT_EQ(x.SetNodeValue("S", "k", "6", "scale", "2"), 0);
  EXPECT_EQ(x.GetAttribute("S", "k", "scale", ""), "2");
  EXPECT_EQ(x.SetAttribute("S", "k", "bad name", "v"), -2);
}

TEST(CXMLFile, Lists) {
  CXMLFile x(quortest::FreshDir("xml") + "/l.xml");
  ASSERT_EQ(x.SaveAllDataToXML({"a", "b"}, "S", "L"), 1);
  std::vector<std::string> names;
  x.GetKeys("S", names);
  EXPECT_EQ(names, (std::vector<std::string>{"LnCount", "LItem0", "LItem1"}));
  std::vector<std::string> list{"stale"};
  x.LoadAllDataToXML(list, "S", "L");
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));

  // A damaged count gives no list rather than two billion empty items.
  ASSERT_EQ(x.SetData("S", "LnCount", 2000000000), 1);
  x.LoadAllDataToXML(list, "S", "L");
  EXPECT_TRUE(list.empty());
  x.LoadAllDataToXML(list, "none", "L");
  EXPECT_TRUE(list.empty());

  // Saving over a list replaces its items' texts in place; a key with blanks is mapped
  // as single values are, so both forms read the same elements.
  ASSERT_EQ(x.SaveAllDataToXML({"x", "", "z"}, "S", "L"), 1);
  x.LoadAllDataToXML(list, "S", "L");
  EXPECT_EQ(list, (std::vector<std::string>{"x", "", "z"}));
  ASSERT_EQ(x.SaveAllDataToXML({"p", "q"}, "S", "My L"), 1);
  EXPECT_EQ(x.GetData("S", "My_LItem1", std::string()), "q");
  x.LoadAllDataToXML(list, "S", "My L");
  EXPECT_EQ(list, (std::vector<std::string>{"p", "q"}));
}

TEST(CXMLFile, DeleteSetting) {
  CXMLFile x(quortest::FreshDir("xml") + "/del.xml");
  x.SetData("S", "a", 1);
  x.SetData("S/T", "b", 2);
  x.SetData("U", "c", 3);
  EXPECT_EQ(x.DeleteSetting("S/T", "b"), 0);
  EXPECT_EQ(x.GetData("S/T", "b", -1), -1);
  EXPECT_EQ(x.GetData("S", "a", -1), 1);
  EXPECT_EQ(x.DeleteSetting("S", ""), 0);
  EXPECT_EQ(x.GetData("S", "a", -1), -1);
  EXPECT_EQ(x.DeleteSetting("S", ""), -1);
  EXPECT_EQ(x.DeleteSetting("", ""), -1);  // never the root element
  EXPECT_EQ(x.GetData("U", "c", -1), 3);
  x.DiscardChanges();
  EXPECT_EQ(x.DeleteSetting("U", "c"), -2);
}

TEST(CXMLFile, RefusedPathsAndStates) {
  CXMLFile x(quortest::FreshDir("xml") + "/r.xml");
  // Steps that are no element names, including query syntax, are refused and nothing
  // of the path is created.
  struct Case {
    const char* section;
    const char* key;
  } cases[] = {{"A//B", "k"}, {"", "k"},      {"A", "3D"}, {"A", "k[1]"},
               {"A", "*"},    {"A|//B", "k"}, {"..", "k"}, {"A", "x<y"}};
  for (const auto& c : cases) {
    EXPECT_EQ(x.SetNodeValue(c.section, c.key, "v"), -2) << c.section << "/" << c.key;
    EXPECT_EQ(x.SetData(c.section, c.key, 1), 0);
    EXPECT_EQ(x.GetData(c.section, c.key, std::string("d")), "d");
  }
  std::vector<std::string> names;
  EXPECT_EQ(x.GetKeys("", names), 0);
  EXPECT_TRUE(names.empty());
  pugi::xml_node root;
  x.GetRootElem(root);
  EXPECT_EQ(CXMLFile::GetNodeValue(root), "");
  EXPECT_FALSE(root.first_child());

  CXMLFile none;
  EXPECT_EQ(none.IsValid(), 0);
  EXPECT_EQ(none.SetNodeValue("S", "k", "v"), -2);
  EXPECT_EQ(none.SetData("S", "k", "v"), 0);
  EXPECT_EQ(none.GetData("S", "k", 4), 4);
  EXPECT_EQ(none.GetKeys("S", names), -1);
  EXPECT_EQ(none.GetKeysValue("S", names), -1);
  EXPECT_FALSE(none.save(quortest::FreshDir("xml") + "/none.xml"));
}

TEST(CXMLFile, DamagedFileIsNeverOverwritten) {
  std::string f = quortest::FreshDir("xml") + "/bad.xml";
  const std::string damaged = "<?xml version=\"1.0\"?><xmlRoot><S><k>1</k></S";
  WriteFile(f, damaged);
  CXMLFile x;
  EXPECT_EQ(x.load(f, "xmlRoot"), 1);
  EXPECT_NE(x.IsValid(), 0);
  EXPECT_EQ(x.GetData("S", "k", -1), -1);
  EXPECT_EQ(x.SetNodeValue("S", "k", "2"), -2);
  EXPECT_FALSE(x.save());
  EXPECT_EQ(ReadFile(f), damaged);
  for (const char* bytes : {"", "\xFF\xFE<", "<a><b></a>", "<<<", "<a x='1>"}) {
    WriteFile(f, bytes);
    CXMLFile y;
    EXPECT_EQ(y.load(f, ""), 1) << bytes;
  }
}

// A settings file nests a few levels. One nested far deeper (from elsewhere, or damaged)
// is refused like a file that does not parse, without running out of stack, and is
// never overwritten; a deep but sensible nesting still loads, reads and saves.
TEST(CXMLFile, NestingIsBounded) {
  const auto nested = [](int depth) {
    std::string body = "<xmlRoot><S><k>head ";
    for (int i = 0; i < depth; ++i) body += "<a>";
    body += "tail";
    for (int i = 0; i < depth; ++i) body += "</a>";
    return Xml(body + "</k><n>7</n></S></xmlRoot>");
  };
  const std::string dir = quortest::FreshDir("xml");
  const std::string deep = nested(1000000);
  WriteFile(dir + "/deep.xml", deep);
  CXMLFile x;
  EXPECT_EQ(x.load(dir + "/deep.xml", "xmlRoot"), 1);
  EXPECT_EQ(x.GetData("S", "n", 0), 0);
  EXPECT_FALSE(x.save());
  EXPECT_EQ(ReadFile(dir + "/deep.xml"), deep);

  WriteFile(dir + "/fair.xml", nested(200));
  CXMLFile y;
  ASSERT_EQ(y.load(dir + "/fair.xml", "xmlRoot"), 2);
  EXPECT_EQ(y.GetData("S", "k", std::string()), "head tail");
  ASSERT_EQ(y.SetData("S", "n", 8), 1);
  ASSERT_TRUE(y.save());
  CXMLFile back;
  ASSERT_EQ(back.load(dir + "/fair.xml", "xmlRoot"), 2);
  EXPECT_EQ(back.GetData("S", "k", std::string()), "head tail");
  EXPECT_EQ(back.GetData("S", "n", 0), 8);
}

TEST(CXMLFile, LoadKeepsAnExistingDocument) {
  std::string dir = quortest::FreshDir("xml");
  WriteFile(dir + "/other.xml", "<cfg><S><k>9</k></S></cfg>");
  CXMLFile x(dir + "/first.xml");
  x.SetData("S", "k", 1);
  EXPECT_EQ(x.load(dir + "/other.xml", "cfg"), 0);
  EXPECT_EQ(x.GetData("S", "k", 0), 1);
  x.DiscardChanges();
  EXPECT_EQ(x.IsValid(), 0);
  EXPECT_EQ(x.load(dir + "/other.xml", "ignored"), 2);
  EXPECT_EQ(x.GetData("S", "k", 0), 9);
  // An empty root name gives the default root for a new document.
  CXMLFile y;
  EXPECT_EQ(y.load(dir + "/new.xml", ""), 2);
  pugi::xml_node root;
  ASSERT_EQ(y.GetRootElem(root), 0);
  EXPECT_STREQ(root.name(), "xmlRoot");
}

TEST(CXMLFile, ClearReplacesTheFileOnlyOnSave) {
  std::string f = quortest::FreshDir("xml") + "/c.xml";
  CXMLFile x(f);
  x.SetData("S", "k", 1);
  ASSERT_TRUE(x.save());
  const std::string saved = ReadFile(f);
  x.clear();
  EXPECT_NE(x.IsValid(), 0);
  EXPECT_EQ(x.GetData("S", "k", -1), -1);
  EXPECT_EQ(ReadFile(f), saved);
  ASSERT_TRUE(x.save());
  EXPECT_EQ(ReadFile(f), Xml("<xmlRoot />\n"));
}

TEST(CXMLFile, CopiesShareOneDocument) {
  std::string dir = quortest::FreshDir("xml");
  CXMLFile a(dir + "/share.xml");
  CXMLFile b = a;
  b.SetData("S", "k", 4);
  EXPECT_EQ(a.GetData("S", "k", 0), 4);
  ASSERT_TRUE(a.save(dir + "/elsewhere.xml"));
  EXPECT_EQ(a.GetSaveFilePath(), dir + "/elsewhere.xml");
  EXPECT_EQ(b.GetSaveFilePath(), dir + "/share.xml");
  EXPECT_FALSE(std::filesystem::exists(dir + "/share.xml"));
  EXPECT_EQ(CXMLFile(dir + "/elsewhere.xml").GetData("S", "k", 0), 4);
  EXPECT_FALSE(a.save(dir + "/no/such/dir/x.xml"));
  EXPECT_EQ(a.GetSaveFilePath(), dir + "/elsewhere.xml");
}

TEST(CXMLFile, ChildListsAndNodeSearch) {
  std::string f = quortest::FreshDir("xml") + "/k.xml";
  WriteFile(f,
            "<xmlRoot>"
            "<X><A><C>no</C></A></X>"
            "<A>own<B>1</B><!-- note --><B>2</B></A>"
            "</xmlRoot>");
  CXMLFile x(f);
  std::vector<std::string> names{"kept"}, texts;
  EXPECT_EQ(x.GetKeys("A", names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "#text", "B", "#comment", "B"}));
  EXPECT_EQ(x.GetKeysValue("A", texts), 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"own", "1", " note ", "2"}));
  EXPECT_EQ(x.GetString("A", "", "d"), "own12");  // an element's text takes in its children's
  names.clear();
  EXPECT_EQ(x.GetKeys("Missing", names), 0);
  EXPECT_TRUE(names.empty());

  pugi::xml_node node;
  ASSERT_EQ(x.GetNode("A/B", node), 0);
  EXPECT_EQ(CXMLFile::GetNodeValue(node), "1");
  ASSERT_EQ(x.GetNode("A/C", node), 0);
  EXPECT_EQ(CXMLFile::GetNodeValue(node), "no");
  ASSERT_EQ(x.GetNode("C", node), 0);
  EXPECT_EQ(x.GetNode("X/B", node), -1);
  EXPECT_EQ(x.GetNode("A/*", node), -1);
  EXPECT_EQ(x.GetNode("//B", node), -1);

  // The walk itself: steps by element name from a start node.
  pugi::xml_node root;
  x.GetRootElem(root);
  EXPECT_EQ(CXMLFile::GetNodeValue(CXMLFile::FindNode(root, CXMLFile::ParseKeys("X/A/C"), false)),
            "no");
  EXPECT_FALSE(CXMLFile::FindNode(root, {"X", "Q"}, false));
  EXPECT_EQ(CXMLFile::ParseKeys("a b/c/"), (std::vector<std::string>{"a_b", "c"}));
  EXPECT_EQ(CXMLFile::ParseKeys("a//b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(CXMLFile, ReadsCodePage936AndKeepsComments) {
  std::string f = quortest::FreshDir("xml") + "/gbk.xml";
  const std::string zhong = "\xE4\xB8\xAD\xE6\x96\x87";
  WriteFile(f,
            plat::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<xmlRoot><!--c--><S><k>" +
                            zhong + "</k></S></xmlRoot>"));
  CXMLFile x(f);
  EXPECT_EQ(x.GetData("S", "k", std::string()), zhong);
  ASSERT_TRUE(x.save());
  EXPECT_EQ(ReadFile(f),
            Xml("<xmlRoot>\n\t<!--c-->\n\t<S>\n\t\t<k>" + zhong + "</k>\n\t</S>\n</xmlRoot>\n"));
  // Elements named in Chinese are element names too.
  ASSERT_EQ(x.SetData(zhong, zhong, 1), 1);
  EXPECT_EQ(x.GetData(zhong, zhong, 0), 1);
}

// What another XML reader makes of a saved file: Python's parser, strict about XML 1.0,
// prints each element's text and attributes, or fails.
std::string PeerRead(const std::string& path, int& exitCode) {
  static const char* kScript =
      "import sys, xml.etree.ElementTree as ET\n"
      "for e in ET.parse(sys.argv[1]).getroot().iter():\n"
      "    print(ascii(e.tag), ascii(e.text), ascii(sorted(e.attrib.items())))\n";
  plat::Process p;
  if (!p.Start({"/usr/bin/python3", "-c", kScript, path})) {
    exitCode = -1;
    return std::string();
  }
  std::string out;
  while (!p.OutputClosed())
    if (p.Read(out, 1000) < 0) break;
  exitCode = p.Wait();
  return out;
}

TEST(CXMLFile, SavedFilesAreWellFormedAndKeepEveryText) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  const std::string kGbk = "\xD6\xD0\xCE\xC4";  // "中文" in code page 936
  struct Case {
    const char* key;
    std::string text;
    std::string back;  // what this reader gives after a reload
    const char* peer;  // what the peer reads, when it must read the same
  };
  const std::vector<Case> cases = {
      {"Ctl",
       std::string("a\x01"
                   "b\x08\x0B\x0C\x1F"
                   "c\x7F"),
       "", nullptr},
      {"Cr", "one\r\ntwo\rthree\n\tend", "", "'one\\r\\ntwo\\rthree\\n\\tend'"},
      {"NonChar", "x\xEF\xBF\xBEy\xEF\xBF\xBFz", "", nullptr},
      // The escape character itself, alone and before what looks like a code.
      {"Esc",
       "p\xEF\xB7\x90q\xEF\xB7\x90"
       "A\xEF\xB7\x90",
       "", nullptr},
      {"Han", kGbk, "\xE4\xB8\xAD\xE6\x96\x87", "'\\u4e2d\\u6587'"},
      {"Plain", "a < b & \"c\" > d", "", "'a < b & \"c\" > d'"},
  };
  std::string f = quortest::FreshDir("xml") + "/ctl.xml";
  {
    CXMLFile x(f);
    for (const Case& c : cases) ASSERT_EQ(x.SetData("S", c.key, c.text), 1) << c.key;
    ASSERT_EQ(x.SetAttribute("S", "Attr", "v",
                             std::string("1\x02"
                                         "2\r\n3\t")),
              0);
    ASSERT_EQ(x.SetData(kGbk, "k", "v"), 1);  // an element name in code page 936
    ASSERT_TRUE(x.save());
    // The document in memory keeps its texts as they were set.
    EXPECT_EQ(x.GetString("S", "Ctl", ""), cases[0].text);
  }
  int code = 0;
  std::string peer = PeerRead(f, code);
  ASSERT_EQ(code, 0) << peer << ReadFile(f);
  for (const Case& c : cases) {
    if (c.peer) {
      EXPECT_NE(peer.find("'" + std::string(c.key) + "' " + c.peer), std::string::npos)
          << c.key << "\n"
          << peer;
    }
  }
  EXPECT_NE(peer.find("\n'\\u4e2d\\u6587' "), std::string::npos) << peer;  // the element name
  EXPECT_NE(peer.find("('v', '1"), std::string::npos) << peer;

  CXMLFile back(f);
  for (const Case& c : cases)
    EXPECT_EQ(back.GetString("S", c.key, "?"), c.back.empty() ? c.text : c.back) << c.key;
  EXPECT_EQ(back.GetAttribute("S", "Attr", "v", "?"), std::string("1\x02"
                                                                  "2\r\n3\t"));
  EXPECT_EQ(back.GetString("\xE4\xB8\xAD\xE6\x96\x87", "k", "?"), "v");

  // Saved again, the file is the same: what load took back is escaped the same way.
  std::string first = ReadFile(f);
  ASSERT_TRUE(back.save());
  EXPECT_EQ(ReadFile(f), first);
}

}  // namespace
