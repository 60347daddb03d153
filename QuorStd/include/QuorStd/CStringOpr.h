#pragma once
// The base library's utility family: static helpers for number text, string lists,
// character classes, dates, colours, encodings, files and folders, the clipboard,
// fonts, zip archives and text files. Texts are UTF-8; character positions and
// lengths count code points.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

namespace plat {
class CArchive;
class CMemFile;
struct BITMAP;
}  // namespace plat

#include "platform/DateTime.h"

class QUORSTD_EXPORT CStringOpr {
 public:
  CStringOpr() = default;
  CStringOpr(const CStringOpr&) {}
  CStringOpr& operator=(const CStringOpr&) { return *this; }
  virtual ~CStringOpr();

  // ---- number text, string lists, character classes, number bases, encodings ----
  // The suite's number formatter: "%f", or "%.<decimals>f" for decimals >= 0; mode 1
  // trims trailing zeros, mode 2 only when decimals is -1; "-0" becomes "0".
  static std::string TrimZero(double value, int decimals, int mode);
  // format holds at most one conversion taking a double ("%f" when empty); any other
  // format gives an empty text.
  static std::string TrimZero(double value, const std::string& format);
  // Trailing "0"s, then "."s, go from a text holding "."; of an exponent form only the
  // mantissa is trimmed.
  static std::string TrimZero(const std::string& text);
  // A negative width gives TrimZero (zeroFlag keeps the zeros); else "%[0]<w>g" for
  // negative decimals or "%[0]<w>.<d>f".
  static std::string FormatString(double value, int width, int decimals, int zeroFlag);
  // Rounds value through its TrimZero text; stores and returns the result.
  static double FormatDouble(double& value, int decimals, int mode);
  static double ValidZero(double value, double tolerance);
  // A plain decimal: optional "-", digits, at most one "." (no "+", exponent or inner blank).
  static int IsNumber(const std::string& text);
  static std::string to_string(int value);

  // Split at a whole separator text; empty pieces stay. 0 (out untouched) for an empty text.
  static int SpliteStrToAry(const std::string& text, const std::string& separator,
                            std::vector<std::string>& out);
  // Appends pieces of length characters (at most 10001 of them, then the rest).
  static int SpliteStrToAry(const std::string& text, int length, std::vector<std::string>& out);
  // Text before the first separator; what follows it goes to rest.
  static std::string SpliteString(const std::string& text, const std::string& separator,
                                  std::string* rest);
  // keepEmpty 0 drops empty items and strips trailing separator characters.
  static std::string MergeAryToStr(const std::vector<std::string>& items, const std::string& separator,
                                   int keepEmpty);
  // Case flags: 0 ignores Latin letter case, anything else compares exactly.
  static int FindArs(const std::vector<std::string>& items, const std::string& item, int caseFlag);
  static int FindArs(const std::string& list, const std::string& separator, const std::string& item,
                     int caseFlag);
  // Character positions; -1 when not found or start lies outside the text.
  static int Find(const std::string& text, const std::string& part, int caseFlag, int start);
  // Position of the first item (in item order) that occurs in text.
  static int Find(const std::vector<std::string>& items, const std::string& text, int caseFlag,
                  int start);
  static int Find(const std::string& list, const std::string& separator, const std::string& text,
                  int caseFlag, int start);
  static int Find_Sub_Str(const char* pattern, const char* text);
  // "*" any run, "?" one character, "^" makes the next pattern character optional; no
  // backtracking. Wildcards stand only for characters of allowed (empty: any).
  int WildMatch(const std::string& pattern, const std::string& text, const std::string& allowed) const;
  static int IsSame(const std::vector<std::string>& a, const std::vector<std::string>& b);
  // Blanks, tabs and line ends go from both ends; removeAll drops inner blanks and tabs too.
  static std::string TrimSpace(const std::string& text, int removeAll);
  static int GetWordCount(const std::string& text);
  // Length in bytes of the code page 936 form (a Chinese character counts 2), the unit of
  // the suite's fixed-width layouts; GetStringByLength cuts to such a count without ever
  // splitting a character.
  static int GetStringLength(const std::string& text);
  static std::string GetStringByLength(const std::string& text, int count);

