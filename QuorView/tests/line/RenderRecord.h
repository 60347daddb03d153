#pragma once
// Reading what entities sent to the recording renderer.
#include <vector>

#include "QuorView/JRecordRenderer.h"

namespace linetest {

using Call = JRecordRenderer::Call;

// The calls of one kind compiled into a list (none when the handle names no live list).
inline std::vector<const Call*> InList(const JRecordRenderer& r, int handle, Call::Kind kind) {
  std::vector<const Call*> out;
  if (const auto* calls = r.ListCalls(handle)) {
    for (const auto& c : *calls)
      if (c.kind == kind) out.push_back(&c);
  }
  return out;
}

// Begin calls of one primitive in a list.
inline int Primitives(const JRecordRenderer& r, int handle, JRenderer::Primitive p) {
  int n = 0;
  for (const Call* c : InList(r, handle, Call::Begin))
    n += c->v.at(0) == static_cast<double>(p) ? 1 : 0;
  return n;
}

}  // namespace linetest
