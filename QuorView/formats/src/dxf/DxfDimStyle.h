#pragma once
// The DIMSTYLE table of the DXF export: one record per distinct dimension scale, each
// the database's dimension style scaled by it, named as the exported DIMENSION
// entities name their style.
#include <string>
#include <vector>

#include "QuorView/JDimScale.h"

class JDatabase;

namespace quordxf {

class DxfOut;

// The record name a scale is written under: a scale named "Standard" (any case) keeps
// its own spelling, every other one the full style name (name and three factors).
std::string DimStyleRecordName(const JDimScale& scale);

// The records to write, without two of one name: a default scale, the database's
// scales, then those of the dimensions being exported (scales the database lacks).
void DimStyleRecords(const JDatabase& db, const std::vector<JDimScale>& used,
                     std::vector<JDimScale>& records);

// The whole table; returns the number of records written.
int WriteDimStyleTable(const DxfOut& w, std::vector<JDimScale>& records,
                       unsigned long textStyleHandle, unsigned long arrowBlockHandle);
// One record; 1.
int WriteDimStyleRecord(const DxfOut& w, JDimScale& scale, unsigned long textStyleHandle,
                        unsigned long arrowBlockHandle);

}  // namespace quordxf
