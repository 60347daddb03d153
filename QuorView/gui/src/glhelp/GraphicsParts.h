#pragma once
// The pieces of the graphics library's ViewGraphics, one topic a file. Calls that set
// OpenGL state go to the context current on this thread and do nothing without one.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class JBoundingBox;
class JImageArray;
class JPoint3d;
class JRect;
struct JMaterial;
struct JTexture;

namespace quorgl {

// A context made by Qt (GLX or EGL) or directly through GLX.
bool HaveContext();
void AddMaterial(const JMaterial& m);
int LoadTexture(const QImage& image);
int LoadTexture(const std::string& path);
int LoadTexture(JTexture& texture);
// Binds the 2-D texture with repeat wrapping, linear filters and modulation.
void BindTexture(int name);
void UnbindTexture();
// Both polygon faces filled.
void FillBothFaces();
QImage LoadImageFile(const std::string& path, int flip);
QImage LoadImageFile(const std::vector<std::uint8_t>& bytes, int flip);
void DrawText(const JPoint3d& p, const std::string& text, double angle, double height,
              double widthFactor, int hAlign, int vAlign, int colourIndex, JRect* rect,
              JPoint3d* insert);
bool Snapshot(JImageArray& list, int w, int h, JBoundingBox& box, int colourOption,
              std::vector<std::uint8_t>& rgba);

}  // namespace quorgl
