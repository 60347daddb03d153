/*
 * Writes and reads zip archives through minizip behind one handle type, whose reading flag decides
 * which calls accept it. Writing runs from CreateZipZ() through ZipAdd() or AddFolderContent() to
 * CloseZipZ(), which renames the finished temporary file onto the target unless an entry failed
 * midway. Reading runs from OpenZipU() through GetZipItemW() and UnzipItem() to CloseZipU(). The
 * matching close call deletes the handle even when it reports an error. UnzipBudget() only
 * computes a limit; UnzipItem() does not consult it.
 */
#include "QuorStd/ZipKit.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "core/StdText.h"
#include "platform/Entropy.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

// Only one of zf and uf is set, depending on reading.
struct ZipKitHandle {
  bool reading = false;
  zipFile zf = nullptr;
  unzFile uf = nullptr;
  std::string target;  // writing: the path the archive appears under when closed
  std::string temp;    // writing: where it is built
  // Stays set once an entry has failed, so that CloseZipZ() discards the archive.
  bool writeFailed = false;
  // -1 means the position is unknown and GoTo() has to start from the first entry.
  int current = -1;    // reading: index of the entry minizip points at
  int count = 0;
};

namespace {

using quorstd_detail::Slashes;

// A stored name: "/" separated, no leading "/".
std::string EntryName(const std::string& name) {
  // "//a/b" becomes "a/b"; a name of slashes alone becomes empty, which ZipAdd() refuses.
  std::string n = Slashes(name);
  size_t i = n.find_first_not_of('/');
  return i == std::string::npos ? std::string() : n.substr(i);
}

tm_zip ZipTime(time_t t) {
  struct tm lt {};
  localtime_r(&t, &lt);
  tm_zip z{};
  z.tm_sec = static_cast<uInt>(lt.tm_sec);
  z.tm_min = static_cast<uInt>(lt.tm_min);
  z.tm_hour = static_cast<uInt>(lt.tm_hour);
  z.tm_mday = static_cast<uInt>(lt.tm_mday);
  z.tm_mon = static_cast<uInt>(lt.tm_mon);
  // minizip takes the full year, and zip dates begin in 1980: a file from 1970 is stored as 1980
  // with its own month and day.
  z.tm_year = static_cast<uInt>(std::max(lt.tm_year + 1900, 1980));
  return z;
}

// minizip steps forward only, so a lower index means starting again: from entry 5 to entry 3 takes
// a return to 0 and three steps. Reading in ascending order costs one step per entry.
bool GoTo(HZIP h, int index) {
  if (index < h->current || h->current < 0) {
    if (unzGoToFirstFile(h->uf) != UNZ_OK) return false;
    h->current = 0;
  }
  while (h->current < index) {
    if (unzGoToNextFile(h->uf) != UNZ_OK) {
      h->current = -1;
      return false;
    }
    ++h->current;
  }
  return true;
}

// Checks the text only; "." merely stands in as a base folder.
bool IsRelativeSafe(const std::string& path) { return !ZipEntryPathBelow(".", path).empty(); }

// General purpose bit 11: the name is UTF-8. Without it readers take a name for code
// page 437, so only names that need it carry the bit.
unsigned long NameFlags(const std::string& name) {
  for (unsigned char c : name)
    if (c >= 0x80) return 0x800;
  return 0;
}

int OpenEntry(zipFile zf, const std::string& entry, const zip_fileinfo& info, int method, int level,
              int zip64) {
  // The negative window bits select raw deflate data without a zlib header, as zip entries
  // require.
  return zipOpenNewFileInZip4_64(zf, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                 level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                 0, 0, NameFlags(entry), zip64);
}

}  // namespace

// The smaller of the configured limit, 1 GiB by default, and the free space of the folder's file
// system. If the free space cannot be read, the configured limit stands alone.
uint64_t UnzipBudget(const std::string& folder) {
  uint64_t limit = uint64_t(1) << 30;
  std::string text;
  if (plat::ReadProfileString(STDGlobeInfo()->GetSettFile(), "Files", "UnzipLimitMB", text)) {
    char* end = nullptr;
    const double mb = plat::CStrtod(text.c_str(), &end);
    // "512" gives 536870912 bytes, and 0 is a valid limit. Text that is no number, negative or too
    // large keeps the default; the upper bound also keeps the product within 64 bits.
    if (end != text.c_str() && mb >= 0 && mb < 1e12) limit = static_cast<uint64_t>(mb * 1048576.0);
  }
  struct statvfs vfs {};
  if (::statvfs(Slashes(folder.empty() ? std::string(".") : folder).c_str(), &vfs) == 0)
    limit = std::min<uint64_t>(limit, uint64_t(vfs.f_bavail) * vfs.f_frsize);
  return limit;
}

