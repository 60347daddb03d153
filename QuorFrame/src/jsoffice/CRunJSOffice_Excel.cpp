// PENDING-PLACEHOLDER: this whole file is replaced by the helper that builds these functions.
#include "QuorFrame/CRunJSOffice.h"

void CRunJSOffice::excelOpen() {}
void CRunJSOffice::excelSave() {}
void CRunJSOffice::excelSaveAs() {}
void CRunJSOffice::excelGet() {}
void CRunJSOffice::excelSet() {}
void CRunJSOffice::excelSetCur() {}
void CRunJSOffice::excelImage() {}
void CRunJSOffice::excelRange() {}
void CRunJSOffice::excelFind() {}
