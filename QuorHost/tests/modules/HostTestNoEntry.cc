// A shared object that is no plug-in: it has no entry point.
extern "C" __attribute__((visibility("default"))) int notAnEntryPoint() { return 1; }
