// Registration of the script functions on archives, folders, console, settings files, file dialogs, tables as JSON.
#include "QuorFrame/CRunJImage.h"

void CRunJImage::InitFileFunctions(std::vector<std::string>& names) { (void)names; }
