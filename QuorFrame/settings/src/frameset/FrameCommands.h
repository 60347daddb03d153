#pragma once
// The frame library's own named functions and the names by which it hands work to
// windows. The windows live in the window library, which registers these names when a
// window session starts; a run without windows has none of them, and the operations
// that need one answer as for a window that could not be opened.
namespace quorframe {

// Destroys the options frame in the object slot.
inline constexpr const char* kDestroyOptionsFrame = "QR_OPTION_FRAME_DESTROY";
// Each gets the path as parameter 0 and what was read in the object slot (a
// CTableParam*, a JDatabase* with the title as parameter 1; nothing for an image
// menu), and answers result 0 "1" when a window took it.
inline constexpr const char* kOpenTableFrame = "QR_OPEN_TABLE_FRAME";
inline constexpr const char* kOpenImageFrame = "QR_OPEN_IMAGE_FRAME";
inline constexpr const char* kOpenImageMenu = "QR_OPEN_IMAGE_MENU";

// "QC_GetTextWidth" and "QR_OPEN_X_FILE", replacing earlier registrations.
void RegisterFrameCommands();

}  // namespace quorframe
