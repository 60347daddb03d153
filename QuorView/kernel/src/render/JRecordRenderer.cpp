/*
 * Records drawing calls as data instead of drawing them, so that they can be examined afterwards.
 * Each drawing member packs its arguments as doubles and passes them to Record, which appends them
 * to the list being compiled, between BeginList and EndList, or else to calls. Handles come from
 * the registry of JRenderer, while the recorded contents stay in lists_ under the same number.
 */
#include "QuorView/JRecordRenderer.h"

// This has to happen here: once the base destructor runs, a virtual DeleteList no longer reaches
// this class. OwnedHandles returns a copy, so deleting does not disturb the loop.
JRecordRenderer::~JRecordRenderer() {
  for (int h : OwnedHandles()) DeleteList(h);
}

// If the list being compiled has no entry in lists_, the call falls through to calls and is not
// lost.
void JRecordRenderer::Record(Call::Kind kind, std::vector<double> v) {
  Call c;
  c.kind = kind;
  c.v = std::move(v);
  if (compiling_ > 0) {
    auto it = lists_.find(compiling_);
    if (it != lists_.end()) {
      it->second.push_back(std::move(c));
      return;
    }
  }
  calls.push_back(std::move(c));
}

// The old list is dropped before the limit is checked, so a list can be recorded again at full
// count: with maxLists 2 and both in use, passing one of them leaves 1 and succeeds. On failure
// handle is -1 and the old list is gone. A limit of 0 or less means none.
bool JRecordRenderer::BeginList(int& handle) {
  DropHandle(handle);
  if (maxLists > 0 && LiveListCount() >= maxLists) return false;
  handle = RegisterHandle();
  lists_[handle].clear();
  compiling_ = handle;
  return true;
}

void JRecordRenderer::EndList() { compiling_ = -1; }

// Records the call by its number and does not expand it; the contents stay available through
// ListCalls.
void JRecordRenderer::CallList(int handle) {
  if (!Owns(handle)) return;
  Record(Call::CallList, {static_cast<double>(handle)});
}

// Deleting the list that is being compiled also ends the compilation, so the calls that follow go
// to calls. The deleted list keeps the history of freed handles.
void JRecordRenderer::DeleteList(int handle) {
  if (!Owns(handle)) return;
  lists_.erase(handle);
  UnregisterHandle(handle);
  deleted.push_back(handle);
  if (compiling_ == handle) compiling_ = -1;
}

void JRecordRenderer::Color(double r, double g, double b, double a) {
  Record(Call::Color, {r, g, b, a});
}
void JRecordRenderer::Begin(Primitive mode) { Record(Call::Begin, {static_cast<double>(mode)}); }
void JRecordRenderer::Vertex(double x, double y, double z) { Record(Call::Vertex, {x, y, z}); }
void JRecordRenderer::Normal(double x, double y, double z) { Record(Call::Normal, {x, y, z}); }
void JRecordRenderer::TexCoord(double u, double v) { Record(Call::TexCoord, {u, v}); }
void JRecordRenderer::End() { Record(Call::End); }
void JRecordRenderer::LineWidth(double width) { Record(Call::LineWidth, {width}); }
void JRecordRenderer::PointSize(double size) { Record(Call::PointSize, {size}); }
void JRecordRenderer::PushMatrix() { Record(Call::PushMatrix); }
void JRecordRenderer::PopMatrix() { Record(Call::PopMatrix); }
void JRecordRenderer::MultMatrix(const double m[16]) {
  Record(Call::MultMatrix, std::vector<double>(m, m + 16));
}
void JRecordRenderer::Enable(Capability cap, bool on) {
  Record(on ? Call::Enable : Call::Disable, {static_cast<double>(cap)});
}
void JRecordRenderer::SmoothShading(bool on) { Record(Call::SmoothShading, {on ? 1.0 : 0.0}); }
void JRecordRenderer::Translate(double x, double y, double z) { Record(Call::Translate, {x, y, z}); }
void JRecordRenderer::Rotate(double degrees, double x, double y, double z) {
  Record(Call::Rotate, {degrees, x, y, z});
}
void JRecordRenderer::Scale(double x, double y, double z) { Record(Call::Scale, {x, y, z}); }
void JRecordRenderer::InitNames() { Record(Call::InitNames); }
void JRecordRenderer::PushName(unsigned name) { Record(Call::PushName, {static_cast<double>(name)}); }
void JRecordRenderer::LoadName(unsigned name) { Record(Call::LoadName, {static_cast<double>(name)}); }
void JRecordRenderer::PopName() { Record(Call::PopName); }
void JRecordRenderer::DefaultMaterial() { Record(Call::DefaultMaterial); }

// Null for an unknown handle. The pointer goes stale once DeleteList erases the entry.
const std::vector<JRecordRenderer::Call>* JRecordRenderer::ListCalls(int handle) const {
  auto it = lists_.find(handle);
  return it == lists_.end() ? nullptr : &it->second;
}

// The pointers lead into calls, so recording another direct call can invalidate them. Calls held
// inside compiled lists are not searched.
std::vector<const JRecordRenderer::Call*> JRecordRenderer::OfKind(Call::Kind kind) const {
  std::vector<const Call*> out;
  for (const Call& c : calls)
    if (c.kind == kind) out.push_back(&c);
  return out;
}

std::vector<unsigned> JRecordRenderer::LoadedNames() const {
  std::vector<unsigned> out;
  for (const Call& c : calls)
    if (c.kind == Call::LoadName) out.push_back(static_cast<unsigned>(c.v[0]));
  return out;
}

std::vector<int> JRecordRenderer::CalledLists() const {
  std::vector<int> out;
  for (const Call& c : calls)
    if (c.kind == Call::CallList) out.push_back(static_cast<int>(c.v[0]));
  return out;
}
