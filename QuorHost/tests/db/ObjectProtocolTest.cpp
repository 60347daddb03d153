// The run-time operations every host object has (clone, copyFrom, equality, order,
// protocol extensions), proxies, the jig's dimension hooks, the entity heap and
// translation-only changes of a matrix.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdJig.h"

namespace {
// The fractions .25, .75 and .5 are exact in binary, as are the offsets added to them below, so
// end points can be compared with EXPECT_EQ and need no tolerance even at this size.
const AcGePoint3d kProtocolSite(512345.25, 4012345.75, 131.5);

// Returns the id with both the line and model space closed again, so a caller can open either in
// the mode it needs. The checks are EXPECTs because gtest's ASSERT macros return without a value
// and do not compile in a function that returns one.
AcDbObjectId AddLine(AcDbDatabase& db, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* line = new AcDbLine(a, b);
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

// A preview entity as the plug-ins' jigs make one: from the host's entity heap,
// deleted through the base class.
class PreviewEnt : public AcDbEntity {
 public:
  // acHeapAlloc's null has to become an exception here: a new expression does not test the result
  // of an operator new that may throw, and would run the constructor on null.
  static void* operator new(std::size_t n) {
    void* p = acHeapAlloc(nullptr, n);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // Pairs with the operator new above, with the same null heap argument. The virtual destructor
  // makes a delete through AcDbEntity* pick this operator rather than the base's.
  static void operator delete(void* p) { acHeapFree(nullptr, p); }
  ~PreviewEnt() override { ++destroyed; }
  AcGePoint3d corner = kProtocolSite;
  static int destroyed;
};
// Shared by all previews and never reset by itself, so a test that counts must zero it first; any
// CornerJig that ends adds one.
int PreviewEnt::destroyed = 0;

class CornerJig : public AcEdJig {
 public:
  CornerJig() : ent_(new PreviewEnt) {}
  // The jig owns its preview, and entity() only lends it. Deleting through the base pointer still
  // runs ~PreviewEnt, which is what the destroyed count shows.
  ~CornerJig() override { delete static_cast<AcDbEntity*>(ent_); }
  DragStatus sampler() override { return kNoChange; }
  bool update() override { return true; }
  AcDbEntity* entity() const override { return ent_; }

 private:
  PreviewEnt* ent_;
};

// An object that answers a protocol extension itself rather than through its class.
class Answering : public AcEdJig {
 public:
  DragStatus sampler() override { return kNoChange; }
  bool update() override { return true; }
  AcDbEntity* entity() const override { return nullptr; }
  // Not owned. While it is null, queries fall back to the class.
  AcRxObject* answer = nullptr;

 protected:
  // Ignores which protocol is asked for: a set answer is given for any pe.
  AcRxObject* subQueryX(const AcRxClass* pe) const override { return answer ? answer : AcEdJig::subQueryX(pe); }
};
}  // namespace

TEST(ObjectProtocol, CopyFromTakesTheContentsAndKeepsTheIdentity) {
  AcDbDatabase db;
  ASSERT_EQ(db.registerApplication("QUOR_SURVEY"), Acad::eOk);
  const AcDbObjectId source = AddLine(db, kProtocolSite, kProtocolSite + AcGeVector3d(250.125, -75.5, 0.5));
  const AcDbObjectId target = AddLine(db, kProtocolSite, kProtocolSite + AcGeVector3d(1, 1, 0));
  AcDbLine* src = nullptr;
  ASSERT_EQ(acdbOpenObject(src, source, AcDb::kForWrite), Acad::eOk);
  resbuf* x = acutBuildList(1001, "QUOR_SURVEY", 1000, "kerb", RTNONE);
  ASSERT_EQ(src->setXData(x), Acad::eOk);
  // The list is released at once, yet "kerb" is read back further down, so the object must not
  // lean on the caller's buffers.
  acutRelRb(x);
  src->setColorIndex(3);
  src->downgradeOpen();

  AcDbLine* dst = nullptr;
  // Opened for read first, so one pointer shows copyFrom refused before upgradeOpen and accepted
  // after it.
  ASSERT_EQ(acdbOpenObject(dst, target, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(dst->copyFrom(src), Acad::eOk) << "only while open for write";
  ASSERT_EQ(dst->upgradeOpen(), Acad::eOk);
  // Lives on the stack and is never appended to a database, so it is neither closed nor deleted.
  AcDbCircle circle(kProtocolSite, AcGeVector3d::kZAxis, 2);
  EXPECT_EQ(dst->copyFrom(&circle), Acad::eWrongObjectType);
  EXPECT_EQ(dst->copyFrom(nullptr), Acad::eWrongObjectType);
  EXPECT_EQ(dst->endPoint(), kProtocolSite + AcGeVector3d(1, 1, 0)) << "a refused copy changes nothing";
  ASSERT_EQ(dst->copyFrom(src), Acad::eOk);
  EXPECT_EQ(dst->endPoint(), src->endPoint());
  EXPECT_EQ(dst->colorIndex(), 3);
  resbuf* got = dst->xData("QUOR_SURVEY");
  ASSERT_NE(got, nullptr);
  // The first buffer holds the application name (1001), so the text is in the second. The list
  // from xData is the caller's to release.
  ASSERT_NE(got->rbnext, nullptr);
  EXPECT_STREQ(got->rbnext->resval.rstring, "kerb");
  acutRelRb(got);
  // Geometry, colour and extended data came from the source, but the id and the owner are still
  // the target's.
  EXPECT_EQ(dst->objectId(), target);
  EXPECT_EQ(dst->ownerId(), db.modelSpaceId());
  dst->close();
  src->close();

  // A block reference owning attributes is not copied over another: both would own them.
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* peg = new AcDbBlockTableRecord;
  peg->setName("PEG");
  AcDbObjectId pegId;
  ASSERT_EQ(bt->add(pegId, peg), Acad::eOk);
  peg->close();
  bt->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* withAttribute = new AcDbBlockReference(kProtocolSite, pegId);
  auto* plain = new AcDbBlockReference(kProtocolSite, pegId);
  ASSERT_EQ(ms->appendAcDbEntity(withAttribute), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(plain), Acad::eOk);
  ms->close();
  auto* att = new AcDbAttribute;
  att->setTag("NO");
  att->setTextString("17");
  ASSERT_EQ(withAttribute->appendAttribute(att), Acad::eOk);
  att->close();
  // The refusal depends on the source: withAttribute owns an attribute and is turned down, while
  // the reverse copy on the next line has a source that owns none and goes through.
  EXPECT_EQ(plain->copyFrom(withAttribute), Acad::eNotApplicable);
  EXPECT_EQ(withAttribute->copyFrom(plain), Acad::eOk) << "nothing owned, nothing shared";
  withAttribute->close();
  plain->close();

  // Equality and order are identity by default: two lines with the same points differ.
  AcDbLine* a = nullptr;
  ASSERT_EQ(acdbOpenObject(a, source, AcDb::kForRead), Acad::eOk);
  // The clone belongs to no database, so the unique_ptr has to free it.
  std::unique_ptr<AcRxObject> copy(a->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(a->isEqualTo(a));
  EXPECT_FALSE(a->isEqualTo(copy.get()));
  EXPECT_EQ(a->comparedTo(copy.get()), AcRx::kNotOrderable);
  a->close();
}

TEST(ObjectProtocol, ProxiesAreToldApartFromTheHostsOwnObjects) {
  const std::string dir = quortest::FreshDir("proxy"), path = dir + "/proxy.dxf";
  // An entity and an object of a class no module here defines.
  quortest::WriteFile(path,
                      "0\nSECTION\n2\nENTITIES\n"
                      "0\nQUOR_SURVEY_MARK\n5\n1F\n8\n0\n10\n512345.25\n20\n4012345.75\n30\n0\n"
                      "0\nLINE\n5\n20\n8\n0\n10\n512345.25\n20\n4012345.75\n30\n0\n11\n512346\n21\n4012346\n31\n0\n"
                      "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
                      "0\nDICTIONARY\n5\nC\n330\n0\n3\nQUOR_DATA\n350\n30\n"
                      "0\nQUOR_SURVEY_DATA\n5\n30\n330\nC\n1\nreading\n"
                      "0\nENDSEC\n0\nEOF\n");
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  struct Case {
    const char* handle;
    bool proxy;
  };
  // The handles are the group 5 values written above: 1F is the QUOR_SURVEY_MARK entity, 20 the
  // LINE, 30 the QUOR_SURVEY_DATA object and C the dictionary that holds it. Each section thus
  // gives one unknown class and one the host knows.
  for (const Case& c : {Case{"1F", true}, Case{"20", false}, Case{"30", true}, Case{"C", false}}) {
    SCOPED_TRACE(c.handle);
    AcDbHandle h;
    ASSERT_TRUE(AcDbHandle::fromString(c.handle, h));
    AcDbObjectId id;
    // With false the call only looks up, so a handle the reader dropped fails here instead of
    // getting a new, empty id.
    ASSERT_EQ(db.getAcDbObjectId(id, false, h), Acad::eOk);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(obj->isAProxy(), c.proxy);
    obj->close();
  }
}

TEST(ObjectProtocol, JigsAreHostObjectsWithoutDimensionsOfTheirOwn) {
  PreviewEnt::destroyed = 0;
  {
    CornerJig jig;
    // CornerJig declares no run-time class of its own, so isA() answers with the nearest base that
    // has one.
    EXPECT_EQ(jig.isA(), AcEdJig::desc());
    ASSERT_NE(AcEdJig::desc(), nullptr);
    EXPECT_STREQ(jig.isA()->name(), "AcEdJig");
    EXPECT_TRUE(jig.isKindOf(AcRxObject::desc()));
    EXPECT_EQ(jig.dimData(1.0), nullptr);
    EXPECT_EQ(jig.setDimValue(nullptr, 2.5), Acad::eNotApplicable);
    EXPECT_EQ(jig.clone(), nullptr) << "a jig's class makes no objects";
    CornerJig other;
    EXPECT_TRUE(jig.isEqualTo(&jig));
    EXPECT_FALSE(jig.isEqualTo(&other));
    EXPECT_EQ(jig.comparedTo(&other), AcRx::kNotOrderable);
    auto* preview = static_cast<PreviewEnt*>(jig.entity());
    EXPECT_EQ(preview->corner, kProtocolSite);
  }
  // Counted after the inner scope has ended: jig and other held one preview each, which makes two.
  EXPECT_EQ(PreviewEnt::destroyed, 2) << "each preview went through its own destructor";
}

TEST(ObjectProtocol, QueryXAsksTheObjectFirst) {
  AcRxClass* pe = acrxFindClass("AcDbDoubleClickEdit");
  ASSERT_NE(pe, nullptr);
  CornerJig handler;  // any host object serves as the extension object
  Answering plain, own;
  EXPECT_EQ(plain.queryX(pe), nullptr);
  // addX returns the extension it displaces; null means that none was registered for pe before.
  ASSERT_EQ(AcEdJig::desc()->addX(pe, &handler), nullptr);
  EXPECT_EQ(plain.queryX(pe), &handler) << "through the class";
  EXPECT_EQ(plain.x(pe), &handler);
  // plain is a different object from the registered handler, so the result tells which of the two
  // routes answered.
  own.answer = &plain;
  EXPECT_EQ(own.queryX(pe), &plain) << "the object's own answer wins";
  // The class description outlives this test while handler is a local, so a registration left in
  // place would point at a dead object.
  EXPECT_EQ(AcEdJig::desc()->delX(pe), &handler);
  EXPECT_EQ(plain.queryX(pe), nullptr);
}

TEST(ObjectProtocol, SetTranslationKeepsTheRotation) {
  AcGeMatrix3d m = AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis);
  const AcGeVector3d shift = kProtocolSite - AcGePoint3d::kOrigin;
  AcGeMatrix3d& same = m.setTranslation(shift);
  EXPECT_EQ(&same, &m);
  AcGePoint3d p(10, 0, 0);
  // The quarter turn takes (10, 0, 0) to (0, 10, 0) and the shift follows, so y ends at 4012345.75
  // + 10 = 4012355.75. A lost rotation would add the 10 to x instead.
  p.transformBy(m);
  // About 0.004 at this y: the tolerance grows with the coordinates, as rounding does.
  const double tol = 1e-9 * kProtocolSite.y;
  EXPECT_NEAR(p.x, kProtocolSite.x, tol);
  EXPECT_NEAR(p.y, kProtocolSite.y + 10, tol);
  EXPECT_NEAR(p.z, kProtocolSite.z, tol);
  EXPECT_EQ(m.translation(), shift);
  // Setting it again replaces it rather than adding.
  m.setTranslation(AcGeVector3d(1, 2, 3));
  EXPECT_EQ(m.translation(), AcGeVector3d(1, 2, 3));
  // Element (0, 1) is -sin(90°) = -1, so the rotation has outlasted both calls.
  EXPECT_NEAR(m(0, 1), -1, 1e-15);
}
