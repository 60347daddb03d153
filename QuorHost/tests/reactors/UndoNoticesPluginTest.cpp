// What a plug-in's reactors hear when the user takes its work back and forth: undo of a
// change, undo and redo of what a command appended, a change to a reference's
// attribute, and a command cancelled at its prompt, in a QuorHost batch run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../CadHostTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace {

TEST(UndoNoticesPluginTest, UndoRedoAndCancelReachThePluginsReactors) {
  const std::string dir = quortest::FreshDir("undonotices");
  const std::string dxf = dir + "/undo.dxf", scr = dir + "/run.scr";
  std::ofstream(scr) << "ARX\nLoad\n\"" << cadhosttest::kModules << "/HostTestUndoNotices.arx\"\n"
                     << "DRAWWATCHED\nSTRETCHWATCHED\n"
                     << "U\n"       // the stretch
                     << "REDO\n"    // and again
                     << "U\nU\n"    // the stretch, then the line itself
                     << "REDO\n"    // the line is back, unstretched
                     << "DRAWMANHOLE\nRENUMBER\n"
                     << "ASKPOINT\n\x1b"  // Esc at the command's prompt
                     << "ASKPOINT\n500001,4000002\n"
                     << "REDO\n";   // a command changed the drawing since the last undo
  const quortest::ProgramResult r =
      quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--script", scr, dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string& out = r.out;
  auto at = [&](const std::string& text, std::size_t from = 0) { return out.find(text, from); };
  const std::size_t npos = std::string::npos;

  // Undo and redo of the stretch: the line's state as it is put back.
  const std::size_t undone = at("modify undone: line ends at 500010.000,4000000.000");
  ASSERT_NE(undone, npos) << out;
  const std::size_t redone = at("modify undone: line ends at 500015.000,4000002.000", undone);
  EXPECT_NE(redone, npos) << "redo puts the stretch back: " << out;
  // Undo of the command that appended the line, then its redo.
  const std::size_t gone = at("unappended: line", redone);
  ASSERT_NE(gone, npos) << out;
  EXPECT_NE(at("reappended: line ends at 500010.000,4000000.000", gone), npos) << out;
  EXPECT_EQ(at("unappended: reference"), npos) << out;
  // The attribute is a part of the reference.
  EXPECT_NE(at("part of reference modified: MH-17"), npos) << out;
  // One prompt cancelled, one answered.
  const std::size_t cancelled = at("cancelled ASKPOINT");
  ASSERT_NE(cancelled, npos) << out;
  const std::size_t answered = at("point 500001.000,4000002.000", cancelled);
  ASSERT_NE(answered, npos) << out;
  EXPECT_NE(at("ended ASKPOINT", answered), npos) << out;
  EXPECT_EQ(at("ended ASKPOINT"), at("ended ASKPOINT", answered)) << "the cancelled one did not end: " << out;
  EXPECT_NE(at("Nothing to redo.", answered), npos) << out;

  std::string peer;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'LINE':
        print('LINE %.3f,%.3f' % (e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == 'INSERT':
        print('INSERT', e.dxf.name, [(a.dxf.tag, a.dxf.text) for a in e.attribs])
)",
                                {dxf}, peer),
            0)
      << peer;
  EXPECT_EQ(peer, "LINE 500010.000,4000000.000\nINSERT MANHOLE [('ID', 'MH-17')]\n");
}

}  // namespace
