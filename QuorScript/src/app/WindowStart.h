#pragma once
// What the program hands to its window module (loaded only for starts that open a
// window, so that a run without one never loads the widget libraries).
extern "C" {

struct QuorScriptWindowRequest {
  int kind;          // quorscript::StartKind
  const char* path;  // the resolved file, "" for none
  int argc;          // the program's own arguments, for the application object
  char** argv;
};

// Makes the application object, opens the start window and runs until it closes; the
// program's exit status. Fails with a message on standard error when no display can be
// reached.
typedef int (*QuorScriptWindowMainFn)(const QuorScriptWindowRequest* request);

}  // extern "C"

// The module's file name, beside the program, and its entry point.
#define QUORSCRIPT_WINDOW_MODULE "libQuorScriptUi.so"
#define QUORSCRIPT_WINDOW_MAIN "QuorScriptWindowMain"
