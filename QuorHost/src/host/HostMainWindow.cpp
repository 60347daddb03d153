#include "cadhost/HostMainWindow.h"

#include <string>

#include "cadhost/CadHost.h"

#include "cadhost/HostDocumentViews.h"
#include "cadhost/TypedTextNotice.h"
#include "HostWindowImpl.h"

namespace {

plat::HostWindow gMainWindow;

// UTF-16 (surrogate pairs joined) to UTF-8; Enter becomes the host's line end.
std::string TypedText(const char16_t* chars, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = chars[i];
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;  // a lone half of a pair
    if (c == 13) c = '\n';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

plat::HWND adsw_acadMainWnd() { return &gMainWindow; }

namespace plat {

LRESULT SendMessageW(HWND window, unsigned message, WPARAM, LPARAM lParam) {
  if (message == WM_CLOSE) {
    cadhostCloseFrame(window);
    return 0;
  }
  if (window != &gMainWindow || message != WM_COPYDATA || !lParam) return 0;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (data->dwData != 1 || !data->lpData) return 0;
  const std::string text = TypedText(static_cast<const char16_t*>(data->lpData), data->cbData / 2);
  if (text.empty()) return 1;
  cadhost::Host::Current().SendKeysFromCode(text);
  cadhost::NoticeTypedText();
  return 1;
}

}  // namespace plat
