// Line-type (.lin) and command-alias (.pgp) files from other machines: any bytes as
// either; an alias file that loads is written and must read back to the same records.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QuorCtrl/cad/CAcSysFileOpr.h"
#include "QuorStd/JButtonArray.h"
#include "QuorStd/JLayer.h"

// Both readers get the same bytes on every run, each from a file of its own, and the result of the
// line-type read does not affect the alias half. Aliases that load are saved and loaded again, and
// an entry that IsAliasRecord accepts traps if its m_sInfo changed on the way.
QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("types.lin",
                 "*BORDER,Border __ __ . __ __ . __ __ . __ __ . __ __ .\r\nA,.5,-.25,.5,-.25,0,-.25\r\n"
                 ";; comment\r\n*GAS_LINE,Gas line ----GAS----GAS----\r\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25\r\n");
  quorfuzz::Seed("alias.pgp", "; aliases\r\nL,\t*LINE\r\nC,\t*CIRCLE\r\n3A,\t*3DARRAY\r\n");
  quorfuzz::Seed("gbk.pgp", std::string("ZX,\t*\xd6\xb1\xcf\xdf\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string lin = quorfuzz::InputFile(data, size, "input.lin");
  JLayerArray types;
  CAcSysFileOpr::ReadLineTypeFile(types, lin);
  const std::string pgp = quorfuzz::InputFile(data, size, "input.pgp");
  JButtonArray list;
  if (CAcSysFileOpr::LoadPgpFile(list, pgp)) {
    const std::string again = quorfuzz::ScratchDir() + "/again.pgp";
    JButtonArray back;
    if (CAcSysFileOpr::SavePgpFile(list, again) && CAcSysFileOpr::LoadPgpFile(back, again)) {
      // Stops at the shorter list, so both subscripts stay in range.
      for (int i = 0; i < static_cast<int>(list.size()) && i < static_cast<int>(back.size()); ++i)
        if (CAcSysFileOpr::IsAliasRecord(list[static_cast<size_t>(i)]) && list[static_cast<size_t>(i)].m_sInfo != back[static_cast<size_t>(i)].m_sInfo) __builtin_trap();
    }
  }
  // Runs after a failed load too, on whatever list then holds; the cap of 100 bounds the work per
  // input.
  for (int i = 0; i < static_cast<int>(list.size()) && i < 100; ++i) CAcSysFileOpr::IsValidSimCmdString(list[static_cast<size_t>(i)]);
  return 0;
}