  // Scanners of the formula parser, over zero-terminated texts.
  static int IsInteger(const char* text, int pointFlag, int* negative, int* pointPos);
  static int IsAlpha(const char* text);
  static int IsIntegerOrAlpha(const char* text);
  // Numeric constant with an optional signed exponent ("1.5E-3"); isInteger reports
  // whether it holds no "." and no exponent.
  static int IsConstant(const char* text);
  static int IsConstant(const char* text, int& isInteger);
  static int IsOperator(char32_t c);
  static int IsForeBracket(char32_t c);
  static int IsBackBracket(char32_t c);
  static int IsDerivative(char32_t c);
  static const char* SkipVoidCharacters(const char* text);
  static double asinh(double x);
  static double acosh(double x);
  static double atanh(double x);

  // Number bases over 32-bit signed values.
  static std::string BinToDec(const std::string& bits);
  static std::string BinToHex(const std::string& bits);
  static std::string DecToHex(const std::string& dec);
  // Digits padded to a multiple of four; a negative value gives its 32-bit two's complement.
  static std::string DecToBin(const std::string& dec);
  static std::string HexToDec(const std::string& hex);
  static std::string HexToBin(const std::string& hex);
  // Spreadsheet-column letters: "A" 1, "Z" 26, "AA" 27.
  static std::string A2ZToDec(const std::string& letters);
  static std::string DecToA2Z(const std::string& dec);
  static std::string Char2Hex(char c);
  static void Char2Hex(unsigned char byte, char* out);  // out holds at least 3 bytes
  // Cuts the first number or text run off text and returns it.
  static std::string SplitOne(std::string& text);
  // Steps the last number of a label ("A9" -> "A10"); keepWidth pads with "0"s.
  static std::string IncreaseStr(const std::string& label, double step, int keepWidth);
  // Steps a letter label ("Z" -> "AA") or a number label ("007" -> "008").
  static std::string PreBackString(const std::string& label, double step);

  // Encodings: the narrow text is UTF-8 (code page 936 accepted when it is not valid
  // UTF-8); wide text is UTF-16. Each reads its source up to the first zero character.
  static std::u16string ANSIToUnicode(const std::string& text);
  static std::string UnicodeToANSI(const std::u16string& text);
  static std::u16string UTF8ToUnicode(const std::string& text);
  static std::string UnicodeToUTF8(const std::u16string& text);
  static std::string ToUTF8(const std::string& text);
  // A new random GUID, "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper case.
  static std::string GetGUID();

  // ---- dates, colours, pinyin, splitting by character class ----
  // Milliseconds from earlier to later: the monotonic span when both came from
  // plat::GetLocalTime, else the calendar difference; 0 when earlier is the later one.
  static uint32_t Time2Time(const plat::SystemTime& later, const plat::SystemTime& earlier);
  // Today as year, month and day run together; pad gives months and days two digits.
  static std::string GetCurData(int pad);
  // First and second blank-separated pieces of text; a missing piece leaves its output.
  static int GetDateAddTime(const std::string& text, std::string& date, std::string& time);
  // kind 0 "%H:%M:%S", 1 "%Y-%m-%d", other "%Y-%m-%d %H:%M:%S" (the written forms).
  static int CString2Time(plat::OleDateTime& value, const std::string& text, int kind);
  static int Time2CString(std::string& text, const plat::OleDateTime& value, int kind);
  static std::string FormatDateTime(const plat::OleDateTime& value, const std::string& format);
  // result = first +/- the clock time of second, written in the form of kind.
  static int TimeAddTime(std::string& result, const std::string& first, const std::string& second,
                         int add, int kind);
  // Colour references keep red in the lowest byte.
  static std::string GetRGBString(uint32_t color);    // "r,g,b"
  static std::string GetRGBString16(uint32_t color);  // "#RRGGBB"
  static uint32_t GetRGBColor(const std::string& text);
  static uint32_t GetRGBColor16(const std::string& text);
  // A colour code outside 0..16777472 becomes 256 (by layer) or 7.
  static int ValidColor(int color, int byLayer);
  // Pinyin of the GB2312 characters of text; other non-ASCII characters are dropped.
  static std::string Cn2PinYin(const std::string& text, int initials, int firstCapital,
                               int otherCapitals, int separator);
  // Runs of digits (0), letters (1), blanks and punctuation (2) and other characters (3),
  // appended to pieces and classes.
  static int SpliteByType(const std::string& text, std::vector<std::string>& pieces,
                          std::vector<int>& classes, int oneChar);

