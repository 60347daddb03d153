/*
 * Builds, copies and frees linked chains of resbuf values, with acdbGroupCodeToType deciding which
 * member of resval a code uses. Allocation, copying and release must agree on that type, because
 * it tells which nodes own a string or a binary buffer. Everything comes from malloc or calloc and
 * goes back through free, so blocks can pass between these functions.
 */
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include "cadhost/adsdef.h"

// Maps a DXF group code to the kind of value it carries. The tests run in order and the first
// match wins, so a narrower case inside a wider range has to come earlier. Codes in the gaps, such
// as 103 or 150, give RTNONE.
int acdbGroupCodeToType(int code) {
  if (code >= 5000) return code;  // already an RT kind
  if (code < 0) {
    if (code == -1 || code == -2) return RTENAME;
    if (code == -4 || code == -5) return RTSTR;  // filter operators and the persistent reactor chain
    if (code == -3) return RTNONE;               // the extended-data marker holds no value
    return RTSHORT;
  }
  if (code <= 9 || (code >= 100 && code <= 102) || code == 105 || (code >= 300 && code <= 309) ||
      (code >= 410 && code <= 419) || (code >= 430 && code <= 439) || (code >= 470 && code <= 479) ||
      (code >= 999 && code <= 1009))
    return (code == 1004) ? RTDXF0 : RTSTR;
  if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013))
    return RT3DPOINT;
  // A y or z coordinate given alone (19-37, 113-139) is a real as the file reader takes it.
  if ((code >= 19 && code <= 59) || (code >= 113 && code <= 149) || (code >= 211 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1014 && code <= 1059))
    return RTREAL;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || code == 1060 || code == 1070)
    return RTSHORT;
  if ((code >= 80 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
      (code >= 1061 && code <= 1069) || code == 1071)
    return RTLONG;
  if ((code >= 160 && code <= 169) || code == 1064) return RTINT64;
  if (code >= 290 && code <= 299) return RTSHORT;
  if ((code >= 310 && code <= 319)) return RTDXF0;
  // These handles refer to other objects and become entity names; an object's own handle, code 5
  // or 105, was already taken as a string above.
  if ((code >= 320 && code <= 369) || (code >= 390 && code <= 399) || (code >= 480 && code <= 481)) return RTENAME;
  return RTNONE;
}

resbuf* acutNewRb(int code) {
  // Zeroed memory leaves rbnext and the value's pointers null, so a node that was never filled can
  // still go to acutRelRb.
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb) rb->restype = static_cast<short>(code);
  return rb;
}

// RTDXF0 as a result type holds the text of a group 0 (entity type filter).
static bool holdsString(int type) {
  // RTDXF0 has two meanings. As a restype it holds text, but as the type of codes such as 310 or
  // 1004 it means a binary chunk, so callers test restype as well as kind before touching rbinary.
  return type == RTDXF0 || acdbGroupCodeToType(type) == RTSTR;
}

int acutRelRb(resbuf* rb) {
  while (rb) {
    // The link is read before the node is freed. The whole chain from rb onward is released, not
    // just the first node.
    resbuf* next = rb->rbnext;
    int kind = acdbGroupCodeToType(rb->restype);
    if (holdsString(rb->restype)) std::free(rb->resval.rstring);
    if (kind == RTDXF0 && rb->restype != RTDXF0) std::free(rb->resval.rbinary.buf);
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

ACHAR* acutNewString(const ACHAR* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  auto* s = static_cast<ACHAR*>(std::malloc(n + 1));
  std::memcpy(s, text, n + 1);
  return s;
}

void acutDelString(ACHAR*& text) {
  std::free(text);
  // Clearing the caller's pointer makes a repeated call harmless, as free does nothing with null.
  text = nullptr;
}

void acutDelBuffer(ACHAR*& buffer) {
  std::free(buffer);
  buffer = nullptr;
}

resbuf* acutDuplicateRb(const resbuf* rb) {
  resbuf *head = nullptr, *tail = nullptr;
  for (; rb; rb = rb->rbnext) {
    resbuf* c = acutNewRb(rb->restype);
    // Copies the whole union first, which is enough for numbers, points and names. Strings and
    // chunks still share the source's pointer until replaced below; otherwise both chains would
    // free the same block.
    c->resval = rb->resval;
    int kind = acdbGroupCodeToType(rb->restype);
    if (holdsString(rb->restype)) c->resval.rstring = acutNewString(rb->resval.rstring);
    // Every chunk gets its own buffer, an empty one too: the two chains are freed apart.
    if (kind == RTDXF0 && rb->restype != RTDXF0) {
      // A length with no buffer behind it is copied as an empty chunk.
      const short n = rb->resval.rbinary.clen > 0 && rb->resval.rbinary.buf ? rb->resval.rbinary.clen : 0;
      c->resval.rbinary.clen = n;
      c->resval.rbinary.buf = static_cast<char*>(std::malloc(n ? n : 1));
      if (n) std::memcpy(c->resval.rbinary.buf, rb->resval.rbinary.buf, n);
    }
    (head ? tail->rbnext : head) = c;
    tail = c;
  }
  return head;
}

// Takes code and value pairs up to a 0 or RTNONE. As 0 ends the list, an entity type is passed
// under RTDXF0: RTDXF0, "LINE", 8, "0", RTNONE gives two nodes. List markers, RTNIL, RTT and -3
// take no value. Null means either an empty list or a code that was not understood.
resbuf* acutBuildList(int code, ...) {
  va_list ap;
  va_start(ap, code);
  resbuf *head = nullptr, *tail = nullptr;
  while (code != 0 && code != RTNONE) {
    resbuf* rb = acutNewRb(code);
    int kind = acdbGroupCodeToType(code);
    if (code == RTLB || code == RTLE || code == RTDOTE || code == RTNIL || code == RTT || code == -3) {
    } else if (kind == RTSTR || code == RTDXF0) {
      rb->resval.rstring = acutNewString(va_arg(ap, const char*));
    } else if (kind == RTREAL || kind == RTANG) {
      rb->resval.rreal = va_arg(ap, double);
    } else if (kind == RT3DPOINT || kind == RTPOINT) {
      // The caller passes a pointer to doubles: two are enough for RTPOINT, but a group code such
      // as 10 reads three.
      const double* p = va_arg(ap, const double*);
      rb->resval.rpoint[0] = p[0];
      rb->resval.rpoint[1] = p[1];
      rb->resval.rpoint[2] = kind == RTPOINT ? 0 : p[2];
    } else if (kind == RTSHORT) {
      // A short is promoted to int in a variable argument list, so it has to be fetched as one.
      rb->resval.rint = static_cast<short>(va_arg(ap, int));
    } else if (kind == RTLONG) {
      // The argument must really be 32 bits wide here and 64 for RTINT64, or this value and those
      // after it may be misread.
      rb->resval.rlong = va_arg(ap, int32_t);
    } else if (kind == RTINT64) {
      rb->resval.mnInt64 = va_arg(ap, int64_t);
    } else if (kind == RTENAME) {
      const int64_t* n = va_arg(ap, const int64_t*);
      rb->resval.rlname[0] = n[0];
      rb->resval.rlname[1] = n[1];
    } else {
      // The size of an unknown code's argument cannot be known, so the rest of the list is
      // unreadable and everything built is dropped. This node is not linked yet and is freed apart
      // from the chain.
      std::free(rb);
      acutRelRb(head);
      va_end(ap);
      return nullptr;
    }
    (head ? tail->rbnext : head) = rb;
    tail = rb;
    code = va_arg(ap, int);
  }
  va_end(ap);
  return head;
}
