#pragma once
// Who owns the object of another platform that a model entity carries (JImage's
// m_pPlatform). A platform that registers an owner makes each entity the one owner of
// its object: a copied entity gets a copy of its own, and the object goes with the
// entity (or with ResetPlatform). Objects of platforms without an owner are only
// pointed to, as before.
#include <string>

#include "QuorView/QuorViewExport.h"

class JImage;

struct JPlatformOwner {
  void* (*copy)(const void* object);  // a copy for a copied entity; null when it cannot be copied
  void (*release)(void* object);      // frees an object that no entity holds any more
};

namespace quorview {

// Registers the owner of a platform's objects (null removes it); answers the one it
// replaces, for the caller to put back.
QUORVIEW_EXPORT const JPlatformOwner* SetPlatformOwner(const std::string& platform, const JPlatformOwner* owner);
QUORVIEW_EXPORT const JPlatformOwner* FindPlatformOwner(const std::string& platform);

// Gives the entity an object of its platform (m_sPlatform) to carry, freeing the one it
// owned before.
QUORVIEW_EXPORT void CarryPlatformObject(JImage& e, void* object);
// Hands the carried object to the caller, who owns it from then on.
QUORVIEW_EXPORT void* TakePlatformObject(JImage& e);
// Frees the carried object when the platform owns it, and clears the link.
QUORVIEW_EXPORT void DropPlatformObject(JImage& e);

}  // namespace quorview
