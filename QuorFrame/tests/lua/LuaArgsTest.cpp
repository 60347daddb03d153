/*
 * Checks the helpers that write values as Lua source and those that read arguments in a C
 * function. Written values are put behind "return ", run in a bare state and compared with the
 * original, so the real Lua parser judges the quoting. The argument checks are called from Lua
 * through a small registered function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <lua.hpp>
#include <string>

#include "QuorFrame/LuaArgs.h"

namespace {

// Loads "return <source>" in a bare state and hands the result to the check.
struct Lua {
  // Each object owns its state and closes it when destroyed, so it must not be copied.
  lua_State* L = luaL_newstate();
  Lua() { luaL_openlibs(L); }
  ~Lua() { lua_close(L); }
  // Leaves one value on top of the stack either way: the result, or the error message if loading
  // or running failed. Callers therefore read index -1 in both cases.
  bool Eval(const std::string& source) {
    const std::string chunk = "return " + source;
    return luaL_loadbufferx(L, chunk.data(), chunk.size(), "t", nullptr) == LUA_OK &&
           lua_pcall(L, 0, 1, 0) == LUA_OK;
  }
};

TEST(LuaQuote, EveryTextComesBackByteForByte) {
  std::string allBytes;
  for (int c = 0; c < 256; ++c) allBytes += static_cast<char>(c);
  const std::string cases[] = {
      "",
      "plain",
      "quote \" and backslash \\",
      "line\nfeed\rreturn",
      std::string("nul\0byte", 8),
      "\"); os.exit(1) --",
      "]]..[[ and [==[",
      "%s%n%d",
      "\x01"
      "1",  // a control byte followed by a digit must not merge into the escape
      "中文路径",
      allBytes,
  };
  for (const std::string& text : cases) {
    Lua lua;
    const std::string literal = LuaQuote(text);
    // The literal must stay on one source line, whatever the text holds, so that it does not shift
    // the lines after it.
    EXPECT_EQ(literal.find('\n'), std::string::npos) << literal;
    EXPECT_EQ(literal.find('\r'), std::string::npos) << literal;
    ASSERT_TRUE(lua.Eval(literal)) << literal << ": " << lua_tostring(lua.L, -1);
    std::size_t n = 0;
    // The length is asked for because the text may contain zero bytes, at which a plain C string
    // would end.
    const char* back = lua_tolstring(lua.L, -1, &n);
    EXPECT_EQ(std::string(back, n), text);
  }
}

TEST(LuaNumber, ReadsBackExactlyAndStaysAFloat) {
  // 1.0 and -2.0 written without a fraction would be read back as integers, and 0.1 or 1.0 / 3.0
  // with too few digits as another number.
  const double cases[] = {0.0, 1.0, -2.0, 0.1, 1e-7, 1.0 / 3.0, 123456789.125, 1e300, -5e-324};
  for (double v : cases) {
    Lua lua;
    const std::string text = LuaNumber(v);
    ASSERT_TRUE(lua.Eval(text)) << text;
    EXPECT_EQ(lua_tonumber(lua.L, -1), v) << text;
    EXPECT_FALSE(lua_isinteger(lua.L, -1)) << text;
  }
  Lua lua;
  ASSERT_TRUE(lua.Eval(LuaNumber(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(lua_tonumber(lua.L, -1)));
  ASSERT_TRUE(lua.Eval(LuaNumber(-std::numeric_limits<double>::infinity())));
  EXPECT_EQ(lua_tonumber(lua.L, -1), -std::numeric_limits<double>::infinity());
  // The smallest value is the hard one: Lua reads the digits before applying the minus sign, and
  // 9223372036854775808 does not fit an integer, so plain decimal text would turn into a float.
  for (long long v : {0LL, -1LL, 42LL, std::numeric_limits<long long>::min()}) {
    ASSERT_TRUE(lua.Eval(LuaNumber(v)));
    EXPECT_TRUE(lua_isinteger(lua.L, -1));
    EXPECT_EQ(lua_tointeger(lua.L, -1), v);
  }
}

int CheckBoth(lua_State* L) {
  const char* s = LuaCheckString(L, 1, "label");
  const double d = LuaCheckNumber(L, 2, "label");
  // Lua's own %f writes a number the way Lua does, which gives "2.0" and not "2.000000".
  lua_pushfstring(L, "%s/%f", s, d);
  return 1;
}

TEST(LuaArgs, ChecksNameTheFunctionTheKindAndThePosition) {
  struct Case {
    const char* call;
    const char* result;  // the value, or the error message
    bool ok;
  };
  const Case cases[] = {
      {"f('a', 2)", "a/2.0", true},
      {"f(7, '2.5')", "7/2.5", true},  // a number passes as text, a numeric text as number
      {"f({}, 2)", "'label' needs one 'string' as argument 1", false},
      {"f(nil, 2)", "'label' needs one 'string' as argument 1", false},
      {"f('a', 'x')", "'label' needs one 'number' as argument 2", false},
      {"f('a')", "'label' needs one 'number' as argument 2", false},
  };
  for (const Case& c : cases) {
    Lua lua;
    lua_register(lua.L, "f", &CheckBoth);
    const bool ok = lua.Eval(c.call);
    EXPECT_EQ(ok, c.ok) << c.call;
    // On failure this is the error message. It may start with a position, so it is searched and
    // not compared whole.
    const std::string text = lua_tostring(lua.L, -1);
    if (c.ok)
      EXPECT_EQ(text, c.result);
    else
      EXPECT_NE(text.find(c.result), std::string::npos) << text;
  }
}

}  // namespace
