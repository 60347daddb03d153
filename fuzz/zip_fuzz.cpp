// ZIP archives: the in-memory reader of the script files, and the file reader with its
// entry list and extraction into a scratch folder.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"

QUOR_FUZZ_SEEDS() {
  std::string zip;
  if (ZipOneEntryInMemory("file.dat", std::string(2000, 'a') + "中文", zip) == ZR_OK)
    quorfuzz::Seed("one-entry.zip", zip);
  const std::string dir = quorfuzz::ScratchDir() + "/seedsrc";
  std::filesystem::create_directories(dir + "/sub");
  plat::WriteFileAtomic(dir + "/a.txt", "alpha");
  plat::WriteFileAtomic(dir + "/sub/b.bin", std::string(5000, '\x01'));
  const std::string path = quorfuzz::ScratchDir() + "/seed.zip";
  if (HZIP h = CreateZipZ(path, 0, ZIP_FILENAME)) {
    AddFolderContent(h, dir, "");
    // Closed before the file is read back, since a ZIP archive's directory is written at its end.
    CloseZipZ(h);
    std::string bytes;
    if (plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("folder.zip", bytes);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string entry, name;
  // The result is ignored: the file reader below gets the same bytes even when this one fails. The
  // limit passed is 1 MiB.
  UnzipFirstEntryInMemory(bytes, entry, 1u << 20, &name);

  const std::string path = quorfuzz::InputFile(data, size, "input.zip");
  const std::string out = quorfuzz::ScratchDir() + "/out";
  HZIP h = OpenZipU(path, 0, ZIP_FILENAME);
  if (!h) return 0;
  ZIPENTRY all;
  if (GetZipItemW(h, -1, &all) == ZR_OK) {
    for (int i = 0; i < all.index && i < 16; ++i) {
      ZIPENTRY e;
      // Goes by the size the entry declares: 1048576 bytes still passes, one more is skipped. With
      // 16 entries at most, this bounds the declared output of a run.
      if (GetZipItemW(h, i, &e) != ZR_OK || e.uncSize > (1 << 20)) continue;
      // An empty result means no usable path below the folder, and the entry is not extracted.
      std::string target = ZipEntryPathBelow(out, e.name);
      if (!target.empty()) UnzipItem(h, i, target, 0, ZIP_FILENAME);
    }
  }
  CloseZipU(h);
  std::error_code ec;
  // Keeps one input's files from affecting the next. The error_code form does not throw.
  std::filesystem::remove_all(out, ec);
  return 0;
}