  // ---- file and folder queries, copying and deleting, clipboard, version, temp, shell ----
  // Paths take "/" or "\" and come back in the "/" form; folders are read with links
  // never followed. Lists append unless stated otherwise.
  // 1 when the path, or an entry matching a wildcard in its last component, exists.
  static int FindFile(const std::string& path);
  // Appends the files matching pattern; recursive enters the sub-folders whose names
  // match the name part too, adding "<sub-folder>/<name part>" to folders. Returns the
  // size of out.
  static int FindFile(std::vector<std::string>& out, const std::string& pattern, int recursive,
                      std::vector<std::string>* folders = nullptr);
  // Appends the files of a folder (or a pattern) that a filter accepts (a shell pattern
  // on the whole path, or an extension with its dot); an empty filter list takes all.
  static int getFilesInFolder(const char* folderOrPattern, std::vector<std::string>& out,
                              const std::vector<std::string>& filters, int recursive);
  // Filters joined by "|".
  static int getFilesInFolder(const char* folderOrPattern, std::vector<std::string>& out,
                              int recursive, const std::string& filters);
  // Replaces out with the sub-folders of folder.
  static int getSubFolderInFolder(const char* folder, std::vector<std::string>& out);
  // Textual: 1 when path names a file whose name ends with ending (letter case ignored).
  static int IsFile(const std::string& path, const std::string& ending);
  // Shows a folder (or the folder of a file) with the desktop opener when open is set;
  // 1 when there was something to show.
  static int OpenDirSelectFile(const std::string& path, int open);
  // 1 when path may be written: it does not exist, or the user agreed to replace it and
  // it can be replaced. The old file stays until the caller's new one is renamed over it.
  static int JustFileIsExsit(std::string& path, int ask);
  // Creates the folders of a file path; the last component is a file name and is not
  // created ("/out/a" creates "/out" only). 1 on success.
  static int CreateDirectorys(const std::string& path);
  // Creates a folder and all its missing parents, the last component included.
  static int CreateFolderChain(const std::string& folder);
  // Removes later duplicates; caseSensitive 0 ignores Latin letter case. Returns the count.
  static int RemoveSame(std::vector<std::string>& list, int caseSensitive);

  // Copies the files matching a pattern below the target folder at the same relative
  // places, or only the first match when target names a file. Returns the number of
  // files copied.
  static int CopyFileA(const std::string& sourcePattern, const std::string& target, int recursive);
  // Copies items (paths below sourceBase, or absolute paths inside it) to the same places
  // below targetBase. Items outside their base or reached through a link are skipped.
  // With rename each target gets a free name, written back into items.
  static void CopyFilesAndDirs(std::vector<std::string>& items, const std::string& sourceBase,
                               const std::string& targetBase, int rename,
                               const std::string& nameFormat, int overwrite);
  // Deletes the file items below base, then the folder items (ending in a separator)
  // that are empty by then; items outside base or reached through a link are skipped.
  static void DeleteFilesAndDirs(std::vector<std::string>& items, const std::string& base);
  // Empties a folder tree (links are removed, never followed) and, with removeItself,
  // the folder itself.
  static void DeleteDirectory(const std::string& folder, int removeItself);
  // Removes every folder of the tree that holds no file, bottom-up; files stay.
  static void DeleteEmptyDirectory(const std::string& folder);
  static void DeleteFiles(std::vector<std::string>& files);
  // Shell-style file operations on a file, a folder tree or a wildcard in the last
  // component; paths longer than 4095 bytes are refused. True on success. A delete with
  // FOF_ALLOWUNDO moves to the user's trash where it can.
  enum : uint16_t {
    FOF_MULTIDESTFILES = 0x0001,
    FOF_SILENT = 0x0004,
    FOF_RENAMEONCOLLISION = 0x0008,
    FOF_NOCONFIRMATION = 0x0010,
    FOF_ALLOWUNDO = 0x0040,
    FOF_FILESONLY = 0x0080,
    FOF_NOCONFIRMMKDIR = 0x0200,
    FOF_NOERRORUI = 0x0400,
  };
  static bool _CopyFile(const char* from, const char* to, uint16_t flags);
  static bool _MoveFile(const char* from, const char* to, uint16_t flags);
  static bool _ReNameFile(const char* from, const char* to, uint16_t flags);
  static bool _DeleteFile(const char* path, uint16_t flags);

  // The clipboard (through the UI hooks); owner windows are accepted and not needed.
  static int SetClipBoardText(const std::string& text, void* owner = nullptr);
  static int GetClipBoardText(std::string& text, void* owner = nullptr);
  // Offers files to paste elsewhere: copy 1 as copies, any other value to be moved.
  static void CutOrCopyFiles(const std::vector<std::string>& files, int copy);
  // names: zero-separated names of length bytes in all.
  static void CutOrCopyFiles(const char* names, unsigned length, int copy);
  // Files offered on the clipboard; copy becomes 1 for copies and 0 for a move.
  static int CheckClipboard(void* owner, std::vector<std::string>& files, int& copy);

