#pragma once
// The folder of support files the host ships (line types, hatch patterns). File look-ups
// search it after the user's support path, so a user's own file of the same name wins.
#include <string>

std::string cadhostShippedSupportFolder();
