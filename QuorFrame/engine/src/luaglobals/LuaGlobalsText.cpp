// Globals converting texts between the state's UTF-8 and UTF-16 byte strings, and
// reading UTF-16 files. A UTF-16 byte string holds two bytes a code unit, low byte
// first, and no terminating zero unit.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "luaglobals/LuaGlobals.h"
#include "luaglobals/LuaGlobalsUtil.h"
#include "platform/Encoding.h"

namespace {

// The value on top of the stack as a C string (up to its first zero byte).
std::string TopText(lua_State* L) {
  if (lua_gettop(L) == 0) return std::string();
  const char* s = lua_tostring(L, -1);
  return s ? std::string(s) : std::string();
}

// The value on top of the stack as UTF-16 units, up to the first zero unit or the end;
// an odd last byte is no unit.
std::u16string TopUnits(lua_State* L) {
  std::u16string units;
  if (lua_gettop(L) == 0) return units;
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  if (!s) return units;
  for (size_t i = 0; i + 1 < len; i += 2) {
    const char16_t u = static_cast<char16_t>(static_cast<uint8_t>(s[i]) | (static_cast<uint8_t>(s[i + 1]) << 8));
    if (u == 0) break;
    units.push_back(u);
  }
  return units;
}

// Pushes the units up to the first zero unit as a little-endian byte string.
void PushUnits(lua_State* L, const std::u16string& units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    if (u == 0) break;
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  lua_pushlstring(L, bytes.data(), bytes.size());
}

std::string TopPath(lua_State* L) {
  std::string path = TopText(L);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The whole file as UTF-16 units (an odd last byte is no unit); false when it cannot
// be read.
bool ReadUnits(const std::string& path, std::u16string& units) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  units.clear();
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  return true;
}

}  // namespace

// The "ANSI code page" of a Lua state is UTF-8, so a2u/u82u, u2a/u2u8 and a2u8/u82a
// are pairwise the same conversion.
int Lua_a2u(lua_State* L) {
  PushUnits(L, plat::Utf8ToUtf16(TopText(L)));
  return 1;
}

int Lua_u2a(lua_State* L) {
  luaglobals::PushText(L, plat::Utf16ToUtf8(TopUnits(L)));
  return 1;
}

int Lua_u2u8(lua_State* L) { return Lua_u2a(L); }

int Lua_u82u(lua_State* L) { return Lua_a2u(L); }

int Lua_a2u8(lua_State* L) {
  luaglobals::PushText(L, plat::Utf16ToUtf8(plat::Utf8ToUtf16(TopText(L))));
  return 1;
}

int Lua_u82a(lua_State* L) { return Lua_a2u8(L); }

int Lua_getfilesizew(lua_State* L) {
  const std::string path = TopPath(L);
  std::error_code ec;
  lua_Integer size = -1;
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
    const auto n = std::filesystem::file_size(path, ec);
    if (!ec) size = static_cast<lua_Integer>(n);
  }
  lua_pushinteger(L, size);
  return 1;
}

// Every unit of the file followed by "/" as the end marker, cut at the first zero unit.
int Lua_getallfilewc(lua_State* L) {
  std::u16string units;
  if (!ReadUnits(TopPath(L), units)) {
    lua_pushliteral(L, "");
    return 1;
  }
  units.push_back(u'/');
  PushUnits(L, units);
  return 1;
}

// The file read line by line (a line ends after its line feed or after 1023 units);
// each line keeps only the units before its first "/" or zero unit. When nothing was
// cut, "/" follows as the end marker, as getallfilewc ends.
int Lua_getallfilews(lua_State* L) {
  std::u16string units;
  if (!ReadUnits(TopPath(L), units)) {
    lua_pushliteral(L, "");
    return 1;
  }
  constexpr size_t kChunk = 1023;
  std::u16string joined;
  joined.reserve(units.size() + 1);
  size_t pos = 0;
  while (pos < units.size()) {
    size_t end = pos;
    while (end < units.size() && end - pos < kChunk) {
      if (units[end++] == u'\n') break;
    }
    for (size_t i = pos; i < end && units[i] != u'/' && units[i] != 0; ++i) joined.push_back(units[i]);
    pos = end;
  }
  if (joined.size() == units.size()) joined.push_back(u'/');
  PushUnits(L, joined);
  return 1;
}
