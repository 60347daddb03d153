// The table of office and echo functions: names, order and the calling convention.
#include <gtest/gtest.h>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

const std::vector<std::string> kNames = {
    "SaveWmfImage", "wordOpen",         "wordInsert",  "wordSave",    "wordAdd",      "wordReplace",
    "wordAddImage", "wordReplaceImage", "wordFont",    "excelOpen",   "excelSave",    "excelSaveAs",
    "excelGet",     "excelSet",         "excelSetCur", "excelImage",  "excelRange",   "excelFind",
    "tableOpen",    "tableGet",         "tableSet",    "tableMerge",  "tableUnMerge", "tableRowCol",
    "tableRowHei",  "tableColWid",      "tableSetV",   "tableGetV",   "tableFix",     "tableImage",
    "tableDraw",    "tableEdit",        "excel2table", "table2excel", "scriptOpen",   "scriptGet",
    "scriptSet",    "scriptRun",        "echoText",    "echoImage",   "echoOpen",     "echoSave",
    "echoReplace",  "Add3DFile",        "ConvertFile"};

TEST(OfficeFunctionTable, FortyFiveNamesInTableOrder) {
  STDGlobeInfo();  // the libraries start with the settings object
  const std::vector<std::string>& names = CRunJSOffice::RegisteredNames();
  ASSERT_GE(names.size(), kNames.size());
  for (size_t i = 0; i < kNames.size(); ++i) EXPECT_EQ(names[i], "QC_" + kNames[i]) << i;
  // The echo function for models is registered under its short name only.
  EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_InsertFile"), 0);
}

TEST(OfficeFunctionTable, EmptyFunctionsAnswerNothingGettersTheirValueAndTheOthersOneOrZero) {
  for (const char* name :
       {"tableImage", "tableDraw", "tableEdit", "excel2table", "table2excel", "scriptOpen",
        "scriptGet", "scriptSet", "scriptRun", "echoSave", "echoReplace"}) {
    EXPECT_EQ(STDGlobeInfo()->RunFunction(std::string("QC_") + name, "x", "y"), 1) << name;
    EXPECT_EQ(STDGlobeInfo()->GetResultCount(), 0) << name;
  }
  for (const std::string& name : kNames) {
    if (name.rfind("echo", 0) == 0 || name == "Add3DFile" || name == "ConvertFile")
      continue;  // echo output's own
    if (name.rfind("script", 0) == 0 || name == "tableImage" || name == "tableDraw" ||
        name == "tableEdit" || name == "excel2table" || name == "table2excel")
      continue;
    EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_" + name, "x", "y"), 1) << name;
    // Outside a run: getters answer the empty text as their value, the others "0".
    const bool getter = name == "tableGet" || name == "tableGetV" || name == "excelGet" ||
                        name == "excelRange" || name == "excelFind";
    EXPECT_EQ(STDGlobeInfo()->GetResult(0), getter ? "" : "0") << name;
  }
}

TEST(OfficeFunctionTable, CloseRemovesTheNamesAndInitBringsThemBack) {
  STDGlobeInfo();
  CRunJSOffice::close();
  EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_tableGet", "0", "0"), 0);
  EXPECT_EQ(STDGlobeInfo()->GetResultCount(), 0);
  // Registered again as the library does at start: the office names first.
  CRunJSOffice::init();
  // Closed first so that the library's record of its names holds each once.
  CRunJImage::close();
  CRunJImage::init();
  EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_tableGet", "0", "0"), 1);
  EXPECT_EQ(STDGlobeInfo()->GetResultCount(), 1);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "");  // outside a run: no value
}

}  // namespace
