#pragma once
// A renderer that records calls instead of drawing, for tests without a display.
// Calls made while a list compiles go into that list's record (as OpenGL compiles
// them), every other call into `calls`; lists get handles and are tracked, so a test
// can prove that a list was freed or replaced.
#include <map>
#include <string>
#include <vector>

#include "QuorView/JRenderer.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JRecordRenderer : public JRenderer {
 public:
  struct Call {
    enum Kind { Color, Begin, Vertex, Normal, TexCoord, End, LineWidth, PointSize, PushMatrix,
                PopMatrix, MultMatrix, CallList, Enable, Disable, SmoothShading, Translate,
                Rotate, Scale, InitNames, PushName, LoadName, PopName, DefaultMaterial };
    Kind kind = Color;
    std::vector<double> v;  // the numbers of the call (Begin: the primitive; CallList: handle)
  };

  JRecordRenderer() = default;
  ~JRecordRenderer() override;

  bool BeginList(int& handle) override;
  void EndList() override;
  void CallList(int handle) override;
  void DeleteList(int handle) override;

  void Color(double r, double g, double b, double a) override;
  void Begin(Primitive mode) override;
  void Vertex(double x, double y, double z) override;
  void Normal(double x, double y, double z) override;
  void TexCoord(double u, double v) override;
  void End() override;
  void LineWidth(double width) override;
  void PointSize(double size) override;
  void PushMatrix() override;
  void PopMatrix() override;
  void MultMatrix(const double m[16]) override;
  void Enable(Capability cap, bool on) override;
  void SmoothShading(bool on) override;
  void Translate(double x, double y, double z) override;
  void Rotate(double degrees, double x, double y, double z) override;
  void Scale(double x, double y, double z) override;
  void InitNames() override;
  void PushName(unsigned name) override;
  void LoadName(unsigned name) override;
  void PopName() override;
  void DefaultMaterial() override;

  // Calls made outside any list.
  std::vector<Call> calls;
  // The compiled calls of a live list; null when the handle names none.
  const std::vector<Call>* ListCalls(int handle) const;
  // Handles of the live lists, ascending.
  std::vector<int> LiveLists() const { return OwnedHandles(); }
  // Handles freed so far, in order.
  std::vector<int> deleted;
  // When > 0, BeginList fails once that many lists are live (a full list space).
  int maxLists = 0;
  // The calls of one kind made outside lists.
  std::vector<const Call*> OfKind(Call::Kind kind) const;
  // Names loaded with LoadName, in order.
  std::vector<unsigned> LoadedNames() const;
  // Handles called with CallList, in order.
  std::vector<int> CalledLists() const;
  void Clear() { calls.clear(); }

 private:
  void Record(Call::Kind kind, std::vector<double> v = {});
  std::map<int, std::vector<Call>> lists_;
  int compiling_ = -1;
};
