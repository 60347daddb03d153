/*
 * Gives one file interface several backings: a POSIX descriptor, a block of memory, a temporary
 * file renamed over its target, and a stdio stream that translates line ends. Failed operations
 * throw CFileException, while Open returns false and fills in the caller's exception if one was
 * given. CFile and CAtomicFile work on fd_, whereas CStdioFile hands its descriptor to stream_ and
 * leaves fd_ at -1. Destructors cannot report errors, so a writer must call Close to learn whether
 * its data went out; for the atomic file, Close is also what puts the new content in place.
 */
#include "platform/ArchiveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace plat {

// ---- exceptions ----

CException::~CException() = default;

// The limit counts bytes, not characters. For one ASCII letter and two three-byte characters, a
// limit of 5 falls inside the last character and is cut back to 4.
std::string CException::GetErrorMessage(std::size_t maxChars) const {
  if (message_.size() <= maxChars) return message_;
  std::size_t n = maxChars;
  // Back up to the start of a UTF-8 sequence.
  while (n > 0 && (static_cast<unsigned char>(message_[n]) & 0xC0) == 0x80) --n;
  return message_.substr(0, n);
}

namespace {

const char* CauseText(int cause) {
  switch (cause) {
    case CFileException::fileNotFound:
      return "the file was not found";
    case CFileException::badPath:
      return "the path is not valid";
    case CFileException::tooManyOpenFiles:
      return "too many files are open";
    case CFileException::accessDenied:
      return "access was denied";
    case CFileException::invalidFile:
      return "the file is not open";
    case CFileException::directoryFull:
      return "the folder is full";
    case CFileException::badSeek:
      return "the position is not valid";
    case CFileException::hardIO:
      return "an input/output error occurred";
    case CFileException::sharingViolation:
      return "the file is in use";
    case CFileException::lockViolation:
      return "the file is locked";
    case CFileException::diskFull:
      return "the disk is full";
    case CFileException::endOfFile:
      return "the end of the file was reached";
    default:
      return "an unexpected error occurred";
  }
}

}  // namespace

CFileException::CFileException(int cause, int osError, const std::string& fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {
  char buf[256];
  // The system's text is preferred, and the cause's own text serves when there is no error number.
  // The returned pointer must be used, not buf, since this form of strerror_r may return a string
  // of its own.
  const char* why = osError != 0 ? strerror_r(osError, buf, sizeof buf) : CauseText(cause);
  message_ = fileName.empty() ? std::string(why) : fileName + ": " + why;
}

CFileException::~CFileException() = default;

// Folds error numbers into the portable causes; the original number is kept beside the cause in
// m_lOsError. Quota and file-size limits count as a full disk.
int CFileException::CauseFromErrno(int err) {
  switch (err) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    default:
      return genericException;
  }
}

// ---- disk file ----

namespace {

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

int OpenFlagsToPosix(unsigned flags) {
  // Keeps the descriptor from leaking into programs started with exec.
  int f = O_CLOEXEC;
  if (flags & CFile::modeReadWrite)
    f |= O_RDWR;
  else if (flags & CFile::modeWrite)
    f |= O_WRONLY;
  else
    f |= O_RDONLY;
  if (flags & CFile::modeCreate) {
    f |= O_CREAT;
    // Creating empties an existing file unless modeNoTruncate is given; without modeCreate a
    // missing file is an error.
    if (!(flags & CFile::modeNoTruncate)) f |= O_TRUNC;
  }
  return f;
}

}  // namespace

