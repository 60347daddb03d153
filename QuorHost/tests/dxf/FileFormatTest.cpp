// The version and code page a saved drawing is written in: its own, never an older one,
// a later one where its contents need it; names in a code page that holds them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "DxfFixture.h"
#include <sstream>
#include "QuorPython.h"
#include "cadhost/AcDbSubDMesh.h"

namespace dxftest {
namespace fileformat {

// The entity of the handle, open for read (null when there is none); the caller closes it.
template <class T>
T* EntityOf(AcDbDatabase& db, AcDbHandle h) {
  AcDbObjectId id;
  T* e = nullptr;
  if (db.getAcDbObjectId(id, false, h) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return e;
}

// The version and code page the file's header names.
std::string FormatOf(const std::string& path) {
  std::istringstream in(quortest::ReadFile(path));
  std::string code, value, var, version, page;
  while (std::getline(in, code) && std::getline(in, value) && value != "ENDSEC") {
    if (code == "  9") var = value;
    else if (var == "$ACADVER") version = value;
    else if (var == "$DWGCODEPAGE") page = value;
  }
  return version + " " + page;
}

// The peer's reading: its version and code page, its audit, the layers and texts it finds.
std::string Peer(const std::string& path) {
  std::string out;
  EXPECT_EQ(quortest::RunPython(R"(
import sys, ezdxf
sys.stdout.reconfigure(encoding='utf-8')
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print(doc.dxfversion, doc.header.get('$DWGCODEPAGE'), 'audit', len(audit.errors), len(audit.fixes))
for e in audit.errors + audit.fixes:
    print('  ', e.message)
for e in doc.modelspace():
    t = e.dxftype()
    line = [t, e.dxf.layer]
    if t in ('TEXT', 'MTEXT'):
        line.append(e.dxf.text)
    if e.dxf.hasattr('true_color'):
        line.append('rgb %06X' % e.dxf.true_color)
    if e.dxf.hasattr('transparency'):
        line.append('alpha %d' % (e.dxf.transparency & 0xFF))
    if t == 'MESH':
        v = e.vertices[0]
        line.append('%.3f %.3f %.3f' % (v[0], v[1], v[2]))
    print(' '.join(line))
)",
                                {path}, out),
            0)
      << out;
  return out;
}

AcDbSubDMesh* NewMesh() {
  AcGePoint3dArray v;
  for (const AcGeVector3d& d : {AcGeVector3d(0, 0, 0), AcGeVector3d(10, 0, 0), AcGeVector3d(10, 10, 1)})
    v.append(kSite + d);
  AcArray<int32_t> faces;
  for (int32_t i : {3, 0, 1, 2}) faces.append(i);
  auto* mesh = new AcDbSubDMesh;
  EXPECT_EQ(mesh->setSubDMesh(v, faces, 0), Acad::eOk);
  return mesh;
}

// A new drawing is R2000 until it holds what R2000 lacks; then it is the first version
// that has it, which the peer reads without a complaint.
TEST(DrawingFileFormat, ANewDrawingIsWrittenInTheFirstVersionThatHoldsItsContents) {
  struct Case {
    const char* what;
    std::function<void(AcDbDatabase&)> add;
    const char* version;
    const char* peerLine;  // what the peer reads of the last entity
  } cases[] = {
      {"lines", [](AcDbDatabase& db) { append(db, new AcDbLine(kSite, kSite + AcGeVector3d(5, 5, 0))); }, "AC1015",
       "LINE 0"},
      {"a true colour",
       [](AcDbDatabase& db) {
         auto* l = new AcDbLine(kSite, kSite + AcGeVector3d(5, 5, 0));
         AcCmColor c;
         c.setRGB(12, 34, 56);
         l->setColor(c);
         append(db, l);
       },
       "AC1018", "LINE 0 rgb 0C2238"},
      {"a transparency",
       [](AcDbDatabase& db) {
         auto* l = new AcDbLine(kSite, kSite + AcGeVector3d(5, 5, 0));
         l->setTransparency(AcCmTransparency(127));
         append(db, l);
       },
       "AC1018", "LINE 0 alpha 127"},
      {"a layer of a true colour",
       [](AcDbDatabase& db) {
         AcDbObjectId id = addLayer(db, "GREEN", 3);
         AcDbLayerTableRecord* rec = nullptr;
         ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite), Acad::eOk);
         AcCmColor c;
         c.setRGB(10, 200, 30);
         rec->setColor(c);
         rec->close();
         auto* l = new AcDbLine(kSite, kSite + AcGeVector3d(5, 5, 0));
         l->setLayer(id);
         append(db, l);
       },
       "AC1018", "LINE GREEN"},
      {"a surface",
       [](AcDbDatabase& db) {
         AcDbSubDMesh* mesh = NewMesh();
         AcDbSurface* surface = nullptr;
         ASSERT_EQ(mesh->convertToSurface(false, false, surface), Acad::eOk);
         delete mesh;
         append(db, surface);
       },
       "AC1021", "SURFACE 0"},
      {"a mesh", [](AcDbDatabase& db) { append(db, NewMesh()); }, "AC1024", "MESH 0 512345.250 4012345.750 131.500"},
  };
  const std::string dir = quortest::FreshDir("newformat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbDatabase db;
    c.add(db);
    const std::string path = dir + "/" + std::string(c.what) + ".dxf";
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
    EXPECT_EQ(FormatOf(path), std::string(c.version) + " ANSI_1252");
    const std::string peer = Peer(path);
    EXPECT_EQ(peer.substr(0, peer.find('\n')), std::string(c.version) + " ANSI_1252 audit 0 0") << peer;
    EXPECT_NE(peer.find("\n" + std::string(c.peerLine) + "\n"), std::string::npos) << peer;
  }
}

