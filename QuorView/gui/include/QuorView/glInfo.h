#pragma once
// What the current OpenGL driver reports about itself: strings, extensions, bit depths
// and limits, and a plain-text report of them.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT glInfo {
 public:
  glInfo() = default;

  // Fills the object from the OpenGL context current on this thread; a non-zero dc
  // adds the window-system (GLX) extensions behind the GL ones.
  void getInfo(unsigned int dc = 0);
  // Exact match, case included.
  bool isExtensionSupported(const std::string& name) const;
  // The report: one line a field, empty lines left out; the extension names are not
  // listed, only their number.
  std::string printSelf() const;

  std::string m_sVendor;
  std::string m_sRenderer;
  std::string m_sVersion;
  std::string m_sGlslVersion;
  std::vector<std::string> m_aExtensions;
  int m_nRedBits = 0;
  int m_nGreenBits = 0;
  int m_nBlueBits = 0;
  int m_nAlphaBits = 0;
  int m_nDepthBits = 0;
  int m_nStencilBits = 0;
  int m_nMaxTextureSize = 0;
  int m_nMaxLights = 0;
  int m_nMaxAttribStacks = 0;
  int m_nMaxModelviewStacks = 0;
  int m_nMaxProjectionStacks = 0;
  int m_nMaxClipPlanes = 0;
  int m_nMaxTextureStacks = 0;
};
