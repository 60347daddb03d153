#pragma once
// The image-menu window of a ".mni" start.
#include <string>

class QWidget;

namespace quorscript {

// Opens the image menu on the file without a modal loop; null (with the reason on
// standard error) when it cannot be opened.
QWidget* OpenImageMenuWindow(const std::string& path);

}  // namespace quorscript