// Joins a stored name to a folder, or returns an empty string when it is absolute, has a drive or
// contains "..". With folder "out", "a/./b//c.txt" gives "out/a/b/c.txt", while "a/../b" is
// refused although it would stay inside.
std::string ZipEntryPathBelow(const std::string& folder, const std::string& name) {
  std::string n = Slashes(name);
  if (n.empty() || n[0] == '/') return std::string();
  if (n.size() >= 2 && n[1] == ':') return std::string();  // drive form
  std::string rel;
  size_t start = 0;
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    if (end == std::string::npos) end = n.size();
    std::string part = n.substr(start, end - start);
    if (part == "..") return std::string();
    if (!part.empty() && part != ".") rel += (rel.empty() ? "" : "/") + part;
    start = end + 1;
  }
  if (rel.empty()) return std::string();
  std::string base = Slashes(folder);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base.empty() ? rel : base + "/" + rel;
}

// An existing file at the target stays as it is until CloseZipZ() replaces it.
HZIP CreateZipZ(const std::string& file, unsigned /*len*/, unsigned flags) {
  if (flags != ZIP_FILENAME || file.empty()) return nullptr;
  fs::path target(Slashes(file));
  std::string temp;
  const int fd = plat::OpenTempBeside(target.string(), temp);
  if (fd < 0) return nullptr;
  ::close(fd);
  zipFile zf = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
  if (!zf) {
    ::unlink(temp.c_str());
    return nullptr;
  }
  HZIP h = new ZipKitHandle;
  h->zf = zf;
  h->target = target.string();
  h->temp = temp;
  return h;
}

