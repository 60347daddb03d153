#pragma once
// The image menus' pictures that need Qt's painter and image codecs.
#include <string>

namespace menupictures {

// A PNG card with the button's name; empty without a Gui application (texts need its fonts).
std::string NameCard(const std::string& name, int width, int height, bool black);
// The picture file's bytes replaced by a grey PNG; false leaves them.
bool MakeGrey(std::string& bytes);
// The primary screen's size; false without one.
bool ScreenSize(int& width, int& height);

}  // namespace menupictures
