#pragma once
// Tells whether a file changed since it was last read, so a parsed form can be reused.
// Identity (device, inode), size and mtime decide; a file read while its mtime was
// within one timestamp step of the moment it was read ("racy": a same-size rewrite in
// the same step would not show) is confirmed by comparing its bytes until its mtime is
// old enough. A file this process wrote itself (always as a new file renamed into
// place) is known by its identity and needs no confirming.
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace plat::detail {

class FileSnapshot {
 public:
  enum class State { Missing, Unreadable, TooLarge, Same, Changed };

  // Checks the file against the snapshot. On Changed, bytes holds the new content and
  // the snapshot is updated; on Same nothing is read unless the snapshot is racy. A file
  // of more than maxBytes is TooLarge and is not read.
  State Refresh(const std::string& path, std::string& bytes,
                std::size_t maxBytes = static_cast<std::size_t>(-1));
  // Records content this process just wrote to path (a new file renamed into place).
  void Record(const std::string& path, const std::string& bytes);
  void Reset() { valid_ = false; }
  bool Valid() const { return valid_; }

 private:
  bool Matches(const struct stat& st) const;
  void Take(const struct stat& st, const std::string& bytes, std::int64_t readAtNs);

  bool valid_ = false;
  bool racy_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = 0;
  std::int64_t mtimeNs_ = 0;
  std::string bytes_;  // kept only while racy
};

}  // namespace plat::detail
