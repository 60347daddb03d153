#include "QuorFrame/IScriptEditHost.h"

IScriptEditHost::~IScriptEditHost() = default;
