/*
 * Asks the current OpenGL context for its strings, bit depths and limits, keeps them in the
 * object's members and formats them as text. getInfo must run first, with the context current. The
 * extension test and the report read only the stored members, so they work without a context and
 * show the state of the last query.
 */
#include "QuorView/glInfo.h"

#include <GL/gl.h>

#include "GlxBits.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

namespace {

// glGetString returns null on an error, such as a name the driver does not know, and a std::string
// must not be built from null.
std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? std::string(s) : std::string();
}

// glGetIntegerv leaves its argument alone on an error, so the zero set here is what an unknown
// limit reports.
int GlInt(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

}  // namespace

void glInfo::getInfo(unsigned int dc) {
  m_sVendor = GlString(GL_VENDOR);
  m_sRenderer = GlString(GL_RENDERER);
  m_sVersion = GlString(GL_VERSION);
  const std::string extensions = GlString(GL_EXTENSIONS);
  if (!extensions.empty()) CStringOpr::SpliteStrToAry(extensions, " ", m_aExtensions);
  const std::string glsl = GlString(0x8B8C);  // GL_SHADING_LANGUAGE_VERSION
  // The fallback searches m_aExtensions, so the extension string has to be split before this
  // point.
  if (!glsl.empty())
    m_sGlslVersion = glsl;
  else
    m_sGlslVersion = isExtensionSupported("GL_ARB_shading_language_100") ? "1.0.51" : "";
  // The window system's own extensions, when asked for and a GLX display is current.
  if (dc) {
    const std::string s = quor::glx::CurrentExtensions();
    // The GLX names are split into a list of their own and then appended, which keeps the GL names
    // already stored.
    std::vector<std::string> more;
    if (!s.empty() && CStringOpr::SpliteStrToAry(s, " ", more))
      m_aExtensions.insert(m_aExtensions.end(), more.begin(), more.end());
  }
  m_nRedBits = GlInt(GL_RED_BITS);
  m_nGreenBits = GlInt(GL_GREEN_BITS);
  m_nBlueBits = GlInt(GL_BLUE_BITS);
  m_nAlphaBits = GlInt(GL_ALPHA_BITS);
  m_nDepthBits = GlInt(GL_DEPTH_BITS);
  m_nStencilBits = GlInt(GL_STENCIL_BITS);
  m_nMaxLights = GlInt(GL_MAX_LIGHTS);
  m_nMaxTextureSize = GlInt(GL_MAX_TEXTURE_SIZE);
  m_nMaxClipPlanes = GlInt(GL_MAX_CLIP_PLANES);
  m_nMaxModelviewStacks = GlInt(GL_MAX_MODELVIEW_STACK_DEPTH);
  m_nMaxProjectionStacks = GlInt(GL_MAX_PROJECTION_STACK_DEPTH);
  m_nMaxAttribStacks = GlInt(GL_MAX_ATTRIB_STACK_DEPTH);
  m_nMaxTextureStacks = GlInt(GL_MAX_TEXTURE_STACK_DEPTH);
}

bool glInfo::isExtensionSupported(const std::string& name) const {
  return CStringOpr::FindArs(m_aExtensions, name, 1) >= 0;
}

std::string glInfo::printSelf() const {
  auto n = [](int v) { return plat::CFormat("%d", v); };
  const std::vector<std::string> lines = {
      "",
      "OpenGL Driver Info",
      "==================",
      "Vendor: " + m_sVendor,
      "Version: " + m_sVersion,
      "GLSL Version: " + m_sGlslVersion,
      "Renderer: " + m_sRenderer,
      "",
      plat::CFormat("Color Bits(R,G,B,A):(%d,%d,%d,%d)", m_nRedBits, m_nGreenBits, m_nBlueBits,
                    m_nAlphaBits),
      "Depth Bits: " + n(m_nDepthBits),
      "Stencil Bits: " + n(m_nStencilBits),
      "",
      plat::CFormat("Max Texture Size: %dx%d", m_nMaxTextureSize, m_nMaxTextureSize),
      "Max Lights: " + n(m_nMaxLights),
      "Max Clip Planes: " + n(m_nMaxClipPlanes),
      "Max Modelview Matrix Stacks: " + n(m_nMaxModelviewStacks),
      "Max Projection Matrix Stacks: " + n(m_nMaxProjectionStacks),
      "Max Attribute Stacks: " + n(m_nMaxAttribStacks),
      "Max Texture Stacks: " + n(m_nMaxTextureStacks),
      "",
      "Total Number of Extensions: " + n(static_cast<int>(m_aExtensions.size())),
      "==============================",
      "======================================================================",
  };
  std::string out;
  for (const std::string& line : lines) {
    // The empty strings above only group the source. A field without a value still prints, because
    // its label makes the line non-empty.
    if (line.empty()) continue;
    // The break goes before every line but the first, so the report ends without one.
    if (!out.empty()) out += "\n";
    out += line;
  }
  return out;
}
