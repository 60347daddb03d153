#pragma once
// The run frame of a script: what it decides without a window. The window itself lives
// in the window library (CFrameParamWnd); the statics here are also what runs without a
// window call after a run (the hand-over to the CAD host) and what builds index image
// menus of script folders.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class CRunJScriptOut;
class JCamera;
class JDatabase;
class JImgMenuArray;
class JRect;
class JScript;

class QUORFRAME_EXPORT CFrameParam {
 public:
  // Window-registry kind of run frames; the second key part is the frame's number.
  static constexpr const char* kKind = "CFrameParam";
  static constexpr const char* kSection = "FrameParam";
  static constexpr const char* kCaption = "预览窗口";
  static constexpr const char* kLastFile = "LASTFILE";
  static constexpr const char* kNoScriptText = "请选择一个Quorcode文件！";
  static constexpr const char* kNotScriptText = "该文件不存在窗口！请确定为Quorcode(*.qcf)文件！";
  static constexpr const char* kRunningText = "正在运行，请按 ESC 停止后或稍后退出！";
  static constexpr const char* kPictureCaption = "QuorvidQuorcode";
  static constexpr const char* kAskReplaceImport = "示意图已存在，是否替换？";
  static constexpr const char* kAskReplaceWizard = "示意图已存在，是否用选中图形替换？";
  static constexpr const char* kIndexFolderTitle = "选择目录制作索引图像菜单";
  static constexpr const char* kIndexExistsText = "索引菜单文件已经存在，是否覆盖？";
  static constexpr const char* kIndexMenuName = "索引图像菜单";
  static constexpr const char* kIndexGroup = "索引";

  // ---- frames and their keys ----
  // The lowest number no registered run frame uses.
  static int NextFrameNumber();
  static std::string FrameNumberText(int n);
  // The caption for a script file ("" gives the fixed caption alone).
  static std::string Caption(const std::string& file);
  // The file a frame opens with: "LASTFILE" becomes the stored last file (or stays
  // "LASTFILE", which names no file).
  static std::string ResolveStartFile(const std::string& file, const std::string& settFile);
  // What LoadFile does with a path: 1 load it (a ".qcf" or ".mni"), 0 refuse it with
  // kNotScriptText (another kind), -1 ignore it (no such file).
  static int LoadFileKind(const std::string& path);
  // The file the menu commands act on: the tree's file when it is a script or an image
  // menu, else the dialog's script file when it exists, else the tree's path as it is.
  // Empty without a tree.
  static std::string CurSelectFilePath(bool hasTree, const std::string& treePath,
                                       const std::string& dialogScriptPath);

  // ---- the hand-over after a run ----
  // After a run whose current action draws (kind 0) or runs in the background (kind 6):
  // hands the script to the CAD host ("QC_RUN"). A script without a file on disk goes
  // through a per-run copy in the user's own run folder, which stays for the host to
  // read (the host queues commands) and is purged once it is old. Returns what the host
  // answered (0 when it could not be reached or nothing was sent).
  static int RunScriptOutExeMethods(CRunJScriptOut& out);
  // Folder of the per-run copies (mode 0700, made when missing).
  static std::string RunFileDir();
  // Removes per-run copies older than maxAgeSeconds; the number removed. The first
  // hand-over of a process runs it with a day.
  static int PurgeRunFiles(long long maxAgeSeconds);

  // ---- the script's preview picture (the parameter dialog's script) ----
  // Replaces the picture by the bytes of a picture file, stored unchanged. 1 when the
  // script has a picture afterwards (0 for an empty or unreadable file, which leaves the
  // picture empty).
  static int ImportPreview(JScript& script, const std::string& pictureFile);
  // The drawing of the preview view becomes the picture: its entities exploded, its
  // extent and camera; an empty drawing gives a name card of the script file's name.
  static void TakePreview(JScript& script, JDatabase& drawing, const JRect& extent,
                          const JCamera* camera, const std::string& scriptPath);
  // The name card of a script without a drawing: its name underlined, in colour 5.
  static void DrawNullName(JScript& script, const std::string& name);

  // ---- index image menus of script folders ----
  // The index menu file of a folder: "索引菜单.mni" inside it.
  static std::string IndexMenuPath(const std::string& folder);
  // The menu of every script below folder: one group per folder holding scripts (by its
  // full path relative to folder, scripts sorted by it), captions cut to 12 characters.
  static void BuildIndexMenu(const std::string& folder, JImgMenuArray& menu);
  // Asks for a folder, builds its index menu, writes it (asking before replacing one)
  // and opens it. 1 when written.
  static int BulidMniMenu();
  // Every image menu and then every script below folder, for the class menu.
  static std::vector<std::string> FolderMenuFiles(const std::string& folder);
};