  // The version recorded for a file: "<file>.version" beside it (up to four numbers
  // separated by "."), else a shared library's ".so.X.Y.Z" name; formatted with format
  // (at most four integer conversions). "5.6.60105" when none is found.
  static std::string GetSoftwareVersion(const char* path, const std::string& format);
  // The running program's version, "%d.%d.%d".
  static std::string GetSoftwareVersion();
  // A path in the process's private temporary folder with the title and extension of
  // name ("~temp" when empty); number picks a name no file has yet.
  static std::string GetTempFilePath(const std::string& name, int number);
  // Opens a document, folder or http/https address with the desktop opener, or starts a
  // program with parameters as its arguments (no shell); other requests do nothing.
  // wait blocks until the started process ends.
  static void ShellExecuteExA(void* owner, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory,
                              int show, int wait);

  // ---- font files, zip archives ----
  // One installed font face: its name, its file and the kind of its outlines
  // ("TrueType", "OpenType"; empty once the answer comes from the face map).
  struct FontFace {
    std::string face, file, kind;
  };
  // Appends the installed faces: 1, or 0 when the font list cannot be read.
  static int GetRegisterFontFile(std::vector<FontFace>& faces);
  // The same list as bill items: name the face, value the file, information the kind.
  static int GetRegisterFontFile(class BillRecord& record);
  // The file of an installed face: an exact family match (without regard to case)
  // first, then the usual Windows face names (黑体, 宋体, Arial...) through similar
  // families, then the shortest face that begins with the name. Empty when none.
  static std::string GetSystemFontFile(const std::string& face);
  // An existing path as it is; else the face map (installed faces and "facename.txt"),
  // else GetSystemFontFile. May be empty.
  static std::string FindFontFilePath(const std::string& face);
  // A path for the face's font file, never empty ("arial.ttf" for an unknown face).
  static std::string GetSystemFontPath(const std::string& face);
  // The suite's font folder, ending in "/", which holds "facename.txt". Setting it
  // (the global settings object does at start-up) forgets the face map.
  static void SetFontFolder(const std::string& folder);
  static std::string GetFontFolder();

  // 1 when the file begins with the ZIP local-header signature "PK\3\4".
  static int IsZipFile(const std::string& path);
  // Packs source as the single entry "file.dat" of archive, then deletes source. 1 on
  // success; on failure source is kept and no archive is left at the archive path.
  static int ZipFile(const std::string& source, const std::string& archive);
  // Writes the first entry of archive to target. 1 on success; on failure no file is
  // left at the target path.
  static int UnZipFile(const std::string& archive, const std::string& target);

  // ---- text files as string lists ----
  // Lines of a text file (code page 936, UTF-8, or UTF-16 with a byte-order mark),
  // without their line ends. locale is kept for callers; the encoding is detected.
  // 0 (lines unchanged) when the file is missing or cannot be opened.
  static int LoadTextFile(std::vector<std::string>& lines, const std::string& path,
                          const std::string& locale = "chs");
  // The file's non-empty lines joined without separators.
  static int LoadTextFile(std::string& text, const std::string& path);
  // Writes every line followed by CR LF (UTF-8), replacing the file atomically.
  static int SaveTextFile(const std::vector<std::string>& lines, const std::string& path);
  static int SaveTextFile(const std::string& text, const std::string& path);
  // Replaces every non-overlapping occurrence of the bytes of find, from the start.
  // An empty find is refused (0); the file is replaced atomically.
  static int ReplaceInFile(const std::string& path, const std::string& find, const std::string& replacement);
  static int IsRtf(const std::string& text);

