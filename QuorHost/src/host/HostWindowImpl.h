#pragma once
// A window handle of the host: the main window, or a drawing's frame or view.
class CWnd;

namespace plat {
struct HostWindow {
  CWnd* wnd = nullptr;  // null for the main window
};
}  // namespace plat