// Lets paths with backslashes and differing letter case find files on a case-sensitive system. If
// the disk has data/plan.txt, then Data\Plan.TXT resolves to it. The spelling as given wins when
// it exists.
std::string CFile::ResolvePath(const std::string& fileName) {
  std::string p = fileName;
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty() || Exists(p)) return p;

  std::string resolved = p[0] == '/' ? "/" : "";
  std::size_t i = p[0] == '/' ? 1 : 0;
  while (i <= p.size()) {
    std::size_t slash = p.find('/', i);
    if (slash == std::string::npos) slash = p.size();
    std::string part = p.substr(i, slash - i);
    i = slash + 1;
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    // The folder is searched only when the exact name is missing. If nothing matches, the part
    // stays as given, so a new file gets the name the caller chose.
    if (!Exists(candidate)) {
      DIR* d = ::opendir(resolved.empty() ? "." : resolved.c_str());
      if (d) {
        while (dirent* e = ::readdir(d)) {
          if (EqualsNoCase(e->d_name, part)) {
            candidate = resolved + e->d_name;
            break;
          }
        }
        ::closedir(d);
      }
    }
    resolved = candidate;
    // A slash is added only where the input had one, so a final file name gets none; doubled
    // slashes shrink to one.
    if (slash < p.size()) resolved += '/';
  }
  return resolved;
}

CFile::CFile() = default;

CFile::CFile(const std::string& fileName, unsigned flags) {
  CFileException e;
  if (!Open(fileName, flags, &e)) throw e;
}

CFile::~CFile() {
  if (fd_ >= 0) ::close(fd_);
}

void CFile::ThrowErrno(int err) const {
  throw CFileException(CFileException::CauseFromErrno(err), err, path_);
}

// Closes a file that is still open first, and that Close may throw. path_ is set even when opening
// fails, so later exceptions can name the file.
bool CFile::Open(const std::string& fileName, unsigned flags, CFileException* error) {
  if (fd_ >= 0) Close();
  path_ = ResolvePath(fileName);
  fd_ = ::open(path_.c_str(), OpenFlagsToPosix(flags), 0666);
  if (fd_ < 0) {
    // Saved at once, because building the exception makes calls that may change errno.
    int err = errno;
    if (error) *error = CFileException(CFileException::CauseFromErrno(err), err, path_);
    return false;
  }
  struct stat st {};
  // The system lets a folder be opened for reading, and only the reads would fail; this turns it
  // into an error at opening.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    if (error) *error = CFileException(CFileException::accessDenied, EISDIR, path_);
    return false;
  }
  return true;
}

