#pragma once
// The host's main window as plug-ins reach it to type into the command line: its handle
// (adsw_acadMainWnd) and the copy-data message sent to it. The characters of a message
// of data kind 1 are taken as typed at the command line, after what is typed already:
// 13 is Enter, 27 is Esc (it cancels what is running). The host runs them when it next
// reads the command line (after the command that sent them, when one is running).
#include <cstdint>

#include "cadhost/CadHostExport.h"

namespace plat {

struct HostWindow;
using HWND = HostWindow*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_COPYDATA = 0x4A;

struct COPYDATASTRUCT {
  std::uintptr_t dwData = 0;
  std::uint32_t cbData = 0;  // bytes, the terminating zero included
  void* lpData = nullptr;    // 16-bit characters
};

// Delivers the message to the window and answers the window's reply: 1 when the host's
// main window took the text, 0 for any other window, message or data kind.
CADHOST_EXPORT LRESULT SendMessageW(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

}  // namespace plat

// The running host's main window (there is one with or without a window on screen).
CADHOST_EXPORT plat::HWND adsw_acadMainWnd();
