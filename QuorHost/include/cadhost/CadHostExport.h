#pragma once
// Export macro of the CAD host library; the plug-ins link against these classes.
#if defined(CADHOST_BUILDING)
#define CADHOST_EXPORT __attribute__((visibility("default")))
#else
#define CADHOST_EXPORT __attribute__((visibility("default")))
#endif
