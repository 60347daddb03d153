#pragma once
// Definition lists: an entity or object as a chain of DXF groups, read and written by
// its entity name. Every class that files DXF groups has a list; the groups are those
// its dxfOutFields writes, after the head (-1 name, 0 type, 5 handle, the reactor and
// extension-dictionary groups 102, 330 owner). Handles of other objects are entity
// names (RTENAME). Results are RTNORM or RTERROR unless said otherwise.
#include "cadhost/adsdef.h"

// The list of the entity (or object); null when the name names nothing live.
// The caller frees it with acutRelRb.
CADHOST_EXPORT resbuf* acdbEntGet(const ads_name ent);
// The same with the extended data of the named applications ("*" for all) at the end,
// after a -3 group.
CADHOST_EXPORT resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps);
// Writes a list back to the entity its -1 group names. A list with subclass markers
// (100) is the whole entity; one without them changes only the groups it gives.
// The type may be given as group 0 or, as acutBuildList makes it, RTDXF0.
// Extended data after -3 replaces that of the applications named. The entity is left
// as it was when anything in the list is refused.
CADHOST_EXPORT int acdbEntMod(const resbuf* list);
// Asks the display to draw the entity (and the entity a vertex or attribute belongs to) again.
CADHOST_EXPORT int acdbEntUpd(const ads_name ent);
// The entity after ent in the drawing (model space, then paper space; vertices and
// attributes after their entity); with a null or zero name the first. RTERROR past the last.
CADHOST_EXPORT int acdbEntNext(const ads_name ent, ads_name result);
// The main entity created last in model or paper space.
CADHOST_EXPORT int acdbEntLast(ads_name result);
// Erases the entity, or brings an erased one back.
CADHOST_EXPORT int acdbEntDel(const ads_name ent);
