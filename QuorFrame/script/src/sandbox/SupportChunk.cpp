// Compiled companions of the Lua support files. Also built into the build's compiling tool,
// so it stands on Lua and the standard library alone.
#include "QuorFrame/SupportChunk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <lua.hpp>

namespace {

bool ReadAll(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bytes.clear();
  if (ok) bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (ok) {
    if (got == bytes.size()) bytes.resize(got + 4096);  // grown since the size was taken
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return ok;
}

int AppendDump(lua_State*, const void* p, size_t n, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
  return 0;
}

// A dump carries the source name it was compiled under (the build's path); the main
// function's becomes name, which its inner functions share. Knows Lua 5.3's layout only:
// signature, version, format, six check bytes, five sizes, a test integer and a test
// float, the upvalue count, then the source. False leaves dump unusable.
bool RenameSource(std::string& dump, const std::string& name) {
  static_assert(LUA_VERSION_NUM == 503, "the dump layout below is Lua 5.3's");
  if (dump.size() < 18 || dump.compare(0, 4, LUA_SIGNATURE) != 0 ||
      static_cast<unsigned char>(dump[4]) != 0x53 || dump[5] != 0 ||
      static_cast<unsigned char>(dump[13]) != sizeof(size_t))
    return false;
  const size_t at = 17 + static_cast<unsigned char>(dump[15]) + static_cast<unsigned char>(dump[16]) + 1;
  if (dump.size() <= at) return false;
  const unsigned char mark = static_cast<unsigned char>(dump[at]);
  if (mark == 0) return false;  // stripped: no name and no lines to keep
  size_t head = 1;
  size_t size = mark;
  if (mark == 0xFF) {
    if (dump.size() < at + 1 + sizeof(size_t)) return false;
    std::memcpy(&size, dump.data() + at + 1, sizeof(size_t));
    head += sizeof(size_t);
  }
  if (size == 0 || dump.size() - at - head < size - 1) return false;
  std::string field;
  const size_t newSize = name.size() + 1;
  if (newSize < 0xFF) {
    field.push_back(static_cast<char>(newSize));
  } else {
    field.push_back('\xFF');
    field.append(reinterpret_cast<const char*>(&newSize), sizeof(size_t));
  }
  field += name;
  dump.replace(at, head + size - 1, field);
  return true;
}

// The chunk of a fresh companion, or false.
bool CompanionChunk(const std::string& file, std::string& chunk) {
  std::string text, companion;
  if (!ReadAll(file, text) || !ReadAll(quorlua::CompiledCompanion(file), companion)) return false;
  const std::string stamp = quorlua::CompiledStamp(text);
  if (companion.compare(0, stamp.size(), stamp) != 0) return false;
  chunk = companion.substr(stamp.size());
  return RenameSource(chunk, "@" + file);
}

bool DirectlyIn(const std::string& file, const std::string& folder) {
  if (folder.empty() || file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
    return false;
  const size_t from = folder.back() == '/' ? folder.size() : folder.size() + 1;
  if (folder.back() != '/' && file[folder.size()] != '/') return false;
  return from < file.size() && file.find('/', from) == std::string::npos;
}

// Upvalues: the package table, package.searchpath, the mode (nil: any) and the folder.
int SearchLuaFile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  const char* path = lua_tostring(L, -1);
  if (!path) return luaL_error(L, "'package.path' must be a string");
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushstring(L, name);
  lua_pushstring(L, path);
  lua_call(L, 2, 2);
  if (lua_isnil(L, -2)) return 1;  // the list of files tried
  lua_pop(L, 1);
  const std::string file = lua_tostring(L, -1);
  const char* mode = lua_tostring(L, lua_upvalueindex(3));
  size_t n = 0;
  const char* folder = lua_tolstring(L, lua_upvalueindex(4), &n);
  if (quorlua::LoadLuaFile(L, file, mode, std::string(folder, n)) != LUA_OK)
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file.c_str(),
                      lua_tostring(L, -1));
  lua_pushstring(L, file.c_str());
  return 2;
}

}  // namespace

namespace quorlua {

void PushLuaFileSearcher(lua_State* L, const char* mode, const std::string& supportFolder) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchpath");
  if (mode)
    lua_pushstring(L, mode);
  else
    lua_pushnil(L);
  lua_pushlstring(L, supportFolder.data(), supportFolder.size());
  lua_pushcclosure(L, &SearchLuaFile, 4);
}

int LoadLuaFile(lua_State* L, const std::string& file, const char* mode,
                const std::string& supportFolder) {
  std::string chunk;
  if (DirectlyIn(file, supportFolder) && CompanionChunk(file, chunk)) {
    const std::string name = "@" + file;
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), "b") == LUA_OK) return LUA_OK;
    lua_pop(L, 1);  // a companion this Lua cannot read: the text decides
  }
  return luaL_loadfilex(L, file.c_str(), mode);
}

bool CompileCompanion(const std::string& textPath, std::string& bytes, std::string& error) {
  std::string text;
  if (!ReadAll(textPath, text)) {
    error = textPath + ": cannot be read";
    return false;
  }
  lua_State* L = luaL_newstate();
  if (!L) {
    error = "no memory for a Lua state";
    return false;
  }
  bool ok = luaL_loadfilex(L, textPath.c_str(), "t") == LUA_OK;
  std::string dump;
  if (ok) ok = lua_dump(L, &AppendDump, &dump, 0) == 0;
  if (!ok) error = lua_isstring(L, -1) ? lua_tostring(L, -1) : textPath + ": cannot be compiled";
  lua_close(L);
  if (!ok) return false;
  bytes = CompiledStamp(text) + dump;
  return true;
}

}  // namespace quorlua
