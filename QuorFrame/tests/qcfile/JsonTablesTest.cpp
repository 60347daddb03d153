#include <string>
#include <vector>

#include "QcFileRun.h"
#include "QuorTestUtil.h"

namespace {

using qcfiletest::FileRun;
using quortest::FreshDir;
using quortest::ReadFile;
using quortest::WriteFile;

class JsonTables : public FileRun {};

TEST_F(JsonTables, WritesArraysAndSortedObjectsAsUtf8) {
  const std::string dir = FreshDir("json-write");
  const std::string script = dir + "/s.qcf";
  ASSERT_EQ(Run({"readTable({1, 2, 3}, 'seq')",
                 "readTable({b = '北京', a = {}, null = 4}, 'rec')",
                 "print(qc('table2json', 'seq', 'seq.json'))",
                 "print(qc('table2json', 'rec', 'rec.json'))",
                 "print('[' .. qc('table2json', 'none', 'none.json') .. ']')"},
                script),
            1)
      << out.m_sError;
  EXPECT_EQ(ReadFile(dir + "/seq.json"), "[1.0,2.0,3.0]\n");
  // Members sorted by key, "null" written as the empty key, a nested empty table as [],
  // and Chinese text as UTF-8 bytes.
  EXPECT_EQ(ReadFile(dir + "/rec.json"), "{\"\":4.0,\"a\":[],\"b\":\"北京\"}\n");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "[1.0,2.0,3.0]");
  EXPECT_EQ(lines.back(), "[]");
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.json"));
}

TEST_F(JsonTables, ReadingReplacesTheStoredTableOnlyWhenTheFileParses) {
  const std::string dir = FreshDir("json-read");
  WriteFile(dir + "/good.json", "{\"names\":[\"甲\",\"b\"], \"\": 7}");
  WriteFile(dir + "/broken.json", "{\"names\":[1,2");
  ASSERT_EQ(Run({"print(qc('json2table', 't', 'good.json'))",
                 "local t = writeTable('t')",
                 "show(#t.names, t.names[1], t.names[2], t['null'])",
                 "print(qc('json2table', 't', 'broken.json'))",
                 "print(qc('json2table', 't', 'missing.json'))",
                 // The table read before is still there after both failures.
                 "t = writeTable('t') show(#t.names, t.names[1])",
                 "print(qc('json2table', 'fresh', 'broken.json'))",
                 "print(writeTable('fresh') == nil)"},
                dir + "/s.qcf"),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "2|甲|b|7", "0", "0", "2|甲", "0", "true"}));
}

TEST_F(JsonTables, GeometricErrorIsTheLongestEdgeOverTwenty) {
  ASSERT_EQ(Run({"print(qc('calGeometricError', '0,0,0', '100,40,-10'))",
                 "print(qc('calGeometricError', '5,5,5', '5,5,5'))",
                 "print(qc('calGeometricError', '10,0,0', '0,30,-1'))",
                 "print(qc('calGeometricError', '1,2', 'x'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"5", "0", "1.5", "0.1"}));
}

}  // namespace
