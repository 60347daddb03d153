#pragma once
// Helpers the extended-data and dictionary operations share.
#include <string>
#include <vector>

#include "cadhost/AcDbObject.h"
#include "cadhost/adsdef.h"

namespace cadstd_xdata {

// One group 1000 per text, in order; null for none. The caller frees the chain.
inline resbuf* TextChain(const std::vector<std::string>& values) {
  resbuf *head = nullptr, *tail = nullptr;
  for (const std::string& v : values) {
    resbuf* rb = acutNewRb(1000);
    rb->resval.rstring = acutNewString(v.c_str());
    (head ? tail->rbnext : head) = rb;
    tail = rb;
  }
  return head;
}

// fn on the object opened in the mode, closed after; failed when it does not open.
template <class Fn>
int WithObject(AcDbObjectId id, AcDb::OpenMode mode, Fn fn, int failed = 0) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, mode) != Acad::eOk || !obj) return failed;
  const int r = fn(obj);
  obj->close();
  return r;
}

}  // namespace cadstd_xdata
