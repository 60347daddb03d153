#pragma once
// Reads an archive the way the suite's records do, with the order of reads taken from
// the data itself: each step reads one selector byte, then a number, a text (either
// form), a count, an object with its class tag, or one of the platform record forms.
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/Archive.h"

namespace quorfuzz {

inline void ReadArchiveOps(plat::CArchive& ar, int maxSteps = 64) {
  std::set<plat::CObject*> objects;
  try {
    for (int step = 0; step < maxSteps; ++step) {
      uint8_t op = 0;
      if (ar.Read(&op, 1) != 1) break;
      switch (op % 10) {
        case 0: {
          int32_t v;
          ar >> v;
          break;
        }
        case 1: {
          double d;
          ar >> d;
          break;
        }
        case 2: {
          std::string s;
          ar >> s;
          break;
        }
        case 3:
          ar.ReadWideStringRecord();
          break;
        case 4: {
          uint64_t n = ar.ReadCount();
          ar.CheckCount(n, 1);
          break;
        }
        case 5:
          if (plat::CObject* o = ar.ReadObject()) objects.insert(o);
          break;
        case 6: {
          std::vector<uint8_t> bytes;
          CStringOpr::ESerialize(ar, bytes);
          break;
        }
        case 7: {
          std::vector<std::string> texts;
          CStringOpr::ESerialize(ar, texts);
          break;
        }
        case 8: {
          plat::BITMAP bm;
          if (CStringOpr::ESerialize(ar, bm)) std::free(bm.bmBits);
          break;
        }
        default: {
          std::vector<std::string> texts;
          plat::SerializeStringArray(ar, texts);
          break;
        }
      }
    }
  } catch (const std::exception&) {
  }
  for (plat::CObject* o : objects) delete o;
}

}  // namespace quorfuzz
