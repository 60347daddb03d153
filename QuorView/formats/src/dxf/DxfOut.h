#pragma once
// The writer under the DXF export: dxflib's DL_WriterA, with its group primitives
// sending text to a file of our own (numbers in the "C" locale, values kept on one
// line) and a handle counter the export can read and move, so that tables and blocks
// get the handles the export chooses.
#include <dxflib/dl_writer_ascii.h>

#include <cstdio>
#include <string>

namespace quordxf {

class DxfOut : public DL_WriterA {
 public:
  // f stays owned by the caller.
  explicit DxfOut(std::FILE* f);
  ~DxfOut() override;

  void dxfReal(int gc, double value) const override;
  void dxfInt(int gc, int value) const override;
  void dxfHex(int gc, int value) const override;
  void dxfString(int gc, const char* value) const override;
  void dxfString(int gc, const std::string& value) const override;

  // A handle value written with all its digits (handles beyond the int range too).
  void Handle(int gc, unsigned long value) const;
  // Takes the next handle of the running counter.
  unsigned long Take() const { return m_handle++; }
  unsigned long Next() const { return m_handle; }
  void SetNext(unsigned long h) const { m_handle = h; }

 private:
  void Group(int gc, const char* value, std::size_t len) const;
  std::FILE* m_pFile;
};

}  // namespace quordxf
