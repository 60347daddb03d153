/*
 * Draws whole lists of model entities into drawings and checks what arrives there. The Create
 * calls hand entities back to the caller, who adds or deletes them, while the Draw calls append
 * them and return their ids; the tests hold both to the same result. Most tests fill a JImageArray
 * or JDatabase, run one pass and compare the ids and the text that ReadBack prints from the
 * drawing. Several check ownership too: which pointers a pass empties, which the model keeps, and
 * that no erased entity or temporary file is left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../custom/CustomTestUtil.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcDimOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "ToCadTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "platform/Folders.h"

namespace {

using cadstdtest::WorkingDrawing;
using tocadtest::At;
using tocadtest::kSites;

// Counts the entities of model space. An entity appended and then erased still counts, so a result
// of 0 proves that nothing was ever put there.
int CountAll(AcDbDatabase* db) {  // erased ones too
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  // The last argument tells the iterator not to skip erased entities. The caller owns the iterator
  // and deletes it before the block record is closed.
  ms->newIterator(it, true, false);
  int n = 0;
  for (; !it->done(); it->step()) ++n;
  delete it;
  ms->close();
  return n;
}

// Builds a closed unit cube of six quads with its low corner at o, corners ordered so that the
// faces look outwards. The kind goes into m_sName and steers the drawing: cubes named "face" or
// "FACE" below come out as six 3DFACE entities. It is returned by value, so callers add a clone to
// a list.
JSolid Cube(const JPoint3d& o, const std::string& kind) {
  JSolid s;
  auto P = [&](double x, double y, double z) { return At(o, x, y, z); };
  const JPoint3d q[6][4] = {{P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)},
                            {P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)},
                            {P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)},
                            {P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)},
                            {P(1, 1, 0), P(0, 1, 0), P(0, 1, 1), P(1, 1, 1)},
                            {P(0, 1, 0), P(0, 0, 0), P(0, 0, 1), P(0, 1, 1)}};
  for (const auto& face : q) {
    JFace3d f;
    for (const JPoint3d& p : face) {
      JVertex v;
      v.m_ptPos = p;
      f.m_aVertex.Add(v);
    }
    s.m_Faces.Add(f);
  }
  s.m_sName = kind;
  return s;
}

// A model of one of each kind the two families draw, at a site.
void FillModel(JImageArray& list, const JPoint3d& at) {
  auto* line = new JLine(At(at, 0, 0), At(at, 10, 0), "");
  line->m_dLineTypeScale = 3;
  list.Add(line);
  list.Add(new JCircle(At(at, 5, 5), 2, ""));
  list.Add(new JArc(At(at, 0, 0), 3, 1, 1, 0, ""));  // equal angles: nothing in either
  list.Add(new JArc(At(at, 0, 0), 3, 0, 1, 0, ""));
  list.Add(new JText(At(at, 1, 1), "", 0, 0, "", 2, 1));  // empty: nothing in either
  list.Add(new JText(At(at, 1, 1), "A-1", 0, 0, "", 2, 1));
  auto* point = new JPoint;
  point->m_ptPosition = At(at, 7, 7, 1);
  list.Add(point);
  auto* dim = new JDimLinear;
  dim->m_pt1 = At(at, 0, 0);
  dim->m_pt2 = At(at, 10, 0);
  // The third point lies on the first, which must not keep the dimension from being drawn.
  dim->m_ptDim = At(at, 0, 0);
  list.Add(dim);
  JSolid cube = Cube(At(at, 20, 0), "");
  // The list stores pointers, so it gets a heap copy; the local cube is gone when the function
  // returns.
  list.Add(cube.clone());
}

// Reduces the drawing to one line of text for each entity in model-space order. Two drawings with
// equal summaries agree in kinds, order, the printed positions and the line type scale.
std::string Summary(AcDbDatabase* db, const char* name) {
  return tocadtest::ReadBack(db, name, R"(
for e in msp:
    line = e.dxftype()
    if e.dxftype() == 'LINE':
        line += ' %.4f %.4f ltscale %g' % (e.dxf.end.x, e.dxf.end.y, e.dxf.ltscale)
    elif e.dxftype() in ('CIRCLE', 'ARC'):
        line += ' %.4f %.4f' % (e.dxf.center.x, e.dxf.center.y)
    elif e.dxftype() == 'POINT':
        line += ' %.4f %.4f %.4f' % tuple(e.dxf.location)
    elif e.dxftype() == 'TEXT':
        line += ' ' + e.dxf.text
    print(line)
)");
}

// What a drag shows and what is drawn are the same entities: one conversion serves both.
TEST(CAcJImageDraw, CreateAndDrawFamiliesGiveTheSameEntities) {
  for (const JPoint3d& at : kSites) {
    WorkingDrawing w;
    AcDbDatabase created(true, true), drawn(true, true);
    // Each family gets a model of its own, so nothing one pass does to its entities can affect the
    // other.
    JImageArray a, b;
    FillModel(a, at);
    FillModel(b, at);
    AcArray<void*> list;
    CAcJImage::CreateImageByImageArray(list, a, &created);
    // CreateImageByImageArray only fills the list, so the entities still have to be added to the
    // drawing before it can be summarised.
    CAcEntAdd::AddEntity(list, &created, 1);
    AcArray<AcDbObjectId> ids;
    JDimScaleArray scales;
    CAcJImage::DrawImageByImageArray(ids, b, scales, &drawn, 0);
    EXPECT_EQ(ids.length(), list.length());
    const std::string one = Summary(&created, "created"), two = Summary(&drawn, "drawn");
    EXPECT_EQ(one, two);
    char want[400];
    // FillModel adds nine entities and seven lines are expected: the arc with equal angles and the
    // empty text are missing from both drawings. Comparing with fixed text as well keeps two
    // equally wrong drawings from passing.
    std::snprintf(want, sizeof want,
                  "LINE %.4f %.4f ltscale 3\nCIRCLE %.4f %.4f\nARC %.4f %.4f\nTEXT A-1\nPOINT %.4f "
                  "%.4f 1.0000\n"
                  "DIMENSION\n3DSOLID\n",
                  at.x + 10, at.y, at.x + 5, at.y + 5, at.x, at.y, at.x + 7, at.y + 7);
    EXPECT_EQ(two, want);
  }
}

// A caller done with the model lets each entity go as it is drawn: the drawing is the
// same, and the list is left with empty slots, nothing deleted twice.
TEST(CAcJImageDraw, ReleasingDrawGivesTheSameEntitiesAndEmptiesTheList) {
  for (const JPoint3d& at : kSites) {
    WorkingDrawing w;
    AcDbDatabase kept(true, true), released(true, true);
    JImageArray a, b;
    // Both lists get two slots that must draw nothing: an erased line at index 1 and a null at the
    // end. The erased one sits between drawn entities, so skipping it must not disturb their
    // order.
    for (JImageArray* list : {&a, &b}) {
      FillModel(*list, at);
      auto* gone = new JLine(At(at, 0, 0), At(at, 1, 0), "");
      gone->m_bErase = 1;
      list->InsertAt(1, gone);
      list->Add(nullptr);
    }
    AcArray<AcDbObjectId> keptIds, releasedIds;
    JDimScaleArray scales;
    CAcJImage::DrawImageByImageArray(keptIds, a, scales, &kept, 0);
    CAcJImage::DrawReleasingImageArray(releasedIds, b, &released);
    EXPECT_EQ(releasedIds.length(), keptIds.length());
    EXPECT_EQ(Summary(&released, "released"), Summary(&kept, "kept"));
    // Releasing an entity empties its slot and does not remove it, so indexes into the list stay
    // valid. The erased line's slot is emptied too. In the plain list, the last slot is left out
    // of the check because it was null from the start.
    ASSERT_EQ(b.GetSize(), a.GetSize());
    for (int i = 0; i < b.GetSize(); ++i) {
      EXPECT_EQ(b.GetAt(i), nullptr) << i;
      // The plain draw keeps every entity it was given.
      if (i + 1 < a.GetSize()) EXPECT_NE(a.GetAt(i), nullptr) << i;
    }
  }
}

TEST(CAcJImageDraw, EmptyAndErasedGiveNothing) {
  WorkingDrawing w;
  JImageArray none;
  // An empty database has to behave like an empty list, so both overloads are tried.
  JDatabase model;
  AcArray<AcDbObjectId> ids;
  JDimScaleArray scales;
  CAcJImage::DrawImageByImageArray(ids, none, scales, w.db(), 0);
  EXPECT_EQ(ids.length(), 0);
  EXPECT_EQ(CAcJImage::CreateJImage2AcDb(none, w.db()).length(), 0);
  EXPECT_EQ(CAcJImage::DrawJImage2AcDb(model, w.db()).length(), 0);
  auto* gone = new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "");
  // From here the list is no longer empty but holds just an erased line, which must give the same
  // result as having nothing.
  gone->m_bErase = 1;
  none.Add(gone);
  EXPECT_EQ(CAcJImage::CreateJImage2AcDb(none, w.db()).length(), 0);
  EXPECT_EQ(CAcJImage::DrawJImage2AcDb(none, w.db()).length(), 0);
  CAcJImage::DrawImageByImageArray(ids, none, scales, w.db(), 0);
  EXPECT_EQ(ids.length(), 0);
  AcArray<void*> list;
  // The output list starts with an entity in it. The call deletes that entity and empties the list
  // before filling it, so a caller must not keep pointers to earlier contents.
  list.append(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  CAcJImage::CreateImageByImageArray(list, none, w.db());
  EXPECT_EQ(list.length(), 0) << "what the list held is deleted first";
  // Shows that the erased line was skipped outright, not appended and erased afterwards.
  EXPECT_EQ(CountAll(w.db()), 0);
}

TEST(CAcJImageDraw, PreparingTheDrawingBringsUsedLayersAndNamedDimensionStyles) {
  WorkingDrawing w;
  AcDbDatabase side(true, true);
  JDatabase model;
  // Three layers are defined but two are used by entities. The unused one must not be brought into
  // the drawing.
  for (const char* name : {"Road", "Kerb", "Unused"}) {
    JLayer layer;
    layer.LayerTag = layer.Name = name;
    layer.Color = 3;
    model.m_LayerArray.push_back(layer);
  }
  model.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "Road"));
  model.AddImgToDb(new JLine(JPoint3d(0, 1, 0), JPoint3d(1, 1, 0), "Kerb"));
  // No dimension in the model uses this scale, yet its style must be created because the scale
  // names one.
  JDimScale scale;
  scale.m_sSymbol = "S";
  scale.m_sStyleName = "Plan";
  model.m_DimScaleArray.Add(scale);
  AcArray<AcDbObjectId> ids;
  CAcJImage::DrawScriptOut(ids, model, &side, 0);
  EXPECT_EQ(ids.length(), 2);
  EXPECT_FALSE(CAcLayerOpr::GetLayerId("Road", &side).isNull());
  EXPECT_FALSE(CAcLayerOpr::GetLayerId("Kerb", &side).isNull());
  EXPECT_TRUE(CAcLayerOpr::GetLayerId("Unused", &side).isNull());
  // The style is looked up under the name that GetDimStyleName gives, which is the one the drawing
  // uses, and not under m_sStyleName directly.
  EXPECT_FALSE(CAcDimOpr::GetDimStyleId(scale.GetDimStyleName().c_str(), &side).isNull())
      << scale.GetDimStyleName();
  const std::string out = tocadtest::ReadBack(&side, "prepared", R"(
print(sorted(l.dxf.name for l in doc.layers if l.dxf.name in ('Road', 'Kerb', 'Unused')))
print([e.dxf.layer for e in msp])
)");
  // The layer names are sorted by the script, so Kerb comes first there; the entities are listed
  // in drawing order, with Road first as in the model.
  EXPECT_EQ(out, "['Kerb', 'Road']\n['Road', 'Kerb']\n");
}

// A pass cycling through layers, with kinds that go in by themselves (a solid's faces, a
// dimension) between the plain ones, puts every entity on its own layer, in the model's
// order, in the drawing's current space; a layer the drawing lacks leaves the entity on
// the current one.
TEST(CAcJImageDraw, EntitiesCyclingThroughLayersKeepTheirOwnAndTheirOrder) {
  for (const JPoint3d& at : kSites) {
    WorkingDrawing w;
    AcDbDatabase side(true, true);
    for (const char* name : {"Road", "Kerb", "Tree"}) tocadtest::AddLayer(&side, name);
    // "Missing" is left out of the layers added above, to force the fallback to the current layer.
    const char* const layers[] = {"Road", "Kerb", "Tree", "Missing"};
    JImageArray list;
    // The layer repeats after 4 steps and the kind after 3, so 12 steps go through each pairing of
    // layer and kind once.
    for (int i = 0; i < 12; ++i) {
      const char* layer = layers[i % 4];
      JImage* e = nullptr;
      if (i % 3 == 0) e = new JLine(At(at, i, 0), At(at, i, 1), layer);
      else if (i % 3 == 1) e = new JCircle(At(at, i, 5), 0.5, layer);
      else e = new JText(At(at, i, 9), "T" + std::to_string(i), 0, 0, "", 0.3, 1);
      // The text is constructed without its layer, so the field is set here for all three kinds.
      e->m_sLayer = layer;
      list.Add(e);
      if (i == 4) {
        JSolid cube = Cube(At(at, 20, 0), "face");
        cube.m_sLayer = "Kerb";
        list.Add(cube.clone());
      }
      if (i == 8) {
        auto* dim = new JDimLinear;
        dim->m_pt1 = At(at, 0, 0);
        dim->m_pt2 = At(at, 10, 0);
        dim->m_ptDim = At(at, 0, -2);
        dim->m_sLayer = "Tree";
        list.Add(dim);
      }
    }
    AcArray<AcDbObjectId> ids;
    JDimScaleArray scales;
    CAcJImage::DrawImageByImageArray(ids, list, scales, &side, 0);
    // Twelve plain entities, six faces of the cube and one dimension make 19.
    ASSERT_EQ(ids.length(), 12 + 6 + 1);
    const std::string out = tocadtest::ReadBack(&side, "cycling", R"(
for e in msp:
    print(e.dxftype(), e.dxf.layer, e.dxf.text if e.dxftype() == 'TEXT' else '')
)");
    std::string want;
    for (int i = 0; i < 12; ++i) {
      // The fourth layer is the one the drawing lacks, so entities 3, 7 and 11 are expected on
      // "0".
      const std::string layer = i % 4 == 3 ? "0" : layers[i % 4];
      // Python's print puts a space before the third value even if that is blank, so lines for
      // entities other than texts end in a space.
      want += (i % 3 == 0 ? "LINE " : i % 3 == 1 ? "CIRCLE " : "TEXT ") + layer + " " +
              (i % 3 == 2 ? "T" + std::to_string(i) : std::string()) + "\n";
      if (i == 4)
        for (int f = 0; f < 6; ++f) want += "3DFACE Kerb \n";
      if (i == 8) want += "DIMENSION Tree \n";
    }
    EXPECT_EQ(out, want);
    // The ids are the entities of the drawing's model space, in the same order.
    AcDbBlockTableRecord* ms = nullptr;
    // Reads the ids straight from model space, to check that the returned ids match it one to one.
    ASSERT_EQ(acdbOpenObject(ms, side.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> inSpace = ms->entityIds();
    ms->close();
    ASSERT_EQ(inSpace.size(), static_cast<std::size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) EXPECT_EQ(inSpace[static_cast<std::size_t>(i)], ids[i]) << i;
  }
}

TEST(CAcJImageDraw, ExplodedBlocksGroupedSolidsAndCarriedEntities) {
  WorkingDrawing w;
  const AcDbObjectId peg = cadstdtest::AddBlock(w.db(), "Peg");
  auto* red = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // The block's line has a colour of its own while the circle keeps the default, so the exploded
  // pieces can show whether the reference's colour 3 was forced on them.
  red->setColorIndex(1);
  cadstdtest::Append(peg, red);
  cadstdtest::Append(peg, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  tocadtest::AddLayer(w.db(), "Site", 5);
  JMaterial concrete;
  concrete.m_sName = "Concrete";
  // The material has to be in the drawing before the pass, as the cube refers to it by name.
  CAcEntAdd::AddMaterial(concrete, w.db());

  JImageArray list;
  auto* ref = new JBlock;
  ref->m_sBlockName = "Peg";
  ref->m_ptInsert = At(kSites[1], 5, 5);
  ref->m_ptScale = JPoint3d(1, 1, 1);
  ref->m_nExtra = 1;  // explode
  ref->m_nColor = 3;
  list.Add(ref);
  JSolid cube = Cube(kSites[1], "FACE");
  cube.m_sMaterial = "Concrete";
  list.Add(cube.clone());
  auto* carried = new JImage;
  carried->m_sPlatform = "AcDb";
  carried->m_sLayer = "Site";
  carried->m_pPlatform = new AcDbLine(AcGePoint3d(9, 9, 0), AcGePoint3d(10, 9, 0));
  list.Add(carried);
  auto* elsewhere = new JImage;
  elsewhere->m_sPlatform = "AcDb";
  // A layer name that the drawing does not have puts the carried entity on "0".
  elsewhere->m_sLayer = "NoSuchLayer";
  elsewhere->m_pPlatform = new AcDbLine(AcGePoint3d(9, 8, 0), AcGePoint3d(10, 8, 0));
  list.Add(elsewhere);
  // Read from another drawing: red, on a layer of that drawing's; the model says nothing.
  AcDbDatabase source(true, true);
  const AcDbObjectId sourceSite = tocadtest::AddLayer(&source, "Site", 1);
  auto* own = new AcDbLine(AcGePoint3d(9, 7, 0), AcGePoint3d(10, 7, 0));
  own->setColorIndex(1);
  own->setLayer(sourceSite);
  auto* kept = new JImage;
  kept->m_sPlatform = "AcDb";
  kept->m_pPlatform = own;
  list.Add(kept);

  AcArray<AcDbObjectId> ids;
  JDimScaleArray scales;
  CAcJImage::DrawImageByImageArray(ids, list, scales, w.db(), 0);
  ASSERT_EQ(ids.length(), 2 + 6 + 3) << "the block's two pieces, six faces, three carried";
  // Unlike Convert in the creation tests, which gets a copy, this pass takes the host entity
  // itself. The model's pointer must be emptied, or the entity would have two owners.
  EXPECT_EQ(carried->m_pPlatform, nullptr) << "handed over";
  EXPECT_EQ(elsewhere->m_pPlatform, nullptr);
  const std::string out = tocadtest::ReadBack(w.db(), "pass", R"(
for e in msp:
    extra = ''
    if e.dxftype() == '3DFACE':
        extra = ' material' if e.dxf.hasattr('material_handle') else ' no material'
    print(e.dxftype(), e.dxf.color, e.dxf.layer + extra)
for name, g in doc.groups:
    print('group', len(g), sorted(set(x.dxftype() for x in g)))
)");
  // The order follows the list: the exploded block's line in its own red and its circle by layer,
  // then the six faces, then the three carried lines. Of those, the first is on the named layer,
  // the second on "0" for want of its layer, and the third keeps red and Site from its source
  // drawing.
  std::string want = "LINE 1 0\nCIRCLE 256 0\n";
  for (int i = 0; i < 6; ++i) want += "3DFACE 256 0 material\n";
  want += "LINE 256 Site\nLINE 256 0\nLINE 1 Site\ngroup 6 ['3DFACE']\n";
  EXPECT_EQ(out, want)
      << "pieces keep the block's colours, the faces form one group, a carried entity "
         "keeps its own colour and layer where the model gives none";
}

// Carried entities of a model that only hands out entities are deleted, never parked
// erased in the working drawing; drawing listed ids leaves the model as it was.
TEST(CAcJImageDraw, CarriedEntitiesLeaveNoTrace) {
  WorkingDrawing w;
  JImageArray list;
  auto* carried = new JImage;
  carried->m_sPlatform = "AcDb";
  carried->m_pPlatform = new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0));
  list.Add(carried);
  AcArray<void*> out;
  CAcJImage::CreateImageByImageArray(out, list, w.db());
  ASSERT_EQ(out.length(), 1);
  EXPECT_EQ(carried->m_pPlatform, nullptr);
  EXPECT_EQ(CountAll(w.db()), 0) << "nothing appended and erased";
  // The created entities were never appended to a drawing, so the caller has to delete them.
  CAcEntOpr::DeleteEntity(out);

  JDatabase model;
  for (int i = 0; i < 7; ++i) model.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), ""));
  auto* host = new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0));
  // Marks one entity as carried without giving it a host entity. It is not among the picked
  // indexes, so the pass must not trip over it.
  model.m_ImageArray.GetAt(5)->m_sPlatform = "AcDb";
  JImage* image = new JImage;
  image->m_sPlatform = "AcDb";
  image->m_pPlatform = host;
  model.AddImgToDb(image);
  CIntArray pick;
  pick.push_back(2);
  pick.push_back(7);
  const AcArray<AcDbObjectId> ids = CAcJImage::DrawJImage2AcDb(pick, model, w.db());
  ASSERT_EQ(ids.length(), 2);
  AcDbLine* first = nullptr;
  ASSERT_EQ(acdbOpenObject(first, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(first->startPoint(), AcGePoint3d(2, 0, 0));
  first->close();
  // Drawing by index works on a model that stays in use, so the array keeps its 8 entries, and the
  // carried entity is drawn without being handed over.
  EXPECT_EQ(model.m_ImageArray.GetSize(), 8);
  EXPECT_EQ(image->m_pPlatform, host) << "the model keeps its carried entity";
  EXPECT_EQ(host->endPoint(), AcGePoint3d(6, 6, 0));
}

// A block kept as drawing-file bytes comes in through a file of the process's own
// temporary folder, which is gone afterwards; its pieces are drawn as one group.
TEST(CAcJImageDraw, BlocksKeptAsDrawingBytes) {
  WorkingDrawing w;
  const std::string file = quortest::FreshDir("tocadbytes") + "/block.dxf";
  {
    AcDbDatabase parts(true, true);
    cadstdtest::Append(parts.modelSpaceId(),
                       new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
    cadstdtest::Append(parts.modelSpaceId(),
                       new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    ASSERT_EQ(parts.saveAs(file.c_str()), Acad::eOk);
  }
  // The bytes are read after the inner scope has ended, when the source drawing is already gone.
  const std::string text = quortest::ReadFile(file);
  auto make = [&] {
    auto* e = new JImage;
    e->m_sPlatform = "AcDb";
    // This marker tells the conversion that the entity's content is the drawing file in
    // m_PlatformBytes and not a host entity in m_pPlatform.
    e->m_sPlatformData = "DEFBLOCK";
    e->m_PlatformBytes.assign(text.begin(), text.end());
    return e;
  };
  auto tempFiles = [] {
    int n = 0;
    // Counts the files whose names begin with QcTmp; rfind with position 0 matches at the start of
    // the name only.
    for (const auto& entry : std::filesystem::directory_iterator(plat::ProcessTempDir()))
      n += entry.path().filename().string().rfind("QcTmp", 0) == 0 ? 1 : 0;
    return n;
  };
  JImageArray list;
  list.Add(make());
  AcArray<void*> out;
  // One model entity becomes two host entities, the circle and the line of the stored drawing.
  CAcJImage::CreateImageByImageArray(out, list, w.db());
  EXPECT_EQ(out.length(), 2);
  CAcEntOpr::DeleteEntity(out);
  AcArray<AcDbObjectId> ids;
  JDimScaleArray scales;
  // The same list is drawn again after the create pass, so that pass must leave the stored bytes
  // in place.
  CAcJImage::DrawImageByImageArray(ids, list, scales, w.db(), 0);
  EXPECT_EQ(ids.length(), 2);
  EXPECT_EQ(tempFiles(), 0) << "the temporary drawing is removed";
  const std::string got = tocadtest::ReadBack(w.db(), "bytes", R"(
print(sorted(e.dxftype() for e in msp))
for name, g in doc.groups:
    print('group', len(g))
)");
  EXPECT_EQ(got, "['CIRCLE', 'LINE']\ngroup 2\n");
}

class CAcJImageDrawScript : public customtest::Registered {};

// A script instance is drawn where the model's own placement puts it: a +90° turn about a
// site point moves the centre the same way.
TEST_F(CAcJImageDrawScript, InstancesArePlacedByTheModelsMatrix) {
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    JQcGroup group;
    group.m_script = customtest::RowOfLines(2);
    // Declares the variable that drawing is expected to fill with the new entity's handle.
    quortest::AddVariable(group.m_script, 1, "handle", "");
    group.m_ptCenter = At(at, 10, 0);
    group.m_ptPos = At(at, 10, 0);
    group.m_matTransform.Rotating(At(at, 0, 0), M_PI / 2, JVector(0, 0, 1, 0));
    // The expected centre comes from the model's own matrix. The two checks that follow confirm it
    // by hand, so an error in the matrix could not pass as agreement between model and drawing.
    JPoint3d want = group.m_ptCenter;
    group.m_matTransform.Transform(want);
    ASSERT_NEAR(want.x, at.x, 1e-6 * std::max(1.0, at.x)) << "by hand: (10, 0) turns onto (0, 10)";
    ASSERT_NEAR(want.y, at.y + 10, 1e-6 * std::max(1.0, at.y));
    group.m_Bill.Add(BillItem("CURRENT_OPTION", "1", ""));
    group.m_sName = "Row";

    AcDbEntity* made = nullptr;
    CAcJImage::CreateJImage2AcDb(&group, made, w.db());
    auto* entity = AcDbJScript3D::cast(made);
    // The cast result is the same object as made, so there is one entity to delete, and it was
    // never added to a drawing.
    ASSERT_NE(entity, nullptr);
    cadstdtest::ExpectNear(entity->GetCenter(), CAcGeo3D::PointJ2AcGe(want), "centre");
    delete made;

    JImageArray list;
    // The draw works on the clone, so the group itself stays as it was set up.
    list.Add(group.clone());
    AcArray<AcDbObjectId> ids;
    JDimScaleArray scales;
    CAcJImage::DrawImageByImageArray(ids, list, scales, w.db(), 0);
    ASSERT_EQ(ids.length(), 1);
    std::string handle;
    CAcOpr::ObjectIdToHandleStr(ids[0], handle);
    // The handle is read from the list's entity, not from group: the pass writes it back into the
    // model entity it drew, which links that script instance to its drawing entity.
    EXPECT_EQ(static_cast<JQcGroup*>(list.GetAt(0))->m_script.m_variables.GetValue("handle"),
              handle);
  }
}

}  // namespace
