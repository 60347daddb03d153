/*
 * Runs scripts on named point clouds and compares the text that each show() leaves in lines, in
 * call order. Calls within one Run share the cloud, so an answer depends on the adds and sorts
 * before it. Adding and sorting answer the cloud's point count, finding answers the points joined
 * by colons.
 */
#include <string>

#include "TerrainRun.h"

namespace {

using qcterraintest::TerrainRun;

class PointClouds : public TerrainRun {};

TEST_F(PointClouds, AddFindNearAndInABox) {
  const std::string five = "0,0,0:1,0,0:2,0,0:3,0,0:4,0,0";
  // 4.000001 counts as the stored 4, so the total stays 5. From 2.25 the distances to x = 0..4 are
  // 2.25, 1.25, 0.25, 0.75 and 1.75; these are exact in binary, so rounding cannot blur the case
  // at the radius.
  ASSERT_EQ(Run({"show(qc('PointCloud', 'c', '" + five + "', 1))",
                 "show(qc('PointCloud', 'c', '" + five + "'))",  // all present already
                 "show(qc('PointCloud', 'c', '4.000001,0,0'))",
                 "show(qc('PointCloudFind', 'c', '2,0,0', '', '', 5))",  // count 0
                 // The point exactly at the radius is left out; nearest first.
                 "show(qc('PointCloudFind', 'c', '2.25,0,0', '', -1, 1.75))",
                 "show(qc('PointCloudFind', 'c', '2.1,0,0', '', 1, 5))",
                 // Box corners in any order; the face of the grown box counts.
                 "show(qc('PointCloudFind', 'c', '3,1,1', '1,-1,-1', -1, 0))",
                 "show(qc('PointCloudFind', 'c', '1.5,-1,-1', '2.5,1,1', -1, 0.5))",
                 "show(qc('PointCloudFind', 'c', '4,1,1', '0,-1,-1', 2, 0))",
                 "show(qc('PointCloudFind', 'none', '0,0,0', '', -1, 9))",
                 "show(qc('PointCloudSort', 'none', '0,0,0', 0, 0))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"5", "5", "5", "", "2,0,0:3,0,0:1,0,0", "2,0,0",
                                             "1,0,0:2,0,0:3,0,0", "1,0,0:2,0,0:3,0,0",
                                             "2,0,0:1,0,0", "", "0"}));
}

// More than ten thousand points within reach: "no limit" answers every one of them.
TEST_F(PointClouds, NoLimitMeansEveryMatch) {
  // i runs over 101 columns and 101 rows, 10201 distinct points, the farthest about 70.7 from
  // 50,50.
  ASSERT_EQ(Run({"local t = {} for i = 0, 10200 do t[#t + 1] = (i % 101) .. ',' .. (i // 101) .. "
                 "',0' end",
                 "show(qc('PointCloud', 'big', table.concat(t, ':'), 0))",
                 "local r = qc('PointCloudFind', 'big', '50,50,0', '', -1, 1000)",
                 "local n = 0 for _ in string.gmatch(r, '[^:]+') do n = n + 1 end show(n)"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"10201", "10201"}));
}

TEST_F(PointClouds, SortReordersAndSearchesFollow) {
  const std::string pts = "3,0,0:0,1,0:-2,0,0:0,-4,0:1,1,0";
  // The box holds all five points and has no limit, so its answer shows the stored order after
  // each sort.
  ASSERT_EQ(Run({"qc('PointCloud', 'c', '" + pts + "', 1)",
                 "show(qc('PointCloudSort', 'c', '0,0,0', 0, 0))",
                 "show(qc('PointCloudFind', 'c', '-10,-10,-1', '10,10,1', -1, 0))",
                 "show(qc('PointCloudSort', 'c', '0,0,0', 0, 1))",
                 "show(qc('PointCloudFind', 'c', '-10,-10,-1', '10,10,1', -1, 0))",
                 // The index follows the new order: near searches answer the right points.
                 "show(qc('PointCloudFind', 'c', '0,-4,0', '', -1, 0.5))",
                 "show(qc('PointCloudFind', 'c', '3,0,0', '', -1, 0.5))",
                 "show(qc('PointCloud', 'c', '0,-4,0'))"}),
            1)
      << out.m_sError;
  // Mode 0 orders by distance from the origin: 1, 1.41, 2, 3, 4. Mode 1 orders by angle: 0, 45,
  // 90, 180, 270 degrees. The last 5 shows that a duplicate is still recognised after sorting.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"5", "0,1,0:1,1,0:-2,0,0:3,0,0:0,-4,0", "5",
                                      "3,0,0:1,1,0:0,1,0:-2,0,0:0,-4,0", "0,-4,0", "3,0,0", "5"}));
}

}  // namespace
