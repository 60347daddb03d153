// Text typed into the main window from outside tells the one listener after it is
// queued; other messages and other windows tell nobody.
#include <gtest/gtest.h>

#include <string>

#include "cadhost/CadHost.h"
#include "cadhost/HostMainWindow.h"
#include "cadhost/TypedTextNotice.h"

namespace {

// Sends the text as a UTF-16 block whose byte count includes the closing zero: "LINE\r" is 5
// units, so (5 + 1) * 2 = 12 bytes. The block points into a local copy, which is enough because
// SendMessageW returns only after the message was handled.
plat::LRESULT SendTyped(plat::HWND window, const std::u16string& text, std::uintptr_t kind = 1) {
  std::u16string chars = text;
  plat::COPYDATASTRUCT cds;
  cds.dwData = kind;
  cds.cbData = static_cast<std::uint32_t>((chars.size() + 1) * 2);
  cds.lpData = chars.data();
  return plat::SendMessageW(window, plat::WM_COPYDATA, 0, reinterpret_cast<plat::LPARAM>(&cds));
}

TEST(TypedTextNotice, TheListenerHearsOfTextQueuedForTheMainWindowOnly) {
  cadhost::Host host;
  int told = 0;
  bool queuedFirst = false;
  // The listener captures this test's locals by reference, so it has to be taken off again before
  // the test returns.
  cadhost::SetTypedTextNotice([&] {
    ++told;
    queuedFirst = !host.Input().Empty();
  });
  EXPECT_EQ(SendTyped(adsw_acadMainWnd(), u"LINE\r"), 1);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(queuedFirst) << "the text waits in the queue when the listener hears of it";
  EXPECT_EQ(SendTyped(adsw_acadMainWnd(), u"x", 2), 0);
  EXPECT_EQ(SendTyped(nullptr, u"x"), 0);
  EXPECT_EQ(told, 1);
  cadhost::SetTypedTextNotice(nullptr);
  EXPECT_EQ(SendTyped(adsw_acadMainWnd(), u"\x1b"), 1) << "no listener: still queued";
  EXPECT_EQ(told, 1);
  host.Input().Clear();
}

}  // namespace
