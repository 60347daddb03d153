// XML settings documents: load, walk the keys and values below the root, read typed
// values and lists, write one value and save the document again.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorStd/CXMLFile.h"
#include "platform/Folders.h"

QUOR_FUZZ_SEEDS() {
  const std::string path = quorfuzz::ScratchDir() + "/seed.xml";
  {
    // The inner block ends the document's life before the file is read back as seed bytes.
    CXMLFile xml(path);
    xml.SetData("Main", "Name", "值 <value> & more");
    xml.SetData("Main", "Count", 42);
    xml.SetData("Main/Sub Section", "Scale", 0.1);
    xml.SaveAllDataToXML({"a", "b", "第三"}, "Lists", "K");
    xml.SetAttribute("Main", "Name", "unit", "mm");
    xml.save();
  }
  std::string bytes;
  if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("settings.xml", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.xml");
  CXMLFile xml;
  // Only a result of 2 carries on; any other ends the run before a key is read.
  if (xml.load(path, "xmlRoot") != 2) return 0;
  std::vector<std::string> sections;
  xml.GetKeys("", sections);
  // The limits of 8 sections and 16 keys keep one input to at most 128 rounds of reads, however
  // many it declares.
  for (std::size_t i = 0; i < sections.size() && i < 8; ++i) {
    std::vector<std::string> keys, texts;
    xml.GetKeys(sections[i], keys);
    xml.GetKeysValue(sections[i], texts);
    for (std::size_t k = 0; k < keys.size() && k < 16; ++k) {
      // Each key is read as text, number, attribute and list whatever it holds, so the conversions
      // also meet text that does not fit them.
      xml.GetString(sections[i], keys[k], "def");
      xml.GetData(sections[i], keys[k], 1.5);
      xml.GetLong(sections[i], keys[k], 3);
      xml.GetAttribute(sections[i], keys[k], "unit", "");
      std::vector<std::string> list;
      xml.LoadAllDataToXML(list, sections[i], keys[k]);
    }
  }
  pugi::xml_node node;
  xml.GetNode("Main/Name", node);
  xml.SetData("Main", "Added", 1);
  // Saved under another name, leaving the input file as it was.
  xml.save(quorfuzz::ScratchDir() + "/output.xml");
  return 0;
}
