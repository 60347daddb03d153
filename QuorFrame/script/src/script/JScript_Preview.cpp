// Preview building is the engine's: it runs the action (lua/PreviewBuild.cpp).
#include "QuorFrame/JScript.h"

namespace {

int (*g_previewBuilder)(const std::string&, const std::string&, JScript*) = nullptr;

}  // namespace

void JScript::SetPreviewBuilder(int (*build)(const std::string& path, const std::string& action,
                                             JScript* out)) {
  g_previewBuilder = build;
}

int JScript::BuildPreviewFile(const std::string& path, const std::string& action, JScript* out) {
  return g_previewBuilder ? g_previewBuilder(path, action, out) : 0;
}