// A single read may return less than asked, so this repeats until the count is met or the data
// ends. CArchive::Read relies on a short result meaning the end.
std::size_t CFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) throw CFileException(CFileException::invalidFile, 0, path_);
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t r = ::read(fd_, p + done, count - done);
    if (r < 0) {
      // A signal interrupted the call before any data moved, so it is simply repeated.
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

// The system may accept only part of a block, so the rest is offered again. When this throws, an
// unknown part of the data may already be in the file.
void CFile::Write(const void* buffer, std::size_t count) {
  if (fd_ < 0) throw CFileException(CFileException::invalidFile, 0, path_);
  auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    ssize_t w = ::write(fd_, p, count);
    if (w < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    p += w;
    count -= static_cast<std::size_t>(w);
  }
}

// Any origin other than begin or current counts from the end. Positions beyond the end are
// allowed.
uint64_t CFile::Seek(int64_t offset, int from) {
  if (fd_ < 0) throw CFileException(CFileException::invalidFile, 0, path_);
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (r < 0) throw CFileException(CFileException::badSeek, errno, path_);
  return static_cast<uint64_t>(r);
}

uint64_t CFile::GetPosition() const {
  if (fd_ < 0) throw CFileException(CFileException::invalidFile, 0, path_);
  off_t r = ::lseek(fd_, 0, SEEK_CUR);
  if (r < 0) ThrowErrno(errno);
  return static_cast<uint64_t>(r);
}

uint64_t CFile::GetLength() const {
  if (fd_ < 0) throw CFileException(CFileException::invalidFile, 0, path_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ThrowErrno(errno);
  return static_cast<uint64_t>(st.st_size);
}

// The file position stays where it is, even if it now lies past the end.
void CFile::SetLength(uint64_t length) {
  if (fd_ < 0) throw CFileException(CFileException::invalidFile, 0, path_);
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) ThrowErrno(errno);
}

// Writes go straight to the system, so this class holds no buffer to empty.
void CFile::Flush() {}

void CFile::Close() {
  if (fd_ < 0) return;
  int r = ::close(fd_);
  // Cleared before the result is looked at: the descriptor is gone on Linux even when close
  // reports an error, and a second close could hit an unrelated file that got the same number.
  fd_ = -1;
  if (r != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---- memory file ----

CMemFile::CMemFile(std::size_t growBytes) : grow_(growBytes ? growBytes : 1024) {}

// Works on a copy of the bytes, so the caller's memory may go away afterwards.
CMemFile::CMemFile(const void* data, std::size_t size, std::size_t growBytes)
    : data_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size),
      size_(size),
      grow_(growBytes ? growBytes : 1024) {}

CMemFile::~CMemFile() = default;

// There is no name to open, so this fails in every case; the constructors give a file that is
// ready for use.
bool CMemFile::Open(const std::string&, unsigned, CFileException* error) {
  if (error) *error = CFileException(CFileException::genericException, 0, "memory file");
  return false;
}

std::size_t CMemFile::Read(void* buffer, std::size_t count) {
  // Seek may have put the position past the end, where the subtraction below would wrap around.
  if (pos_ >= size_) return 0;
  std::size_t n = std::min(count, size_ - pos_);
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

// data_.size() is the room available and size_ the length of the file; only the room changes here.
void CMemFile::Reserve(std::size_t size) {
  if (size <= data_.size()) return;
  // Grow in steps of grow_, and at least geometrically so appends stay linear.
  std::size_t want = (size + grow_ - 1) / grow_ * grow_;
  // With steps of 1024 and 10240 bytes of room, a need for 10241 rounds up to 11264, but half as
  // much again gives 15360, which wins.
  want = std::max(want, data_.size() + data_.size() / 2);
  data_.resize(want);
}

void CMemFile::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  // Checked before adding, since a wrapped sum would reserve too little for the copy.
  if (count > std::numeric_limits<std::size_t>::max() - pos_)
    throw CFileException(CFileException::diskFull, 0, "memory file");
  Reserve(pos_ + count);
  std::memcpy(data_.data() + pos_, buffer, count);
  pos_ += count;
  size_ = std::max(size_, pos_);
}

// Going beyond the end is allowed and does not grow the file; a position before the start throws
// and leaves the old one in place.
uint64_t CMemFile::Seek(int64_t offset, int from) {
  int64_t base = from == begin     ? 0
                 : from == current ? static_cast<int64_t>(pos_)
                                   : static_cast<int64_t>(size_);
  int64_t target = base + offset;
  if (target < 0) throw CFileException(CFileException::badSeek, 0, "memory file");
  pos_ = static_cast<std::size_t>(target);
  return pos_;
}

void CMemFile::SetLength(uint64_t length) {
  Reserve(static_cast<std::size_t>(length));
  // Room past the end may still hold bytes from before a cut. Going from 100 to 40 and then to 80
  // must show zeros in 40 to 79.
  if (length > size_)
    std::fill(data_.begin() + static_cast<std::ptrdiff_t>(size_),
              data_.begin() + static_cast<std::ptrdiff_t>(length), 0);
  size_ = static_cast<std::size_t>(length);
  pos_ = std::min(pos_, size_);
}

// Closing discards the content, so anything still needed has to be read out first.
void CMemFile::Close() {
  data_.clear();
  data_.shrink_to_fit();
  size_ = pos_ = 0;
}

// ---- atomic disk file ----

CAtomicFile::~CAtomicFile() { Abort(); }

// Leaves the target untouched and directs all writes to a temporary file; the flags have no
// effect. A replacement left unfinished by an earlier Open is dropped first.
bool CAtomicFile::Open(const std::string& fileName, unsigned flags, CFileException* error) {
  Abort();
  target_ = ResolvePath(fileName);
  // The rename in Close works only within one file system, so the temporary file has to be on the
  // target's.
  fd_ = OpenTempBeside(target_, temp_);
  if (fd_ < 0) {
    int err = errno;
    if (error) *error = CFileException(CFileException::CauseFromErrno(err), err, target_);
    temp_.clear();
    return false;
  }
  (void)flags;
  // Errors should name the file the caller knows, not the temporary one.
  path_ = target_;
  failCause_ = failOsError_ = 0;
  return true;
}

// Keeps the first failure, which is the likely root of those that follow.
void CAtomicFile::NoteFailure(const CFileException& e) {
  if (failCause_ != CFileException::none) return;
  failCause_ = e.m_cause != CFileException::none ? e.m_cause : CFileException::genericException;
  failOsError_ = e.m_lOsError;
}

void CAtomicFile::Write(const void* buffer, std::size_t count) {
  try {
    CFile::Write(buffer, count);
  } catch (const CFileException& e) {
    // Remembered as well as thrown, so that Close refuses to replace the target even if the caller
    // swallowed the exception.
    NoteFailure(e);
    throw;
  }
}

void CAtomicFile::SetLength(uint64_t length) {
  try {
    CFile::SetLength(length);
  } catch (const CFileException& e) {
    NoteFailure(e);
    throw;
  }
}

// Commits the new content in a fixed order: set the mode, force the data to disk, close, rename.
// The rename swaps the name in one step, so other programs see either the whole old file or the
// whole new one.
void CAtomicFile::Close() {
  if (fd_ < 0) return;
  if (failCause_ != CFileException::none) {
    // What was written is incomplete: the target keeps its old content.
    int cause = failCause_, osError = failOsError_;
    Abort();
    throw CFileException(cause, osError, target_);
  }
  // Keep the mode of the file being replaced; a new file gets 0666 less the umask.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    ::fchmod(fd_, st.st_mode & 07777);
  } else {
    // The mask can be read only by setting it, so it is put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  int err = 0;
  // Without this, a crash after the rename could leave the target's name on data that had not
  // reached the disk.
  if (::fsync(fd_) != 0) err = errno;
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  // Reached with an error, the rename is skipped and the target keeps its old content. err holds
  // the first failure, and is saved before unlink can change errno.
  if (err == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp_.c_str());
    temp_.clear();
    ThrowErrno(err);
  }
  // The temporary name is gone now; left set, the Abort in the destructor would try to delete it.
  temp_.clear();
}

// Drops the new content. After a successful Close both fields are already cleared, so this does
// nothing.
void CAtomicFile::Abort() {
  CFile::Abort();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

// ---- buffered text file ----

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(const std::string& fileName, unsigned flags) {
  CFileException e;
  if (!Open(fileName, flags, &e)) throw e;
}

CStdioFile::~CStdioFile() {
  if (stream_) std::fclose(stream_);
}

bool CStdioFile::Open(const std::string& fileName, unsigned flags, CFileException* error) {
  if (stream_) Abort();
  if (!CFile::Open(fileName, flags, error)) return false;
  // The stream's mode has to agree with how the descriptor was opened. With fdopen, "w" does not
  // empty the file; OpenFlagsToPosix has decided that already.
  const char* mode = (flags & modeReadWrite) ? "r+" : (flags & modeWrite) ? "w" : "r";
  stream_ = ::fdopen(fd_, mode);
  if (!stream_) {
    int err = errno;
    CFile::Abort();
    if (error) *error = CFileException(CFileException::CauseFromErrno(err), err, path_);
    return false;
  }
  // Left set, it would make the base destructor close the same descriptor a second time.
  fd_ = -1;  // the stream owns the descriptor now
  textMode_ = !(flags & typeBinary);
  return true;
}

std::size_t CStdioFile::Read(void* buffer, std::size_t count) {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  auto* out = static_cast<char*>(buffer);
  if (!textMode_) {
    std::size_t n = std::fread(out, 1, count, stream_);
    if (n < count && std::ferror(stream_)) ThrowErrno(errno);
    return n;
  }
  // Text mode turns each CR LF pair into one LF, so the result counts characters after
  // translation: the four bytes of "a\r\nb" give three. A CR followed by something else stays, and
  // the character after it is pushed back.
  std::size_t n = 0;
  while (n < count) {
    int c = std::getc(stream_);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(stream_);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, stream_);
    }
    out[n++] = static_cast<char>(c);
  }
  if (std::ferror(stream_)) ThrowErrno(errno);
  return n;
}

