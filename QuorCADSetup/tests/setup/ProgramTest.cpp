// Both configuration programs as a shell starts them: --help, and without a display a
// clear line and the suite's no-window status instead of the window system's abort.
#include <gtest/gtest.h>

#include <string>

#include "QuorProgramRun.h"
#include "QuorTestUtil.h"

namespace {

TEST(SetupPrograms, HelpAndNoDisplayAnswerFromTheShell) {
  for (const char* name : {"QuorCADSetup", "QuorvidSetup"}) {
    SCOPED_TRACE(name);
    const std::string program = (quortest::StageDir() / "bin" / name).string();
    const quortest::ProgramResult help = quortest::RunArgv({program, "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("usage: "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("3 no window"), std::string::npos) << help.out;
    const quortest::ProgramResult bare =
        quortest::RunArgv({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", program});
    EXPECT_EQ(bare.status, 3) << bare.err;
    EXPECT_NE(bare.err.find("cannot open a window"), std::string::npos) << bare.err;
  }
}

}  // namespace
