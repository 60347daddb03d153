// A program that shows the views has the control library's window session: the Qt
// clipboard, message boxes and file dialogs come with its application object.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "QuorGLTestApp.h"
#include "platform/UiHooks.h"

namespace {

TEST(ViewUiSession, TheControlLibrarysQtHostIsThere) {
  quortest::GLApp();
  // Loaded with the view library (nothing here names it), it starts the session.
  using Start = bool (*)();
  const auto start = reinterpret_cast<Start>(dlsym(RTLD_DEFAULT, "QuorCtrlStartWindowSession"));
  ASSERT_NE(start, nullptr) << "file dialogs of the 3-D control would answer cancelled";
  plat::SetUiHost(nullptr);
  EXPECT_TRUE(start());
  EXPECT_NE(typeid(plat::Ui()), typeid(plat::HeadlessUiHost));
  plat::SetUiHost(nullptr);
}

}  // namespace
