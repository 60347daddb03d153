#include "QuorFrame/OfficeApp.h"

#include <utility>

IOfficeApp::~IOfficeApp() = default;
IWordDocument::~IWordDocument() = default;
IExcelRange::~IExcelRange() = default;
IExcelSheet::~IExcelSheet() = default;
IExcelWorkbook::~IExcelWorkbook() = default;

namespace {
OfficeFactory& Factory() {
  static OfficeFactory factory;
  return factory;
}
}  // namespace

void RegisterOfficeFactory(OfficeFactory factory) { Factory() = std::move(factory); }

std::shared_ptr<IOfficeApp> CreateOfficeApp(const std::string& progId) {
  const OfficeFactory& f = Factory();
  if (!f.create) return nullptr;
  try {
    return f.create(progId);
  } catch (...) {
    return nullptr;  // a backend failure means "not available", never an exception
  }
}

std::shared_ptr<IOfficeApp> FindRunningOfficeApp(const std::string& progId) {
  const OfficeFactory& f = Factory();
  if (!f.findRunning) return nullptr;
  try {
    return f.findRunning(progId);
  } catch (...) {
    return nullptr;
  }
}

WordAppPtr CreateWordApp() {
  return std::dynamic_pointer_cast<IWordApp>(CreateOfficeApp("Word.Application"));
}

ExcelAppPtr CreateExcelApp() {
  return std::dynamic_pointer_cast<IExcelApp>(CreateOfficeApp("Excel.Application"));
}

ExcelAppPtr FindRunningExcelApp() {
  return std::dynamic_pointer_cast<IExcelApp>(FindRunningOfficeApp("Excel.Application"));
}
