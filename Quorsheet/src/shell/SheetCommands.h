#pragma once
// The plug-in's commands and what they share. Private to the plug-in.
#include <string>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

namespace sheetcmd {

inline constexpr const char* kDialogIsClose = "\n表格编辑器没有打开！";
inline constexpr const char* kDragAndInput = "指定表格的插入点";
inline constexpr const char* kDragOldPos = "原位置";
inline constexpr const char* kNoTable = "找不到表格，无法更新！";
inline constexpr const char* kPartTable = "无法更新局部表格，请选择完整表格！";
inline constexpr const char* kNoLink = "找不到邦定的Excel文件！请导入绘制带组特性的表格！";

void Print(const std::string& text);
void MakeGlobeInfo();
void DropGlobeInfo();
void RegisterCommands();
void RemoveCommands();
void OpenOKTABLEDlgFunction();

// Puts a freshly drawn table (drawn at the origin) where the user says, in place of the
// old table's entities, which were erased before it was drawn: Enter puts it at oldBase,
// a point there; a cancel erases the new table and brings the old one back. 1 placed.
int PlaceReplacement(const AcArray<AcDbObjectId>& drawn, const AcArray<AcDbObjectId>& old,
                     const AcGePoint3d& oldBase);
// Reads the link's range from its workbook into table; closes only what it opened.
int ReadLinked(CLinkExcelInfo link, CTableParam& table);

void CmdOpen();
void CmdTable();
void CmdEdit();
void CmdTableDraw();
void CmdTableEdit();
void CmdExcelExport();
void CmdExcelImport();
void CmdImageSelect();
void CmdImageDraw();
void CmdLink();
void CmdExcelImporting();

}  // namespace sheetcmd
