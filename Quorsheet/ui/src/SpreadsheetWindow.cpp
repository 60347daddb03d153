#include "SpreadsheetWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/OfficeExcel.h"

namespace sheetwin {
namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8) {
  for (auto [prop, type] : {std::pair{netName, utf8},
                            std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
    if (prop == XCB_ATOM_NONE) continue;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr), &free);
    if (r && xcb_get_property_value_length(r.get()) > 0)
      return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                         static_cast<size_t>(xcb_get_property_value_length(r.get())));
  }
  return {};
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> r(
      xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &free);
  if (!r) return {};
  const xcb_window_t* kids = xcb_query_tree_children(r.get());
  return std::vector<xcb_window_t>(kids, kids + xcb_query_tree_children_length(r.get()));
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> r(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect Frame(xcb_connection_t* c, xcb_window_t w, xcb_window_t root) {
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &free);
  if (!g) return {};
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> t(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr),
      &free);
  // The outer edges, its border included.
  const int b = g->border_width;
  const int x = (t ? t->dst_x : g->x) - b, y = (t ? t->dst_y : g->y) - b;
  return QRect(x, y, g->width + 2 * b, g->height + 2 * b);
}

}  // namespace

Found FindWindowShowing(const std::string& fileName) {
  xcb_connection_t* c = Connection();
  if (!c || fileName.empty()) return {};
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
  // Top-most first; a window manager's frame holds the program's window one level down.
  std::vector<xcb_window_t> tops = Children(c, root);
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!Viewable(c, *it)) continue;
    std::vector<xcb_window_t> candidates{*it};
    for (xcb_window_t k : Children(c, *it)) candidates.push_back(k);
    for (xcb_window_t w : candidates)
      if (Title(c, w, netName, utf8).find(fileName) != std::string::npos)
        return {w, Frame(c, *it, root)};
  }
  return {};
}

void BringForward(std::uint32_t id) {
  xcb_connection_t* c = Connection();
  if (!c || !id) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  // The window manager's activation, as a pager asks for it.
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = id;
  ev.type = Atom(c, "_NET_ACTIVE_WINDOW");
  ev.data.data32[0] = 2;
  ev.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

std::string RunningBookName() {
  const plat::office::Application app = plat::office::Application::GetActive();
  if (!app.IsAttached() || !app.ActiveWorkbook().IsAttached()) return {};
  return std::filesystem::path(app.ActiveWorkbook().FullName()).filename().string();
}

}  // namespace sheetwin
