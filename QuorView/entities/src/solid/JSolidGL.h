#pragma once
// The few OpenGL state calls of a solid's render that the renderer interface does not
// carry (texture binding and parameters, polygon mode). Like the material helpers they
// go to the context current on this thread, and do nothing without one.

namespace quor::solidgl {

// True when an OpenGL context is current on this thread.
bool HaveContext();
// Binds the 2-D texture with repeat wrapping, linear filters and modulation.
void BindTexture(int name);
// Unbinds the 2-D texture.
void UnbindTexture();
// Both polygon faces filled.
void FillBothFaces();

}  // namespace quor::solidgl