  // Archive files and hexadecimal archive strings behind the 40-byte header. The
  // opening members set ar (caller ends with CloseArFile / LoadArStringEnd, which
  // delete the archive and its file); failures give 0 or an empty tag and a null ar.
  static int SaveArFile(const std::string& fileName, const std::string& tag, plat::CArchive*& ar);
  static std::string LoadArFile(const std::string& fileName, plat::CArchive*& ar);
  // 0 when a write failed: a file being saved then keeps its old content.
  static int CloseArFile(plat::CArchive*& ar);
  // Abandons an open archive without writing anything more: a file being saved is
  // not replaced and no temporary file stays. 0 for a null archive, else 1.
  static int AbortArFile(plat::CArchive*& ar);
  static int LoadArStringEnd(plat::CArchive*& ar);
  static int SaveArStringBegin(const std::string& tag, plat::CArchive*& ar);
  static int SaveArString(std::string& text, plat::CArchive*& ar);
  static std::string LoadArString(const std::string& text, plat::CArchive*& ar);
  // Archive forms of a bitmap header with its rows, a byte array and a string list
  // (32-bit count first). Loading a negative or oversized count gives 0. A loaded
  // bitmap's bmBits comes from malloc; the caller frees it.
  static int ESerialize(plat::CArchive& ar, plat::BITMAP& bitmap);
  static int ESerialize(plat::CArchive& ar, std::vector<uint8_t>& bytes);
  static int ESerialize(plat::CArchive& ar, std::vector<std::string>& texts);
  // Byte-array files pass through a reversible obfuscation (not encryption: the key
  // is a setting, QUORVID_BYTEARRAY_KEY as hexadecimal digits, with a built-in
  // default). A byte's key index is its offset in the file.
  static void ReadFileToByteArray(const std::string& fileName, std::vector<uint8_t>& bytes);
  // From the file's position to its end.
  static void ReadFileToByteArray(plat::CMemFile* file, std::vector<uint8_t>& bytes);
  // Obfuscates data in place and writes it; 1 when written.
  static int SaveByteArrayToFile(uint8_t* data, std::size_t length, const std::string& fileName);
  // An empty array writes no file.
  static int SaveByteArrayToFile(const std::vector<uint8_t>& bytes, const std::string& fileName);
  // Writes at the file's position.
  static int SaveByteArrayToFile(uint8_t* data, std::size_t length, plat::CMemFile* file);
  static int SaveByteArrayToFile(const std::vector<uint8_t>& bytes, plat::CMemFile* file);
  // The self-inverse obfuscation step: applied twice with the same key it restores the data.
  static void EncryptByteData(uint8_t* data, std::size_t length, const uint8_t* key, int keyLength);

  // ---- paths ----
  // Parts of a file name ("/" and "\" both separate; results use "/"). Each comes as
  // a form writing into out (returns 1) and a form returning the text.
  static int getPath(const std::string& fileName, std::string& out);
  static std::string getPath(const std::string& fileName);
  static int getNameWithoutPath(const std::string& fileName, std::string& out);
  static std::string getNameWithoutPath(const std::string& fileName);
  static int getNameExtWithoutPath(const std::string& fileName, std::string& out);
  static std::string getNameExtWithoutPath(const std::string& fileName);
  static int getExt(const std::string& fileName, std::string& out);
  static std::string getExt(const std::string& fileName);
  // Drive ("C:"), folder (up to the last separator), name, extension (with its dot).
  static void SplitPath(const std::string& path, std::string* drive, std::string* dir,
                        std::string* name, std::string* ext);
  // "\" becomes "/" and doubled separators are halved.
  static std::string ValidPath(const std::string& path);
  // Exactly one trailing "/".
  static std::string RepairPath(const std::string& path);
  static std::string combinePathString(const std::string& first, const std::string& second);
  // 1 when both name the same path, ignoring letter case (and, unless bNoRepair, a
  // trailing separator).
  static int comparePathString(const std::string& a, const std::string& b, int bNoRepair = 0);
  // 0 for the empty text or one holding any of \ / : * ? " < > |
  static int IsValidFileName(const std::string& name);
  // Replaces those characters in name itself and returns the changed name.
  static std::string RepairInvalidPathName(std::string& name, const std::string& replacement);
  // 1 for a folder or a path that does not exist, 0 for an existing file.
  static int IsDirPath(const std::string& path);
  // folder + "/" + name + addition + ext.
  static std::string GetFilePath(const std::string& folder, const std::string& name,
                                 const std::string& ext, const std::string& addition);
  // With bUnique, the first of name, name + addition, then numbered forms that no file
  // or folder has; empty when none is free.
  static std::string GetFilePath(const std::string& folder, const std::string& name,
                                 const std::string& ext, int bUnique,
                                 const std::string& addition = "");
  static std::string GetFilePath(const std::string& fileName, int bUnique,
                                 const std::string& addition = "");
  // A relative path joined to the folder of baseFile; an absolute path unchanged; empty
  // when a relative path cannot be joined.
  static std::string GetAbsolutePath(const std::string& path, const std::string& baseFile);
  // path relative to baseFolder, or path unchanged when it has no relative form.
  static std::string GetRelativePath(const std::string& path, const std::string& baseFolder);

  // ---- settings ----
};
