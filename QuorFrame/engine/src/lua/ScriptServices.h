#pragma once
// Services the frame library offers other libraries through the function registry.
#include <string>
#include <vector>

namespace quorframe {

// Registers "QC_RunScriptToDatabase": runs the current action (else the first) of the
// script file named by parameter 0 without a window and puts the drawing it made into the JDatabase passed
// as the object (external references of kind ".qcf" are prepared this way). Result 0 is
// "1" when the run succeeded, else "0" with the database unchanged.
void RegisterScriptServices(std::vector<std::string>& names);

}  // namespace quorframe
