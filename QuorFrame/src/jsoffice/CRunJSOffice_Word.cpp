// PENDING-PLACEHOLDER: this whole file is replaced by the helper that builds these functions.
#include "QuorFrame/CRunJSOffice.h"

void CRunJSOffice::SaveWmfImage() {}
void CRunJSOffice::wordOpen() {}
void CRunJSOffice::wordInsert() {}
void CRunJSOffice::wordSave() {}
void CRunJSOffice::wordAdd() {}
void CRunJSOffice::wordReplace() {}
void CRunJSOffice::wordAddImage() {}
void CRunJSOffice::wordReplaceImage() {}
void CRunJSOffice::wordFont() {}
