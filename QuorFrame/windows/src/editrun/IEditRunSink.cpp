#include "QuorFrame/IEditRunSink.h"

IEditRunOutput::~IEditRunOutput() = default;
IEditRunWatch::~IEditRunWatch() = default;
IEditRunVariables::~IEditRunVariables() = default;
IEditRunFrame::~IEditRunFrame() = default;
