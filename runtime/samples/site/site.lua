-- Sample site design: a terrain from surveyed points, a building platform with cut and
-- fill slopes and their volumes, contours, an access road with transition curves, texts
-- and dimensions. Writes site.dxf, site.glb and quantities.json and quantities.csv to the output
-- folder.
--
-- Folders: QUOR_SITE_DATA holds hill.xyz (default: the folder of site.qcf, else the
-- current folder), QUOR_SITE_OUT receives the results (default: the current folder).
-- scripts/run sets both. Run from the script's window (site.qcf in Quorvid), the design is
-- drawn into the window's views and no file is written (SITE_IN_WINDOW is 'plan' or
-- 'model'). The slopes are the script's variables cutSlope and fillSlope.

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
local function text(x, y, z, height, s, layer, color)
  draw('TEXT=|=' .. pt(x, y, z) .. '=|=' .. layer .. '=|=Standard=|=' .. height .. '=|=1=|=0=|=0=|=0=|=' ..
       (color or 256) .. '=|=' .. s .. '=|=0,0,1=|=')
end
-- A rotated linear dimension from a to b (angle in radians: 0 horizontal, pi/2 vertical),
-- its line through at.
local function dim(a, b, at, angle, layer)
  draw('DIM=|=1=|=' .. angle .. '=|=' .. a .. '=|=' .. b .. '=|=' .. at .. '=|=' .. layer ..
       '=|==|==|=5=|=Standard=|==|=0=|=0,0,0=|=0,0,0=|=0=|=0,0,1')
end

-- Folders made absolute: the terrain model looks a relative file name up elsewhere than
-- the current folder.
local function absolute(dir)
  if dir:sub(1, 1) == '/' then return dir end
  local here = os.getenv('PWD') or '.'
  if dir == '.' then return here end
  return here .. '/' .. dir
end
local scriptDir = curdir ~= nil and curdir ~= '' and curdir:gsub('/$', '') or nil
-- A plan view fills surfaces, which would hide the lines drawn on them: a plan gets the
-- terrain and the design surface in its hole, drawn before every line, and no solids.
local planOnly = SITE_IN_WINDOW == 'plan'
local dataDir = absolute(os.getenv('QUOR_SITE_DATA') or scriptDir or '.')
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

-- Elevations of many plan points in one call. A point off the surface keeps the z it
-- was asked with, so asking with one no ground can have tells "no ground" from a height.
local NO_GROUND = -1e9
local function elevations(points)
  local ask = {}
  for i, p in ipairs(points) do ask[i] = pt(p[1], p[2], NO_GROUND) end
  local out, k, list = {}, 0, qc('DEMElev', model, table.concat(ask, ':'))
  for z in string.gmatch(list, '[^,:]+,[^,:]+,([^,:]+)') do
    k = k + 1
    local v = tonumber(z)
    if v and v > NO_GROUND / 2 then out[k] = v end
  end
  return out
end
local function elevation(x, y) return elevations({{x, y}})[1] end

