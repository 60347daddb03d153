/*
 * Checks how CAcOpr keeps texts in Xrecords, in an entity's extension dictionary or in a named
 * dictionary of the drawing, and how it reads the wipeout frame setting. The entity tests hang
 * their records on the line from DictLine. The named-dictionary calls take no database and act on
 * the test's WorkingDrawing. SaveAndReadDict writes a DXF file that a second database and ezdxf
 * then read, so that the stored form is also checked from outside CAcOpr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbWipeoutVariables.h"
#include "cadhost/AcDbXrecord.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;
using Texts = std::vector<std::string>;

AcDbObjectId DictLine(AcDbDatabase* db) {
  return Append(db->modelSpaceId(),
                new AcDbLine(AcGePoint3d(512345, 4012345, 0), AcGePoint3d(512355, 4012350, 0)));
}

// Hands the path back as well, because the Python scripts open the same file. The second database
// is built without default contents, as readDwgFile expects.
std::unique_ptr<AcDbDatabase> SaveAndReadDict(AcDbDatabase* db, std::string& file) {
  file = quortest::FreshDir("xdict") + "/dict.dxf";
  EXPECT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  auto back = std::make_unique<AcDbDatabase>(false, true);
  EXPECT_EQ(back->readDwgFile(file.c_str()), Acad::eOk);
  return back;
}

// A long text goes in pieces into the record and comes back whole, also from the file.
TEST(CAcOprXDict, LongTextsGoInPiecesAndReadBackWhole) {
  WorkingDrawing d;
  const AcDbObjectId id = DictLine(d.db());
  // 70000 bytes split into 65535 and 4465. M is the last byte of the first piece and N the first
  // of the second, so a byte lost or doubled at the cut shows up.
  std::string text(70000, 'a');
  text[0] = 'S';
  text[65534] = 'M';
  text[65535] = 'N';
  text.back() = 'E';
  ASSERT_EQ(CAcOpr::SetXDict(id, "QuorcodeXDict", text), 1);
  Texts pieces;
  EXPECT_EQ(CAcOpr::GetXDict(id, "QuorcodeXDict", pieces), 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 65535u);
  EXPECT_EQ(pieces[1].size(), 4465u);
  EXPECT_EQ(pieces[0].back(), 'M');
  EXPECT_EQ(pieces[1].front(), 'N');

  // Characters are not cut apart at a piece's end.
  std::string wide;
  // The limit counts characters, not bytes: 65536 characters of three bytes each leave exactly one
  // for the second piece. Counted in bytes, the 196608 would need four pieces.
  for (int i = 0; i < 65536; ++i) wide += "界";
  ASSERT_EQ(CAcOpr::SetXDict(id, "Wide", wide), 1);
  EXPECT_EQ(CAcOpr::GetXDict(id, "Wide", pieces), 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1], "界");

  std::string file;
  auto back = SaveAndReadDict(d.db(), file);
  AcDbObjectId same;
  // Object ids differ from one database to another; the handle is what survives in the file and
  // finds the same line.
  ASSERT_EQ(back->getAcDbObjectId(same, false, id.handle()), Acad::eOk);
  std::string got;
  EXPECT_EQ(CAcOpr::GetXDict(same, "QuorcodeXDict", got), 1);
  EXPECT_EQ(got, text);
  EXPECT_EQ(CAcOpr::GetXDict(same, "Wide", got), 1);
  EXPECT_EQ(got, wide);

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
e = doc.entitydb[sys.argv[2]]
rec = e.get_extension_dict()['QuorcodeXDict']
print([(code, len(value)) for code, value in rec.tags])
)",
                                {file, id.handle().asString()}, out),
            0)
      << out;
  EXPECT_EQ(out, "[(1000, 65535), (1000, 4465)]\n");
}

TEST(CAcOprXDict, RecordsAreReplacedAndMissingOnesReadNothing) {
  WorkingDrawing d;
  const AcDbObjectId id = DictLine(d.db());
  // The two forms differ when the record is missing: the list is emptied, while the single text
  // keeps what it held.
  Texts values{"kept"};
  std::string text = "kept";
  EXPECT_EQ(CAcOpr::GetXDict(id, "QuorcodeXDictRunPath", values), 0);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(CAcOpr::GetXDict(id, "QuorcodeXDictRunPath", text), 0);
  EXPECT_EQ(text, "kept");

  // The first record is longer than the second, so an "x" left over would show that the texts were
  // merged and not replaced.
  ASSERT_EQ(CAcOpr::SetXDict(id, "QuorcodeXDictRunPath", Texts{"/old/path", "x"}), 1);
  ASSERT_EQ(CAcOpr::SetXDict(id, "QuorcodeXDictRunPath", Texts{"/new/path"}), 1);
  EXPECT_EQ(CAcOpr::GetXDict(id, "QuorcodeXDictRunPath", values), 1);
  EXPECT_EQ(values, Texts{"/new/path"});
  EXPECT_EQ(CAcOpr::GetXDict(id, "Other", values), 0);

  // A record without data is stored and reads as no text.
  EXPECT_EQ(CAcOpr::SetXDict(id, "Empty", std::string()), 1);
  // A dummy pointer that is never followed: finding null afterwards proves that the call set it.
  resbuf* data = reinterpret_cast<resbuf*>(1);
  EXPECT_EQ(CAcOpr::GetXDict(id, "Empty", data), 1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(CAcOpr::GetXDict(id, "Empty", text), 0);
  // No object: nothing stored.
  EXPECT_EQ(CAcOpr::SetXDict(AcDbObjectId::kNull, "Key", std::string("v")), 0);
}

// An object outside any drawing can have no extension dictionary: that is 0, not 1.
TEST(CAcOprXDict, AnObjectWithoutDictionaryRoomReportsFailure) {
  WorkingDrawing d;
  // The line lives on the stack and never enters a database, so it needs neither close nor erase.
  AcDbLine loose(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(CAcOpr::SetXDict(&loose, "QuorcodeXDict", std::string("script")), 0);
  EXPECT_TRUE(loose.extensionDictionary().isNull());
}

TEST(CAcOprXDict, NamedDictionaryRecords) {
  WorkingDrawing d;
  // An empty list, an empty dictionary name and an empty key are each refused. The check after
  // them shows that a refused call leaves no empty dictionary behind.
  EXPECT_EQ(CAcOpr::AddXrecordToNameDictionary("QuorsheetLinkXDict", "T1", Texts{}), 0);
  EXPECT_EQ(CAcOpr::AddXrecordToNameDictionary("", "T1", Texts{"x"}), 0);
  EXPECT_EQ(CAcOpr::AddXrecordToNameDictionary("QuorsheetLinkXDict", "", Texts{"x"}), 0);
  EXPECT_EQ(CAcOpr::CheckKeyExistInNameDictionary("QuorsheetLinkXDict"), 0);

  ASSERT_EQ(
      CAcOpr::AddXrecordToNameDictionary("QuorsheetLinkXDict", "T1", Texts{"book.xlsx", "Sheet1"}),
      1);
  ASSERT_EQ(CAcOpr::AddXrecordToNameDictionary("QuorsheetLinkXDict", "T2", Texts{"old"}), 1);
  ASSERT_EQ(CAcOpr::AddXrecordToNameDictionary("QuorsheetLinkXDict", "T2", Texts{"new"}), 1);
  EXPECT_EQ(CAcOpr::CheckKeyExistInNameDictionary("QuorsheetLinkXDict"), 1);
  // Keys are appended to what the caller holds, which is why the list is cleared before it is
  // counted below.
  Texts keys{"before"};
  EXPECT_EQ(CAcOpr::GetKeysInNameDictionary("QuorsheetLinkXDict", keys), 1);
  EXPECT_EQ(keys, (Texts{"before", "T1", "T2"}));
  Texts values;
  EXPECT_EQ(CAcOpr::GetRbchainInNameDictionary("QuorsheetLinkXDict", "T2", values), 1);
  EXPECT_EQ(values, Texts{"new"});

  // Removing a key that is not there changes nothing.
  EXPECT_EQ(CAcOpr::RemoveXrecordFromNameDictionary("QuorsheetLinkXDict", "T9"), 0);
  EXPECT_EQ(CAcOpr::RemoveXrecordFromNameDictionary("Missing", "T1"), 0);
  keys.clear();
  CAcOpr::GetKeysInNameDictionary("QuorsheetLinkXDict", keys);
  EXPECT_EQ(keys.size(), 2u);
  // With T2 removed before the save, the file read by ezdxf must hold T1 alone.
  EXPECT_EQ(CAcOpr::RemoveXrecordFromNameDictionary("QuorsheetLinkXDict", "T2"), 1);
  EXPECT_EQ(CAcOpr::GetRbchainInNameDictionary("QuorsheetLinkXDict", "T2", values), 0);
  EXPECT_EQ(CAcOpr::GetKeysInNameDictionary("Missing", keys), 0);

  std::string file;
  auto back = SaveAndReadDict(d.db(), file);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
d = doc.rootdict['QuorsheetLinkXDict']
for k in d.keys():
    print(k, [value for code, value in d[k].tags])
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "T1 ['book.xlsx', 'Sheet1']\n");

  // A name held by an object that is no dictionary takes no records.
  resbuf* data = acutBuildList(1000, "x", 0);
  // The buffer list stays the caller's: it is used again for the refused call and released once at
  // the end.
  ASSERT_EQ(CAcOpr::AddXrecordToNameDictionary("QuorsheetLinkXDict", "T1", data), 1);
  {
    // The dictionary is open for write here, so it and the record are closed before CAcOpr has to
    // open them. setAt gives the record to the drawing, so it is not deleted.
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(d.db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbXrecord;
    AcDbObjectId rid;
    ASSERT_EQ(nod->setAt("PLAIN", rec, rid), Acad::eOk);
    rec->close();
    nod->close();
  }
  EXPECT_EQ(CAcOpr::AddXrecordToNameDictionary("PLAIN", "T1", data), 0);
  acutRelRb(data);
}

// Frames count as shown (1) when there is no database to ask; otherwise the answer follows the
// variables object stored under ACAD_WIPEOUT_VARS.
TEST(CAcOprXDict, WipeoutFramesFollowTheDrawingsSettings) {
  WorkingDrawing d;
  EXPECT_EQ(CAcOpr::GetWipeFrameState(nullptr), 1);
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(d.db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* vars = new AcDbWipeoutVariables;
  AcDbObjectId vid;
  ASSERT_EQ(nod->setAt("ACAD_WIPEOUT_VARS", vars, vid), Acad::eOk);
  // The object is still open for write after setAt, so the flag can be set before the close.
  vars->setShowFrame(false);
  vars->close();
  nod->close();
  EXPECT_EQ(CAcOpr::GetWipeFrameState(d.db()), 0);
  AcDbWipeoutVariables* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, vid, AcDb::kForWrite), Acad::eOk);
  // Switching the flag back shows that the setting is read anew on each call and not remembered.
  open->setShowFrame(true);
  open->close();
  EXPECT_EQ(CAcOpr::GetWipeFrameState(d.db()), 1);
}

}  // namespace
