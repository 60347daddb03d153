#include <gtest/gtest.h>

#include <thread>

#include "QuorView/JGLOpr.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JRenderer.h"

namespace {

using Call = JRecordRenderer::Call;

TEST(JRendererTest, ListsCompileApartAndAreReplacedNotLeaked) {
  JRecordRenderer r;
  int h = -1;
  ASSERT_TRUE(r.BeginList(h));
  EXPECT_GT(h, 0);
  r.Begin(JRenderer::Lines);
  r.Vertex(1, 2, 3);
  r.End();
  r.EndList();
  EXPECT_TRUE(r.calls.empty());  // compiled, not drawn
  ASSERT_NE(r.ListCalls(h), nullptr);
  EXPECT_EQ(r.ListCalls(h)->size(), 3u);
  r.CallList(h);
  EXPECT_EQ(r.CalledLists(), std::vector<int>{h});

  const int old = h;
  ASSERT_TRUE(r.BeginList(h));  // compiling again replaces the list
  r.EndList();
  EXPECT_NE(h, old);
  EXPECT_EQ(r.deleted, std::vector<int>{old});
  EXPECT_EQ(r.LiveLists(), std::vector<int>{h});
  EXPECT_EQ(r.ListCalls(old), nullptr);

  r.DeleteList(h);
  EXPECT_EQ(r.LiveListCount(), 0);
}

TEST(JRendererTest, HandedBackListsAreFreedByTheRendererThatMadeThem) {
  JRecordRenderer a;
  int ha = -1, hb = -1;
  auto b = std::make_unique<JRecordRenderer>();
  ASSERT_TRUE(a.BeginList(ha));
  a.EndList();
  ASSERT_TRUE(b->BeginList(hb));
  b->EndList();
  EXPECT_NE(ha, hb);  // handles are unique across renderers
  EXPECT_TRUE(a.Owns(ha));
  EXPECT_FALSE(a.Owns(hb));

  JRenderer::ReleaseList(-1);
  JRenderer::ReleaseList(-100);
  JRenderer::ReleaseList(ha);
  JRenderer::ReleaseList(hb);
  EXPECT_EQ(JRenderer::PendingReleaseCount(), 2);
  a.FlushReleased();
  EXPECT_EQ(a.deleted, std::vector<int>{ha});
  EXPECT_TRUE(b->Owns(hb));  // not a's to free: still queued for b
  EXPECT_EQ(JRenderer::PendingReleaseCount(), 1);

  // A renderer that goes takes its lists along; its queued handles are dropped.
  b.reset();
  EXPECT_EQ(JRenderer::PendingReleaseCount(), 0);
  JRenderer::ReleaseList(hb);  // an entity handing back a dead handle later
  EXPECT_EQ(JRenderer::PendingReleaseCount(), 0);
}

TEST(JRendererTest, ForeignOrFailedListsDrawNothing) {
  JRecordRenderer a, b;
  int hb = -1;
  ASSERT_TRUE(b.BeginList(hb));
  b.EndList();
  a.CallList(hb);
  a.CallList(12345678);
  EXPECT_TRUE(a.calls.empty());

  // An entity holding b's handle that renders with a hands it back to b.
  int h = hb;
  ASSERT_TRUE(a.BeginList(h));
  a.EndList();
  EXPECT_TRUE(a.deleted.empty());
  b.FlushReleased();
  EXPECT_EQ(b.deleted, std::vector<int>{hb});

  a.maxLists = 1;
  int h2 = -1;
  EXPECT_FALSE(a.BeginList(h2));
  EXPECT_EQ(h2, -1);
  a.Color(1, 0, 0, 1);  // not captured by a list that was never opened
  EXPECT_EQ(a.calls.size(), 1u);
}

TEST(JRendererTest, CurrentRendererIsPerThreadAndScoped) {
  JRecordRenderer r, inner;
  EXPECT_EQ(JRenderer::Current(), nullptr);
  {
    JRendererScope s(&r);
    EXPECT_EQ(JRenderer::Current(), &r);
    {
      JRendererScope s2(&inner);
      EXPECT_EQ(JRenderer::Current(), &inner);
    }
    EXPECT_EQ(JRenderer::Current(), &r);
    JRenderer* seen = &r;
    std::thread t([&] { seen = JRenderer::Current(); });
    t.join();
    EXPECT_EQ(seen, nullptr);
  }
  EXPECT_EQ(JRenderer::Current(), nullptr);
}

TEST(JGLOprTest, ColourIndexAndPointsGoToTheCurrentRenderer) {
  JGLOpr::DrawColorIndex(1, 1.0, 0);  // no renderer: nothing happens
  JGLOpr::GL_Point(JPoint3d(1, 2, 3), 1.0);

  JRecordRenderer r;
  JRendererScope s(&r);
  struct Case {
    int index, option;
    double alpha, red, green, blue;
  };
  const Case cases[] = {
      {1, 0, 0.5, 1, 0, 0},  // palette red
      {7, 0, 1.0, 1, 1, 1},  // foreground on black
      {7, 1, 1.0, 0, 0, 0},  // foreground on white
      {5, 3, 1.0, 0, 0, 0},  // everything black
  };
  for (const Case& c : cases) {
    r.Clear();
    JGLOpr::DrawColorIndex(c.index, c.alpha, c.option);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].v, (std::vector<double>{c.red, c.green, c.blue, c.alpha}))
        << c.index << "/" << c.option;
  }
  r.Clear();
  JGLOpr::GL_Point(JPoint3d(1, -2, 0.5), 1000.0);
  JGLOpr::GL_Point(JPoint3d(1, -2, 0.5), 0.0);  // no scale: thousandths, as the view draws
  JGLOpr::GL_Point(JPoint3d(1, -2, 0.5), 7.0);
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_EQ(r.calls[0].v, (std::vector<double>{1000, -2000, 500}));
  EXPECT_EQ(r.calls[1].v, r.calls[0].v);
  EXPECT_EQ(r.calls[2].v, (std::vector<double>{7, -14, 3.5}));
}

}  // namespace
