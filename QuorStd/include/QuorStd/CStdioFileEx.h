#pragma once
// A line-oriented text file that reads multibyte text (UTF-8, or code page 936 when
// the file is not valid UTF-8) and UTF-16 little-endian text with a byte-order mark,
// and hands every line over as UTF-8. It writes the given bytes unchanged by default
// and UTF-16 with a byte-order mark under modeUtf16Write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QuorStd/QuorStdExport.h"
#include "platform/ArchiveFile.h"

class QUORSTD_EXPORT CStdioFileEx : public plat::CStdioFile {
 public:
  enum : unsigned { modeUtf16Write = 0x20000 };
  // The code page argument's "system code page" (UTF-8 on this platform).
  static constexpr unsigned kSystemCodePage = 0xFFFFFFFFu;

  CStdioFileEx();
  // Opens or throws plat::CFileException.
  CStdioFileEx(const std::string& name, unsigned flags);
  ~CStdioFileEx() override;

  bool Open(const std::string& name, unsigned flags,
            plat::CFileException* error = nullptr) override;
  // One line without its line end; false at the end of the file.
  bool ReadString(std::string& line) override;
  // Writes the text (no line end added, no carriage return inserted).
  void WriteString(const std::string& text) override;

  // True when the file starts with the bytes FF FE.
  static bool IsFileUnicode(const std::string& name);
  bool IsFileUnicodeText() const { return m_bIsUnicodeText; }
  // Characters in the open file: UTF-16 units after the mark, else bytes; 0 when closed.
  uint64_t GetCharCount() const;

  // Buffer conversions. count and size are the buffers' sizes including the
  // terminator; a result that does not fit gives 0. Code pages: kSystemCodePage or
  // 65001 for UTF-8, 936 for GBK, others by their iconv name "CP<n>".
  // Returns the number of UTF-16 units written without the terminator.
  static int GetUnicodeStringFromMultiByteString(const char* text, char16_t* wide,
                                                 std::size_t count,
                                                 unsigned codePage = kSystemCodePage);
  // Returns the number of bytes written without the terminator; a character the code
  // page lacks becomes "#".
  static int GetMultiByteStringFromUnicodeString(const char16_t* wide, char* text, std::size_t size,
                                                 unsigned codePage = kSystemCodePage);

 protected:
  // Recognises UTF-16 for read-only text-mode opens and returns the flags to open with.
  unsigned ProcessFlags(const std::string& name, unsigned& flags);

  bool m_bIsUnicodeText = false;
  unsigned m_nFlags = 0;

 private:
  bool firstLine_ = true;
  bool multibyteIs936_ = false;  // the whole file is not valid UTF-8
};
