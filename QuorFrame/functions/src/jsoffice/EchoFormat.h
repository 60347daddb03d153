#pragma once
// The format texts of the echo functions: items "key=value" separated by "/", keys
// ignoring case, applied in order.
#include <functional>
#include <string>

#include "QuorFrame/IRichTextView.h"

class JDatabase;

namespace echo {

// The C library's text-to-integer reading: leading digits, 0 when there are none.
int ToInt(const std::string& text);

// The character format an echoText call starts from, over what the view reports.
void SetTextDefaults(RichCharFormat& chr);
// Applies the items of format to the formats; "br" items append a line break to text,
// "cls" items call clear at once.
void ApplyTextFormat(const std::string& format, RichCharFormat& chr, RichParaFormat& para,
                     std::string& text, const std::function<void()>& clear);
// Line breaks of any platform become "\n".
std::string NormaliseBreaks(const std::string& text);

struct Vec3 {
  double x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct ImageFormat {
  double width = 100;
  double height = 100;
  std::string view;          // view rectangle text
  std::string ext = "bmp";
  std::string back;          // background text
  bool is3d = false;
  // Camera of a 3-D picture; the flags say which parts the format set.
  bool hasPan = false, hasTarget = false, hasRotate = false, hasDistance = false;
  Vec3 pan, target, rotate;
  double distance = 0;       // value x 1000
  int antiAliasing = -1;     // -1 not set, else 0 or 1
  int option = -1;
};

ImageFormat ParseImageFormat(const std::string& format);

// A 3-D picture is drawn by the window library's off-screen renderer, reached by this
// registry name with the request as the call's object; the function answers "1" when
// it wrote path. Without a window session nothing is registered and no picture is made.
inline constexpr const char* kSave3DPicture = "ECHO_SAVE_3D_PICTURE";
struct Picture3DRequest {
  std::string ids;           // entity ids separated by ":"
  std::string path;
  ImageFormat format;
  const JDatabase* db = nullptr;  // the run's output database
};

}  // namespace echo
