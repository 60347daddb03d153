// Objects of another platform that entities carry: owned, copied per copy and freed
// when their platform registers an owner; only pointed to when it does not.
#include <gtest/gtest.h>

#include <memory>

#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPlatformOwner.h"

namespace {

struct Tally {
  int value;
};
int g_tallyLive = 0;

Tally* NewTally(int value) {
  ++g_tallyLive;
  return new Tally{value};
}
void* CopyTally(const void* o) { return NewTally(static_cast<const Tally*>(o)->value); }
void FreeTally(void* o) {
  --g_tallyLive;
  delete static_cast<Tally*>(o);
}
const JPlatformOwner kTallyOwner{&CopyTally, &FreeTally};

int ValueOf(const JImage& e) { return e.m_pPlatform ? static_cast<const Tally*>(e.m_pPlatform)->value : -1; }

class PlatformOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    g_tallyLive = 0;
    before = quorview::SetPlatformOwner("Tally", &kTallyOwner);
  }
  void TearDown() override {
    quorview::SetPlatformOwner("Tally", before);
    EXPECT_EQ(g_tallyLive, 0) << "every carried object was freed once";
  }
  // An entity of the platform carrying a fresh object.
  static JImage* Carrying(int value) {
    auto* e = new JImage;
    e->m_sPlatform = "Tally";
    quorview::CarryPlatformObject(*e, NewTally(value));
    return e;
  }
  const JPlatformOwner* before = nullptr;
};

TEST_F(PlatformOwner, EveryCopyOwnsACopyAndFreesIt) {
  std::unique_ptr<JImage> a(Carrying(7));
  std::unique_ptr<JImage> b(a->clone());
  ASSERT_NE(b->m_pPlatform, nullptr);
  EXPECT_NE(b->m_pPlatform, a->m_pPlatform);
  EXPECT_EQ(ValueOf(*b), 7);
  EXPECT_EQ(g_tallyLive, 2);
  static_cast<Tally*>(b->m_pPlatform)->value = 8;
  EXPECT_EQ(ValueOf(*a), 7) << "changing the copy's object leaves the original's alone";

  // Assignment frees what the target carried and takes a copy of the source's.
  JImage c;
  c.m_sPlatform = "Tally";
  quorview::CarryPlatformObject(c, NewTally(1));
  c = *b;
  EXPECT_EQ(ValueOf(c), 8);
  EXPECT_EQ(g_tallyLive, 3);
  b.reset();
  EXPECT_EQ(g_tallyLive, 2) << "an entity that goes frees its object";
  EXPECT_EQ(ValueOf(c), 8);

  // Copies of lists and databases, as the previews make them.
  JDatabase db;
  db.AddImgToDb(a.release());
  db.AddImgToDb(Carrying(3));
  {
    JDatabase preview = db;
    EXPECT_EQ(g_tallyLive, 5);
    quorview::DropPlatformObject(*preview.m_ImageArray[0]);
    EXPECT_EQ(preview.m_ImageArray[0]->m_pPlatform, nullptr);
    EXPECT_EQ(g_tallyLive, 4);
  }
  EXPECT_EQ(g_tallyLive, 3);
  EXPECT_EQ(ValueOf(*db.m_ImageArray[0]), 7);
  EXPECT_EQ(ValueOf(*db.m_ImageArray[1]), 3);
}

TEST_F(PlatformOwner, CarryingAnotherResettingAndHandingOver) {
  std::unique_ptr<JImage> e(Carrying(1));
  quorview::CarryPlatformObject(*e, NewTally(2));
  EXPECT_EQ(g_tallyLive, 1) << "the object replaced is freed";
  EXPECT_EQ(ValueOf(*e), 2);
  quorview::CarryPlatformObject(*e, e->m_pPlatform);
  EXPECT_EQ(g_tallyLive, 1) << "carrying what it carries frees nothing";

  auto* taken = static_cast<Tally*>(quorview::TakePlatformObject(*e));
  EXPECT_EQ(e->m_pPlatform, nullptr);
  e.reset();
  EXPECT_EQ(g_tallyLive, 1) << "handed over, not freed";
  FreeTally(taken);

  std::unique_ptr<JImage> r(Carrying(4));
  r->ResetPlatform();
  EXPECT_EQ(r->m_pPlatform, nullptr);
  EXPECT_EQ(g_tallyLive, 0);
}

// Without an owner (another platform, or this one once its library is gone) the link
// only points: copies share the object and nothing frees it.
TEST_F(PlatformOwner, PlatformsWithoutAnOwnerOnlyPoint) {
  Tally kept{5};
  JImage e;
  e.m_sPlatform = "Elsewhere";
  e.m_pPlatform = &kept;
  {
    std::unique_ptr<JImage> copy(e.clone());
    EXPECT_EQ(copy->m_pPlatform, &kept);
  }
  e.ResetPlatform();
  EXPECT_EQ(kept.value, 5);

  EXPECT_EQ(quorview::SetPlatformOwner("Tally", nullptr), &kTallyOwner);
  EXPECT_EQ(quorview::FindPlatformOwner("Tally"), nullptr);
  JImage t;
  t.m_sPlatform = "Tally";
  t.m_pPlatform = &kept;
  {
    JImage u = t;
    EXPECT_EQ(u.m_pPlatform, &kept);
  }
  t.m_pPlatform = nullptr;
  EXPECT_EQ(quorview::SetPlatformOwner("Tally", &kTallyOwner), nullptr);
}

}  // namespace
