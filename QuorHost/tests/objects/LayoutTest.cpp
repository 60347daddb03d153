// Layouts: the layout dictionary, the ties between layouts and the spaces' block
// records, the current layout's name, and LAYOUT objects in files of the host and of ezdxf.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include "../dxf/DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDbLayout.h"

namespace {

// What Layouts() gathers about one layout. The name, tab and block come from the layout object,
// blockName from the block record it points to.
struct LayoutInfo {
  std::string name;
  // -1 marks a tab order that was not read; the tests expect 0 for the model layout and higher
  // numbers for paper.
  int tab = -1;
  AcDbObjectId block;
  std::string blockName;
};

// Every layout of the dictionary, by name, with what its block record says back.
std::map<std::string, LayoutInfo> Layouts(AcDbDatabase& db) {
  // Checks while it collects: a mismatch between key and name, or between a layout and its block
  // record, is reported here, so each test that calls this also tests the ties in both directions.
  std::map<std::string, LayoutInfo> out;
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(db.getLayoutDictionary(dict, AcDb::kForRead), Acad::eOk);
  if (!dict) return out;
  for (const AcDbDictionary::Entry& e : dict->entries()) {
    AcDbLayout* l = nullptr;
    // A layout that does not open is left out of the result, and the tests notice it by the size
    // of the map.
    if (acdbOpenObject(l, e.id, AcDb::kForRead) != Acad::eOk) continue;
    LayoutInfo info;
    const ACHAR* name = nullptr;
    EXPECT_EQ(l->getLayoutName(name), Acad::eOk);
    info.name = name;
    EXPECT_EQ(info.name, e.key) << "the dictionary keys the layout by its name";
    info.tab = l->getTabOrder();
    info.block = l->getBlockTableRecordId();
    // The name was copied into a std::string above because the pointer from getLayoutName belongs
    // to the layout, which is closed here.
    l->close();
    AcDbBlockTableRecord* b = nullptr;
    if (acdbOpenObject(b, info.block, AcDb::kForRead) == Acad::eOk) {
      info.blockName = b->name();
      EXPECT_TRUE(b->isLayout()) << info.blockName;
      // The layout names its block and the block names its layout; e.id closes the circle. If the
      // record cannot be opened, blockName stays empty.
      EXPECT_EQ(b->getLayoutId(), e.id) << info.name << ": the block record names its layout";
      b->close();
    }
    out[info.name] = info;
  }
  dict->close();
  return out;
}

// The layout block records as a plug-in walks them: through the block table, isLayout,
// getLayoutId and getLayoutName.
std::map<std::string, std::string> LayoutBlocks(AcDbDatabase& db) {
  // Goes the opposite way to Layouts(): it starts at the block records, so it also finds a layout
  // block that the layout dictionary does not list.
  std::map<std::string, std::string> out;  // block name -> layout name
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : bt->recordIds()) {
    AcDbBlockTableRecord* b = nullptr;
    if (acdbOpenObject(b, id, AcDb::kForRead) != Acad::eOk) continue;
    if (b->isLayout()) {
      AcDbLayout* l = nullptr;
      // Stays in the result if the block claims to be a layout but its layout id cannot be opened,
      // so the comparison with the expected map fails with a readable value.
      std::string name = "(none)";
      if (acdbOpenObject(l, b->getLayoutId(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* n = nullptr;
        l->getLayoutName(n);
        name = n;
        l->close();
      }
      out[b->name()] = name;
    } else {
      // An ordinary block must have no layout id, not merely answer false to isLayout.
      EXPECT_TRUE(b->getLayoutId().isNull()) << b->name();
    }
    b->close();
  }
  bt->close();
  return out;
}

// gtest builds a new fixture object for each test, so the initialiser of dir runs again before
// each one.
class Layouts_ : public ::testing::Test {
 protected:
  std::string dir = quortest::FreshDir("layouts");
};

// Pins down what a drawing has before anyone touches its layouts, through the dictionary, the
// block table and the layout manager in turn.
TEST_F(Layouts_, ANewDrawingHasTheModelLayoutAndOnePaperLayout) {
  AcDbDatabase db;
  // An ordinary block is no layout.
  AcDbBlockTable* bt = nullptr;
  // PEG is added first so that the walks below meet an ordinary block beside the two spaces and
  // have to tell it apart.
  ASSERT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* peg = new AcDbBlockTableRecord;
  peg->setName("PEG");
  ASSERT_EQ(bt->add(peg), Acad::eOk);
  EXPECT_FALSE(peg->isLayout());
  peg->close();
  bt->close();

  const auto layouts = Layouts(db);
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts.at("Model").block, db.modelSpaceId());
  EXPECT_EQ(layouts.at("Model").tab, 0);
  EXPECT_EQ(layouts.at("Layout1").block, db.paperSpaceId());
  EXPECT_EQ(layouts.at("Layout1").tab, 1);
  const std::map<std::string, std::string> expected = {{ACDB_MODEL_SPACE, "Model"}, {ACDB_PAPER_SPACE, "Layout1"}};
  // Comparing whole maps means that PEG, or any other extra layout block, would fail the test as
  // surely as a missing one.
  EXPECT_EQ(LayoutBlocks(db), expected);

  AcDbLayout* model = nullptr;
  AcDbLayoutManager* lm = acdbHostApplicationServices()->layoutManager();
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(lm->countLayouts(&db), 2);
  // The key is stored as "Model" and looked up as "model", so the search must ignore case. An
  // unknown name gives a null id, as checked further down.
  ASSERT_EQ(acdbOpenObject(model, lm->findLayoutNamed("model", &db), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(model->modelType());
  model->close();
  EXPECT_TRUE(lm->findLayoutNamed("Layout7", &db).isNull());

  // The current layout follows TILEMODE.
  EXPECT_EQ(lm->findActiveLayout(true, &db), "Model");
  // The flag says whether the model layout may be the answer. With false the paper layout is named
  // even though model space is current.
  EXPECT_EQ(lm->findActiveLayout(false, &db), "Layout1");
  // Turning TILEMODE off makes paper space current, so the same call with true now answers
  // Layout1.
  db.setTilemode(false);
  EXPECT_EQ(lm->findActiveLayout(true, &db), "Layout1");
}

// Renames and moves the paper layout, then checks that name, tab order and block tie all come
// through the DXF file.
TEST_F(Layouts_, LayoutsSurviveTheHostsOwnFile) {
  AcDbDatabase db;
  AcDbLayout* l = nullptr;
  AcDbLayoutManager* lm = acdbHostApplicationServices()->layoutManager();
  ASSERT_EQ(acdbOpenObject(l, lm->findLayoutNamed("Layout1", &db), AcDb::kForWrite), Acad::eOk);
  // An empty name is refused. It is tried first, so the dictionary rename below also shows that
  // the old key is still in place.
  EXPECT_EQ(l->setLayoutName(""), Acad::eInvalidInput);
  ASSERT_EQ(l->setLayoutName("Lageplan 1:500"), Acad::eOk);
  ASSERT_EQ(l->setTabOrder(4), Acad::eOk);
  l->close();
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(db.getLayoutDictionary(dict, AcDb::kForWrite), Acad::eOk);
  // setLayoutName changes the layout object only. The dictionary key has to be renamed separately,
  // or key and name would disagree and Layouts() would report it.
  ASSERT_EQ(dict->setName("Layout1", "Lageplan 1:500"), Acad::eOk);
  dict->close();
  const std::string path = dir + "/layouts.dxf";
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();

  // Read back twice (the second time from the host's copy): nothing is added or lost.
  for (int round = 0; round < 2; ++round) {
    // The first round reads the file saved from db and overwrites it at the end; the second then
    // reads what the host wrote from its own reading.
    SCOPED_TRACE(round);
    // The false asks for a database without the default contents, so the two layouts counted below
    // come from reading the file and not from the constructor.
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
    const auto layouts = Layouts(back);
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts.at("Model").block, back.modelSpaceId());
    EXPECT_EQ(layouts.at("Lageplan 1:500").block, back.paperSpaceId());
    // Tab order 4 is kept as it is, though only two layouts exist; it is not closed up to 1.
    EXPECT_EQ(layouts.at("Lageplan 1:500").tab, 4);
    back.setTilemode(false);
    EXPECT_EQ(lm->findActiveLayout(true, &back), "Lageplan 1:500");
    ASSERT_EQ(back.saveAs(path.c_str()), Acad::eOk) << back.lastFileError();
  }
}

// Takes a drawing with several paper layouts from ezdxf through the host and back, and checks the
// ties in the host, in ezdxf and in the raw tags.
TEST_F(Layouts_, LayoutsOfAnEzdxfDrawingReadAndGoBackToEzdxf) {
  const std::string path = dir + "/ezdxf.dxf", saved = dir + "/host.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new("R2010")
plan = doc.layouts.new("Plan A")
plan.page_setup(size=(594, 420), margins=(10, 10, 10, 10), units="mm")
plan.add_line((512345.25, 4012345.75), (512445.25, 4012345.75))
doc.layouts.new("Schnitt B-B")
doc.saveas(sys.argv[1])
)",
                                {path}, out),
            0)
      << out;
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  const auto layouts = Layouts(db);
  // Model and Layout1 come with every new ezdxf drawing, and the script adds two more.
  ASSERT_EQ(layouts.size(), 4u);
  EXPECT_EQ(layouts.at("Model").blockName, ACDB_MODEL_SPACE);
  EXPECT_EQ(layouts.at("Layout1").block, db.paperSpaceId());
  for (const char* name : {"Plan A", "Schnitt B-B"}) {
    const LayoutInfo& info = layouts.at(name);
    // Further paper layouts have blocks whose names begin with the paper space name and go on with
    // a suffix, so only the prefix is compared.
    EXPECT_EQ(info.blockName.rfind(ACDB_PAPER_SPACE, 0), 0u) << name << " " << info.blockName;
    // Only one layout can own the current paper space block, and Layout1 holds it here.
    EXPECT_NE(info.block, db.paperSpaceId()) << name;
  }
  // The viewport and the line of "Plan A" stay in that layout's block.
  AcDbBlockTableRecord* b = nullptr;
  ASSERT_EQ(acdbOpenObject(b, layouts.at("Plan A").block, AcDb::kForRead), Acad::eOk);
  // The script draws only the line. The second entity is the viewport that comes with the page
  // setup.
  EXPECT_EQ(b->numEntities(), 2);
  b->close();
  ASSERT_EQ(db.saveAs(saved.c_str()), Acad::eOk) << db.lastFileError();

  // ezdxf finds the same layouts, each tied to its block, with the page setup kept.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for name in doc.layouts.names_in_taborder():
    layout = doc.layouts.get(name)
    record = doc.entitydb[layout.dxf_layout.dxf.block_record_handle]
    print("layout", name, record.dxf.name, record.dxf.layout == layout.dxf_layout.dxf.handle,
          "+".join(e.dxftype() for e in layout))
