#pragma once
// The ZIP kit of the platform layer (platform/ZipKit.h), with the unpacking budget that
// the base settings decide.
#include <cstdint>
#include <string>

#include "QuorStd/QuorStdExport.h"
#include "platform/ZipKit.h"

// How many bytes one unpacking may write into folder: the setting UnzipLimitMB of
// section Files in the base settings file (QuorStd.ini; 1024 MiB when not set), and
// never more than the folder's file system has free. An archive whose entries state
// more is refused before anything is written (the reader never gives more than an
// entry states).
QUORSTD_EXPORT uint64_t UnzipBudget(const std::string& folder);
