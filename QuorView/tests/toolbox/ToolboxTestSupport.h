#pragma once
// The point list builder the geometry toolbox tests use; it lives in ../ViewTestUtil.h.
#include <gtest/gtest.h>

#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "../ViewTestUtil.h"

namespace toolboxtest {

using viewtest::List;

}  // namespace toolboxtest
