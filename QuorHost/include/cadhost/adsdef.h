#pragma once
// Result buffers: typed value lists for extended data, Xrecords, entity DXF lists and
// the input functions. Codes below 5000 are DXF group codes; the RT codes name value
// kinds and results of the input functions.
#include <cstdint>
#include "cadhost/CadHostExport.h"

typedef char ACHAR;
typedef double ads_real;
typedef ads_real ads_point[3];
typedef int64_t ads_name[2];
typedef ads_real ads_matrix[4][4];
typedef ads_real* ads_pointp;
typedef int64_t* ads_namep;

#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTMODELESS 5027
#define RTLONG_PTR 5030
#define RTINT64 5031

#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)
#define RTINPUTTRUNCATED (-5008)

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  ACHAR* rstring;
  int64_t rlname[2];
  int32_t rlong;
  int64_t mnInt64;
  ads_binary rbinary;
  unsigned char ihandle[8];
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// The value kind a group code carries (RTSTR, RTREAL, RT3DPOINT, RTSHORT, RTLONG,
// RTENAME, RTINT64, or RTDXF0 for binary chunks); RTNONE for an unknown code.
CADHOST_EXPORT int acdbGroupCodeToType(int code);
// A new buffer of the code, zeroed; free the chain with acutRelRb.
CADHOST_EXPORT resbuf* acutNewRb(int code);
CADHOST_EXPORT int acutRelRb(resbuf* rb);
// Builds a chain from (code, value) pairs ended by 0 or RTNONE; the value's C type
// follows the code's kind (const char*, double, const double*, int, int32_t).
CADHOST_EXPORT resbuf* acutBuildList(int code, ...);
// A deep copy of a chain.
CADHOST_EXPORT resbuf* acutDuplicateRb(const resbuf* rb);
// A heap copy of text (free with acutDelString); null stays null.
CADHOST_EXPORT ACHAR* acutNewString(const ACHAR* text);
CADHOST_EXPORT void acutDelString(ACHAR*& text);
// Frees a buffer the host handed out (a tag or text copy) and nulls the pointer.
CADHOST_EXPORT void acutDelBuffer(ACHAR*& buffer);
