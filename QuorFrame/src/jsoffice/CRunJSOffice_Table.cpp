// PENDING-PLACEHOLDER: this whole file is replaced by the helper that builds these functions.
#include "QuorFrame/CRunJSOffice.h"

void CRunJSOffice::tableOpen() {}
void CRunJSOffice::tableGet() {}
void CRunJSOffice::tableSet() {}
void CRunJSOffice::tableMerge() {}
void CRunJSOffice::tableUnMerge() {}
void CRunJSOffice::tableRowCol() {}
void CRunJSOffice::tableRowHei() {}
void CRunJSOffice::tableColWid() {}
void CRunJSOffice::tableSetV() {}
void CRunJSOffice::tableGetV() {}
void CRunJSOffice::tableFix() {}