-- ---- building platform ----
local px0, py0, px1, py1 = 110, 55, 150, 85  -- plan rectangle, 40 x 30
-- Horizontal per vertical, from the script's variables.
local cutSlope, fillSlope = tonumber(cutSlope) or 1.0, tonumber(fillSlope) or 1.5
if cutSlope <= 0 or fillSlope <= 0 then error('slopes must be greater than 0') end
local step = 1.0
-- Level: the mean ground inside the platform, so the platform both cuts and fills.
local inside = {}
for x = px0 + step / 2, px1, step do
  for y = py0 + step / 2, py1, step do inside[#inside + 1] = {x, y} end
end
local zs, sum, found = elevations(inside), 0, 0
for i = 1, #inside do
  if zs[i] then sum, found = sum + zs[i], found + 1 end
end
if found == 0 then error('the platform lies off the surveyed ground') end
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

-- Volumes over 1 m cells of the platform and a band wide enough for the slopes. Cells
-- off the surveyed ground are counted, not guessed.
local margin = 30
local cells = {}
for x = px0 - margin + step / 2, px1 + margin, step do
  for y = py0 - margin + step / 2, py1 + margin, step do cells[#cells + 1] = {x, y} end
end
local gz = elevations(cells)
local cut, fill, cutArea, fillArea, offGround = 0, 0, 0, 0, 0
for i, c in ipairs(cells) do
  local g = gz[i]
  if not g then
    if outside(c[1], c[2]) == 0 then offGround = offGround + 1 end
  else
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
if offGround > 0 then print('warning: ' .. offGround .. ' m2 of the platform lie off the surveyed ground') end
-- Both are quantities of earth: cut taken away, fill brought in.
print('cut volume ' .. string.format('%.2f', cut) .. ' m3')
print('fill volume ' .. string.format('%.2f', fill) .. ' m3')

-- Daylight: where a slope leaving the platform edge at (x, y) in plan direction (nx, ny)
-- meets the ground. Walks out in half metres, then halves the step that crosses until
-- the slope and the ground agree to the millimetre.
local function daylight(x, y, nx, ny)
  local g0 = elevation(x, y)
  if not g0 then return nil end
  local cutting = g0 > level
  local function slope(d) return cutting and level + d / cutSlope or level - d / fillSlope end
  -- Positive while the slope has not reached the ground yet.
  local function gap(d)
    local z = elevation(x + nx * d, y + ny * d)
    if not z then return nil end
    return cutting and z - slope(d) or slope(d) - z
  end
  local lo, hi = 0, nil
  for d = 0.5, margin, 0.5 do
    local g = gap(d)
    if not g then break end
    if g <= 0 then hi = d break end
    lo = d
  end
  if hi then
    for _ = 1, 30 do
      if hi - lo < 1e-4 then break end
      local mid = (lo + hi) / 2
      local g = gap(mid)
      if g and g > 0 then lo = mid else hi = mid end
    end
  end
  local d = hi or lo
  return {x + nx * d, y + ny * d, slope(d)}, cutting
end

-- Rays round the platform, counter-clockwise: a fan at each corner, then along the edge
-- that starts there. Each ray keeps its foot on the border and its daylight point.
local rays, corners = {}, {{px0, py0, -1, -1}, {px1, py0, 1, -1}, {px1, py1, 1, 1}, {px0, py1, -1, 1}}
for k = 1, 4 do
  local a, b = corners[k], corners[k % 4 + 1]
  local ex, ey = b[1] - a[1], b[2] - a[2]
  local len = math.sqrt(ex * ex + ey * ey)
  local nx, ny = ey / len, -ex / len
  for deg = 0, 60, 30 do
    local ang = math.atan(a[4], a[3]) - math.pi / 4 + math.rad(deg)
    local far, cutting = daylight(a[1], a[2], math.cos(ang), math.sin(ang))
    if far then rays[#rays + 1] = {foot = {a[1], a[2], level}, far = far, cutting = cutting} end
  end
  for t = 0, len - 1e-9, 5 do
    local x, y = a[1] + ex * t / len, a[2] + ey * t / len
    local far, cutting = daylight(x, y, nx, ny)
    if far then
      rays[#rays + 1] = {foot = {x, y, level}, far = far, cutting = cutting, edge = true}
    end
  end
end
local function ptOf(p) return pt(p[1], p[2], p[3]) end
local rim = {}
for _, r in ipairs(rays) do rim[#rim + 1] = ptOf(r.far) end
local daylightText = 'POLYLINE=|=' .. table.concat(rim, ':') .. '=|==|=0=|=0=|=Daylight=|=6=|==|==|==|=1'
local daylightId = outputimage(daylightText)

do
  -- The design surface: the platform top and the slopes between the border and the
  -- daylight line, every face turned up.
  local design = -1
  local function face(points)
    local list = {}
    for i, p in ipairs(points) do list[i] = ptOf(p) end
    local id = qc('AddFace', design, table.concat(list, ':'))
    if id == nil or id == '-1' then error('could not build the design surface') end
    design = id
  end
  face({{px0, py0, level}, {px1, py0, level}, {px1, py1, level}, {px0, py1, level}})
  for i, r in ipairs(rays) do
    local s = rays[i % #rays + 1]
    face({r.foot, r.far, s.far})
    if r.foot[1] ~= s.foot[1] or r.foot[2] ~= s.foot[2] then face({r.foot, s.far, s.foot}) end
  end
end

-- The terrain beyond the earthworks: faces wholly inside the daylight line give way to
-- the design surface.
qc('DEMCalc', model, 1, daylightId)
local terrain = qc('DEMDraw', model, 'Terrain', 2)

-- The earthworks' lines come after the surfaces, which a plan paints over what lies
-- under them; the daylight line, needed by the terrain before, is drawn again there.
if planOnly then draw(daylightText) end
for _, r in ipairs(rays) do
  if r.edge then
    line(ptOf(r.foot), ptOf(r.far), r.cutting and 'Cut slope' or 'Fill slope', r.cutting and 1 or 5)
  end
end
pline({pt(px0, py0, level), pt(px1, py0, level), pt(px1, py1, level), pt(px0, py1, level)},
      true, 'Platform', 3)

-- ---- contours: traced over the terrain's own faces ----
-- A corner exactly at a level counts as above it, so every face crosses a level twice
-- or not at all and neighbouring faces meet at the same crossing of their shared edge.
-- Each level asks only for the faces whose box meets a thin slab at that level: a
-- survey of a million points gives millions of faces, and most cross no level, so
-- they are never written out as text. The texts and the segments live only in this
-- block and are collected at its end, before the outputs are written.
do
  local interval, majorEvery = 1.0, 5
  local byLevel = {}
  local function corner(x, y, z) return {tonumber(x), tonumber(y), z, x .. ',' .. y} end
  local HEIGHTS = '^[^,:;]+,[^,:;]+,([^,:;]+):[^,:;]+,[^,:;]+,([^,:;]+):[^,:;]+,[^,:;]+,([^,:;]+)()'
  local PLAN = '^([^,:;]+),([^,:;]+),[^,:;]+:([^,:;]+),([^,:;]+),[^,:;]+:([^,:;]+),([^,:;]+),'
  local match, find, byte = string.match, string.find, string.byte
  local min, max, floor = math.min, math.max, math.floor
  local SEMICOLON = byte(';')
  -- The segments of level c from the faces in the text, in face order.
  local function scan(faces, c)
    local level_ = c * interval
    local pos, size = 1, #faces
    while pos <= size do
      local z1, z2, z3, after = match(faces, HEIGHTS, pos)
      local here = pos
      -- A face of exactly three corners; anything else is passed over to the next ';'.
      if z1 and after <= size and byte(faces, after) ~= SEMICOLON then z1 = nil end
      if z1 then
        pos = after + 1
      else
        local semicolon = find(faces, ';', pos, true)
        pos = semicolon and semicolon + 1 or size + 1
      end
      if z1 then
        z1, z2, z3 = tonumber(z1), tonumber(z2), tonumber(z3)
        local zlo = min(z1, z2, z3)
        local zhi = max(z1, z2, z3)
        local first, last = floor(zlo / interval) + 1, floor(zhi / interval)
        if first <= c and c <= last then
          local x1, y1, x2, y2, x3, y3 = match(faces, PLAN, here)
          local f = {corner(x1, y1, z1), corner(x2, y2, z2), corner(x3, y3, z3)}
          local ends = {}
          for e = 1, 3 do
            local a, b = f[e], f[e % 3 + 1]
            if (a[3] >= level_) ~= (b[3] >= level_) then
              local t = (level_ - a[3]) / (b[3] - a[3])
              local key = a[4] < b[4] and a[4] .. '|' .. b[4] or b[4] .. '|' .. a[4]
              ends[#ends + 1] = {key = key, x = a[1] + t * (b[1] - a[1]), y = a[2] + t * (b[2] - a[2])}
            end
          end
          if #ends == 2 then
            byLevel[c] = byLevel[c] or {}
            table.insert(byLevel[c], ends)
          end
        end
      end
    end
  end
  -- The slabs reach past the surface's box, and a thousandth of the interval above and
  -- below each level, far more than the rounding of the face texts, so no crossing face
  -- is missed; faces a slab takes in that cross no level there add nothing.
  local lo, hi = qc('getBoundingBox', terrain)
  local bx0, by0, bz0 = match(lo or '', '^([^,]+),([^,]+),([^,]+)$')
  local bx1, by1, bz1 = match(hi or '', '^([^,]+),([^,]+),([^,]+)$')
  bx0, by0, bz0 = tonumber(bx0), tonumber(by0), tonumber(bz0)
  bx1, by1, bz1 = tonumber(bx1), tonumber(by1), tonumber(bz1)
  if bx0 and by0 and bz0 and bx1 and by1 and bz1 and bz0 <= bz1 then
    local slab = interval / 1000
    for c = floor(bz0 / interval), floor(bz1 / interval) + 1 do
      local z = c * interval
      local faces = qc('getFace', terrain, pt(bx0 - 1, by0 - 1, z - slab),
                       pt(bx1 + 1, by1 + 1, z + slab), 0) or ''
      scan(faces, c)
    end
  end
  -- Segments of one level join where they share a crossing (an edge of the surface).
  local function chains(segments)
    local at, used, lines = {}, {}, {}
    for i, s in ipairs(segments) do
      for e = 1, 2 do
        local k = s[e].key
        at[k] = at[k] or {}
        table.insert(at[k], i)
      end
    end
    local function other(k, i)
      for _, j in ipairs(at[k]) do if j ~= i and not used[j] then return j end end
    end
    for i, s in ipairs(segments) do
      if not used[i] then
        used[i] = true
        local line_ = {s[1], s[2]}
        -- Grow forward from the second end, then backward from the first. The backward
        -- ends are gathered apart and put in front once: inserting each at the front
        -- would move the whole line every time.
        local function grow(tip, into)
          while true do
            local j = other(tip.key, -1)
            if not j then break end
            used[j] = true
            tip = segments[j][1].key == tip.key and segments[j][2] or segments[j][1]
            into[#into + 1] = tip
          end
        end
        grow(line_[2], line_)
        local back = {}
        grow(line_[1], back)
        if #back > 0 then
          local joined = {}
          for k = #back, 1, -1 do joined[#joined + 1] = back[k] end
          for k = 1, #line_ do joined[#joined + 1] = line_[k] end
          line_ = joined
        end
        lines[#lines + 1] = line_
      end
    end
    return lines
  end
  local contourLines, levels = 0, {}
  for c in pairs(byLevel) do levels[#levels + 1] = c end
  table.sort(levels)
  for _, c in ipairs(levels) do
    local z = c * interval
    local major = c % majorEvery == 0
    local layer = major and 'Contour major' or 'Contour'
    for _, l in ipairs(chains(byLevel[c])) do
      local closed = #l > 2 and l[1].key == l[#l].key
      if closed then table.remove(l) end
      local points = {}
      for i, p in ipairs(l) do points[i] = pt(p.x, p.y, z) end
      pline(points, closed, layer, major and 30 or 8)
      contourLines = contourLines + 1
      if major and #l >= 4 then
        local m = l[math.floor(#l / 2)]
        text(m.x, m.y, z, 1.5, string.format('%g', z), 'Contour text', 5)
      end
    end
  end
  print('contour lines ' .. contourLines)
end
collectgarbage()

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
pline(road, false, 'Road centre line', 1)
local roadLength = s - 2 - s0
for _, m in ipairs({{ts, 'TS'}, {sc, 'SC'}, {cs, 'CS'}, {st, 'ST'}}) do
  local x, y = string.match(m[1], '([^,]+),([^,]+)')
  text(tonumber(x) + 1, tonumber(y) + 1, 0, 2, m[2], 'Road text', 5)
end
pline({ip0 .. ',0', ip1 .. ',0', ip2 .. ',0'}, false, 'Road tangent', 8)
print('road length ' .. string.format('%.1f', roadLength) .. ' m, R ' .. R .. ' m, Ls ' .. Ls .. ' m')

-- ---- texts and dimensions ----
text(px0 + 2, (py0 + py1) / 2, level, 2.5, 'PLATFORM +' .. string.format('%.2f', level), 'Text', 1)
text(px0 + 2, (py0 + py1) / 2 - 4, level, 1.8,
     string.format('CUT %.0f m3  FILL %.0f m3', cut, fill), 'Text', 1)
text(5, 150, 0, 4, 'SAMPLE SITE LAYOUT', 'Text', 5)
dim(pt(px0, py0, 0), pt(px1, py0, 0), pt(px0, py0 - 6, 0), 0, 'Dimension')
dim(pt(px1, py0, 0), pt(px1, py1, 0), pt(px1 + 6, py0, 0), math.pi / 2, 'Dimension')

-- The platform as a solid block for the model.
if not planOnly then
  outputimage('AcDbBox=|=' .. pt((px0 + px1) / 2, (py0 + py1) / 2, level - 0.25) .. '=|=' ..
              (px1 - px0) .. '=|=' .. (py1 - py0) .. '=|=0.5=|=Platform=|=L=|=3')
end

-- ---- output ----
if SITE_IN_WINDOW then return end
local results = {}
for _, f in ipairs({'site.dxf', 'site.glb'}) do
  local path = outDir .. '/' .. f
  if qc('EntSaveFile', path, '') ~= '1' then error('could not write ' .. path) end
  results[#results + 1] = f
end
-- Quantities as texts with two decimals, as the table of quantities shows them.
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
