// Member names go through the writer's escaping as values do: every name a script can
// give a table member reads back the same through an independent JSON parser.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <string>

#include "QuorView/JsonWriter.h"

TEST(JsonNamesTest, NamesNeedingEscapesReadBackWhole) {
  const std::string names[] = {"a\"b", "back\\slash", "line\nbreak", "tab\tstop", "\x01\x1f",
                               "\xE5\x90\x8D\xE7\xA7\xB0", "/slash", ""};
  Json::Value object(Json::objectValue);
  int n = 0;
  for (const std::string& name : names) object[name] = ++n;
  const std::string text = JsonWriter().write(object);
  // The written names carry no raw control character or unescaped quote.
  for (char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << text;
  EXPECT_NE(text.find("\"a\\\"b\":"), std::string::npos) << text;
  EXPECT_NE(text.find("\"back\\\\slash\":"), std::string::npos) << text;
  EXPECT_NE(text.find("\"line\\nbreak\":"), std::string::npos) << text;

  Json::Value back;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string err;
  ASSERT_TRUE(r->parse(text.data(), text.data() + text.size(), &back, &err)) << err << text;
  ASSERT_TRUE(back.isObject());
  EXPECT_EQ(back.size(), std::size(names));
  n = 0;
  for (const std::string& name : names) {
    ASSERT_TRUE(back.isMember(name)) << name;
    EXPECT_EQ(back[name].asInt(), ++n) << name;
  }
}