// A drawing keeps its version through every later save: when what needed it is gone and
// when a caller asks for an older one. A later one asked for is written.
TEST(DrawingFileFormat, ASavedVersionIsNeverLoweredAndALaterOneAskedForIsWritten) {
  const std::string dir = quortest::FreshDir("keepformat"), path = dir + "/plan.dxf";
  AcDbDatabase db;
  const AcDbObjectId mesh = append(db, NewMesh());
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
  EXPECT_EQ(FormatOf(path), "AC1024 ANSI_1252");
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, mesh, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  ASSERT_EQ(db.save(), Acad::eOk);
  EXPECT_EQ(FormatOf(path), "AC1024 ANSI_1252") << "what needed it is gone";
  ASSERT_EQ(db.saveAs(path.c_str(), false, AcDb::kDHL_1015), Acad::eOk);
  EXPECT_EQ(FormatOf(path), "AC1024 ANSI_1252") << "an older version asked for";
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  ASSERT_EQ(back.saveAs(path.c_str(), false, AcDb::kDHL_1032), Acad::eOk);
  EXPECT_EQ(FormatOf(path), "AC1032 ANSI_1252");
  ASSERT_EQ(back.save(), Acad::eOk);
  EXPECT_EQ(FormatOf(path), "AC1032 ANSI_1252");
  // A copy of the whole drawing is of its version too.
  AcDbDatabase* copy = nullptr;
  ASSERT_EQ(back.wblock(copy), Acad::eOk);
  ASSERT_EQ(copy->saveAs((dir + "/copy.dxf").c_str()), Acad::eOk);
  delete copy;
  EXPECT_EQ(FormatOf(dir + "/copy.dxf"), "AC1032 ANSI_1252");

  // An R2000 drawing saved in the format a plug-in asks for.
  AcDbDatabase plain;
  append(plain, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  ASSERT_EQ(plain.saveAs(path.c_str(), false, AcDb::kDHL_1027), Acad::eOk);
  EXPECT_EQ(FormatOf(path), "AC1027 ANSI_1252");
  EXPECT_EQ(plain.saveAs(path.c_str(), false, AcDb::kDHL_1014), Acad::eInvalidDwgVersion);
  EXPECT_EQ(FormatOf(path), "AC1027 ANSI_1252");
}

// R2000 files name the code page of their texts: a Latin drawing stays in 1252 byte for
// byte, one with Chinese names goes into 936 (in 1252 they would be escapes no peer
// takes for a layer name), the page a drawing was read in stays; from R2007 on the
// file is UTF-8 whatever the page.
TEST(DrawingFileFormat, NamesAreWrittenInACodePageThatHoldsThem) {
  const std::string dir = quortest::FreshDir("codepage");
  struct Case {
    const char* what;
    const char* layer;
    const char* text;
    bool mesh;
    const char* format;
    std::string layerBytes;  // the layer name as the file holds it
  } cases[] = {
      {"latin", "Bäume", "Straße 12 – Nord", false, "AC1015 ANSI_1252", "B\xE4ume"},
      {"chinese", "表格文字", "中文 文字", false, "AC1015 ANSI_936", "\xB1\xED\xB8\xF1\xCE\xC4\xD7\xD6"},
      {"mixed", "表格文字", "Straße 表", false, "AC1015 ANSI_936", "\xB1\xED\xB8\xF1\xCE\xC4\xD7\xD6"},
      {"utf8", "表格文字", "Straße 表", true, "AC1024 ANSI_936", "表格文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbDatabase db;
    const AcDbObjectId layer = addLayer(db, c.layer, 3);
    auto* t = new AcDbText(kSite, c.text);
    t->setLayer(layer);
    append(db, t);
    if (c.mesh) append(db, NewMesh());
    const std::string path = dir + "/" + std::string(c.what) + ".dxf";
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
    EXPECT_EQ(FormatOf(path), c.format);
    EXPECT_NE(quortest::ReadFile(path).find("\n  8\n" + c.layerBytes + "\n"), std::string::npos);
    const std::string peer = Peer(path);
    EXPECT_EQ(peer.substr(0, peer.find('\n')), std::string(c.format) + " audit 0 0") << peer;
    EXPECT_NE(peer.find("\nTEXT " + std::string(c.layer) + " "), std::string::npos) << peer;
    // The host reads every text back as it was.
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
    const std::vector<std::string> ms = modelSpace(back);
    ASSERT_FALSE(ms.empty());
    AcDbText* read = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectId first = space->entityIds()[0];
    space->close();
    ASSERT_EQ(acdbOpenObject(read, first, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(read->textStringConst(), c.text);
    EXPECT_EQ(read->layer(), c.layer);
    read->close();
  }

  // A page the file named stays when it holds the names.
  const std::string made = dir + "/cyrillic.dxf", saved = dir + "/cyrillic-saved.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.encoding = 'cp1251'
doc.layers.add('Дорога')
doc.modelspace().add_text('Ось 1', dxfattribs={'layer': 'Дорога', 'insert': (512345.25, 4012345.75)})
doc.saveas(sys.argv[1])
)",
                                {made}, out),
            0)
      << out;
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(made.c_str()), Acad::eOk) << db.lastFileError();
  ASSERT_EQ(db.saveAs(saved.c_str()), Acad::eOk) << db.lastFileError();
  EXPECT_EQ(FormatOf(saved), "AC1015 ANSI_1251");
  const std::string peer = Peer(saved);
  EXPECT_EQ(peer.substr(0, peer.find('\n')), "AC1015 ANSI_1251 audit 0 0") << peer;
  EXPECT_NE(peer.find("\nTEXT Дорога Ось 1\n"), std::string::npos) << peer;
}

