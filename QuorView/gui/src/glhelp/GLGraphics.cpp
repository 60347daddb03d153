// The graphics library's side of ViewGraphics, registered as the library loads.
#include "QuorView/ViewGraphics.h"
#include "glhelp/GraphicsParts.h"

namespace {

// Each override hands its arguments unchanged to the quorgl function of the same name and returns
// its answer. The class holds no state of its own, and callers need to know only ViewGraphics.
class GLGraphics final : public ViewGraphics {
 public:
  // Registering in the constructor means that making the one object below installs it, with no
  // separate start-up call.
  GLGraphics() { Register(this); }

  bool HaveContext() override { return quorgl::HaveContext(); }
  void AddMaterial(const JMaterial& material) override { quorgl::AddMaterial(material); }
  // The overloads differ by argument type alone. A JTexture remembers its name once uploaded and
  // gives it back, while a path or an image makes a new texture name at each successful call.
  int LoadTexture(JTexture& texture) override { return quorgl::LoadTexture(texture); }
  int LoadTexture(const std::string& path) override { return quorgl::LoadTexture(path); }
  int LoadTexture(const QImage& image) override { return quorgl::LoadTexture(image); }
  void BindTexture(int name) override { quorgl::BindTexture(name); }
  void UnbindTexture() override { quorgl::UnbindTexture(); }
  void FillBothFaces() override { quorgl::FillBothFaces(); }
  QImage LoadImageFile(const std::string& path, int flip) override {
    return quorgl::LoadImageFile(path, flip);
  }
  QImage LoadImageFile(const std::vector<std::uint8_t>& bytes, int flip) override {
    return quorgl::LoadImageFile(bytes, flip);
  }
  void DrawText(const JPoint3d& p, const std::string& text, double angle, double height,
                double widthFactor, int hAlign, int vAlign, int colourIndex, JRect* rect,
                JPoint3d* insert) override {
    quorgl::DrawText(p, text, angle, height, widthFactor, hAlign, vAlign, colourIndex, rect,
                     insert);
  }
  bool Snapshot(JImageArray& list, int w, int h, JBoundingBox& box, int colourOption,
                std::vector<std::uint8_t>& rgba) override {
    return quorgl::Snapshot(list, w, h, box, colourOption, rgba);
  }
};

// Never destroyed: entities may render while static objects of other libraries go.
[[maybe_unused]] GLGraphics* const g_registered = new GLGraphics;

}  // namespace
