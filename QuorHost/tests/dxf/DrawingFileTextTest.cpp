#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/DrawingFileText.h"

namespace {

// The value line the saved file holds for a text of extended data.
std::string SavedValue(const std::string& text) {
  AcDbDatabase db(true, true);
  AcDbRegAppTable* apps = nullptr;
  EXPECT_EQ(db.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  auto* app = new AcDbRegAppTableRecord;
  app->setName("QR_SIZE");
  EXPECT_EQ(apps->add(app), Acad::eOk);
  app->close();
  apps->close();
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  resbuf* rb = acutBuildList(1001, "QR_SIZE", 1000, text.c_str(), 0);
  EXPECT_EQ(line->setXData(rb), Acad::eOk);
  acutRelRb(rb);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(line);
  line->close();
  ms->close();
  const std::string file = quortest::FreshDir("filetext") + "/size.dxf";
  EXPECT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  std::istringstream in(quortest::ReadFile(file));
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (code.find_first_not_of(' ') != std::string::npos &&
        code.substr(code.find_first_not_of(' ')) == "1001" && value == "QR_SIZE") {
      std::getline(in, code);
      std::getline(in, value);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      return value;
    }
  }
  return "<not saved>";
}

TEST(DrawingFileText, MeasuresWhatTheSavedFileHolds) {
  const std::string cases[] = {"plain", "", "Straße 5", "汉字 and \xF0\x9F\x99\x82",
                               std::string(255, 'x')};
  for (const std::string& text : cases) {
    const std::string saved = SavedValue(text);
    EXPECT_EQ(cadhostDrawingFileTextBytes(text.c_str()), saved.size())
        << text << " saved as " << saved;
  }
  EXPECT_EQ(cadhostDrawingFileTextBytes(nullptr), 0u);
}

}  // namespace