// The page is chosen from every text of the drawing however late the text that decides
// it comes: after ASCII names and megabytes of lines already on disk, after a text the
// first page held, when no page holds every text, against the page of the last save,
// and in a UTF-8 file, whose header alone names the page.
TEST(DrawingFileFormat, TheLastTextOfALargeDrawingStillDecidesItsCodePage) {
  const std::string dir = quortest::FreshDir("latepage");
  struct Case {
    const char* what;
    int lines;  // ASCII lines before the texts
    std::vector<std::string> texts;
    const char* before;  // a text of an earlier save, erased since
    bool mesh;
    const char* format;
    std::string lastBytes;  // the last text as the file holds it
  } cases[] = {
      {"small", 0, {"中文 文字"}, nullptr, false, "AC1015 ANSI_936", "\xD6\xD0\xCE\xC4 \xCE\xC4\xD7\xD6"},
      {"large", 20000, {"中文 文字"}, nullptr, false, "AC1015 ANSI_936", "\xD6\xD0\xCE\xC4 \xCE\xC4\xD7\xD6"},
      {"latin first", 20000, {"Café", "中文 文字"}, nullptr, false, "AC1015 ANSI_936",
       "\xD6\xD0\xCE\xC4 \xCE\xC4\xD7\xD6"},
      {"none holds all", 20000, {"中文", "도로"}, nullptr, false, "AC1015 ANSI_1252", "\\U+B3C4\\U+B85C"},
      {"none holds it", 20000, {"도로"}, nullptr, false, "AC1015 ANSI_1252", "\\U+B3C4\\U+B85C"},
      {"saved in 936", 20000, {"Straße"}, "中文", false, "AC1015 ANSI_1252", "Stra\xDF" "e"},
      {"utf8", 20000, {"中文 文字"}, nullptr, true, "AC1024 ANSI_936", "中文 文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbDatabase db;
    const AcDbObjectId road = addLayer(db, "Road", 3);
    const std::string path = dir + "/" + std::string(c.what) + ".dxf";
    if (c.before) {
      const AcDbObjectId gone = append(db, new AcDbText(kSite, c.before));
      ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
      ASSERT_EQ(FormatOf(path), "AC1015 ANSI_936");
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, gone, AcDb::kForWrite), Acad::eOk);
      e->erase();
      e->close();
    }
    for (int i = 0; i < c.lines; ++i) {
      const AcGePoint3d p = kSite + AcGeVector3d(1.5 * (i % 100), 1.5 * (i / 100), 0);
      auto* line = new AcDbLine(p, p + AcGeVector3d(1, 0.5, 0));
      line->setLayer(road);
      append(db, line);
    }
    for (size_t i = 0; i < c.texts.size(); ++i) append(db, new AcDbText(kSite + AcGeVector3d(0, -2.0 * i, 0), c.texts[i].c_str()));
    if (c.mesh) append(db, NewMesh());
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
    const std::string file = quortest::ReadFile(path);
    if (c.lines) {
      EXPECT_GT(file.size(), size_t{2} << 20) << "part of the file is on disk before the texts";
    }
    EXPECT_EQ(FormatOf(path), c.format);
    EXPECT_NE(file.find("\n  1\n" + c.lastBytes + "\n"), std::string::npos);
    const std::string peer = Peer(path);
    EXPECT_EQ(peer.substr(0, peer.find('\n')), std::string(c.format) + " audit 0 0") << peer.substr(0, 400);
    size_t lines = 0;
    for (size_t at = peer.find("\nLINE Road"); at != std::string::npos; at = peer.find("\nLINE Road", at + 1)) ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(c.lines));
    // The host reads every text back as it was.
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
    std::vector<std::string> texts;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : space->entityIds()) {
      AcDbText* t = nullptr;
      if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) continue;
      texts.push_back(t->textStringConst());
      t->close();
    }
    space->close();
    EXPECT_EQ(texts, c.texts);
  }
}

