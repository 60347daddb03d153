#pragma once
// The host's command-line interface for plug-ins: printing, system variables, user
// input (points, distances, angles, numbers, texts, keywords), coordinate-system
// conversion and commands run from a list. Input comes from the current host's queue;
// points are in the current user coordinate system.
#include <cstddef>
#include <cstdint>

#include "cadhost/AcDbEntity.h"  // acutPrintf
#include "cadhost/acdbads.h"
#include "cadhost/adsdef.h"

// acedInitGet flags.
constexpr int RSG_NONULL = 0x0001;
constexpr int RSG_NOZERO = 0x0002;
constexpr int RSG_NONEG = 0x0004;
constexpr int RSG_NOLIM = 0x0008;
constexpr int RSG_GETZ = 0x0010;
constexpr int RSG_DASH = 0x0020;
constexpr int RSG_2D = 0x0040;
constexpr int RSG_OTHER = 0x0080;
constexpr int RSG_DDISTFIRST = 0x0100;
constexpr int RSG_TRACKUCS = 0x0200;
constexpr int RSG_NOORTHOZ = 0x0400;
constexpr int RSG_NOOSNAP = 0x0800;
constexpr int RSG_NODDIST = 0x1000;

// The longest answer the classic text calls hand back, terminator included.
constexpr std::size_t kAcedDefaultBuffer = 133;


// A variable's value into result (a text is malloc'd: free it with acutDelString or free).
CADHOST_EXPORT int acedGetVar(const ACHAR* name, resbuf* result);
CADHOST_EXPORT int acedSetVar(const ACHAR* name, const resbuf* value);

CADHOST_EXPORT int acedInitGet(int flags, const ACHAR* keywords);
CADHOST_EXPORT int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t bufLen = kAcedDefaultBuffer);
// The keyword (its global name) or, with RSG_OTHER, the text of the last RTKWORD answer.
CADHOST_EXPORT int acedGetInput(ACHAR* result, std::size_t bufLen = kAcedDefaultBuffer);

CADHOST_EXPORT int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result);
CADHOST_EXPORT int acedGetCorner(const ads_point base, const ACHAR* prompt, ads_point result);
CADHOST_EXPORT int acedGetDist(const ads_point base, const ACHAR* prompt, ads_real* result);
// Radians; acedGetAngle measures from ANGBASE, acedGetOrient from the X axis.
CADHOST_EXPORT int acedGetAngle(const ads_point base, const ACHAR* prompt, ads_real* result);
CADHOST_EXPORT int acedGetOrient(const ads_point base, const ACHAR* prompt, ads_real* result);
CADHOST_EXPORT int acedGetReal(const ACHAR* prompt, ads_real* result);
CADHOST_EXPORT int acedGetInt(const ACHAR* prompt, int* result);
CADHOST_EXPORT int acedGetShort(const ACHAR* prompt, short* result);
// cronly non-zero: spaces belong to the answer. RTINPUTTRUNCATED when the answer did
// not fit (it is cut to bufLen - 1 bytes at a character boundary).
CADHOST_EXPORT int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result,
                                 std::size_t bufLen = kAcedDefaultBuffer);

// Converts a point (or, with disp non-zero, a displacement) between coordinate systems:
// an RTSHORT 0 world, 1 user, 2 display, 3 paper-space display; an RT3DPOINT
// extrusion direction (that object system).
CADHOST_EXPORT int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
                             ads_point result);

// Runs a command now from (type, value) items ended by RTNONE (or 0): RTSTR texts,
// RTREAL, RTSHORT, RTLONG numbers, RTPOINT/RT3DPOINT points, RTENAME names; an empty text
// is Enter.
CADHOST_EXPORT int acedCommandS(int rtype, ...);
CADHOST_EXPORT int acedCmdS(const resbuf* list);
// Queues a LISP expression to be read after the running command, as if typed at the
// command line: the host, which runs no LISP, refuses it then by name (a NETLOAD as a
// .NET load). RTNORM when queued, RTERROR for an empty expression.
CADHOST_EXPORT int ads_queueexpr(const ACHAR* expression);

