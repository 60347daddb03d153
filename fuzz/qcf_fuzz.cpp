// Script files in every container: the first byte chooses the file bytes (plain or
// packed, with or without the ZIP wrapping), the hexadecimal text form, the short
// record of the old format, or a script list file.
#include <cstdint>
#include <string>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JScriptArray.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"

namespace {

// One sample script, with actions, a variable, texts, a table cell, preview entities and a called
// script, is saved in each form, and each seed gets the leading byte that selects its reader. The
// entry point takes that byte modulo 4 and hands the rest to the matching reader on a new object.
// Seed prefixes and switch cases therefore have to change together. Standard exceptions count as a
// normal end of a run, so only crashes and other exceptions show up as findings.
JScript Sample() {
  JScript s;
  JAction draw;
  draw.m_sName = "画图";
  draw.m_asCode = {"x = width * 2", "print(x)"};
  s.m_actions.Add(draw);
  JAction lib;
  lib.m_sName = "lib";
  lib.m_nKind = 4;
  lib.m_asCode = {"function f() return 1 end"};
  s.m_actions.Add(lib);
  s.m_nCurAction = 0;
  JVariable width(0, "12.5", "width", "宽度");
  s.m_variables.Add(width);
  s.m_asTexts = {"t1", "第二"};
  s.m_sText2 = "描述";
  s.m_table.GetItemPtr(1, 1)->m_sText = "表";
  quorfuzz::FillEntities(s.m_preview.Database().m_ImageArray, true);
  CallJScript call;
  call.m_sName = "sub";
  call.m_sPath = "[$ins]sub.qcf";
  call.m_nIndex = 2;
  call.m_script.m_actions.Add(draw);
  s.m_callScripts.Add(call);
  return s;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  JScript s = Sample();
  for (bool packed : {false, true}) {
    std::string zip, inner;
    // A failed save skips both seeds of this form, because the unwrapped one is taken from the
    // same ZIP bytes.
    if (s.SaveToBytes(zip, packed) != 1) continue;
    const std::string name = packed ? "packed" : "plain";
    // The prefix is a char, not a string literal: '\0' + zip keeps the zero byte, whereas "\0" +
    // zip would add nothing.
    quorfuzz::Seed(name + "-zip.qcf", '\0' + zip);
    if (UnzipFirstEntryInMemory(zip, inner, 1u << 30) == ZR_OK)
      quorfuzz::Seed(name + ".qcf", '\0' + inner);
  }
  std::string text;
  if (s.SaveString(text)) quorfuzz::Seed("text-form", '\1' + text);
  quorfuzz::Seed("short-record",
                 '\2' + quorfuzz::Stored([&](plat::CArchive& ar) { s.ESerializeMin(ar); }));
  JScriptArray list;
  list.Add(s);
  JScript empty;
  // An empty script follows the filled one, so the list seed covers both kinds of element.
  list.Add(empty);
  const std::string path = quorfuzz::ScratchDir() + "/seed.lst";
  std::string bytes;
  if (list.SaveFile(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("script-list", '\3' + bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // An empty input has no selector byte, and size - 1 would wrap to a huge length.
  if (size < 1) return 0;
  // Any byte gives a case from 0 to 3: 7 selects 3, the script list, which the default label
  // handles.
  const uint8_t kind = data[0] % 4;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (kind) {
      case 0: {
        JScript s;
        s.ReadFromBytes(bytes, 0);
        break;
      }
      case 1: {
        JScript s;
        s.ReadString(bytes);
        break;
      }
      case 2: {
        JScript s;
        plat::CMemFile file(bytes.data(), bytes.size());
        // The archive is declared after the file it reads, so it is destroyed first, also when the
        // read throws.
        plat::CArchive ar(&file, plat::CArchive::load);
        s.ESerializeMin(ar);
        break;
      }
      default: {
        JScriptArray list;
        list.ReadFile(quorfuzz::InputFile(data + 1, size - 1, "input.lst"));
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
