/*
 * Decides from environment variables alone whether windows can be shown, and fills why only when
 * the answer is no.
 */
#include "platform/Display.h"

#include <cstdlib>

#include "core/OsText.h"

namespace plat {

using detail::Env;

bool DisplayAvailable(std::string& why) {
  const std::string platform = Env("QT_QPA_PLATFORM");
  // Cuts options and fallbacks, so "wayland;xcb" is judged as "wayland".
  const std::string first = platform.substr(0, platform.find_first_of(":;"));
  if (first == "offscreen" || first == "minimal" || first == "minimalegl") {
    why = "the platform \"" + first + "\" shows no windows";
    return false;
  }
  // Other platform names are accepted without a check, as neither display variable is known to
  // apply to them.
  if (!first.empty() && first != "xcb" && first.rfind("wayland", 0) != 0) return true;
  if (first == "xcb" && !Env("DISPLAY").empty()) return true;
  if (first.rfind("wayland", 0) == 0 && !Env("WAYLAND_DISPLAY").empty()) return true;
  if (first.empty() && (!Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty())) return true;
  why = first.empty() ? "no display (DISPLAY and WAYLAND_DISPLAY are not set)"
                      : "no display for the platform \"" + platform + "\"";
  return false;
}

}  // namespace plat
