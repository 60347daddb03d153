// The text forms of lists write every item, also when a text holds the separator it is
// joined with: such a text loses the separator's characters (the texts after it keep
// their places), the caller gets their count and the diagnostic hook names them. A
// number array first tries an equal number text without the separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/JButtonArray.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

struct Case {
  const char* what;
  std::function<std::string(int*)> write;
  std::string text;  // what is written
  int lost;          // texts written without the separator's characters
  // Reads the text back and shows what came out.
  std::function<std::string(const std::string&)> read;
  std::string readBack;
};

std::string ParsedDoubles(const std::string& text, const std::string& sep) {
  CDoubleArray a;
  a.SetDataByString(text, sep);
  return a.GetDataToString(" ");
}

std::string ParsedInts(const std::string& text, const std::string& sep) {
  CIntArray a;
  a.SetDataByString(text, sep);
  return a.GetDataToString(" ");
}

std::string Item(const std::string& text, const std::string& sep) {
  BillItem b;
  b.SetValue(text, sep);
  return b.m_sName + "/" + b.m_sValue + "/" + b.m_sInfo;
}

std::string Button(const std::string& text, const std::string& sep) {
  CJButtonParam b;
  b.SetString(text, sep);
  return b.m_sName + "/" + b.m_sCommand + "/" + b.m_sCaption + "/" + b.m_sBitmap + "/" +
         b.m_sBitmap2 + "/" + b.m_sInfo;
}

BillRecord Record(const std::vector<BillItem>& items) {
  BillRecord r;
  for (const BillItem& b : items) r.push_back(b);
  return r;
}

CJButtonParam Sample() { return CJButtonParam("N", "C", "M", "B2", "B", ""); }

JButtonArray Buttons(const std::vector<std::string>& forms) {
  JButtonArray bar;
  for (const std::string& f : forms) {
    bar.push_back(CJButtonParam());
    bar.back().SetString(f, "|");
  }
  return bar;
}

