#pragma once
// What QuorHost hands to the window library, which it loads only to open the host
// window (a run without a window never loads the widget libraries).
extern "C" {
// Opens the host window on the drawing (a new one when null or empty) and runs until it
// closes; the program's exit status. Fails with a message on standard error when no
// display can be reached.
typedef int (*CadHostWindowMainFn)(int argc, char** argv, const char* drawing);
}
#define CADHOST_WINDOW_MODULE "libcadhostui.so"
#define CADHOST_WINDOW_MAIN "CadHostWindowMain"
