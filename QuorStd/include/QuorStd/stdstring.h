#pragma once
// Static file-name and folder helpers on std::string, for code that keeps its paths in
// standard strings. Both "/" and "\" separate names; the native separator is "/", and
// every member that touches the file system turns "\" into "/" first. Looking a path up
// tries the exact text first and then a match of each component ignoring letter case.
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT stdstring {
 public:
  enum FileType { FILE_NOT_FOUND = 0, REGULAR_FILE = 1, DIRECTORY = 2 };

  enum CopyFileResult {
    COPY_FILE_OK = 0,
    COPY_FILE_SOURCE_AND_DESTINATION_ARE_THE_SAME,
    COPY_FILE_BAD_ARGUMENT,
    COPY_FILE_SOURCE_MISSING,
    COPY_FILE_SOURCE_NOT_OPENED,
    COPY_FILE_DESTINATION_NOT_OPENED,
    COPY_FILE_READ_FAILED,
    COPY_FILE_WRITE_FAILED,
  };

  enum CaseSensitivity { CASE_SENSITIVE = 0, CASE_INSENSITIVE = 1 };

  using FilePathList = std::deque<std::string>;
  using DirectoryContents = std::vector<std::string>;

  // Names and parts.
  static std::string getFilePath(const std::string& name);
  static std::string getSimpleFileName(const std::string& name);
  static std::string getFileExtension(const std::string& name);
  static std::string getFileExtensionIncludingDot(const std::string& name);
  static std::string getLowerCaseFileExtension(const std::string& name);
  static std::string getNameLessExtension(const std::string& name);
  static std::string getNameLessAllExtensions(const std::string& name);
  static std::string getStrippedName(const std::string& name);
  static std::string convertToLowerCase(const std::string& text);
  static void toUpper(std::string& text);
  static void toLower(std::string& text);
  static bool equalCaseInsensitive(const std::string& a, const std::string& b);
  static bool equalCaseInsensitive(const std::string& a, const char* b);
  // Copies at most size - 1 bytes and always ends dst with a zero byte.
  static void stringcopy(char* dst, const char* src, unsigned int size);
  static FILE* fopen(const std::string& path, const char* mode);

  // Separator style.
  static std::string getNativePathSeparator();
  static bool isFileNameNativeStyle(const std::string& name);
  static std::string convertFileNameToWindowsStyle(const std::string& name);
  static std::string convertFileNameToNativeStyle(const std::string& name);
  static std::string convertFileNameToUnixStyle(const std::string& name);

  // Server addresses ("protocol://server/file").
  static bool containsServerAddress(const std::string& name);
  static std::string getServerProtocol(const std::string& name);
  static std::string getServerAddress(const std::string& name);
  static std::string getServerFileName(const std::string& name);

  // Roots and joining.
  static std::string getPathRoot(const std::string& path);
  static bool isAbsolutePath(const std::string& path);
  static std::string concatPaths(const std::string& left, const std::string& right);
  // The path of "to" relative to the folder "from" ("." when they are the same); empty
  // when there is none (different roots, or "from" climbs above where it starts).
  static std::string getPathRelative(const std::string& from, const std::string& to);
  static void getPathElements(const std::string& path, std::vector<std::string>& out);
  // The full path, with the letter case stored on disk where the path (or its folder)
  // exists.
  static std::string getRealPath(const std::string& path);

  // File system.
  static std::string getCurrentWorkingDirectory();
  static bool setCurrentWorkingDirectory(const std::string& path);
  static bool fileExists(const std::string& path);
  static FileType fileType(const std::string& path);
  static bool makeDirectory(const std::string& path);
  static bool makeDirectoryForFile(const std::string& path);
  static CopyFileResult copyFile(const std::string& source, const std::string& destination);
  static DirectoryContents getDirectoryContents(const std::string& folder);
  // Sorted so that digit runs compare as numbers: "a2" before "a10".
  static DirectoryContents getSortedDirectoryContents(const std::string& folder);
  // Entries of the pattern's folder matching its name, with one "*" standing for any text.
  static DirectoryContents expandWildcardsInFilename(const std::string& pattern);
  static void convertStringPathIntoFilePathList(const std::string& paths, FilePathList& list);
  static bool containsCurrentWorkingDirectoryReference(const FilePathList& list);
  static std::string findFileInPath(const std::string& name, const FilePathList& list,
                                    CaseSensitivity caseSensitivity = CASE_SENSITIVE);
  static std::string findFileInDirectory(const std::string& name, const std::string& folder,
                                         CaseSensitivity caseSensitivity = CASE_SENSITIVE);

  // Pinyin of GB2312 characters, behind CStringOpr::Cn2PinYin; the syllable of one
  // area-position code (area x 100 + position) in capitals, or "?".
  static std::string getLetter(const std::string& text, bool initials, bool firstCapital,
                               bool otherCapitals, bool separator);
  static std::string findLetter(int code);
};
