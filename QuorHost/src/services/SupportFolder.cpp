#include "services/SupportFolder.h"

#include "QuorStd/QuorStdModule.h"

std::string cadhostShippedSupportFolder() { return QuorStdModule::InstallRoot() + "/Support"; }
