#include "SysVarFiles.h"

#include "QuorStd/QuorStdModule.h"
#include "platform/Folders.h"

namespace quorsysvars {

namespace {
constexpr const char* kLocation = "/Support/Location/QuorCADCfg.ini";
}

std::string UserCfgsFile() { return plat::ConfigDir() + kLocation; }

std::string ShippedCfgsFile() { return QuorStdModule::InstallRoot() + kLocation; }

}  // namespace quorsysvars
