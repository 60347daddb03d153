#pragma once
// The installation's Lua support files (script.lua, which every chunk requires) are parsed
// at every run; the build puts a compiled companion beside each ("script.luac"), which the
// suite's loader takes instead while it was made from the text it sits beside. Its first
// line is a stamp of that text (size and hash); the rest is the chunk as lua_dump writes it.
// A stale, damaged or foreign companion is passed over for the text.
//
// Only the suite's loader reads companions, and only for files in the support folder: a
// script's own loads keep the modes they had (text only in a restricted state).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "QuorFrame/QuorFrameExport.h"

struct lua_State;

namespace quorlua {

// Inline, so that the build's compiling tool writes the same stamp without the library.
inline std::string CompiledStamp(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char line[80];
  std::snprintf(line, sizeof line, "quorluac %zu %016llx\n", text.size(),
                static_cast<unsigned long long>(h));
  return line;
}

inline std::string CompiledCompanion(const std::string& textPath) { return textPath + "c"; }

// Loads file as luaL_loadfilex(L, file, mode) does, pushing the chunk or the message.
// When file lies directly in supportFolder and its companion is fresh, the companion's
// chunk is pushed instead, named after file as a text load names it.
QUORFRAME_EXPORT int LoadLuaFile(lua_State* L, const std::string& file, const char* mode,
                                 const std::string& supportFolder);

// Pushes a Lua-file searcher for package.searchers: package.searchpath as it is now over
// package.path, then LoadLuaFile with mode (nullptr: text or binary) and supportFolder.
// Its answers and messages are those of Lua's own searcher.
QUORFRAME_EXPORT void PushLuaFileSearcher(lua_State* L, const char* mode,
                                          const std::string& supportFolder);

// The companion's content for the text file at textPath (its stamp and the chunk a text
// load of it gives, with its line and name information); false with a message.
QUORFRAME_EXPORT bool CompileCompanion(const std::string& textPath, std::string& bytes,
                                       std::string& error);

}  // namespace quorlua
