#pragma once
// Streams a run's printed text to standard output and its error lines to standard
// error, as a program run from a shell shows them: each printed line goes out whole with
// its line feed at once, so a reader of the output sees it when it is printed; text of
// printerr continues the line it is on.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CConsoleText {
 public:
  // The run's text sink (CRunningScript::SetTextSink).
  static void Stream(const std::string& text, int kind);
  // Ends an unfinished line and flushes; called when the run is over.
  static void End();
  // Forgets an unfinished line (a new run starts on a fresh line).
  static void Reset();
  // Whether standard output ends inside a line; safe to read from a signal watcher.
  static bool LineOpen();
};
