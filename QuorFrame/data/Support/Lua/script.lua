-- Loaded at the top of every script chunk.

-- Shortest decimal text of a float that reads back to the same value.
local function numtext(v)
  if math.type(v) == "integer" then return string.format("%d", v) end
  if v ~= v then return "nan" end
  if v == math.huge then return "inf" end
  if v == -math.huge then return "-inf" end
  if v == math.floor(v) and math.abs(v) < 2^53 then return string.format("%.0f", v) end
  for p = 1, 17 do
    local s = string.format("%." .. p .. "g", v)
    if tonumber(s) == v then return s end
  end
  return string.format("%.17g", v)
end

local function keytext(k)
  if type(k) == "string" and k:match("^[%a_][%w_]*$") then return k end
  if type(k) == "string" then return "[" .. string.format("%q", k) .. "]" end
  if type(k) == "number" then return "[" .. numtext(k) .. "]" end
  return "[" .. tostring(k) .. "]"
end

local tabletext

-- A value inside a table: strings quoted, so {a = "1"} and {a = 1} differ.
local function itemtext(v, open)
  if type(v) == "string" then return string.format("%q", v) end
  if type(v) == "table" then return tabletext(v, open) end
  return X2S(v)
end

tabletext = function(t, open)
  if open[t] then return "{...}" end
  open[t] = true
  local parts, n = {}, #t
  for i = 1, n do parts[#parts + 1] = itemtext(t[i], open) end
  local keys = {}
  for k in pairs(t) do
    if not (math.type(k) == "integer" and k >= 1 and k <= n) then keys[#keys + 1] = k end
  end
  table.sort(keys, function(a, b)
    local ta, tb = type(a), type(b)
    if ta ~= tb then return ta < tb end
    if ta == "number" or ta == "string" then return a < b end
    return tostring(a) < tostring(b)
  end)
  for _, k in ipairs(keys) do parts[#parts + 1] = keytext(k) .. " = " .. itemtext(t[k], open) end
  open[t] = nil
  return "{" .. table.concat(parts, ", ") .. "}"
end

-- One value as text: numbers in their shortest form, strings as they are, booleans,
-- nil, and tables as {1, 2, key = "text"} (a table met again inside itself as {...});
-- a table with a text form of its own (a point) gives that.
function X2S(v)
  local tv = type(v)
  if tv == "number" then return numtext(v) end
  if tv == "string" then return v end
  if tv == "table" then
    local mt = getmetatable(v)
    if type(mt) == "table" and mt.__tostring then return tostring(v) end
    return tabletext(v, {})
  end
  return tostring(v)
end

-- ---- 3-D points ----
-- The variable lines of a point variable read "p = point(1,2,3);", and generated code
-- starts points as copies of a base point: "p = point(pt0)".

local Point = {}
Point.__index = Point
Point.__tostring = function(p) return numtext(p.x) .. "," .. numtext(p.y) .. "," .. numtext(p.z) end
Point.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z end

local function coord(v, what)
  if v == nil or v == "" then return 0 end
  local n = tonumber(v)
  if n == nil then error("point: " .. what .. " is not a number: " .. tostring(v), 3) end
  return n
end

-- point() is the origin; point(x, y, z) takes missing coordinates as 0; point(p) copies a
-- point or a table {x =, y =, z =} or {x, y, z}; point("x,y,z") reads the text form.
function point(x, y, z)
  if type(x) == "table" then
    local src = x
    return setmetatable({x = coord(src.x or src[1], "x"), y = coord(src.y or src[2], "y"),
                         z = coord(src.z or src[3], "z")}, Point)
  end
  if type(x) == "string" and y == nil and z == nil and x:find(",", 1, true) then
    local parts = {}
    for piece in (x .. ","):gmatch("([^,]*),") do parts[#parts + 1] = piece end
    return setmetatable({x = coord(parts[1], "x"), y = coord(parts[2], "y"), z = coord(parts[3], "z")},
                        Point)
  end
  return setmetatable({x = coord(x, "x"), y = coord(y, "y"), z = coord(z, "z")}, Point)
end

-- True for a value point() made.
function ispoint(v) return getmetatable(v) == Point end

-- ---- drawing functions of generated code ----
-- Code written from drawing entities rebuilds them with these: points moved from a base
-- point, lists of points and numbers, and one call per entity that draws it into the
-- run's output and answers its id (nil when nothing was drawn).

PI = math.pi

-- Moves the point in place by dist along the plan direction angle (radians).
function move(p, dist, angle)
  p.x = p.x + dist * math.cos(angle)
  p.y = p.y + dist * math.sin(angle)
  return p
end

local List = {}
List.__index = List
function List:add(v)
  if ispoint(v) then v = point(v) end
  self[#self + 1] = v
  return #self
end
function points() return setmetatable({}, List) end
function doubles() return setmetatable({}, List) end

local function drawn(text)
  local id = outputimage(text)
  return id
end
local function field(s)
  s = tostring(s or "")
  -- The entity text's separator may not stand inside a field.
  return (s:gsub("=|=", "= | ="))
end
local function joined(list, sep)
  local t = {}
  for i = 1, #list do t[i] = tostring(list[i]) end
  return table.concat(t, sep)
end
-- Numbers as the shortest text that reads back the same.
local function num(v) return numtext(tonumber(v) or 0) end
local function colour(c) return tostring(math.tointeger(c) or c or 256) end

function line(a, b, layer, c)
  return drawn("LINE=|=" .. tostring(a) .. "=|=" .. tostring(b) .. "=|=" .. field(layer) .. "=|=" .. colour(c))
end

function circle(centre, r, layer, c)
  return drawn("CIRCLE=|=" .. tostring(centre) .. "=|=" .. num(r) .. "=|=" .. field(layer) .. "=|=" .. colour(c))
end

function arc(centre, r, a0, a1, layer, c)
  return drawn("ARC=|=" .. tostring(centre) .. "=|=" .. num(r) .. "=|=" .. num(a0) .. "=|=" .. num(a1) .. "=|=" .. field(layer) ..
               "=|=" .. colour(c))
end

function pline(pts, bulges, width, layer, c)
  return drawn("POLYLINE=|=" .. joined(pts, ":") .. "=|=" .. joined(bulges, ":") .. "=|=" .. num(width or 0) ..
               "=|=0=|=" .. field(layer) .. "=|=" .. colour(c))
end

-- A filled area: the pattern's angle and scale travel in the first width entries.
function hatch(pts, bulges, pattern, scale, angle, layer, c)
  return drawn("POLYLINE=|=" .. joined(pts, ":") .. "=|=" .. joined(bulges, ":") .. "=|=0=|=1=|=" .. field(layer) ..
               "=|=" .. colour(c) .. "=|=" .. field(pattern) .. "=|=" .. num(angle or 0) .. "=|=" .. num(scale or 1) ..
               "=|=0")
end

-- h: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit; v: 0 top, 1 middle, 2 bottom,
-- 3 baseline.
function text(p, rotation, s, height, factor, h, v, style, layer, c)
  return drawn("TEXT=|=" .. tostring(p) .. "=|=" .. field(layer) .. "=|=" .. field(style) .. "=|=" .. num(height) ..
               "=|=" .. num(factor) .. "=|=" .. num(rotation) .. "=|=" .. num(h) .. "=|=" .. num(v) .. "=|=" .. colour(c) .. "=|=" ..
               field(s) .. "=|=0,0,1")
end

local dimScales = {}
-- Remembers what a dimension-style alias stands for: the style name and its factors.
function dimScale(alias, name, linear, text, other)
  dimScales[alias] = {name = name, linear = linear, text = text, other = other}
end

local function dimtext(s)
  if s == nil or s == "" then return "<>" end
  return field(s)
end

-- dim(rotation, p1, p2, at, ...) a rotated dimension; dim(p1, p2, at, ...) an aligned one.
function dim(a, ...)
  local args = table.pack(a, ...)
  if type(a) == "number" then
    local rot, p1, p2, at, s, alias, layer, c = table.unpack(args, 1, 8)
    return drawn("DIM=|=1=|=" .. num(rot) .. "=|=" .. tostring(p1) .. "=|=" .. tostring(p2) .. "=|=" .. tostring(at) ..
                 "=|=" .. field(layer) .. "=|=" .. dimtext(s) .. "=|==|=" .. colour(c))
  end
  local p1, p2, at, s, alias, layer, c = table.unpack(args, 1, 7)
  return drawn("DIM=|=0=|=0=|=" .. tostring(p1) .. "=|=" .. tostring(p2) .. "=|=" .. tostring(at) .. "=|=" ..
               field(layer) .. "=|=" .. dimtext(s) .. "=|==|=" .. colour(c))
end

local function dimround(kind, centre, onCircle, leader, s, layer, c)
  return drawn("DIM=|=" .. kind .. "=|=0=|=" .. tostring(centre) .. "=|=" .. tostring(onCircle) .. "=|=" ..
               tostring(onCircle) .. "=|=" .. field(layer) .. "=|=" .. dimtext(s) .. "=|==|=" .. colour(c) ..
               "=|==|==|=0=|=" .. tostring(centre) .. "=|=" .. tostring(onCircle) .. "=|=" .. num(leader or 0))
end
function dimr(centre, onCircle, leader, s, alias, layer, c) return dimround(2, centre, onCircle, leader, s, layer, c) end
function dimd(centre, onCircle, leader, s, alias, layer, c) return dimround(3, centre, onCircle, leader, s, layer, c) end

-- dima(centre, p1, p2, at, ...) by three points; dima(s1, e1, s2, e2, at, ...) by two lines.
function dima(a, b, c3, d, e, ...)
  if ispoint(e) then
    local s, alias, layer, c = ...
    return drawn("DIM=|=4=|=0=|=" .. tostring(a) .. "=|=" .. tostring(c3) .. "=|=" .. tostring(e) .. "=|=" ..
                 field(layer) .. "=|=" .. dimtext(s) .. "=|==|=" .. colour(c) .. "=|==|==|=1=|=" .. tostring(b) ..
                 "=|=" .. tostring(d))
  end
  local s, alias, layer, c = e, ...
  return drawn("DIM=|=4=|=0=|=" .. tostring(b) .. "=|=" .. tostring(c3) .. "=|=" .. tostring(d) .. "=|=" ..
               field(layer) .. "=|=" .. dimtext(s) .. "=|==|=" .. colour(c) .. "=|==|==|=0=|=" .. tostring(a))
end

function dimp(p, layer, c)
  return drawn("POINT=|=" .. tostring(p) .. "=|==|=" .. field(layer) .. "=|=" .. colour(c))
end
