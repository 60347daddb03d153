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

-- The height a flat label lies at in the model: the highest ground under the plan
-- rectangle its text may cover (about three quarters of the height a character, a
-- height below or above the point it hangs from), sampled a metre apart, so no part of
-- it is buried.
local function groundUnder(x, y, height, s)
  local w, pts = #s * height * 0.75, {}
  local n = math.max(2, math.ceil(w))
  for i = 0, n do
    for j = -2, 2 do pts[#pts + 1] = {x + w * i / n, y + height * j / 2} end
  end
  local top = 0
  for _, z in pairs(elevations(pts)) do top = math.max(top, z) end
  return top
end

-- ---- building platform ----
local px0, py0, px1, py1 = 110, 55, 150, 85  -- plan rectangle, 40 x 30
-- Horizontal per vertical, from the script's variables.
local cutSlope, fillSlope = tonumber(cutSlope) or 1.0, tonumber(fillSlope) or 1.5
if cutSlope <= 0 or fillSlope <= 0 then error('slopes must be greater than 0') end
print(string.format('cut slope 1:%g, fill slope 1:%g', cutSlope, fillSlope))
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
-- ---- earthworks: the terrain's slope engine grades the platform into the ground ----
-- The platform border at its level: the engine splits the terrain along it and runs
-- the slopes from it. A plan paints surfaces over what lies under them, so there the
-- border is drawn once more after them.
local borderPts = {pt(px0, py0, level), pt(px1, py0, level), pt(px1, py1, level), pt(px0, py1, level)}
local borderText = 'POLYLINE=|=' .. table.concat(borderPts, ':') .. '=|==|=0=|=0=|=Platform=|=3=|==|==|==|=1'
local border = outputimage(borderText)
if not border then error('could not draw the platform border') end
qc('DEMCalc', model, 1, border)

-- An id list ("3:5-8:10") as its numbers.
local function idList(text)
  local ids = {}
  for part in string.gmatch(text or '', '[^:]+') do
    local a, b = string.match(part, '^(%d+)-(%d+)$')
    if a then
      for i = tonumber(a), tonumber(b) do ids[#ids + 1] = i end
    elseif tonumber(part) then
      ids[#ids + 1] = tonumber(part)
    end
  end
  return ids
end
-- The faces of a solid as corner lists {x, y, z} (positions, or texture coordinates
-- for kind 2), each with the number getFace gives it.
local function facesOf(solid, kind)
  local text, numbers = qc('getFace', solid, '0,0,0', '0,0,0', kind)
  local faces, nums = {}, idList(numbers)
  for face in string.gmatch(text or '', '[^;]+') do
    local c = {}
    for x, y, z in string.gmatch(face, '([^,:]+),([^,:]+),([^,:]+)') do
      c[#c + 1] = {tonumber(x), tonumber(y), tonumber(z)}
    end
    faces[#faces + 1] = c
    c.n = nums[#faces]
  end
  return faces
end
-- Each triangle of a result solid of the terrain near the platform, its corners and its
-- number handed to each(n, x1, y1, z1, x2, y2, z2, x3, y3, z3). The solid is read through
-- a copy drawn for the purpose and emptied again at once: the terrain is drawn once,
-- when the earthworks are done. A survey gives millions of faces: no table per face.
local margin = 30
local function eachResultFace(slot, each)
  local copy = qc('DEMDraw', model, 'Terrain', slot)
  local text, numbers = qc('getFace', copy, pt(px0 - margin, py0 - margin, 0), pt(px1 + margin, py1 + margin, 0), 0)
  qc('setFace', copy, '', 0)
  local nums, k = idList(numbers), 0
  local N = '([^,:;]+)'
  local FACE = '^' .. N .. ',' .. N .. ',' .. N .. ':' .. N .. ',' .. N .. ',' .. N .. ':' .. N .. ',' .. N .. ',' .. N .. '$'
  local match, tonumber_ = string.match, tonumber
  for face in string.gmatch(text or '', '[^;]+') do
    k = k + 1
    local x1, y1, z1, x2, y2, z2, x3, y3, z3 = match(face, FACE)
    if x1 then
      each(nums[k], tonumber_(x1), tonumber_(y1), tonumber_(z1), tonumber_(x2), tonumber_(y2), tonumber_(z2),
           tonumber_(x3), tonumber_(y3), tonumber_(z3))
    end
  end
end

-- Cut and fill of a triangle against a level: the parts above and below it, cut at the
-- line where its plane crosses the level.
local function prism(c, h)
  local above, below, aArea, bArea = 0, 0, 0, 0
  local function part(sign)
    local poly = {}
    for k = 1, 3 do
      local p, q = c[k], c[k % 3 + 1]
      local dp, dq = (p[3] - h) * sign, (q[3] - h) * sign
      if dp >= 0 then poly[#poly + 1] = p end
      if (dp > 0 and dq < 0) or (dp < 0 and dq > 0) then
        local t = dp / (dp - dq)
        poly[#poly + 1] = {p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2]), h}
      end
    end
    local v, a = 0, 0
    for k = 2, #poly - 1 do
      local p, q, r = poly[1], poly[k], poly[k + 1]
      local s = math.abs((q[1] - p[1]) * (r[2] - p[2]) - (q[2] - p[2]) * (r[1] - p[1])) / 2
      a = a + s
      v = v + s * (p[3] + q[3] + r[3] - 3 * h) / 3 * sign
    end
    return v, a
  end
  above, aArea = part(1)
  below, bArea = part(-1)
  return above, below, aArea, bArea
end

-- The platform: the terrain inside the border against the level.
local cut, fill, cutArea, fillArea, platformGround = 0, 0, 0, 0, 0
eachResultFace(1, function(_, x1, y1, z1, x2, y2, z2, x3, y3, z3)
  local a, b, aa, ba = prism({{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}}, level)
  cut, fill, cutArea, fillArea = cut + a, fill + b, cutArea + aa, fillArea + ba
  platformGround = platformGround + aa + ba
end)
local offGround = (px1 - px0) * (py1 - py0) - platformGround
if offGround > 0.5 then print(string.format('warning: %.0f m2 of the platform lie off the surveyed ground', offGround)) end

-- The slopes: a terrain face near the platform is queued for a pass, with the heights
-- of its graded surface at its corners (up to the ground from the border in a cut, down
-- to it in a fill; a plane off each edge, a cone off each corner), when its ground may
-- reach that surface; each pass finds where its slope runs.
local function gradedCut(d) return level + d / cutSlope end
local function gradedFill(d) return level - d / fillSlope end
local format, min, max, sqrt = string.format, math.min, math.max, math.sqrt
local ROW = '%.17g:%.17g:%.17g:%.17g:%.17g:%.17g'
eachResultFace(2, function(n, x1, y1, z1, x2, y2, z2, x3, y3, z3)
  local d1, d2, d3 = outside(x1, y1), outside(x2, y2), outside(x3, y3)
  local longest = sqrt(max((x1 - x2) ^ 2 + (y1 - y2) ^ 2, (x2 - x3) ^ 2 + (y2 - y3) ^ 2, (x3 - x1) ^ 2 + (y3 - y1) ^ 2))
  -- No point of the face lies nearer the border than this.
  local nearest = max(0, min(d1, d2, d3) - longest)
  if max(z1, z2, z3) >= gradedCut(nearest) then
    qc('DEMDigFill', model, n, format(ROW, d1, gradedCut(d1), d2, gradedCut(d2), d3, gradedCut(d3)), 0)
  end
  if min(z1, z2, z3) <= gradedFill(nearest) then
    qc('DEMDigFill', model, n, format(ROW, d1, gradedFill(d1), d2, gradedFill(d2), d3, gradedFill(d3)), 1)
  end
end)
local _, _, cutIds = qc('DEMCalc', model, 2, border, 0)
local _, _, fillIds = qc('DEMCalc', model, 3, border, 1)

-- Each slope comes as its daylight line, its stretch of border and the solid of the
-- terrain faces under it, each face holding its earthwork (cut positive, fill negative).
local slopes = {}
for pass, ids in ipairs({idList(cutIds), idList(fillIds)}) do
  for k = 1, #ids - 2, 3 do
    slopes[#slopes + 1] = {cutting = pass == 1, day = ids[k], solid = ids[k + 2]}
  end
end
-- The plan area of the part of a slope face where its ground stands on the slope's side
-- of the graded surface (above it in a cut, below it in a fill), the depth taken as
-- running linearly across the face: the terrain hands over faces that reach a little
-- past the daylight line, and what lies past it is no earthwork.
local function earthworkArea(c, cutting)
  local depth = {}
  for k = 1, 3 do
    local d = outside(c[k][1], c[k][2])
    depth[k] = cutting and c[k][3] - gradedCut(d) or gradedFill(d) - c[k][3]
  end
  local poly = {}
  for k = 1, 3 do
    local p, q, dp, dq = c[k], c[k % 3 + 1], depth[k], depth[k % 3 + 1]
    if dp >= 0 then poly[#poly + 1] = p end
    if (dp > 0 and dq < 0) or (dp < 0 and dq > 0) then
      local t = dp / (dp - dq)
      poly[#poly + 1] = {p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])}
    end
  end
  local a = 0
  for k = 2, #poly - 1 do
    local p, q, r = poly[1], poly[k], poly[k + 1]
    a = a + math.abs((q[1] - p[1]) * (r[2] - p[2]) - (q[2] - p[2]) * (r[1] - p[1])) / 2
  end
  return a
end
local designFaces = {}
for _, s in ipairs(slopes) do
  local volumes = facesOf(s.solid, 2)
  for i, c in ipairs(facesOf(s.solid, 0)) do
    local v = volumes[i] and volumes[i][1] and volumes[i][1][3] or 0
    local area = earthworkArea(c, s.cutting)
    if s.cutting then
      cut, cutArea = cut + v, cutArea + area
    else
      fill, fillArea = fill - v, fillArea + area
    end
    -- The design surface over the face: its corners on the graded surface.
    local lifted = {}
    for k = 1, 3 do
      local d = outside(c[k][1], c[k][2])
      lifted[k] = {c[k][1], c[k][2], s.cutting and gradedCut(d) or gradedFill(d)}
    end
    designFaces[#designFaces + 1] = lifted
  end
  -- The ground under the slope is dug away or buried: the design surface stands for it.
  qc('setFace', s.solid, '', 0)
end
-- Both are quantities of earth: cut taken away, fill brought in.
print('cut volume ' .. string.format('%.2f', cut) .. ' m3')
print('fill volume ' .. string.format('%.2f', fill) .. ' m3')

-- The daylight lines of the slopes joined into one line round the platform: each
-- starts where another ends (within the engine's join tolerance of half a metre).
local pieces = {}
for _, s in ipairs(slopes) do
  local pts = {}
  for x, y, z in string.gmatch(qc('CurveSmooth', s.day, 24, 1) or '', '([^,:]+),([^,:]+),([^,:]+)') do
    pts[#pts + 1] = {tonumber(x), tonumber(y), tonumber(z)}
  end
  if #pts >= 2 then pieces[#pieces + 1] = {pts = pts, cutting = s.cutting} end
end
local function far(p, q) return math.sqrt((p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2) end
local rim, used = {}, {}
if #pieces > 0 then
  for _, p in ipairs(pieces[1].pts) do rim[#rim + 1] = p end
  used[1] = true
  for _ = 2, #pieces do
    local tip, best, bestD, flip = rim[#rim], nil, 0.5, false
    for i, pc in ipairs(pieces) do
      if not used[i] then
        local a, b = far(tip, pc.pts[1]), far(tip, pc.pts[#pc.pts])
        if a <= bestD then best, bestD, flip = i, a, false end
        if b <= bestD then best, bestD, flip = i, b, true end
      end
    end
    if not best then break end
    used[best] = true
    local pts = pieces[best].pts
    for k = 2, #pts do rim[#rim + 1] = pts[flip and #pts + 1 - k or k] end
  end
end
local closedRim = #rim > 2 and far(rim[1], rim[#rim]) <= 0.5
if closedRim and far(rim[1], rim[#rim]) < 1e-6 then table.remove(rim) end
local rimText = {}
for i, p in ipairs(rim) do rimText[i] = pt(p[1], p[2], p[3]) end
local daylightText = 'POLYLINE=|=' .. table.concat(rimText, ':') .. '=|==|=0=|=0=|=Daylight=|=6=|==|==|==|=' ..
                     (closedRim and 1 or 0)
if #rim >= 2 then draw(daylightText) end

do
  -- The design surface: the platform top and the slopes between the border and the
  -- daylight line, every face turned up.
  local design = -1
  local function face(points)
    local list = {}
    for i, p in ipairs(points) do list[i] = pt(p[1], p[2], p[3]) end
    local id = qc('AddFace', design, table.concat(list, ':'))
    if id == nil or id == '-1' then error('could not build the design surface') end
    design = id
  end
  face({{px0, py0, level}, {px1, py0, level}, {px1, py1, level}, {px0, py1, level}})
  for _, f in ipairs(designFaces) do face(f) end
end

-- The terrain beyond the earthworks.
local terrain = qc('DEMDraw', model, 'Terrain', 2)

-- The earthworks' lines come after the surfaces, which a plan paints over what lies
-- under them; the daylight line and the border are drawn again there.
if planOnly and #rim >= 2 then draw(daylightText) end
-- Slope lines every 5 m along each daylight line, down its fall line: to the nearest
-- point of the border.
for _, pc in ipairs(pieces) do
  local pts, next = pc.pts, 0
  local along = 0
  for k = 1, #pts do
    if k > 1 then along = along + far(pts[k - 1], pts[k]) end
    if along >= next then
      local p = pts[k]
      local fx, fy = math.min(math.max(p[1], px0), px1), math.min(math.max(p[2], py0), py1)
      if far(p, {fx, fy}) > 0.05 then
        line(pt(fx, fy, level), pt(p[1], p[2], p[3]), pc.cutting and 'Cut slope' or 'Fill slope', pc.cutting and 1 or 5)
      end
      next = along + 5
    end
  end
end
if planOnly then draw(borderText) end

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
  local match, find, byte, format = string.match, string.find, string.byte, string.format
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
            -- The two faces on an edge take its ends in the same order, so that they
            -- compute the same crossing to the last bit.
            if b[4] < a[4] then a, b = b, a end
            if (a[3] >= level_) ~= (b[3] >= level_) then
              local t = (level_ - a[3]) / (b[3] - a[3])
              local x, y = a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])
              -- A crossing is named by where it lies, so that faces meet across an edge
              -- the earthworks cut into pieces on one side only; one at a corner lying on
              -- the level is named by its edge, since every edge there crosses at it.
              local key = (a[3] == level_ or b[3] == level_) and
                          (a[4] < b[4] and a[4] .. '|' .. b[4] or b[4] .. '|' .. a[4]) or format('%.4f,%.4f', x, y)
              ends[#ends + 1] = {key = key, x = x, y = y}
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
-- The alignment runs from the start point to the end point: its length is the chainage
-- of the end point's foot, counted from the start point.
local found, alignment = qc('ClothoidJDLc', ip2 .. ',0', table.unpack(corner))
if found ~= '1' then error('the road end point lies off its alignment') end
local roadLength = tonumber(alignment)
local road, s = {}, s0
-- A point every 2 m, then the end point itself (none closer to it than a centimetre).
while s < s0 + roadLength - 0.01 do
  local kind, p = qc('ClothoidJDpt', s, table.unpack(corner))
  if kind == '-1' or not p then break end
  local x, y = string.match(p, '([^,]+),([^,]+)')
  road[#road + 1] = pt(tonumber(x), tonumber(y), 0)
  s = s + 2
end
local ex, ey = string.match(ip2, '([^,]+),([^,]+)')
road[#road + 1] = pt(tonumber(ex), tonumber(ey), 0)
pline(road, false, 'Road centre line', 1)
for _, m in ipairs({{ts, 'TS'}, {sc, 'SC'}, {cs, 'CS'}, {st, 'ST'}}) do
  local x, y = string.match(m[1], '([^,]+),([^,]+)')
  x, y = tonumber(x) + 1, tonumber(y) + 1
  text(x, y, groundUnder(x, y, 2, m[2]), 2, m[2], 'Road text', 5)
end
pline({ip0 .. ',0', ip1 .. ',0', ip2 .. ',0'}, false, 'Road tangent', 8)
print('road length ' .. string.format('%.1f', roadLength) .. ' m, R ' .. R .. ' m, Ls ' .. Ls .. ' m')

-- ---- texts and dimensions ----
text(px0 + 2, (py0 + py1) / 2, level, 2.5, 'PLATFORM +' .. string.format('%.2f', level), 'Text', 1)
text(px0 + 2, (py0 + py1) / 2 - 4, level, 1.8,
     string.format('CUT %.0f m3  FILL %.0f m3', cut, fill), 'Text', 1)
text(5, 150, groundUnder(5, 150, 4, 'SAMPLE SITE LAYOUT'), 4, 'SAMPLE SITE LAYOUT', 'Text', 5)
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
