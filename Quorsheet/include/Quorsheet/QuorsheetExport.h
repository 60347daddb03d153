#pragma once
// Classes of Quorsheet are exported whole: other modules reach its drawing, recognition
// and workbook exchange.
#define QUORSHEET_EXPORT __attribute__((visibility("default")))
