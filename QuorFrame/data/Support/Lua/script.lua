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
