; Hatch patterns of the CAD host on its support folder, beside its line types, for
; programs that look the standard pattern file up by name. The same patterns as the
; predefined set in Hatch/quorvid.pat, in millimetres.
*ANSI31, Iron, brick, stone masonry (45-degree lines)
45, 0,0, 0,3.175
*ANSI32, Steel (pairs of 45-degree lines)
45, 0,0, 0,9.525
45, 2.2450640,0, 0,9.525
*ANSI37, Lead, zinc, magnesium (45-degree cross hatch)
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*LINE, Parallel horizontal lines
0, 0,0, 0,3.175
*NET, Horizontal and vertical grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*NET3, Grid at 0, 60 and 120 degrees
0, 0,0, 0,3.175
60, 0,0, 0,3.175
120, 0,0, 0,3.175
*DASH, Dashed horizontal lines
0, 0,0, 3.175,3.175, 3.175,-3.175
*DOTS, A field of dots
0, 0,0, 0.79375,1.5875, 0,-1.5875
*SQUARE, Small squares
0, 0,0, 0,3.175, 3.175,-3.175
90, 0,0, 0,3.175, 3.175,-3.175
*BRICK, Brick courses
0, 0,0, 0,6.35
90, 0,0, 6.35,6.35, 6.35,-6.35
*CROSS, A field of small crosses
0, 0,0, 6.35,6.35, 3.175,-9.525
90, 1.5875,-1.5875, 6.35,6.35, 3.175,-9.525
