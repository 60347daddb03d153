// What library code notes while the host window draws its drawing (here: a text whose
// shape font is not installed) is in the window's history, and still reaches where the
// host's messages went before the window.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorView/IShxDraw.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"
#include "cadhost/ui/HistoryNotes.h"

namespace {

TEST(HistoryNotes, WhatIsNotedWhileTheDrawingIsDrawnIsInTheHistory) {
  quortest::GLApp();
  cadhost::Host host;
  std::vector<std::string> before;
  host.SetMessageSink([&before](const std::string& s) { before.push_back(s); });
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // A style whose shape font no folder holds; each missing font is noted once, so the
  // fonts read before are forgotten first.
  IShxDraw::ResetFontCache();
  AcDbTextStyleTable* styles = nullptr;
  ASSERT_EQ(db->getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName("Missing");
  rec->setFileName("hostwin-nosuch.shx");
  AcDbObjectId style;
  styles->add(style, rec);
  rec->close();
  styles->close();
  auto* text = new AcDbText(AcGePoint3d(512345.25, 4012345.5, 0), "Pile 12", style, 2.5);
  text->setDatabaseDefaults(db);
  text->setTextStyle(style);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(text);
  ms->close();
  text->close();
  {
    cadhost::CadHostWindow win(host);
    cadhost::HistoryNotes notes(host);
    win.resize(640, 480);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    win.View()->ZoomExtents();
    win.View()->ShowNow();
    // (The missing font stands in for the default one, which is not installed either.)
    const std::string note = " is not installed; its texts are drawn in ";
    EXPECT_TRUE(win.History()->toPlainText().contains(QString::fromStdString(note)))
        << win.History()->toPlainText().toStdString();
    bool told = false;
    for (const std::string& s : before) told = told || s.find(note) != std::string::npos;
    EXPECT_TRUE(told) << "the sink before the window hears it too";
  }
  EXPECT_NE(&plat::Ui(), nullptr);
}

}  // namespace
