#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/DrawingFileText.h"

namespace {

// Drawings whose files hold texts in each way: 1252 (a new drawing), 936 (one with
// Chinese names), UTF-8 (one with a mesh, which only R2010 and later have).
enum class Kind { Latin, Chinese, Utf8 };

// The value line the saved file holds for a text of extended data, and what the measure
// says for that drawing once it was saved.
std::pair<std::string, std::size_t> SavedValue(const std::string& text, Kind kind) {
  AcDbDatabase db(true, true);
  AcDbRegAppTable* apps = nullptr;
  EXPECT_EQ(db.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  auto* app = new AcDbRegAppTableRecord;
  app->setName("QR_SIZE");
  EXPECT_EQ(apps->add(app), Acad::eOk);
  app->close();
  apps->close();
  if (kind == Kind::Chinese) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName("表格文字");
    EXPECT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
  }
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  if (kind == Kind::Utf8) {
    AcGePoint3dArray v;
    v.append(AcGePoint3d(0, 0, 0)), v.append(AcGePoint3d(1, 0, 0)), v.append(AcGePoint3d(0, 1, 0));
    AcArray<int32_t> faces;
    faces.append(3), faces.append(0), faces.append(1), faces.append(2);
    auto* mesh = new AcDbSubDMesh;
    EXPECT_EQ(mesh->setSubDMesh(v, faces, 0), Acad::eOk);
    ms->appendAcDbEntity(mesh);
    mesh->close();
  }
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  resbuf* rb = acutBuildList(1001, "QR_SIZE", 1000, text.c_str(), 0);
  EXPECT_EQ(line->setXData(rb), Acad::eOk);
  acutRelRb(rb);
  ms->appendAcDbEntity(line);
  line->close();
  ms->close();
  const std::string file = quortest::FreshDir("filetext") + "/size.dxf";
  EXPECT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  const std::size_t measured = cadhostDrawingFileTextBytes(text.c_str(), &db);
  std::istringstream in(quortest::ReadFile(file));
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (code.find_first_not_of(' ') != std::string::npos &&
        code.substr(code.find_first_not_of(' ')) == "1001" && value == "QR_SIZE") {
      std::getline(in, code);
      std::getline(in, value);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      return {value, measured};
    }
  }
  return {"<not saved>", measured};
}

TEST(DrawingFileText, MeasuresWhatTheSavedFileHolds) {
  const std::string cases[] = {"plain", "", "Straße 5", "汉字 and \xF0\x9F\x99\x82", "汉字",
                               std::string(255, 'x')};
  for (const Kind kind : {Kind::Latin, Kind::Chinese, Kind::Utf8})
    for (const std::string& text : cases) {
      const auto [saved, measured] = SavedValue(text, kind);
      EXPECT_EQ(measured, saved.size()) << static_cast<int>(kind) << " " << text << " saved as " << saved;
    }
  // A UTF-8 file holds a Chinese character in 3 bytes and a 936 file in 2; ß is one byte
  // in 1252, two in UTF-8 and an escape of 7 in 936.
  EXPECT_EQ(SavedValue("汉字", Kind::Utf8).first.size(), 6u);
  EXPECT_EQ(SavedValue("汉字", Kind::Chinese).first.size(), 4u);
  EXPECT_EQ(SavedValue("ß", Kind::Latin).first.size(), 1u);
  EXPECT_EQ(SavedValue("ß", Kind::Utf8).first.size(), 2u);
  EXPECT_EQ(SavedValue("ß", Kind::Chinese).first.size(), 7u);
  EXPECT_EQ(cadhostDrawingFileTextBytes(nullptr), 0u);
}

}  // namespace
