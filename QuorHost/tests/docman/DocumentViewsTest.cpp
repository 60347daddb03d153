// The window side of open drawings: each has a window document whose one view sits in a
// frame, and the close message to that frame closes that drawing (after the running
// command when one runs), leaving the others open.
#include <gtest/gtest.h>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostDocumentViews.h"

namespace {

using cadhost::Host;

plat::HWND FrameOf(AcApDocument* doc) {
  CDocument* cdoc = doc->cDoc();
  if (!cdoc) return nullptr;
  POSITION pos = cdoc->GetFirstViewPosition();
  CView* view = cdoc->GetNextView(pos);
  return view && view->GetParentFrame() ? view->GetParentFrame()->GetSafeHwnd() : nullptr;
}

TEST(DocumentViewsTest, EachDrawingHasOneViewInItsOwnFrame) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* a = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* b = acDocManager->curDocument();

  CDocument* cdoc = a->cDoc();
  ASSERT_NE(cdoc, nullptr);
  EXPECT_EQ(a->cDoc(), cdoc) << "the same window document each time";
  EXPECT_EQ(cdoc->Document(), a);
  POSITION pos = cdoc->GetFirstViewPosition();
  ASSERT_NE(pos, nullptr);
  CView* view = cdoc->GetNextView(pos);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(pos, nullptr) << "one view";
  EXPECT_EQ(cdoc->GetNextView(pos), nullptr);
  CWnd* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetParent(), nullptr);
  EXPECT_EQ(frame->Document(), a);
  EXPECT_NE(frame->GetSafeHwnd(), view->GetSafeHwnd());
  EXPECT_NE(FrameOf(a), FrameOf(b));
  EXPECT_NE(FrameOf(a), adsw_acadMainWnd());
}

TEST(DocumentViewsTest, TheCloseMessageClosesThatDrawingOnly) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* a = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* b = acDocManager->curDocument();
  const plat::HWND frameA = FrameOf(a);
  POSITION pos = a->cDoc()->GetFirstViewPosition();
  const plat::HWND viewA = a->cDoc()->GetNextView(pos)->GetSafeHwnd();

  // Messages to the view, to the main window and of another kind close nothing.
  EXPECT_EQ(plat::SendMessageW(viewA, plat::WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(plat::SendMessageW(adsw_acadMainWnd(), plat::WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(plat::SendMessageW(frameA, plat::WM_COPYDATA, 0, 0), 0);
  EXPECT_EQ(acDocManager->documentCount(), 2);

  plat::SendMessageW(frameA, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(acDocManager->documentCount(), 1);
  EXPECT_EQ(acDocManager->curDocument(), b) << "the current drawing stays current";
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), b->database());
  // The frame of a closed drawing is a dead handle: a second close does nothing.
  plat::SendMessageW(frameA, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(acDocManager->documentCount(), 1);

  plat::SendMessageW(FrameOf(b), plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(acDocManager->documentCount(), 0);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

int gCountInCommand = -1;

TEST(DocumentViewsTest, ACloseAskedByACommandWaitsUntilTheCommandHasReturned) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  gCountInCommand = -1;
  ASSERT_EQ(acedRegCmds->addCommand("VIEWSTEST", "CLOSEME", "CLOSEME", 0,
                                    [] {
                                      AcApDocument* me = acDocManager->curDocument();
                                      plat::SendMessageW(FrameOf(me), plat::WM_CLOSE, 0, 0);
                                      // Still here, and its database still works.
                                      gCountInCommand = acDocManager->documentCount();
                                      EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), me->database());
                                    }),
            Acad::eOk);
  ASSERT_TRUE(host.RunCommand("CLOSEME"));
  EXPECT_EQ(gCountInCommand, 2);
  EXPECT_EQ(acDocManager->documentCount(), 1) << "closed once the command returned";
  acedRegCmds->removeGroup("VIEWSTEST");
}

}  // namespace
