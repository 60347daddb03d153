-- Sample site design: a terrain from surveyed points, a building platform with cut and
-- fill slopes and their volumes, contours, an access road with transition curves, texts
-- and dimensions. Writes site.dxf, site.glb and quantities.json and quantities.csv to the output
-- folder.
--
-- Folders: QUOR_SITE_DATA holds hill.xyz (default: the current folder), QUOR_SITE_OUT
-- receives the results (default: the current folder). scripts/run sets both.

local function qc(name, ...)
  local a = table.pack(...)
  for i = 1, a.n do a[i] = tostring(a[i]) end
  JCallFunction(name, table.concat(a, '=|=', 1, a.n), '')
  local r = {}
  for i = 0, JGetResult(-1) - 1 do r[#r + 1] = JGetResult(i) end
  return table.unpack(r)
end

local function num(v) return string.format('%.3f', v) end
local function pt(x, y, z) return num(x) .. ',' .. num(y) .. ',' .. num(z or 0) end
local function draw(text)
  if not outputimage(text) then error('could not draw: ' .. text:sub(1, 60)) end
end
local function line(a, b, layer, color)
  draw('LINE=|=' .. a .. '=|=' .. b .. '=|=' .. layer .. '=|=' .. (color or 256))
end
local function pline(points, closed, layer, color)
  draw('POLYLINE=|=' .. table.concat(points, ':') .. '=|==|=0=|=0=|=' .. layer .. '=|=' ..
       (color or 256) .. '=|==|==|==|=' .. (closed and 1 or 0))
end
local function text(x, y, z, height, s, layer, angle)
  draw('TEXT=|=' .. pt(x, y, z) .. '=|=' .. layer .. '=|=Standard=|=' .. height .. '=|=1=|=' ..
       (angle or 0) .. '=|=0=|=0=|=256=|=' .. s .. '=|=0,0,1=|=')
end
-- A rotated (angle 0: horizontal, 90: vertical) linear dimension from a to b, its line
-- through at.
local function dim(a, b, at, angle, layer)
  draw('DIM=|=1=|=' .. angle .. '=|=' .. a .. '=|=' .. b .. '=|=' .. at .. '=|=' .. layer ..
       '=|==|==|=256=|=Standard=|==|=0=|=0,0,0=|=0,0,0=|=0=|=0,0,1')
end

-- Folders made absolute: the terrain model looks a relative file name up elsewhere than
-- the current folder.
local function absolute(dir)
  if dir:sub(1, 1) == '/' then return dir end
  local here = os.getenv('PWD') or '.'
  if dir == '.' then return here end
  return here .. '/' .. dir
end
local dataDir = absolute(os.getenv('QUOR_SITE_DATA') or '.')
local outDir = absolute(os.getenv('QUOR_SITE_OUT') or '.')
local pointsFile = dataDir .. '/hill.xyz'

-- ---- terrain ----
local f = io.open(pointsFile, 'r')
if not f then error('no elevation points: ' .. pointsFile) end
local count = 0
for _ in f:lines() do count = count + 1 end
f:close()
if count < 3 then error('too few elevation points in ' .. pointsFile) end
-- The model is named by its points file: the model reads the points from it.
local model = pointsFile
if qc('DEMCalc', model, 0) == '0' then error('the points could not be triangulated') end
local n, lo, hi = qc('DEMPoint', model, 0)
print('terrain: ' .. n .. ' points from ' .. lo .. ' to ' .. hi)

-- Elevations of many plan points in one call; nil where no terrain lies under a point
-- (the look-up names those points in its second answer: they keep their own z, which
-- is no ground).
local function elevations(points)
  local out = {}
  local list, missing = qc('DEMElev', model, table.concat(points, ':'))
  for z in string.gmatch(list, '[^,:]+,[^,:]+,([^,:]+)') do out[#out + 1] = tonumber(z) end
  for i in string.gmatch(missing or '', '[^:]+') do out[tonumber(i)] = nil end
  return out
end

-- ---- building platform ----
local px0, py0, px1, py1 = 110, 55, 150, 85  -- plan rectangle, 40 x 30
local cutSlope, fillSlope = 1.0, 1.5        -- horizontal per vertical
local step = 1.0
-- Level: the mean ground inside the platform, so the platform both cuts and fills.
local inside = {}
for x = px0 + step / 2, px1, step do
  for y = py0 + step / 2, py1, step do inside[#inside + 1] = pt(x, y, 0) end
end
local zs, sum, found = elevations(inside), 0, 0
for i = 1, #inside do
  if zs[i] then sum, found = sum + zs[i], found + 1 end
end
if found == 0 then error('no terrain under the platform') end
local level = math.floor(sum / found * 10 + 0.5) / 10
print('platform level ' .. num(level))

-- Plan distance from the platform rectangle.
local function outside(x, y)
  local dx = math.max(px0 - x, 0, x - px1)
  local dy = math.max(py0 - y, 0, y - py1)
  return math.sqrt(dx * dx + dy * dy)
end
-- The graded surface at a plan point: the platform inside, slopes down to (fill) or up
-- to (cut) the ground outside.
local function graded(x, y, ground)
  local d = outside(x, y)
  if d == 0 then return level end
  if ground > level then return math.min(ground, level + d / cutSlope) end
  return math.max(ground, level - d / fillSlope)
end

-- Volumes over 1 m cells of the platform and a band wide enough for the slopes.
local margin = 30
local cells, cellAt = {}, {}
for x = px0 - margin + step / 2, px1 + margin, step do
  for y = py0 - margin + step / 2, py1 + margin, step do
    cells[#cells + 1] = pt(x, y, 0)
    cellAt[#cellAt + 1] = {x, y}
  end
end
local gz = elevations(cells)
local cut, fill, cutArea, fillArea = 0, 0, 0, 0
for i, c in ipairs(cellAt) do
  local g = gz[i]
  if g then
    local d = graded(c[1], c[2], g) - g
    if d < -1e-9 then
      cut = cut - d * step * step
      cutArea = cutArea + step * step
    elseif d > 1e-9 then
      fill = fill + d * step * step
      fillArea = fillArea + step * step
    end
  end
end
-- Cut is earth taken away (negative), fill earth brought in (positive).
print('cut volume ' .. string.format('%.2f', -cut) .. ' m3')
print('fill volume ' .. string.format('%.2f', fill) .. ' m3')

-- The terrain split at the platform level and the faces under the platform separated,
-- so the surface shows where the ground lies above (cut) and below (fill) the platform.
local _, border = outputimage('POLYLINE=|=' .. table.concat({pt(px0, py0, level), pt(px1, py0, level),
    pt(px1, py1, level), pt(px0, py1, level)}, ':') .. '=|==|=0=|=0=|=Platform=|=3=|==|==|==|=1')
qc('DEMSplit', model, level, 0)
qc('DEMCalc', model, 1, border)
qc('DEMDraw', model, 'Terrain', 2)

-- Daylight line: where each slope meets the ground, walking out from the platform edge.
local function daylight(x, y, nx, ny)
  local g = elevations({pt(x, y, 0)})[1]
  local cutting = g and g > level
  local last = pt(x, y, level)
  for d = 0.5, margin, 0.5 do
    local qx, qy = x + nx * d, y + ny * d
    local z = elevations({pt(qx, qy, 0)})[1]
    if not z then break end
    local s = cutting and level + d / cutSlope or level - d / fillSlope
    last = pt(qx, qy, s)
    if (cutting and s >= z) or (not cutting and s <= z) then return last, cutting end
  end
  return last, cutting
end
local rim, corners = {}, {{px0, py0, -1, -1}, {px1, py0, 1, -1}, {px1, py1, 1, 1}, {px0, py1, -1, 1}}
for k = 1, 4 do
  local a, b = corners[k], corners[k % 4 + 1]
  -- Outward normal of the edge from a to b (counter-clockwise rectangle).
  local ex, ey = b[1] - a[1], b[2] - a[2]
  local len = math.sqrt(ex * ex + ey * ey)
  local nx, ny = ey / len, -ex / len
  -- The fan round the corner the edge starts at, from the last edge's normal to this one's.
  for deg = 0, 60, 30 do
    local ang = math.atan(a[4], a[3]) - math.pi / 4 + math.rad(deg)
    rim[#rim + 1] = (daylight(a[1], a[2], math.cos(ang), math.sin(ang)))
  end
  for t = 0, len - 1e-9, 5 do
    local x, y = a[1] + ex * t / len, a[2] + ey * t / len
    local far, cutting = daylight(x, y, nx, ny)
    rim[#rim + 1] = far
    line(pt(x, y, level), far, cutting and 'Cut slope' or 'Fill slope', cutting and 1 or 5)
  end
end
pline(rim, true, 'Daylight', 6)

-- ---- contours: marching squares over a 4 m grid of terrain elevations ----
local gx0, gy0, gx1, gy1, gs = 0, 0, 200, 160, 4
local grid, plan = {}, {}
for j = 0, (gy1 - gy0) / gs do
  for i = 0, (gx1 - gx0) / gs do plan[#plan + 1] = pt(gx0 + i * gs, gy0 + j * gs, 0) end
end
local gzs = elevations(plan)
local ncol = (gx1 - gx0) / gs + 1
local function zAt(i, j) return gzs[j * ncol + i + 1] end
local zmin, zmax = math.huge, -math.huge
for k = 1, #plan do
  local z = gzs[k]
  if z then zmin, zmax = math.min(zmin, z), math.max(zmax, z) end
end
local contours = 0
for c = math.ceil(zmin), math.floor(zmax) do
  local major = c % 5 == 0
  local layer = major and 'Contour major' or 'Contour'
  for j = 0, (gy1 - gy0) / gs - 1 do
    for i = 0, ncol - 2 do
      local x, y = gx0 + i * gs, gy0 + j * gs
      local z = {zAt(i, j), zAt(i + 1, j), zAt(i + 1, j + 1), zAt(i, j + 1)}
      local p = {{x, y}, {x + gs, y}, {x + gs, y + gs}, {x, y + gs}}
      local cross = {}
      for e = 1, 4 do
        local a, b = e, e % 4 + 1
        if z[a] and z[b] and (z[a] < c) ~= (z[b] < c) then
          local t = (c - z[a]) / (z[b] - z[a])
          cross[#cross + 1] = pt(p[a][1] + t * (p[b][1] - p[a][1]), p[a][2] + t * (p[b][2] - p[a][2]), c)
        end
      end
      if #cross >= 2 then line(cross[1], cross[2], layer, major and 30 or 8) contours = contours + 1 end
      if #cross == 4 then line(cross[3], cross[4], layer, major and 30 or 8) end
    end
  end
  if major then
    local mid = math.floor(ncol / 2)
    for j = 0, (gy1 - gy0) / gs - 1 do
      local a, b = zAt(mid, j), zAt(mid, j + 1)
      if a and b and (a < c) ~= (b < c) then
        local t = (c - a) / (b - a)
        text(gx0 + mid * gs + 0.5, gy0 + (j + t) * gs, c, 1.5, tostring(c), 'Contour text')
        break
      end
    end
  end
end
print('contour segments ' .. contours)

-- ---- access road: one corner with a 60 m radius and 25 m transition curves ----
local ip0, ip1, ip2 = '0,20', '95,30', '130,55'
local R, Ls = 60, 25
local corner = {ip0, ip1, ip2, R, Ls, Ls, 0, 0, 6}
local turn, centre, ts, st, sc, cs = qc('ClothoidJD', table.unpack(corner))
if not turn or turn == '' then error('the road corner cannot be built') end
-- Chainage 0 is the start of the entry transition; the entry straight lies before it.
local tx, ty = string.match(ts, '([^,]+),([^,]+)')
local ax, ay = string.match(ip0, '([^,]+),([^,]+)')
local s0 = -math.sqrt((tx - ax) ^ 2 + (ty - ay) ^ 2)
local road, s = {}, s0
while true do
  local kind, p = qc('ClothoidJDpt', s, table.unpack(corner))
  if kind == '-1' or not p then break end
  local x, y = string.match(p, '([^,]+),([^,]+)')
  road[#road + 1] = pt(tonumber(x), tonumber(y), 0)
  s = s + 2
end
pline(road, false, 'Road centre line', 2)
local roadLength = s - 2 - s0
for _, m in ipairs({{ts, 'TS'}, {sc, 'SC'}, {cs, 'CS'}, {st, 'ST'}}) do
  local x, y = string.match(m[1], '([^,]+),([^,]+)')
  text(tonumber(x) + 1, tonumber(y) + 1, 0, 2, m[2], 'Road text')
end
pline({ip0 .. ',0', ip1 .. ',0', ip2 .. ',0'}, false, 'Road tangent', 8)
print('road length ' .. string.format('%.1f', roadLength) .. ' m, R ' .. R .. ' m, Ls ' .. Ls .. ' m')

-- ---- texts and dimensions ----
text(px0 + 2, (py0 + py1) / 2, level, 2.5, 'PLATFORM +' .. string.format('%.2f', level), 'Text')
text(px0 + 2, (py0 + py1) / 2 - 4, level, 1.8,
     string.format('CUT %.0f m3  FILL %.0f m3', cut, fill), 'Text')
text(5, 150, 0, 4, 'SAMPLE SITE LAYOUT', 'Text')
dim(pt(px0, py0, 0), pt(px1, py0, 0), pt(px0, py0 - 6, 0), 0, 'Dimension')
dim(pt(px1, py0, 0), pt(px1, py1, 0), pt(px1 + 6, py0, 0), 90, 'Dimension')

-- The platform as a solid block for the model.
outputimage('AcDbBox=|=' .. pt((px0 + px1) / 2, (py0 + py1) / 2, level - 0.25) .. '=|=' ..
            (px1 - px0) .. '=|=' .. (py1 - py0) .. '=|=0.5=|=Platform=|=L=|=3')

-- ---- output ----
local results = {}
for _, f in ipairs({'site.dxf', 'site.glb'}) do
  local path = outDir .. '/' .. f
  if qc('EntSaveFile', path, '') == '0' then error('could not write ' .. path) end
  results[#results + 1] = f
end
-- Quantities as fixed-decimal texts: binary fractions would print as 114.40000000000001.
local quantities = {
  {'Platform level', level, 'm'},
  {'Platform area', (px1 - px0) * (py1 - py0), 'm2'},
  {'Cut volume', cut, 'm3'},
  {'Fill volume', fill, 'm3'},
  {'Cut area', cutArea, 'm2'},
  {'Fill area', fillArea, 'm2'},
  {'Road length', roadLength, 'm'},
}
local rows, csv = {}, {'item,quantity,unit'}
for _, q in ipairs(quantities) do
  local v = string.format('%.2f', q[2])
  rows[#rows + 1] = {item = q[1], quantity = v, unit = q[3]}
  csv[#csv + 1] = q[1] .. ',' .. v .. ',' .. q[3]
end
readTable(rows, 'quantities')
local json = outDir .. '/quantities.json'
if qc('table2json', 'quantities', json) == '' then error('could not write ' .. json) end
results[#results + 1] = 'quantities.json'
local csvPath = outDir .. '/quantities.csv'
local cf = io.open(csvPath, 'w')
if not cf or not cf:write(table.concat(csv, '\n') .. '\n') or not cf:close() then
  error('could not write ' .. csvPath)
end
results[#results + 1] = 'quantities.csv'
for _, r in ipairs(results) do print('wrote ' .. r) end
