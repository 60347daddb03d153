// Script variable tables through JSON values, the compact writer and JSON files.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <memory>

#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JsonVar.h"
#include "QuorView/JsonWriter.h"
#include "UiRecorder.h"

namespace {

// Base for the two helpers below: they start from a number of value 0 and then change the type, so
// a text or a table built here carries m_dValue 0.
JsonVar Num(const std::string& name, int keyKind, double v) {
  JsonVar var;
  var.m_sName = name;
  var.m_nKeyKind = keyKind;
  var.m_nType = JsonVar::kNumber;
  var.m_dValue = v;
  return var;
}

JsonVar Text(const std::string& name, int keyKind, const std::string& s) {
  JsonVar var = Num(name, keyKind, 0);
  var.m_nType = JsonVar::kText;
  var.m_sValue = s;
  return var;
}

// The entries of an initializer list are const while the variable list takes them by non-const
// reference, so each one is copied before it is added. With no entries the list handed over is
// empty, and the table ends up without a child list.
JsonVar Table(const std::string& name, int keyKind, std::initializer_list<JsonVar> entries) {
  JsonVar var = Num(name, keyKind, 0);
  var.m_nType = JsonVar::kTable;
  JsonVarArray list;
  for (const JsonVar& e : entries) {
    JsonVar copy = e;
    list.Add(copy);
  }
  var.SetVarArray(list);
  return var;
}

// Only the child list is handed on, so the name and key kind of var itself never show in the text.
// The return value is ignored: where no table comes out, the untouched Json::Value prints as null.
std::string WriteTable(JsonVar& var) {
  Json::Value v;
  J3DFile::table2JsonValue(var.m_pChildren.get(), v);
  return JsonWriter().write(v);
}

// Checks with EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns a JsonVar.
JsonVar ParseText(const std::string& text) {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string err;
  EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &err)) << err;
  JsonVar var;
  EXPECT_EQ(1, J3DFile::JsonValue2table(var, v));
  return var;
}

