// PENDING-PLACEHOLDER: this whole file is replaced by the helper that builds these functions.
#include "QuorFrame/CRunJSOffice.h"

void CRunJSOffice::echoText() {}
void CRunJSOffice::echoImage() {}
void CRunJSOffice::echoOpen() {}
void CRunJSOffice::InsertFile() {}
void CRunJSOffice::ConvertFile() {}
