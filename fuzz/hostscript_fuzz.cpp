// Command scripts run by the CAD host on a drawing, and the command lists plug-ins
// hand it: any bytes as script lines. Commands that reach the file system or load
// modules are taken out; whatever runs, the host must come back to its prompt.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "HostSamples.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("line", "LINE\n500000,4000000\n500010,4000005\n\n");
  quorfuzz::Seed("circle-undo", "CIRCLE\n39500000.25,4000000.5\n7.5\nU\nUNDO\nBE\nLINE\n0,0\n1,1\n\nUNDO\nE\nU\n");
  quorfuzz::Seed("erase", "ERASE\nL\n\nREGEN\nDRAWORDER\nL\n\nF\n");
  quorfuzz::Seed("transparent", "LINE\n'REGEN\n1,2,3\n@4<30\n\"quoted answer\"\n\n");
  quorfuzz::Seed("refused", "NETLOAD\nplug.dll\nVBALOAD\nx.dvb\n(command \"LINE\" \"0,0\" \"1,1\" \"\")\n");
  quorfuzz::Seed("unknown", "NOSUCHCOMMAND\nLINE\n0,0\n");
  quorfuzz::Seed("new", "NEW\n\nCIRCLE\n0,0\n1\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  cadhost::Host host;
  for (const char* name : {"OPEN", "SAVE", "SAVEAS", "QSAVE", "ARX", "APPLOAD"})
    host.Commands().removeCmd("HOST_BUILTIN", name);
  if (acDocManager->appContextNewDocument() != Acad::eOk) return 0;
  hostfuzz::FillDrawing(*acDocManager->curDocument()->database(), hostfuzz::kOrigins[1]);
  host.Input().AddScriptText(std::string(reinterpret_cast<const char*>(data), size));
  host.RunUntilIdle();
  if (!host.ActiveCommands().empty()) __builtin_trap();
  return 0;
}