plan = doc.layouts.get("Plan A").dxf_layout.dxf
print("paper", plan.paper_width, plan.paper_height, plan.left_margin)
# ezdxf mends missing ties on load, so the file's own groups are checked too.
from ezdxf.lldxf.tagger import ascii_tags_loader
records, current = [], None
with open(sys.argv[1], encoding="cp1252") as f:
    for tag in ascii_tags_loader(f):
        if tag.code == 0:
            current = {"type": tag.value, "tags": []}
            records.append(current)
        elif current is not None:
            current["tags"].append((tag.code, tag.value))
blocks = {}
for r in records:
    if r["type"] == "BLOCK_RECORD":
        t = dict(r["tags"])
        blocks[t[5]] = (t[2], t.get(340))
for r in records:
    if r["type"] == "LAYOUT":
        t = r["tags"]
        handle = dict(t)[5]
        after = t[t.index((100, "AcDbLayout")):]
        name, block = dict(after)[1], dict(after)[330]
        print("raw", name, blocks[block][1] == handle)
)",
                                {saved}, out),
            0)
      << out;
  std::istringstream lines(out);
  // Keyed by layout name, cut out between "layout " (7 characters) and the " *" that starts the
  // block name. In "layout Plan A *Paper_Space0 True ..." the " *" is at 13, so 13 - 7 = 6
  // characters give "Plan A". Names with spaces therefore stay whole.
  std::map<std::string, std::string> found;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("layout ", 0) == 0) found[line.substr(7, line.find(" *") - 7)] = line;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  // Must come before the lookups below, since operator[] would add an empty line for a missing
  // name.
  ASSERT_EQ(found.size(), 4u) << out;
  EXPECT_NE(found["Model"].find("*Model_Space True"), std::string::npos) << out;
  EXPECT_NE(found["Layout1"].find("*Paper_Space True"), std::string::npos) << out;
  // The entity types are joined in the layout's order, so this also checks that the viewport still
  // comes before the line.
  EXPECT_NE(found["Plan A"].find(" True VIEWPORT+LINE"), std::string::npos) << out;
  EXPECT_NE(found["Schnitt B-B"].find(" True "), std::string::npos) << out;
  EXPECT_NE(out.find("paper 594.0 420.0 10.0"), std::string::npos) << out;
  // These lines come from the file's own tags: the LAYOUT's 330 leads to a BLOCK_RECORD, whose 340
  // must be the handle of that same LAYOUT.
  for (const char* name : {"Model", "Layout1", "Plan A", "Schnitt B-B"})
    EXPECT_NE(out.find(std::string("raw ") + name + " True"), std::string::npos) << name << "\n" << out;
}

