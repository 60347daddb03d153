#pragma once
// Start-up steps of the later libraries (their registrations), handed in when such a
// library loads. A step runs once the global settings object has started, so the
// per-user folders a program or a test sets before its first use are the ones read;
// a step handed in after that runs at once.
#include "QuorStd/QuorStdExport.h"

extern "C" QUORSTD_EXPORT void STDAddStartUpStep(void (*pStep)());
