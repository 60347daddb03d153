// The registration table of the office and echo functions.
#include "QuorFrame/CRunJSOffice.h"

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

// Ties script-callable names to the static handlers of CRunJSOffice and takes them out again. init
// walks the table in order, registers each row with the STDGlobeInfo object under a "QC_" prefix
// and records the name it gets back. close deletes by that record, so it has no effect until init
// has run. The record is one list shared by init, close and RegisteredNames.
struct Row {
  const char* shortName;
  // Takes and returns nothing: a handler reads its parameters from the STDGlobeInfo object and
  // leaves its results there.
  void (*handler)();
};

// Registration order is part of the contract: a later module registering one of these
// names replaces it, and close removes exactly what init recorded.
const Row kRows[] = {
    {"SaveWmfImage", &CRunJSOffice::SaveWmfImage},
    {"wordOpen", &CRunJSOffice::wordOpen},
    {"wordInsert", &CRunJSOffice::wordInsert},
    {"wordSave", &CRunJSOffice::wordSave},
    {"wordAdd", &CRunJSOffice::wordAdd},
    {"wordReplace", &CRunJSOffice::wordReplace},
    {"wordAddImage", &CRunJSOffice::wordAddImage},
    {"wordReplaceImage", &CRunJSOffice::wordReplaceImage},
    {"wordFont", &CRunJSOffice::wordFont},
    {"excelOpen", &CRunJSOffice::excelOpen},
    {"excelSave", &CRunJSOffice::excelSave},
    {"excelSaveAs", &CRunJSOffice::excelSaveAs},
    {"excelGet", &CRunJSOffice::excelGet},
    {"excelSet", &CRunJSOffice::excelSet},
    {"excelSetCur", &CRunJSOffice::excelSetCur},
    {"excelImage", &CRunJSOffice::excelImage},
    {"excelRange", &CRunJSOffice::excelRange},
    {"excelFind", &CRunJSOffice::excelFind},
    {"tableOpen", &CRunJSOffice::tableOpen},
    {"tableGet", &CRunJSOffice::tableGet},
    {"tableSet", &CRunJSOffice::tableSet},
    {"tableMerge", &CRunJSOffice::tableMerge},
    {"tableUnMerge", &CRunJSOffice::tableUnMerge},
    {"tableRowCol", &CRunJSOffice::tableRowCol},
    {"tableRowHei", &CRunJSOffice::tableRowHei},
    {"tableColWid", &CRunJSOffice::tableColWid},
    {"tableSetV", &CRunJSOffice::tableSetV},
    {"tableGetV", &CRunJSOffice::tableGetV},
    {"tableFix", &CRunJSOffice::tableFix},
    {"tableImage", &CRunJSOffice::EmptyFunction},
    {"tableDraw", &CRunJSOffice::EmptyFunction},
    {"tableEdit", &CRunJSOffice::EmptyFunction},
    {"excel2table", &CRunJSOffice::EmptyFunction},
    {"table2excel", &CRunJSOffice::EmptyFunction},
    {"scriptOpen", &CRunJSOffice::EmptyFunction},
    {"scriptGet", &CRunJSOffice::EmptyFunction},
    {"scriptSet", &CRunJSOffice::EmptyFunction},
    {"scriptRun", &CRunJSOffice::EmptyFunction},
    {"echoText", &CRunJSOffice::echoText},
    {"echoImage", &CRunJSOffice::echoImage},
    {"echoOpen", &CRunJSOffice::echoOpen},
    {"echoSave", &CRunJSOffice::EmptyFunction},
    {"echoReplace", &CRunJSOffice::EmptyFunction},
    {"Add3DFile", &CRunJSOffice::InsertFile},
    {"ConvertFile", &CRunJSOffice::ConvertFile},
};

std::vector<std::string>& Names() {
  // Built on first use, so a caller that runs during static initialisation still finds a
  // constructed list.
  static std::vector<std::string> names;
  return names;
}

}  // namespace

CRunJSOffice::~CRunJSOffice() = default;

// Keeps a name registered where there is no work to do; it sets no result of its own.
void CRunJSOffice::EmptyFunction() {}

void CRunJSOffice::init() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  // The name AddFunction returns is stored, not the one passed in, so close asks for what was
  // registered. The row "wordOpen", for example, is passed in as "QC_wordOpen".
  for (const Row& row : kRows)
    Names().push_back(globe->AddFunction(std::string("QC_") + row.shortName, row.handler, 0));
}

void CRunJSOffice::close() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  for (const std::string& name : Names()) globe->DelFunction(name, 0);
}

const std::vector<std::string>& CRunJSOffice::RegisteredNames() { return Names(); }
