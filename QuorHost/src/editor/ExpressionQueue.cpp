#include <string>

#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

int ads_queueexpr(const ACHAR* expression) {
  if (!expression || !*expression) return RTERROR;
  std::string text(expression);
  // An expression is read to the end of its line: it gets one when it has none.
  if (text.back() != '\n') text += '\n';
  cadhost::Host::Current().SendString(text);
  return RTNORM;
}
