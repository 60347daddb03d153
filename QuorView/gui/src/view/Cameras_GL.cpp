// The cameras' OpenGL calls, on the model-view matrix of the current context: the
// cameras themselves are plain geometry of the core.
#include <GL/gl.h>
#include <GL/glu.h>

#include "QuorView/CCamera.h"
#include "QuorView/CGLCamera.h"

void CCamera::Look() const {
  gluLookAt(m_vEye.x, m_vEye.y, m_vEye.z, m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vUp.x, m_vUp.y,
            m_vUp.z);
}

void CGLCamera::Render() const {
  glRotated(-m_dRotatedX, 1, 0, 0);
  glRotated(-m_dRotatedY, 0, 1, 0);
  glRotated(-m_dRotatedZ, 0, 0, 1);
  glTranslated(-m_ptPosition.x, -m_ptPosition.y, -m_ptPosition.z);
}
