// Registration of the script functions on archives, folders, console, settings files, file dialogs, tables as JSON.
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "qcfunc/FunctionEntry.h"

namespace {

// In the order of the library's registration table.
const qcfunc::FunctionEntry kFileFunctions[] = {
    {"QC_ShellExecute", &CRunJImage::ShellExecuteW},
    {"QC_OpenDir", &CRunJImage::OpenDir},
    {"QC_OpenX", &CRunJImage::OpenX},
    {"QC_UnZipFile", &CRunJImage::UnZipFile},
    {"QC_ZipFile", &CRunJImage::ZipFile},
    {"QC_CopyDir", &CRunJImage::CopyDir},
    {"QC_OpenFileDlg", &CRunJImage::OpenFileDlg},
    {"QC_OpenFilesDlg", &CRunJImage::OpenFilesDlg},
    {"QC_OpenDirDlg", &CRunJImage::OpenDirDlg},
    {"QC_DirFile", &CRunJImage::DirFile},
    {"QC_DirDir", &CRunJImage::DirDir},
    {"QC_mkdir", &CRunJImage::MkDir},
    {"QC_cmd", &CRunJImage::cmd},
    {"QC_cmdMsg", &CRunJImage::cmdMsg},
    {"QC_cmdDlg", &CRunJImage::cmdDlg},
    {"QC_cmdReport", &CRunJImage::cmdReport},
    {"QC_cmdProgress", &CRunJImage::cmdProgress},
    {"QC_FileVer", &CRunJImage::FileVer},
    {"QC_FileInfo", &CRunJImage::FileInfo},
    {"QC_FileXMLGet", &CRunJImage::FileXMLGet},
    {"QC_FileXMLSet", &CRunJImage::FileXMLSet},
    {"QC_FileINIGet", &CRunJImage::FileINIGet},
    {"QC_FileINISet", &CRunJImage::FileINISet},
    {"QC_table2json", &CRunJImage::table2json},
    {"QC_json2table", &CRunJImage::json2table},
    {"QC_calGeometricError", &CRunJImage::calGeometricError},
};

}  // namespace

void CRunJImage::InitFileFunctions(std::vector<std::string>& names) {
  for (const qcfunc::FunctionEntry& e : kFileFunctions) names.push_back(STDGlobeInfo()->AddFunction(e.name, e.handler, 0));
}