void CStdioFile::Write(const void* buffer, std::size_t count) {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  auto* p = static_cast<const char*>(buffer);
  if (!textMode_) {
    if (std::fwrite(p, 1, count, stream_) != count) ThrowErrno(errno);
    return;
  }
  // Writes the runs between line feeds whole and puts CR LF in place of each LF, so "a\nb" becomes
  // four bytes. Lines should come in with a bare LF, as a CR already before it is kept and
  // doubled.
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (p[i] != '\n') continue;
    if (std::fwrite(p + start, 1, i - start, stream_) != i - start ||
        std::fputs("\r\n", stream_) == EOF)
      ThrowErrno(errno);
    start = i + 1;
  }
  if (std::fwrite(p + start, 1, count - start, stream_) != count - start) ThrowErrno(errno);
}

// Offsets count bytes in the file, including the CR characters that text mode hides from readers.
uint64_t CStdioFile::Seek(int64_t offset, int from) {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  if (::fseeko(stream_, static_cast<off_t>(offset), whence) != 0)
    throw CFileException(CFileException::badSeek, errno, path_);
  return GetPosition();
}

uint64_t CStdioFile::GetPosition() const {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  off_t r = ::ftello(stream_);
  if (r < 0) ThrowErrno(errno);
  return static_cast<uint64_t>(r);
}

