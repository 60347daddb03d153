#pragma once
// What the custom-entity tests share: the classes registered for the test's scope, and a
// script that draws a row of lines, n of them, one every 2 units, 5 units long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorCADStd/AcDbPlotRange.h"
#include "QuorScriptRun.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDxfFiler.h"

namespace customtest {

class Registered : public ::testing::Test {
 protected:
  void SetUp() override {
    AcDbPlan3D::rxInit();
    AcDbJScript3D::rxInit();
    AcDbPlotRange::rxInit();
    quortest::ResetRunState();
  }
  void TearDown() override {
    quortest::ResetRunState();
    AcDbPlotRange::rxUninit();
    AcDbJScript3D::rxUninit();
    AcDbPlan3D::rxUninit();
  }
};

inline const std::vector<std::string> kRowOfLines = {
    "for i = 0, n - 1 do",
    "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')",
    "end",
};

inline JScript RowOfLines(int n, std::vector<std::string> code = kRowOfLines) {
  JScript s = quortest::MakeScript("/scripts/row.qcf", {std::move(code)});
  quortest::AddVariable(s, 0, "n", std::to_string(n));
  return s;
}

inline AcDbObjectId AppendToModel(AcDbDatabase* db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  ms->close();
  return id;
}

// What reading back the groups an entity wrote answers when their last group (the
// entity's version) is given this code and value; the reader's message in error.
template <class Entity>
Acad::ErrorStatus ReadWithLastGroup(std::vector<AcDbDxfGroup> groups, int code, int value,
                                    std::string* error = nullptr) {
  groups.back().code = code;
  groups.back().integer = value;
  groups.back().real = value;
  AcDbDxfFiler in(nullptr, groups);
  Entity back;
  const Acad::ErrorStatus es = back.dxfInFields(&in);
  if (error) *error = in.errorMessage();
  return es;
}

}  // namespace customtest