// The flags decide what source means: a path for ZIP_FILENAME, the bytes themselves for
// ZIP_MEMORY, nothing for ZIP_FOLDER. A source that cannot be opened or is no regular file is
// refused before an entry is begun, so the archive can still be finished.
ZRESULT ZipAdd(HZIP h, const std::string& name, const std::string& source, unsigned /*len*/, unsigned flags) {
  if (!h || h->reading) return ZR_ARGS;
  std::string entry = EntryName(name);
  if (entry.empty()) return ZR_ARGS;
  zip_fileinfo info{};
  struct stat st {};
  if (flags == ZIP_FOLDER) {
    if (entry.back() != '/') entry += '/';
    info.tmz_date = ZipTime(std::time(nullptr));
    info.external_fa = 0x10;  // the directory attribute
    if (OpenEntry(h->zf, entry, info, 0, 0, 0) != ZIP_OK) {
      h->writeFailed = true;
      return ZR_WRITE;
    }
    return zipCloseFileInZip(h->zf) == ZIP_OK ? ZR_OK : (h->writeFailed = true, ZR_WRITE);
  }
  if (flags == ZIP_MEMORY) {
    // Bytes made in memory (document parts) carry the time of the run's clock.
    info.tmz_date = ZipTime(std::chrono::system_clock::to_time_t(plat::Now()));
    // Sizes from 0xffffffff up do not fit the 32-bit size fields, and the zip64 form must be
    // chosen before any data is written.
    if (OpenEntry(h->zf, entry, info, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                  source.size() >= 0xffffffffull ? 1 : 0) != ZIP_OK) {
      h->writeFailed = true;
      return ZR_WRITE;
    }
    ZRESULT rc = ZR_OK;
    // minizip takes an unsigned length, so the data goes in pieces of at most 1 MiB. An empty
    // source skips the loop and leaves an empty entry.
    for (size_t done = 0; done < source.size() && rc == ZR_OK;) {
      const size_t n = std::min<size_t>(source.size() - done, 1u << 20);
      if (zipWriteInFileInZip(h->zf, source.data() + done, static_cast<unsigned>(n)) != ZIP_OK) rc = ZR_WRITE;
      done += n;
    }
    if (zipCloseFileInZip(h->zf) != ZIP_OK && rc == ZR_OK) rc = ZR_WRITE;
    if (rc != ZR_OK) h->writeFailed = true;
    return rc;
  }
  if (flags != ZIP_FILENAME) return ZR_ARGS;
  std::FILE* in = std::fopen(Slashes(source).c_str(), "rb");
  if (!in) return ZR_NOFILE;
  // Asks the open file rather than the path, so the answer concerns the file that is read. Opening
  // a directory for reading can succeed, hence the type check.
  if (fstat(fileno(in), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(in);
    return ZR_READ;
  }
  info.tmz_date = ZipTime(st.st_mtime);
  int zip64 = st.st_size >= 0xffffffffLL ? 1 : 0;
  if (OpenEntry(h->zf, entry, info, Z_DEFLATED, Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
    std::fclose(in);
    h->writeFailed = true;
    return ZR_WRITE;
  }
  std::vector<char> buf(64 * 1024);
  ZRESULT rc = ZR_OK;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
    if (zipWriteInFileInZip(h->zf, buf.data(), static_cast<unsigned>(n)) != ZIP_OK) {
      rc = ZR_WRITE;
      break;
    }
  }
  // fread() returns 0 at the end and on an error alike; only ferror() tells them apart.
  if (rc == ZR_OK && std::ferror(in)) rc = ZR_READ;
  std::fclose(in);
  if (zipCloseFileInZip(h->zf) != ZIP_OK && rc == ZR_OK) rc = ZR_WRITE;
  // A half-written entry cannot be taken back out of the archive.
  if (rc != ZR_OK) h->writeFailed = true;
  return rc;
}

ZRESULT CloseZipZ(HZIP h) {
  if (!h || h->reading) return ZR_ARGS;
  // zipClose() comes first in every case because it also releases minizip's handle and the open
  // file.
  ZRESULT rc = zipClose(h->zf, nullptr) == ZIP_OK ? ZR_OK : ZR_WRITE;
  if (rc == ZR_OK && h->writeFailed) rc = ZR_WRITE;
  if (rc == ZR_OK && std::rename(h->temp.c_str(), h->target.c_str()) != 0) rc = ZR_WRITE;
  if (rc != ZR_OK) ::unlink(h->temp.c_str());
  delete h;
  return rc;
}

HZIP OpenZipU(const std::string& file, unsigned /*len*/, unsigned flags) {
  if (flags != ZIP_FILENAME) return nullptr;
  unzFile uf = unzOpen64(Slashes(file).c_str());
  if (!uf) return nullptr;
  unz_global_info64 gi{};
  // The count is kept in an int, so a larger number of entries is refused.
  if (unzGetGlobalInfo64(uf, &gi) != UNZ_OK || gi.number_entry > 0x7fffffff) {
    unzClose(uf);
    return nullptr;
  }
  HZIP h = new ZipKitHandle;
  h->reading = true;
  h->uf = uf;
  h->count = static_cast<int>(gi.number_entry);
  return h;
}

// Index -1 asks for the number of entries, returned in entry->index. Any valid index also moves
// minizip to that entry, which UnzipItem() relies on.
ZRESULT GetZipItemW(HZIP h, int index, ZIPENTRY* entry) {
  if (!h || !h->reading || !entry) return ZR_ARGS;
  if (index == -1) {
    *entry = ZIPENTRY();
    entry->index = h->count;
    return ZR_OK;
  }
  if (index < 0 || index >= h->count) return ZR_NOTFOUND;
  if (!GoTo(h, index)) return ZR_CORRUPT;
  unz_file_info64 fi{};
  char name[1024];
  if (unzGetCurrentFileInfo64(h->uf, &fi, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
    return ZR_CORRUPT;
  entry->index = index;
  // size_filename is the full stored length, while the buffer holds 1023 bytes and a terminator: a
  // 1500-byte name is cut to its first 1023.
  entry->name = Slashes(std::string(name, std::min<size_t>(fi.size_filename, sizeof name - 1)));
  entry->folder = (!entry->name.empty() && entry->name.back() == '/') || (fi.external_fa & 0x10);
  entry->compSize = static_cast<int64_t>(fi.compressed_size);
  entry->uncSize = static_cast<int64_t>(fi.uncompressed_size);
  return ZR_OK;
}

ZRESULT UnzipItem(HZIP h, int index, const std::string& target, unsigned /*len*/, unsigned flags) {
  if (!h || !h->reading || flags != ZIP_FILENAME || target.empty()) return ZR_ARGS;
  std::string path = Slashes(target);
  // An absolute target is accepted as the caller's choice; a relative one must not climb out of
  // the current folder.
  if (path[0] != '/' && !IsRelativeSafe(path)) return ZR_UNSAFE;
  ZIPENTRY e;
  ZRESULT rc = GetZipItemW(h, index, &e);
  if (rc != ZR_OK) return rc;
  std::error_code ec;
  if (e.folder) {
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec) ? ZR_OK : ZR_WRITE;
  }
  fs::path p(path);
  fs::path dir = p.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  std::string temp;
  // The entry is built beside its target, so a failure leaves an existing file there untouched.
  int fd = plat::OpenTempBeside(p.string(), temp);
  if (fd < 0) return ZR_NOFILE;
  if (unzOpenCurrentFile(h->uf) != UNZ_OK) {
    ::close(fd);
    ::unlink(temp.c_str());
    return ZR_CORRUPT;
  }
  std::vector<char> buf(64 * 1024);
  int64_t written = 0;
  rc = ZR_OK;
  for (;;) {
    int n = unzReadCurrentFile(h->uf, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0) {
      rc = ZR_CORRUPT;
      break;
    }
    if (n == 0) break;
    // Never more than the entry says it holds: callers bound what they unpack by that.
    if (written + n > e.uncSize) {
      rc = ZR_CORRUPT;
      break;
    }
    const char* q = buf.data();
    size_t left = static_cast<size_t>(n);
    while (left > 0) {
      // write() may take fewer bytes than asked, so the loop continues with the rest.
      ssize_t w = ::write(fd, q, left);
      if (w <= 0) {
        rc = ZR_WRITE;
        break;
      }
      q += w;
      left -= static_cast<size_t>(w);
    }
    if (rc != ZR_OK) break;
    written += n;
  }
  // The close checks the CRC of an entry read to its end.
  int closeRc = unzCloseCurrentFile(h->uf);
  // An entry that ends short of its stated size is an error too, just like one that exceeds it.
  if (rc == ZR_OK && (closeRc != UNZ_OK || written != e.uncSize)) rc = ZR_CORRUPT;
  // umask() can only be read by setting it, so it is put back at once. With a mask of 022 the file
  // gets mode 0644.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0 && rc == ZR_OK) rc = ZR_WRITE;
  if (rc == ZR_OK && std::rename(temp.c_str(), path.c_str()) != 0) rc = ZR_WRITE;
  if (rc != ZR_OK) ::unlink(temp.c_str());
  return rc;
}

ZRESULT CloseZipU(HZIP h) {
  if (!h || !h->reading) return ZR_ARGS;
  ZRESULT rc = unzClose(h->uf) == UNZ_OK ? ZR_OK : ZR_CORRUPT;
  delete h;
  return rc;
}

bool IsZipHandleU(HZIP h) { return h && h->reading; }

ZRESULT CloseZip(HZIP h) {
  if (!h) return ZR_ARGS;
  return h->reading ? CloseZipU(h) : CloseZipZ(h);
}

// Adds a folder and everything below it, with names relative to root: root "/data" and folder
// "docs" give "docs/", then "docs/a.txt". A null folder adds the content of root without an entry
// for root itself. On false, entries already added stay in the archive.
bool AddFolderContent(HZIP h, const std::string& root, const char* folder) {
  if (!h || h->reading) return false;
  std::string rel = folder ? EntryName(folder) : std::string();
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  // An empty name makes no valid entry; the root itself needs none.
  if (folder && !rel.empty() && ZipAdd(h, rel, "", 0, ZIP_FOLDER) != ZR_OK) return false;

  std::string base = Slashes(root);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = rel.empty() ? base : base + "/" + rel;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return false;
  std::vector<fs::directory_entry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    entries.push_back(*it);
  }
  if (ec) return false;
  // Sorting by name makes the order of entries independent of the file system.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename().string() < b.path().filename().string();
            });
  for (const fs::directory_entry& e : entries) {
    std::string name = e.path().filename().string();
    std::string relName = rel.empty() ? name : rel + "/" + name;
    // Links are left out: a link to a folder above would walk for ever.
    if (e.is_symlink(ec)) continue;
    if (e.is_directory(ec)) {
      // The base stays the same at each level while the relative name grows, so stored names keep
      // their full path below root.
      if (!AddFolderContent(h, base, relName.c_str())) return false;
    } else if (e.is_regular_file(ec)) {
      if (ZipAdd(h, relName, base + "/" + relName, 0, ZIP_FILENAME) != ZR_OK) return false;
    }
  }
  return true;
}
