// The script document: everything a .qcf file holds and everything a run needs
// besides the Lua state. A value class: built empty, reset, copied, compared, stored
// in its file containers or as a hexadecimal text, and queried by small commands.
#ifndef QUORFRAME_JSCRIPT_H
#define QUORFRAME_JSCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/CallJScript.h"
#include "QuorFrame/JActionArray.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CMapString.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"

namespace plat {
class CArchive;
}

class QUORFRAME_EXPORT JScript {
 public:
  // Body record version written by ESerialize.
  static constexpr int kBodyVersion = 10;
  // Results of JustFileType.
  enum FileType : int { kFileNone = -1, kFilePlain = 0, kFilePacked = 1, kFileZip = 100 };
  // SaveFile: the user chose to reload the copy changed elsewhere; this document now
  // holds it and nothing was written (non-zero: the file and the document agree).
  static constexpr int kSaveReloaded = 2;
  // SaveFile: the file changed elsewhere and the user (or nobody, without a window) chose
  // not to write: the file and this document both stay as they are.
  static constexpr int kSaveCancelled = 3;
  // Embedded called scripts nest at most this deep when read.
  static constexpr int kMaxCallDepth = 32;
  // Largest container taken out of a ZIP wrapping, counted while it inflates: far above
  // any script's text and data, far below what a hostile archive could make.
  static constexpr uint64_t kMaxUnzippedBytes = 64ull << 20;

  // ---- stored and run-time members, in the document's order ----
  int m_bPacked;                 // came from / saves to the packed container
  int m_nSaveStamp;              // changes on every store (0..31999)
  std::string m_sGUID;           // identity; a new GUID when empty at Reset
  JActionArray m_actions;
  JVariableArray m_variables;
  JFontArray m_fonts;            // text styles
  JLayerArray m_layers;
  CTableParam m_table;
  std::vector<std::string> m_asTexts;  // texts for run-time windows and views
  int m_nCurAction;              // -1 or an index into m_actions
  CallJScriptArray m_callScripts2;  // second list of called scripts (kept by Reset)
  int m_bPreviewRun;             // run for a preview (Lua: nPreview)
  // Read from a drawing (outside input): every run of it and of its copies is restricted
  // (CLuaRestricted). Never filed; a saved copy read back is the user's own file.
  int m_bFromDrawing = 0;
  // The folder of the drawing it came from, which its restricted runs may read.
  std::string m_sDrawingFolder;
  // The untrusted drawing a drawing's script was copied from, carried through the model
  // so that the entity made of it again keeps that drawing's trust. Never filed.
  std::string m_sOriginDrawing;
  int m_nRun2;                   // run counter (Lua: nExeTime)
  int m_nRun3;                   // run-OK value (Lua: nExeOK)
  int m_nRun4;                   // drag position mode (Lua: nDragPos)
  int m_nRun5;                   // edit state (Lua: nEditState)
  CallJScriptArray m_callScripts;   // scripts this one calls (kept by Reset)
  JPoint3d m_ptRun;              // run-time point
  int m_nOption;                 // stored option value
  std::string m_sText1, m_sText2, m_sText3, m_sText4, m_sText5;  // description texts
  ImageSetup m_preview;          // the preview: entities or a stored picture
  JMatrix m_mat;
  JPoint3d m_pt1;                // (0,0,0) after Reset
  BillRecord m_bill;             // property bill
  JPoint3d m_pt2;                // (0,0,1) after Reset
  double m_d1;                   // 0 after Reset
  double m_d2;                   // 1 after Reset
  std::vector<std::string> m_asRunLines1;  // run-time prefix lines of the chunk (not saved)
  std::vector<std::string> m_asRunLines2;  // run-time suffix lines of the chunk (not saved)
  std::string m_sFilePath;       // file last read successfully (or saved to)
  int m_nRun6;                   // custom-3-D mode (Lua: nCustom3D)
  CMapString m_mapMessages;      // message map of the run (kept by Reset)
  int m_nContainerWord;          // container word last read or written (1 at construction)
  std::vector<std::string> m_asRelatedDialogs;  // "key1=|=key2" of windows opened for it
  int m_nRun7;                   // custom-drag mode (Lua: nCustomDrag)
  int m_nRun8;                   // read by the drag functions (1 after Reset)
  int m_nInstanceTag;            // random 0..99 at construction, copied; jcall records use it
  // Content hash of the file bytes this document last read or wrote (0: none); with
  // the save stamp it tells whether the file was changed elsewhere. Copied.
  uint64_t m_nFileHash;

