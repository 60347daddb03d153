#pragma once
// The download script functions ("QC_DownLoad", "QC_DownLoadMap", "QC_httpGet").
namespace qcdownload {

void DownLoad();
void DownLoadMap();
void httpGet();

}  // namespace qcdownload
