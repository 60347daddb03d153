#pragma once
// Coordinate conversions and point parsing shared by the editor's input calls.
#include <string>

#include "cadhost/adsdef.h"

namespace cadhost {

void UcsToWorld(const ads_point in, ads_point out);
void WorldToUcs(const ads_point in, ads_point out);
void WorldToDisplay(const ads_point in, ads_point out);
// A typed point ("x,y[,z]", "@dx,dy", "d<a", "@d<a") in user coordinates.
bool ParsePointText(const std::string& text, const double last[3], double out[3]);
void LastPointUcs(double p[3]);
bool WildcardMatch(const std::string& pattern, const std::string& text);

}  // namespace cadhost
