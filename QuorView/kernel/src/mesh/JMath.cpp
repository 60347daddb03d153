/*
 * Square root that gives 0 for negative input, not NaN.
 */
#include "QuorView/JMath.h"

#include <cmath>

double JMath::sqrt(double x) { return x < 0 ? 0.0 : std::pow(x, 0.5); }
