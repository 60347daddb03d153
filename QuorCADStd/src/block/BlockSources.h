#pragma once
// The drawings read as sources of blocks are kept for the command that read them; the
// plug-in shell lets them go when it ends and when the module unloads.
void ReleaseBlockSources();