// 1 when the user asked to stop the running operation (never in runs without a window).
CADHOST_EXPORT int acedUsrBrk();

CADHOST_EXPORT void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result);
CADHOST_EXPORT ads_real acutDistance(const ads_point a, const ads_point b);
CADHOST_EXPORT ads_real acutAngle(const ads_point a, const ads_point b);

// ---- Entity picks and selection sets ----
// Entity names are those of acdbGetAdsName; a selection set's name is its own.
// acedEntSel: the user picks one entity (a point given as an answer picks the topmost
// entity within the pick box around it). RTNORM, RTNONE for Enter, RTCAN, RTERROR when
// nothing is at the point.
CADHOST_EXPORT int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point pickPoint);
// The same, going into block references: the innermost entity under the pick, xform
// the transform from
// the block that holds it to world coordinates (translation in the last column; the
// identity outside blocks) and refstk the RTENAME list of the block references around
// it, innermost first (null outside blocks; the caller frees it with acutRelRb). An
// attribute of a reference is on top of the block's entities and comes back as a plain
// pick would give it (identity, no references). With pickFlag non-zero pickPoint is the
// pick, nothing is asked.
CADHOST_EXPORT int acedNEntSelP(const ACHAR* prompt, ads_name entity, ads_point pickPoint, int pickFlag,
                                ads_matrix xform, resbuf** refstk);
// The same, always asking; xform holds the block's X, Y and Z axes and its origin (world
// coordinates) as its four rows.
CADHOST_EXPORT int acedNEntSel(const ACHAR* prompt, ads_name entity, ads_point pickPoint, ads_point xform[4],
                               resbuf** refstk);
// Modes: null (ask the user), "W" and "C" with two corners (user coordinates), "F" with
// a result-buffer list of points as pt1, "P" previous, "L" last, "X" all (with the
// filter), "I" the pickfirst set. Filters: group 0 type names, 8 layer, 6 line type
// (text patterns with * ? # @ ~ and commas), 62 colour, 67 space, and -4 "<AND" "<OR"
// "<XOR" "<NOT" groups. RTNORM with a set, RTERROR when nothing was selected, RTCAN.
CADHOST_EXPORT int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter,
                             ads_name ss);
CADHOST_EXPORT int acedSSFree(const ads_name ss);
CADHOST_EXPORT int acedSSLength(const ads_name ss, int32_t* length);
CADHOST_EXPORT int acedSSName(const ads_name ss, int32_t index, ads_name entity);
// With a null entity a new empty set (or a copy of ss when given); else adds the entity
// to ss (a new set when ss is null). The result names the set.
CADHOST_EXPORT int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result);
CADHOST_EXPORT int acedSSDel(const ads_name entity, const ads_name ss);
CADHOST_EXPORT int acedSSMemb(const ads_name entity, const ads_name ss);
// Number of sets not freed (to find leaks).
CADHOST_EXPORT int cadhostOpenSelectionSets();
// The pick-first selection (what shows selected with grips): set from the members of a
// set (null: none) and read as a new set (RTERROR and no set when it is empty). The grip
// set is ignored: grips show with the selection.
CADHOST_EXPORT int acedSSSetFirst(const ads_name pickfirst, const ads_name grips);
CADHOST_EXPORT int acedSSGetFirst(resbuf** grips, resbuf** pickfirst);

// ---- Drags ----
// Drags the set along with the pointer: for each pointer sample that differs from the
// one before, the callback gets the point (user coordinates) and fills the matrix that
// shows the set there. The picked point comes back in result (user coordinates); the
// entities are not moved. RTNORM, RTNONE for Enter, RTKWORD, RTCAN.
CADHOST_EXPORT int acedDragGen(const ads_name ss, const ACHAR* prompt, int cursor,
                               int (*scnf)(ads_point pt, ads_matrix mt), ads_point result);
// Transforms every entity of the set (opened for write in turn).
CADHOST_EXPORT int acedXformSS(const ads_name ss, ads_matrix matrix);
// Display requests: nothing to redraw without a window; RTNORM.
CADHOST_EXPORT int acedRedraw(const ads_name entity, int mode);