// The dimensions' pictures are written in the drawing's order, whatever their addresses:
// two drawings alike give the same blocks, named *D1, *D2, ... in turn.
TEST(DrawingFileFormat, DimensionPicturesAreWrittenInTheDrawingsOrder) {
  const std::string dir = quortest::FreshDir("dimorder");
  std::string firstBlocks;
  for (int save = 0; save < 2; ++save) {
    AcDbDatabase db;
    // The second drawing's dimensions are made last first, so their addresses run the
    // other way from the order they are added in.
    std::vector<AcDbAlignedDimension*> dims(24);
    for (int k = 0; k < 24; ++k) {
      const int i = save == 0 ? k : 23 - k;
      const AcGePoint3d a = kSite + AcGeVector3d(12.0 * i, 0, 0), b = a + AcGeVector3d(7.5 + i, 0.25, 0);
      dims[i] = new AcDbAlignedDimension(a, b, a + AcGeVector3d(0, -4, 0));
    }
    for (AcDbAlignedDimension* d : dims) append(db, d);
    const std::string path = dir + "/save" + std::to_string(save) + ".dxf";
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
    const std::string file = quortest::ReadFile(path);
    // The pictures' names as their records, their blocks and the dimensions give them.
    std::map<std::string, std::vector<std::string>> named;
    std::istringstream in(file);
    std::string code, value, kind;
    while (std::getline(in, code) && std::getline(in, value)) {
      if (code == "  0") kind = value;
      else if (code == "  2" && value.rfind("*D", 0) == 0) named[kind].push_back(value);
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 24; ++i) expected.push_back("*D" + std::to_string(i));
    EXPECT_EQ(named["BLOCK_RECORD"], expected) << "block records";
    EXPECT_EQ(named["BLOCK"], expected) << "blocks";
    EXPECT_EQ(named["DIMENSION"], expected) << "dimensions";
    const size_t from = file.find("\n  2\nBLOCKS\n"), to = file.find("\n  2\nENTITIES\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string section = file.substr(from, to - from);
    if (save == 0) firstBlocks = section;
    else EXPECT_TRUE(section == firstBlocks) << "the blocks section differs between the two drawings";
  }
}

// A plug-in's entity keeps its transparency in the file, where its binary stream holds
// none, and so do copies and undo.
TEST(DrawingFileFormat, TransparencyIsKeptByPluginEntitiesCopiesAndUndo) {
  registerPeg();
  const std::string path = quortest::FreshDir("transparency") + "/peg.dxf";
  AcDbDatabase db;
  Site site = buildSite(db);
  SurveyPeg* peg = nullptr;
  ASSERT_EQ(acdbOpenObject(peg, site.peg, AcDb::kForWrite), Acad::eOk);
  peg->setTransparency(AcCmTransparency(51));
  AcDbObject* copy = AcDbObject::cast(peg->clone());
  peg->close();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(AcDbEntity::cast(copy)->transparency(), AcCmTransparency(51)) << "copied";
  delete copy;
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  auto* read = EntityOf<SurveyPeg>(back, site.peg.handle());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->transparency(), AcCmTransparency(51));
  EXPECT_EQ(read->label, "P-7 ß") << "its stream reads whole";
  read->close();

  AcDbObjectId id;
  ASSERT_EQ(back.getAcDbObjectId(id, false, site.peg.handle()), Acad::eOk);
  back.beginUndoGroup();
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
  e->setTransparency(AcCmTransparency());
  e->close();
  back.endUndoGroup();
  ASSERT_TRUE(back.undoGroup());
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->transparency(), AcCmTransparency(51)) << "undone";
  e->close();
}

}  // namespace fileformat
}  // namespace dxftest
