#include "QuorStd/CStringOpr.h"

CStringOpr::~CStringOpr() = default;
