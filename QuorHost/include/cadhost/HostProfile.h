#pragma once
// The host's profiles: named sets of the user's settings, one current per session (the
// program's --profile option chooses it). The current profile is published in the
// registry under the user's product key, as plug-ins and the configuration program
// find it: "<product key>\Profiles" names it in its default value, and
// "<product key>\Profiles\<name>" holds that profile's values.
#include <string>

#include "cadhost/CadHostExport.h"

namespace cadhost {

// The product key, relative to HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.
CADHOST_EXPORT const char* ProductRegistryKey();
// The name a session uses when none is chosen.
CADHOST_EXPORT const char* DefaultProfileName();
// Makes the profile current and publishes it; an empty name means the default one.
CADHOST_EXPORT void SetCurrentProfile(const std::string& name);
CADHOST_EXPORT std::string CurrentProfile();
// Writes the profiles key for the current profile (once per profile and registry file:
// the setting folder may change between sessions of one process, as tests do).
CADHOST_EXPORT void PublishCurrentProfile();

}  // namespace cadhost
