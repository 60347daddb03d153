#pragma once
// The save-as-picture question of the preview dialogs: a file name asked through the
// file-dialog hook and the picture format it stands for. The format follows the
// name's extension, which the file chooser takes from the chosen filter; a name
// without one gets the first offered format's extension, and a name whose extension
// is not offered is refused with a message instead of being written in another format.
#include <string>
#include <vector>

namespace frames {

// One offered format: its lower-case extension without the dot and its filter text.
struct PictureFormat {
  std::string ext;
  std::string label;
};

// "LABEL(*.ext)|*.ext|...||" of the formats, in order.
std::string FilterOf(const std::vector<PictureFormat>& formats);

// Decides the format of a chosen name. path may gain the default extension. Returns
// the extension of the format (lower case, without the dot), or empty when the name
// asks for a format that is not offered (said through the message hook).
std::string FormatOfPath(std::string& path, const std::vector<PictureFormat>& formats);

// Asks for the name (save dialog, overwrite prompt) and decides its format. False
// when the person cancelled or the name was refused.
bool AskPicturePath(const std::vector<PictureFormat>& formats, std::string& path,
                    std::string& format);

}  // namespace frames