// R12 files have no layout objects, so the host has to build the dictionary, both layouts and
// their ties while reading.
TEST_F(Layouts_, ADrawingWithoutLayoutsGetsThemWhenRead) {
  const std::string path = dir + "/r12.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new("R12")
doc.modelspace().add_line((512345.25, 4012345.75), (512445.25, 4012345.75))
doc.saveas(sys.argv[1])
)",
                                {path}, out),
            0)
      << out;
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  const std::map<std::string, std::string> expected = {{ACDB_MODEL_SPACE, "Model"}, {ACDB_PAPER_SPACE, "Layout1"}};
  // The result must match that of a new drawing, so code that walks layouts need not care how old
  // the file was.
  EXPECT_EQ(LayoutBlocks(db), expected);
  // The call matters as much as the count, because it checks that the made layouts and their
  // blocks name each other.
  EXPECT_EQ(Layouts(db).size(), 2u);

  // The layouts the host made are whole enough for ezdxf.
  const std::string saved = dir + "/made.dxf";
  ASSERT_EQ(db.saveAs(saved.c_str()), Acad::eOk) << db.lastFileError();
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for name in doc.layouts.names_in_taborder():
    layout = doc.layouts.get(name)
    print("layout", name, layout.block_record.dxf.name, len(layout))
)",
                                {saved}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  // The numbers are entity counts: the one line stays in model space and paper space is empty.
  // Both lines are matched in one string, so Model must also come before Layout1 in tab order.
  EXPECT_NE(out.find("layout Model *Model_Space 1\nlayout Layout1 *Paper_Space 0"), std::string::npos) << out;
}

// Checks a clone that lives outside any drawing: it keeps the data of its source but gets no
// identity of its own.
TEST_F(Layouts_, ACopyOfALayoutKeepsItsNameAndBlock) {
  AcDbDatabase db;
  AcDbLayout* l = nullptr;
  AcDbLayoutManager* lm = acdbHostApplicationServices()->layoutManager();
  ASSERT_EQ(acdbOpenObject(l, lm->findLayoutNamed("Layout1", &db), AcDb::kForRead), Acad::eOk);
  // The clone is in no database, so the caller owns it, and unique_ptr deletes it where a
  // drawing's object would be closed.
  std::unique_ptr<AcDbLayout> copy(AcDbLayout::cast(l->clone()));
  l->close();
  ASSERT_NE(copy, nullptr);
  const ACHAR* name = nullptr;
  copy->getLayoutName(name);
  EXPECT_STREQ(name, "Layout1");
  // The block id is copied as a plain reference, so the copy still points at the original's paper
  // space block.
  EXPECT_EQ(copy->getBlockTableRecordId(), db.paperSpaceId());
  // A null id shows that cloning did not add the copy to the drawing.
  EXPECT_TRUE(copy->objectId().isNull());
}

}  // namespace