uint64_t CStdioFile::GetLength() const {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  // Text still in the stream's buffer is not part of the file's size yet, so it is pushed out
  // before asking.
  std::fflush(stream_);
  struct stat st {};
  if (::fstat(::fileno(stream_), &st) != 0) ThrowErrno(errno);
  return static_cast<uint64_t>(st.st_size);
}

void CStdioFile::SetLength(uint64_t length) {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  // Buffered text must reach the file before the cut, or it would be written after it and undo the
  // new length.
  std::fflush(stream_);
  if (::ftruncate(::fileno(stream_), static_cast<off_t>(length)) != 0) ThrowErrno(errno);
}

void CStdioFile::Flush() {
  if (stream_ && std::fflush(stream_) != 0) ThrowErrno(errno);
}

void CStdioFile::Close() {
  if (!stream_) return;
  // fclose writes out the last buffered bytes, so a full disk may show up only here. The stream is
  // gone even if it fails, hence stream_ is cleared before throwing.
  int r = std::fclose(stream_);
  stream_ = nullptr;
  if (r != 0) ThrowErrno(errno);
}

// fclose still writes what is buffered; only its result is ignored.
void CStdioFile::Abort() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  CFile::Abort();
}

void CStdioFile::WriteString(const std::string& text) { Write(text.data(), text.size()); }

// Returns one line without its line end, and false only when the data ended before any character.
// "a\r\n\r\nb" gives "a", an empty line and "b", each with true, and then false.
bool CStdioFile::ReadString(std::string& line) {
  if (!stream_) throw CFileException(CFileException::invalidFile, 0, path_);
  line.clear();
  bool any = false;
  for (;;) {
    int c = std::getc(stream_);
    if (c == EOF) break;
    any = true;
    // In binary mode a CR is an ordinary character and stays in the line; in text mode only a CR
    // directly before LF is dropped.
    if (textMode_ && c == '\r') {
      int next = std::getc(stream_);
      if (next == '\n') break;
      if (next != EOF) std::ungetc(next, stream_);
    }
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (std::ferror(stream_)) ThrowErrno(errno);
  return any;
}

}  // namespace plat