std::vector<Case> Cases() {
  return {
      {"doubles, decimal point as separator",
       [](int* n) {
         return CDoubleArray{1.5, 2}.GetDataToString(".", n);
       },
       "15e-1.2", 0, [](const std::string& t) { return ParsedDoubles(t, "."); }, "1.5 2"},
      {"doubles, signs and small values",
       [](int* n) {
         return CDoubleArray{-0.25, 3, 0.5}.GetDataToString(".", n);
       },
       "-25e-2.3.5e-1", 0, [](const std::string& t) { return ParsedDoubles(t, "."); }, "-0.25 3 0.5"},
      {"doubles, minus as separator",
       [](int* n) {
         return CDoubleArray{1, -2}.GetDataToString("-", n);
       },
       "1-2", 1, [](const std::string& t) { return ParsedDoubles(t, "-"); }, "1 2"},
      {"doubles, no separator",
       [](int* n) {
         return CDoubleArray{1, 2}.GetDataToString("", n);
       },
       "12", 0, nullptr, ""},
      {"ints, minus as separator",
       [](int* n) {
         return CIntArray{1, -2}.GetDataToString("-", 0, n);
       },
       "1-2", 1, [](const std::string& t) { return ParsedInts(t, "-"); }, "1 2"},
      {"ints, a digit as separator",
       [](int* n) {
         return CIntArray{12, 3}.GetDataToString("2", 0, n);
       },
       "123", 1, [](const std::string& t) { return ParsedInts(t, "2"); }, "1 3"},
      {"ints, range mark as separator: the run is written value by value",
       [](int* n) {
         return CIntArray{1, 2, 5}.GetDataToString("~", 1, n);
       },
       "1~2~5", 0, [](const std::string& t) { return ParsedInts(t, "~"); }, "1 2 5"},
      {"bill item, separator in the value",
       [](int* n) { return BillItem("a", "1,5", "x,y").GetValue(",", n); }, "a,15,x,y", 1,
       [](const std::string& t) { return Item(t, ","); }, "a/15/x,y"},
      {"bill item, name running into a longer separator",
       [](int* n) { return BillItem("a=|", "1", "").GetValue("=|=", n); }, "a=|=1=|=", 1,
       [](const std::string& t) { return Item(t, "=|="); }, "a/1/"},
      {"bill item, '#' before '##'",
       [](int* n) { return BillItem("a#", "1", "").GetValue("##", n); }, "a##1##", 1,
       [](const std::string& t) { return Item(t, "##"); }, "a/1/"},
      {"bill record, item separator in a value",
       [](int* n) {
         return Record({{"a", "1;2", ""}, {"b", "3", "i"}}).GetDataString(";", ",", n);
       },
       "a,12,;b,3,i", 1, nullptr, ""},
      {"bill record, item separator in the last information text",
       [](int* n) {
         return Record({{"a", "1", "x;y"}}).GetDataString(";", ",", n);
       },
       "a,1,xy", 1, nullptr, ""},
      {"bill record, field separator in a name and a value",
       [](int* n) {
         return Record({{"a,b", "1,2", ""}}).GetDataString(";", ",", n);
       },
       "ab,12,", 2, nullptr, ""},
      {"bill record, one field of every item",
       [](int* n) {
         return Record({{"a,b", "1", ""}, {"c", "2", ""}}).GetDataString(0, ",", n);
       },
       "ab,c", 1, nullptr, ""},
      {"bill record, item forms as a list",
       [](int* n) {
         std::vector<std::string> list;
         Record({{"ok", "1", ""}, {"a|b", "2", ""}}).GetDataList(list, 9, "|", n);
         return list.size() == 2 ? list[0] + " " + list[1] : std::string();
       },
       "ok|1| ab|2|", 1, nullptr, ""},
      {"button, '|' in the caption",
       [](int* n) {
         CJButtonParam b = Sample();
         b.m_sCaption = "A|B";
         return b.GetString("|", n);
       },
       "N|M|AB|B|B2|", 1, [](const std::string& t) { return Button(t, "|"); }, "N/M/AB/B/B2/"},
      {"button, '#' before '##'",
       [](int* n) {
         CJButtonParam b = Sample();
         b.m_sName = "x#";
         return b.GetString("##", n);
       },
       "x##M##C##B##B2##", 1, [](const std::string& t) { return Button(t, "##"); }, "x/M/C/B/B2/"},
      {"tool-bar header, '|' in the title",
       [](int* n) {
         JButtonArray bar;
         bar.m_sName = "N";
         bar.m_sGroup = "G";
         bar.m_sTitle = "a|b";
         bar.m_sInfo = "0";
         return bar.GetString(n);
       },
       "***N|G||ab||0", 1, nullptr, ""},
      {"button list, '#' at the end of a form",
       [](int* n) {
         return Buttons({"a|b|||x|i#", "c|d"}).GetArrayString(n);
       },
       "a|b|||x|i##c|d||||", 1,
       [](const std::string& t) {
         JButtonArray back;
         back.GetArrayByCString(t);
         return back.size() == 2 ? back[0].m_sInfo + "/" + back[1].m_sName : std::string();
       },
       "i/c"},
      {"button list, '|' and '##' in texts",
       [](int* n) {
         JButtonArray bar = Buttons({"a|b|c", "x|y"});
         bar[0].m_sCaption = "c|x##";
         return bar.GetArrayString(n);
       },
       "a|b|cx|||##x|y||||", 2, nullptr, ""},
  };
}

TEST(SeparatedForms, EveryItemIsWrittenAndWhatCouldNotBeHeldIsReported) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ui.diagnostics.clear();
    int lost = -1;
    std::string text = c.write(&lost);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(lost, c.lost);
    // The hook hears of every loss and of nothing else.
    EXPECT_EQ(ui.diagnostics.empty(), c.lost == 0);
    if (c.lost) {
      ASSERT_FALSE(ui.diagnostics.empty());
      EXPECT_NE(ui.diagnostics[0].find("separator"), std::string::npos) << ui.diagnostics[0];
    }
    if (c.read) {
      EXPECT_EQ(c.read(text), c.readBack);
    }
    // The forms without a count give the same text.
    EXPECT_EQ(c.write(nullptr), text);
  }
}

}  // namespace
