#pragma once
// Pictures and facts of script files kept in the user's cache folder, keyed by the
// script's path, size and modification time, so that browsing a folder or a menu reads
// each script once per change and never writes to a script file.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CScriptPreviewCache {
 public:
  // $QUORVID_CACHE_DIR, else $XDG_CACHE_HOME/Quorvid, else ~/.cache/Quorvid.
  static std::string CacheRoot();
  // The key of a script file as it is now; empty when it is not a readable file.
  static std::string KeyOf(const std::string& scriptPath);
  // A PNG of the script's picture at the given size: its stored picture file scaled to
  // fit, its drawing rendered, or a name card of its file name. Made on first use and
  // whenever the script changed; empty when the script cannot be read. viewState 0..3
  // (colour on black, colour on white, black-and-white on black, on white) draws it so;
  // -1 keeps the script's own look. shaded 1 renders a drawing with the 3-D preview's
  // off-screen renderer where a window session has one (else, and when it fails, the
  // drawing is drawn in plan); 0 always draws in plan.
  static std::string PictureFor(const std::string& scriptPath, int width, int height,
                                int viewState = -1, int shaded = 0);
  // The same picture as file bytes, for showing at once: a cached one as its file holds
  // it; a new one as an uncompressed bitmap of the same pixels, its cache file (the same
  // PNG PictureFor writes) written in the background. False where PictureFor is empty.
  static bool PictureBytes(const std::string& scriptPath, int width, int height, int viewState,
                           int shaded, std::string& bytes);
  // Waits until every picture PictureBytes made is in the cache folder.
  static void FlushWrites();
  // 1 when the script has variables, 0 when not or when it cannot be read.
  static int HasVariables(const std::string& scriptPath);
  // Forgets what is cached for the script (after the frame rewrote it).
  static void Forget(const std::string& scriptPath);
};
