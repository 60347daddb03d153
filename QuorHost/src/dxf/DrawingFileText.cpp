#include "cadhost/DrawingFileText.h"

#include <string_view>

#include "QuorDxf/DxfText.h"

// The drawing writer keeps ASCII texts as they are and puts any other into code page 1252.
std::size_t cadhostDrawingFileTextBytes(const char* utf8) {
  if (!utf8) return 0;
  const std::string_view v(utf8);
  for (unsigned char c : v)
    if (c >= 0x80) return dxfcodec::EncodeText(v, "ANSI_1252").size();
  return v.size();
}
