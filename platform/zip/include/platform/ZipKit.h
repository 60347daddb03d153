#pragma once
// The ZIP kit the suite's libraries share (over minizip): archives created, read and
// closed by file name, without passwords. Entry names use "/" (a "\" is taken as "/"); archives are
// written beside their target under a temporary name and appear whole when closed.
#include <cstdint>
#include <string>

#include "platform/PlatformExport.h"

struct ZipKitHandle;
typedef ZipKitHandle* HZIP;
typedef unsigned ZRESULT;

enum : ZRESULT {
  ZR_OK = 0,
  ZR_ARGS,      // bad handle, index or name
  ZR_NOFILE,    // a file could not be created or opened
  ZR_READ,      // a source file could not be read
  ZR_WRITE,     // the archive or a target could not be written
  ZR_CORRUPT,   // the archive is damaged (or an entry fails its check)
  ZR_NOTFOUND,  // no entry at the index
  ZR_UNSAFE,    // a target path would leave its folder
};

// Source and target kinds the operations accept. With ZIP_MEMORY the source text is
// the entry's bytes themselves.
enum : unsigned { ZIP_FILENAME = 2, ZIP_MEMORY = 3, ZIP_FOLDER = 4 };

struct ZIPENTRY {
  int index = -1;        // for GetZipItemW(h, -1, ...): the number of entries
  std::string name;      // stored name, "/" separated; folders end in "/"
  bool folder = false;
  int64_t compSize = 0;
  int64_t uncSize = 0;
};

// Writing: CreateZipZ(path, 0, ZIP_FILENAME); ZipAdd(h, name, source, 0, ZIP_FILENAME),
// ZipAdd(h, name, bytes, 0, ZIP_MEMORY) or ZipAdd(h, folderName, "", 0, ZIP_FOLDER);
// CloseZipZ(h) makes the file appear. An archive that replaces a file keeps that file's
// permissions; a failed entry makes CloseZipZ fail and leave the old file as it was.
PLATFORM_EXPORT HZIP CreateZipZ(const std::string& file, unsigned len, unsigned flags);
PLATFORM_EXPORT ZRESULT ZipAdd(HZIP h, const std::string& name, const std::string& source, unsigned len,
                               unsigned flags);
PLATFORM_EXPORT ZRESULT CloseZipZ(HZIP h);

// Reading: OpenZipU(path, 0, ZIP_FILENAME); GetZipItemW(h, -1, &e) gives the count in
// e.index, GetZipItemW(h, i, &e) entry i; UnzipItem(h, i, target, 0, ZIP_FILENAME)
// writes entry i to target (a relative target must stay below the current folder);
// CloseZipU(h).
PLATFORM_EXPORT HZIP OpenZipU(const std::string& file, unsigned len, unsigned flags);
PLATFORM_EXPORT ZRESULT GetZipItemW(HZIP h, int index, ZIPENTRY* entry);
PLATFORM_EXPORT ZRESULT UnzipItem(HZIP h, int index, const std::string& target, unsigned len, unsigned flags);
PLATFORM_EXPORT ZRESULT CloseZipU(HZIP h);

// True for a reading handle, false for a writing one.
PLATFORM_EXPORT bool IsZipHandleU(HZIP h);
// Closes either kind.
PLATFORM_EXPORT ZRESULT CloseZip(HZIP h);

// The path of an archive entry name below folder, or an empty text when the name is
// absolute, has a drive, or climbs out with "..".
PLATFORM_EXPORT std::string ZipEntryPathBelow(const std::string& folder, const std::string& name);

// Adds the files and folders below root/folder to an open archive under names relative
// to root: first a folder entry for folder itself (unless it is empty), then each
// sub-folder and file in name order. False when a folder cannot be listed or an entry
// cannot be added.
PLATFORM_EXPORT bool AddFolderContent(HZIP h, const std::string& root, const char* folder);

// ---- In-memory ZIP (script files) ----
// Archives held in memory: one entry read or written without touching the disk.

// The uncompressed size of the entry is more than the caller's cap.
inline constexpr ZRESULT ZR_TOOLARGE = 100;

// Reads entry 0 of the archive in zip into data (and its stored name into name, when
// given). ZR_CORRUPT when zip is no readable archive or the entry fails its check,
// ZR_NOTFOUND when it has no entry, ZR_TOOLARGE when the entry holds more than
// maxBytes (counted while inflating, whatever the header claims).
PLATFORM_EXPORT ZRESULT UnzipFirstEntryInMemory(const std::string& zip, std::string& data, uint64_t maxBytes,
                                                std::string* name = nullptr);
// Makes an archive of one deflated entry with the given name holding data.
PLATFORM_EXPORT ZRESULT ZipOneEntryInMemory(const std::string& name, const std::string& data, std::string& zip);
// ---- end of in-memory ZIP ----