  JScript();
  JScript(const JScript& other);
  virtual ~JScript();
  // Resets, then copies every member except m_bPacked and m_nContainerWord.
  JScript& operator=(const JScript& other);
  // Actions, variables, styles, layers, table, both called lists and the five texts.
  int operator==(const JScript& other) const;
  int operator!=(const JScript& other) const { return *this == other ? 0 : 1; }

  void Reset();
  // Takes other, keeping this document's variables that other also has, its current
  // action and its GUID. Returns 1.
  int Reload(const JScript& other);
  // Destroys the windows listed in m_asRelatedDialogs.
  void CloseRelateDialog();

  // ---- actions (i = -1: the current one) ----
  bool IsValidAct(int i = -1) const;
  bool IsValidPublic(int i = -1);
  JAction GetAction(int i = -1) const;
  JAction GetPublic(int i = -1) const;
  void SetCurrentAction(int i);
  void SetCurrentAction(const std::string& name);
  int HasAct(int kind) const;

  int IsNeedFilePath() const;
  // Absolute paths of file variables with a fixed or user path; returns the count added.
  int GetSupportFile(std::vector<std::string>& files) const;
  int havePreview() const;
  int delPreview();

  // Document commands ("file", "acts", "actN", "script,i", else the variables).
  std::string GetValue(const std::string& key);
  // "script,i" sets action i's code (-1); "file" saves to a path inside the script's
  // own folder or to its current file (-1; any other path is refused with -1 and a
  // diagnostic); anything else goes to the variables.
  int SetValue(const std::string& key, const std::string& value);

  // ---- records and files ----
  // Body record (mode 0 full, 1 stop after preview, 2 no preview).
  int ESerialize(plat::CArchive& ar, int nMode = 0);
  // Short record: version 0, current action, variables (old format).
  int ESerializeMin(plat::CArchive& ar);
  static int JustFileType(const std::string& path);
  // Any container; on failure one message through the UI hook, document reset.
  int ReadFile(const std::string& path, int nMode = 0);
  int ReadNoEncryptFile(const std::string& path, int nMode = 0);
  // Reads the packed container (the hexadecimal text form, zipped; readable by anyone).
  int ReadEncryptFile(const std::string& path, int nMode = 0);
  // 1 written; 0 not a file path or the write failed (old file kept); kSaveReloaded;
  // kSaveCancelled.
  int SaveFile(const std::string& path, int bCheck = 1);
  int SaveNoEncryptFile(const std::string& path);
  // Writes the packed container (the hexadecimal text form, zipped; readable by anyone).
  int SaveEncryptFile(const std::string& path);
  int SaveString(std::string& text, int nIgnored = 0, int nMode = 0);
  int ReadString(const std::string& text, int nIgnored = 0, int nMode = 0);
  // Marks the script as the drawing's while a restricted run reads it (CLuaRestricted).
  void MarkIfRestricted();
  // 1 when other differs (stamp or file content) and the user chose to reload it; -1
  // when the user chose to keep both as they are (the answer without a window); 0 write.
  int CheckModify(const JScript* other);

  // In-memory forms of the files: what SaveNoEncryptFile/SaveEncryptFile write, and
  // the reader of any container's bytes (the ZIP wrapping unwrapped once, capped).
  int SaveToBytes(std::string& bytes, bool packed);
  int ReadFromBytes(const std::string& bytes, int nMode = 0);

  // ---- script lists, class menu, previews ----
  static int AddQcfMni2QuorClassMenu(std::vector<std::string>& files);
  static int AddQcfMni2QuorClassMenu(const std::string& file);
  // Runs the named action of the script at path and stores its drawing as the preview.
  static int BuildPreviewFile(const std::string& path, const std::string& action, JScript* out);
  // Running an action is the engine's, above the script document: it hands in the
  // builder BuildPreviewFile calls when the library loads (0 without one).
  static void SetPreviewBuilder(int (*build)(const std::string& path, const std::string& action,
                                              JScript* out));

 private:
  int ReadPlainBytes(const std::string& bytes, int nMode);
  int ReadPackedBytes(const std::string& bytes, int nMode);
  int WritePlainBytes(std::string& bytes);
  int WritePackedBytes(std::string& bytes);
  static bool PackScriptText(const std::string& text, std::string& bytes);
  static bool UnpackScriptText(const std::string& bytes, std::string& text);
  static uint8_t HexPairToByte(char high, char low);
};

#define QUORFRAME_JSCRIPT_DEFINED
#endif  // QUORFRAME_JSCRIPT_H

// The called-script record needs the whole document.
#ifndef QUORFRAME_CALLJSCRIPT_DEFINED
#include "QuorFrame/CallJScript.h"
#endif
