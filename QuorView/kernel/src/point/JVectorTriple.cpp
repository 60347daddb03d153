/*
 * Three vectors held together and shifted as one by += and -=.
 */
#include "QuorView/JVectorTriple.h"

JVectorTriple::JVectorTriple(const JVector& a, const JVector& b, const JVector& c)
    : vectors{a, b, c} {}

// Drops z and stores 1 in its place, so (4,5,9) becomes (4,5,1,0).
JVectorTriple::JVectorTriple(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c)
    : vectors{JVector(a.x, a.y, 1, 0), JVector(b.x, b.y, 1, 0), JVector(c.x, c.y, 1, 0)} {}

JVectorTriple& JVectorTriple::operator+=(const JVector& v) {
  for (JVector& e : vectors) e += v;
  return *this;
}

JVectorTriple& JVectorTriple::operator-=(const JVector& v) {
  for (JVector& e : vectors) e -= v;
  return *this;
}
