// Registration of the script functions on entity command text, drawing properties, entity update, extended data, progress and time.
#include "QuorFrame/CRunJImage.h"

void CRunJImage::InitEntityDataFunctions(std::vector<std::string>& names) { (void)names; }
