#pragma once
// For tests of the CAD libraries: a fresh drawing made the working one while the object
// lives; the one before comes back after.
#include <memory>

#include "cadhost/AcDbDatabase.h"

namespace quortest {

class WorkingDrawing {
 public:
  WorkingDrawing() : m_db(std::make_unique<AcDbDatabase>(true, true)) {
    m_before = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
  }
  ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(m_before); }
  WorkingDrawing(const WorkingDrawing&) = delete;
  WorkingDrawing& operator=(const WorkingDrawing&) = delete;
  AcDbDatabase* db() const { return m_db.get(); }

 private:
  std::unique_ptr<AcDbDatabase> m_db;
  AcDbDatabase* m_before = nullptr;
};

}  // namespace quortest