TEST(JsonWriterTest, WritesCompactTextInByteOrder) {
  struct Case {
    const char* json;
    const char* written;
  } cases[] = {
      {"null", "null\n"},
      {"[1,-2,true,false,null]", "[1,-2,true,false,null]\n"},
      {"{\"b\":1,\"a\":[],\"B\":{}}", "{\"B\":{},\"a\":[],\"b\":1}\n"},
      // Reals as the shortest text that reads back the same.
      {"0.1", "0.1\n"},
      {"114.4", "114.4\n"},
      {"0.30000000000000004", "0.30000000000000004\n"},
      {"1.0", "1.0\n"},
      {"1e300", "1e+300\n"},
      {"4.9406564584124654e-324", "5e-324\n"},
      {"\"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\\u0001\\u001f\"", "\"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\\u0001\\u001F\"\n"},
      {"\"\xE4\xB8\xAD\xE6\x96\x87\"", "\"\xE4\xB8\xAD\xE6\x96\x87\"\n"},
  };
  for (const Case& c : cases) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string text = c.json;
    ASSERT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, nullptr)) << c.json;
    EXPECT_EQ(c.written, JsonWriter().write(v)) << c.json;
  }
  // JSON has no literal for these three. NaN turns into null, and an infinity into a number far
  // beyond the range of a double, which keeps its sign.
  EXPECT_EQ("null", JsonWriter::RealText(std::nan("")));
  EXPECT_EQ("1e+9999", JsonWriter::RealText(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-1e+9999", JsonWriter::RealText(-std::numeric_limits<double>::infinity()));
}

TEST(JsonWriterTest, CodePage936TextBecomesUtf8) {
  // "中文" in code page 936: jsoncpp's own writer turns these bytes into wrong escapes.
  Json::Value v(std::string("\xD6\xD0\xCE\xC4"));
  // D6 D0 becomes E4 B8 AD and CE C4 becomes E6 96 87. The four source bytes are not valid UTF-8,
  // unlike the Chinese text in the cases above, which passes through unchanged.
  EXPECT_EQ("\"\xE4\xB8\xAD\xE6\x96\x87\"\n", JsonWriter().write(v));
}

using JsonCommaLocaleTest = quortest::CommaLocaleTest;

// A decimal comma would do silent damage here: [2,5] is still valid JSON, but with two elements in
// place of one.
TEST_F(JsonCommaLocaleTest, RealsKeepTheDecimalPoint) {
  Json::Value v(Json::arrayValue);
  v.append(2.5);
  EXPECT_EQ("[2.5]\n", JsonWriter().write(v));
}

// Only a list without gaps is an array; indexes mixed with names, or a list with gaps,
// make an object keyed by their texts, so no member is lost. Whole numbers are integers.
TEST(JsonTablesTest, OnlyDenseListsAreArrays) {
  JsonVar list = Table("", JsonVar::kUnset,
                       {Num("1", JsonVar::kArrayElement, 1), Num("2", JsonVar::kArrayElement, 114.4),
                        Num("3", JsonVar::kArrayElement, -2.5e-7)});
  EXPECT_EQ("[1,114.4,-2.5e-07]\n", WriteTable(list));

  JsonVar mixed = Table("", JsonVar::kUnset,
                        {Num("1", JsonVar::kArrayElement, 1), Text("x", JsonVar::kObjectMember, "t")});
  EXPECT_EQ("{\"1\":1,\"x\":\"t\"}\n", WriteTable(mixed));

  // Index 2 is absent. Written as an array, the 3 would move to the second place, so the indexes
  // are kept as member names.
  JsonVar sparse = Table("", JsonVar::kUnset,
                         {Num("1", JsonVar::kArrayElement, 1), Num("3", JsonVar::kArrayElement, 3)});
  EXPECT_EQ("{\"1\":1,\"3\":3}\n", WriteTable(sparse));

  // The entry named "null" is written under the empty name, the reverse of reading, where an empty
  // name becomes "null". The table without children is written as [], since nothing tells whether
  // it was a list or an object.
  JsonVar obj = Table("", JsonVar::kUnset,
                      {Num("b", JsonVar::kObjectMember, 2), Text("null", JsonVar::kArrayElement, "e"),
                       Table("a", JsonVar::kObjectMember, {})});
  EXPECT_EQ("{\"\":\"e\",\"a\":[],\"b\":2}\n", WriteTable(obj));

  // Beyond 2^53 a whole number is a real again, written so that it reads back exactly.
  JsonVar big = Table("", JsonVar::kUnset, {Num("1", JsonVar::kArrayElement, 1e300),
                                             Num("2", JsonVar::kArrayElement, 9007199254740992.0)});
  EXPECT_EQ("[1e+300,9007199254740992]\n", WriteTable(big));

  // The key kind decides between array and object. With the only child's kind unset neither is
  // chosen, and the result stays null.
  JsonVar unset = Table("", JsonVar::kUnset, {Num("a", JsonVar::kUnset, 1)});
  EXPECT_EQ("null\n", WriteTable(unset));
  EXPECT_EQ(0, J3DFile::table2JsonValue(nullptr, *std::make_unique<Json::Value>()));
}

TEST(JsonTablesTest, JsonValuesBecomeVariables) {
  // Sorted by bytes the names are "", e, f, n, s, which is why the list n is looked up at index 3
  // below, although it is second in the text.
  JsonVar var = ParseText("{\"\":null,\"n\":[true,false,3,0.5],\"s\":\"x\",\"e\":{},\"f\":[]}");
  ASSERT_EQ(JsonVar::kTable, var.m_nType);
  ASSERT_TRUE(var.m_pChildren);
  JsonVarArray& c = *var.m_pChildren;
  ASSERT_EQ(5, c.GetSize());
  // Members in byte order; the empty name reads as "null".
  EXPECT_EQ("null", c[0].m_sName);
  EXPECT_EQ(JsonVar::kText, c[0].m_nType);
  // A JSON null is kept as a text with the value "null", so after reading it looks the same as the
  // string "null".
  EXPECT_EQ("null", c[0].m_sValue);
  EXPECT_EQ(JsonVar::kObjectMember, c[0].m_nKeyKind);
  EXPECT_EQ("e", c[1].m_sName);
  EXPECT_EQ(JsonVar::kTable, c[1].m_nType);
  EXPECT_FALSE(c[1].m_pChildren);
  EXPECT_EQ("n", c[3].m_sName);
  ASSERT_TRUE(c[3].m_pChildren);
  const JsonVarArray& n = *c[3].m_pChildren;
  ASSERT_EQ(4, n.GetSize());
  // Booleans turn into the numbers 1 and 0 and are written back as such, not as true and false.
  EXPECT_EQ(1.0, n[0].m_dValue);
  EXPECT_EQ(0.0, n[1].m_dValue);
  EXPECT_EQ(3.0, n[2].m_dValue);
  EXPECT_EQ(0.5, n[3].m_dValue);
  EXPECT_EQ(JsonVar::kArrayElement, n[0].m_nKeyKind);
  // Elements that were read have no index text as their name, unlike those built with Num("1",
  // ...); their place in the list is enough for WriteTable to make an array of them again.
  EXPECT_EQ("", n[0].m_sName);
  // Written back: null as the text "null", true as 1, {} and [] as [].
  EXPECT_EQ("{\"\":\"null\",\"e\":[],\"f\":[],\"n\":[1,0,3,0.5],\"s\":\"x\"}\n",
            WriteTable(var));
}

TEST(JsonTablesTest, FileRoundTripKeepsTheTree) {
  const std::string dir = quortest::FreshDir("json");
  const std::string path = dir + "/t.json";
  JsonVar var = Table("root", JsonVar::kUnset,
                      {Text("名称", JsonVar::kObjectMember, "中文\n"),
                       Table("pts", JsonVar::kObjectMember,
                             {Num("1", JsonVar::kArrayElement, 0.1), Num("2", JsonVar::kArrayElement, -3)})});
  const std::string text = J3DFile::table2JsonValue(var, path);
  // "pts" starts with 0x70 and the Chinese name with 0xE5, so the entry added second is written
  // first. The same order holds after reading: index 0 is the list and index 1 the text. The name
  // "root" is not in the file.
  EXPECT_EQ("{\"pts\":[0.1,-3],\"名称\":\"中文\\n\"}\n", text);
  EXPECT_EQ(text, quortest::ReadFile(path));

  JsonVar back;
  // Set beforehand to show that reading replaces the value and children but leaves the variable's
  // own name and key kind alone.
  back.m_sName = "kept";
  back.m_nKeyKind = JsonVar::kObjectMember;
  ASSERT_EQ(1, J3DFile::JsonValue2table(back, path));
  EXPECT_EQ("kept", back.m_sName);
  EXPECT_EQ(JsonVar::kObjectMember, back.m_nKeyKind);
  ASSERT_TRUE(back.m_pChildren);
  ASSERT_EQ(2, back.m_pChildren->GetSize());
  EXPECT_EQ("中文\n", (*back.m_pChildren)[1].m_sValue);
  // The tolerance is zero on purpose: the shortest text of a real has to give back the very same
  // double.
  EXPECT_NEAR(0.1, (*(*back.m_pChildren)[0].m_pChildren)[0].m_dValue, 0);
}

TEST(JsonTablesTest, BadFilesChangeNothing) {
  const std::string dir = quortest::FreshDir("json-bad");
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JsonVar var = Text("v", JsonVar::kObjectMember, "before");
  const JsonVar before = var;

  EXPECT_EQ(0, J3DFile::JsonValue2table(var, dir + "/missing.json"));
  // An unclosed object, a doubled comma, a missing colon and a cut-off literal.
  for (const char* bad : {"{\"a\":1", "[1,2,,]", "{\"a\" 1}", "nul"}) {
    quortest::WriteFile(dir + "/bad.json", bad);
    EXPECT_EQ(0, J3DFile::JsonValue2table(var, dir + "/bad.json")) << bad;
    EXPECT_TRUE(var == before) << bad;
  }
  // Nesting beyond the reader's limit is refused, not followed down the stack.
  quortest::WriteFile(dir + "/deep.json", std::string(100000, '['));
  EXPECT_EQ(0, J3DFile::JsonValue2table(var, dir + "/deep.json"));
  EXPECT_TRUE(var == before);
  // One diagnostic for each refusal: the missing file, four malformed ones and the deep one make
  // six. Index 1 is therefore the first malformed file.
  ASSERT_EQ(6u, ui.diagnostics.size());
  EXPECT_NE(std::string::npos, ui.diagnostics[1].find("bad.json")) << ui.diagnostics[1];

  // An empty file is the null document.
  quortest::WriteFile(dir + "/empty.json", "");
  EXPECT_EQ(1, J3DFile::JsonValue2table(var, dir + "/empty.json"));
  // This read succeeds, so the "before" that survived each refusal is now replaced.
  EXPECT_EQ(JsonVar::kText, var.m_nType);
  EXPECT_EQ("null", var.m_sValue);
}

TEST(JsonTablesTest, FailedWriteKeepsTheOldFile) {
  const std::string dir = quortest::FreshDir("json-ro");
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JsonVar var = Table("", JsonVar::kUnset, {Num("a", JsonVar::kObjectMember, 1)});
  // An empty result is the sign of failure; a successful write returns the text, which ends in a
  // line break and so is not empty.
  EXPECT_EQ("", J3DFile::table2JsonValue(var, dir + "/no/such/folder/t.json"));

  const std::string path = dir + "/t.json";
  quortest::WriteFile(path, "old");
  // Takes write permission from the folder, not from t.json itself, so it is creating or replacing
  // an entry in the folder that is barred. The old content has to outlast the attempt.
  ASSERT_EQ(0, ::chmod(dir.c_str(), 0500));
  // Permission bits do not stop root, for whom the write would succeed, so the check is left out
  // there.
  if (::geteuid() != 0) {
    EXPECT_EQ("", J3DFile::table2JsonValue(var, path));
    EXPECT_EQ("old", quortest::ReadFile(path));
  }
  ::chmod(dir.c_str(), 0700);
}

}  // namespace
