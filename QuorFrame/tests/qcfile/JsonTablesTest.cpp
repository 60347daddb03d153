#include <cstdlib>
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
  EXPECT_EQ(ReadFile(dir + "/seq.json"), "[1,2,3]\n");
  // Members sorted by key, "null" written as the empty key, a nested empty table as [],
  // and Chinese text as UTF-8 bytes.
  EXPECT_EQ(ReadFile(dir + "/rec.json"), "{\"\":4,\"a\":[],\"b\":\"北京\"}\n");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "[1,2,3]");
  EXPECT_EQ(lines.back(), "[]");
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.json"));
}

// Numbers read back the same in another JSON reader; a table with both list and named
// members, or a list with gaps, keeps every member as an object keyed by text.
TEST_F(JsonTables, NumbersAndMixedTablesReadBackInAnotherReader) {
  const std::string dir = FreshDir("json-peer");
  ASSERT_EQ(Run({"readTable({114.4, 3, -0.1, 1e-300, 2^53, 0.1 + 0.2}, 'nums')",
                 "readTable({10, 20, name = 'x', sub = {1, nil, 3}}, 'mixed')",
                 "print(qc('table2json', 'nums', 'nums.json'))",
                 "print(qc('table2json', 'mixed', 'mixed.json'))",
                 "print(qc('json2table', 'back', 'mixed.json'))",
                 "local t = writeTable('back') show(t['1'], t['2'], t.name, t.sub['1'], t.sub['3'])"},
                dir + "/s.qcf"),
            1)
      << out.m_sError;
  // Each JSON text ends in a line feed, so print shows an empty line after it.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "[114.4,3,-0.1,1e-300,9007199254740992,0.30000000000000004]");
  EXPECT_EQ(lines[2], "{\"1\":10,\"2\":20,\"name\":\"x\",\"sub\":{\"1\":1,\"3\":3}}");
  EXPECT_EQ(lines[4], "1");
  EXPECT_EQ(lines[5], "10|20|x|1|3");
  const std::string check = dir + "/peer.txt";
  const std::string cmd =
      "/usr/bin/python3 -c \"import json, sys\n"
      "n = json.load(open(sys.argv[1]))\n"
      "print(n == [114.4, 3, -0.1, 1e-300, 2**53, 0.1 + 0.2], [type(v).__name__ for v in n])\n"
      "print(json.load(open(sys.argv[2])) == {'1': 10, '2': 20, 'name': 'x', 'sub': {'1': 1, '3': 3}})\" " +
      dir + "/nums.json " + dir + "/mixed.json > " + check;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ReadFile(check),
            "True ['float', 'int', 'float', 'float', 'int', 'float']\nTrue\n");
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
