// The application object as plug-ins reach it: the dispatch interface of the host
// program, asked for the application interface, and the main frame.
#include <gtest/gtest.h>

#include <string>

#include "QuorTestUtil.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"

namespace {

using cadhost::Host;

// Checks how the application object counts references and answers interface queries, which host
// the global acedGet functions speak for, and how a widget is attached to the main frame. Each
// test constructs its Host first, since those functions answer for the host that is in force.
TEST(ApplicationObjectTest, TheDispatchInterfaceLeadsToTheSupportPathAndCountsItsReferences) {
  Host host;
  IAcadApplication& app = host.Application();
  plat::IDispatch* disp = acedGetAcadWinApp()->GetIDispatch(true);
  ASSERT_NE(disp, nullptr);
  EXPECT_EQ(app.ReferenceCount(), 1u);
  EXPECT_EQ(acedGetAcadWinApp()->GetIDispatch(false), disp);
  EXPECT_EQ(app.ReferenceCount(), 1u) << "without addRef no reference is added";

  IAcadApplication* acad = nullptr;
  ASSERT_EQ(plat::QueryInterfaceAs(disp, &acad), plat::S_OK);
  ASSERT_EQ(acad, &app);
  // A successful query adds a reference: one from GetIDispatch(true) and one from here make 2.
  EXPECT_EQ(app.ReferenceCount(), 2u);

  const std::string a = quortest::FreshDir("support-a"), b = quortest::FreshDir("support-b");
  acad->Preferences()->Files()->SetSupportPath(a + ";" + b);
  EXPECT_EQ(acad->Preferences()->Files()->SupportPath(), a + ";" + b);
  EXPECT_EQ(acdbHostApplicationServices()->supportPaths(), (std::vector<std::string>{a, b}));
  acad->Preferences()->Files()->SetSupportPath("");

  // Other interfaces of the object, and one it does not have.
  plat::IUnknown* unk = nullptr;
  EXPECT_EQ(plat::QueryInterfaceAs(disp, &unk), plat::S_OK);
  EXPECT_NE(unk, nullptr);
  // Starts as non-null, so that the null found afterwards proves the failed query wrote it.
  void* none = &app;
  EXPECT_EQ(disp->QueryInterface("IAcadDocument", &none), plat::E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(disp->QueryInterface(nullptr, &none), plat::E_NOINTERFACE);
  EXPECT_EQ(disp->QueryInterface(IAcadApplication::kIid, nullptr), plat::E_POINTER);
  // One reference each for disp, acad and unk.
  EXPECT_EQ(app.ReferenceCount(), 3u) << "failed queries add nothing";

  unk->Release();
  acad->Release();
  // The count goes 3, 2, 1, 0 over these releases. The host owns the object, so it outlives a
  // count of zero and can still be called.
  EXPECT_EQ(disp->Release(), 0u);
  EXPECT_EQ(disp->Release(), 0u) << "one release too many does not wrap";
  EXPECT_EQ(acedGetAcadApplication(), &app);
}

TEST(ApplicationObjectTest, EachHostAnswersWithItsOwnApplication) {
  Host outer;
  plat::IDispatch* first = acedGetAcadWinApp()->GetIDispatch(false);
  {
    Host inner;
    EXPECT_EQ(acedGetAcadWinApp()->GetIDispatch(false), &inner.Application());
    EXPECT_NE(acedGetAcadWinApp()->GetIDispatch(false), first);
  }
  // The end of the inner host puts the outer one back in force.
  EXPECT_EQ(acedGetAcadWinApp()->GetIDispatch(false), first);
}

TEST(ApplicationObjectTest, WithoutAWindowTheFrameHasNoWidget) {
  Host host;
  AcadMainFrame* frame = acedGetAcadFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->HasWindow());
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  // The address of an int serves as the widget: the frame hands it back and compares it.
  int widget = 0;
  frame->Attach(&widget, "QuorHost");
  EXPECT_EQ(acedGetAcadFrame()->GetSafeHwnd(), &widget);
  int other = 0;
  frame->Detach(&other);
  EXPECT_TRUE(frame->HasWindow()) << "only the window that is attached detaches it";
  frame->Detach(&widget);
  EXPECT_FALSE(frame->HasWindow());
}

}  // namespace
