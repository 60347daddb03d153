// Archive records of colours, textures and materials, as the drawing record embeds them.
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JMaterial.h"
#include "QuorView/RecordList.h"
#include "platform/Archive.h"

namespace {
// Smallest material record: version, seven numbers, an empty text, five colour records
// (version 0: three floats) and seven texture records (version, empty text, count).
constexpr uint64_t kMaterialMinBytes = 4 + 7 * 4 + 1 + 5 * (4 + 12) + 7 * (4 + 1 + 4);
}  // namespace

// Writes version 1, with alpha, and reads version 0 too, which holds only three floats. Loading a
// version 0 record leaves the alpha as it was.
int JGLColor::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{1} << m_fRed << m_fGreen << m_fBlue << m_fAlpha;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0 && version != 1) return 0;
  ar >> m_fRed >> m_fGreen >> m_fBlue;
  if (version == 1) ar >> m_fAlpha;
  return 1;
}

// LoadImgFile and JMaterial::Init call this to start from an empty texture.
void JTexture::Reset() {
  m_sFileName.clear();
  m_aData.clear();
  m_nTexName = -1;
  m_bUploaded = 0;
  m_sFullPath.clear();
}

// Only the name and the image bytes are stored. Loading does not touch m_sFullPath, m_nTexName or
// m_bUploaded.
int JTexture::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0};
    quorview::WriteArchiveText(ar, m_sFileName);
    return CStringOpr::ESerialize(ar, m_aData);
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  m_sFileName = quorview::ReadArchiveText(ar);
  return CStringOpr::ESerialize(ar, m_aData);
}

int JMaterial::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    // Both branches must keep the same field order. Transmission comes before emission here, while
    // the text form has no transmission.
    ar << int32_t{0} << m_fAmbientCoeff << m_fDiffuseCoeff << m_fSpecularCoeff << m_fShininess
       << static_cast<int32_t>(m_nIllum) << m_fRefraction << m_fOpacity;
    quorview::WriteArchiveText(ar, m_sName);
    for (JGLColor* c : {&m_Ambient, &m_Diffuse, &m_Specular, &m_Transmission, &m_Emission})
      if (!c->ESerialize(ar)) return 0;
    for (int i = 0; i < kTextureSlots; ++i) {
      JTexture& t = m_Texture[i];
      // Callers that know a slot only by its image file put the name in m_saTexture.
      if (t.m_sFileName.empty() && static_cast<std::size_t>(i) < m_saTexture.size()) {
        // The name goes into a copy, so saving does not alter the slot itself.
        JTexture named = t;
        named.m_sFileName = m_saTexture[static_cast<std::size_t>(i)];
        if (!named.ESerialize(ar)) return 0;
      } else if (!t.ESerialize(ar)) {
        return 0;
      }
    }
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  int32_t illum = 0;
  // Values are read straight into the members, so a failure further on leaves the material partly
  // loaded.
  ar >> m_fAmbientCoeff >> m_fDiffuseCoeff >> m_fSpecularCoeff >> m_fShininess >> illum >>
      m_fRefraction >> m_fOpacity;
  m_nIllum = illum;
  m_sName = quorview::ReadArchiveText(ar);
  for (JGLColor* c : {&m_Ambient, &m_Diffuse, &m_Specular, &m_Transmission, &m_Emission})
    if (!c->ESerialize(ar)) return 0;
  m_saTexture.assign(kTextureSlots, std::string());
  for (int i = 0; i < kTextureSlots; ++i) {
    if (!m_Texture[i].ESerialize(ar)) return 0;
    // The list mirrors the slot names after loading, and saving falls back on it for slots whose
    // own name is empty.
    m_saTexture[static_cast<std::size_t>(i)] = m_Texture[i].m_sFileName;
  }
  return 1;
}

// Image bytes are compared last, after the cheaper fields. m_saTexture, m_sFullPath and the upload
// state do not count, so the same picture loaded from two folders can compare equal.
bool JMaterial::operator==(const JMaterial& o) const {
  if (m_sName != o.m_sName || m_Ambient != o.m_Ambient || m_Diffuse != o.m_Diffuse ||
      m_Specular != o.m_Specular || m_Emission != o.m_Emission ||
      m_Transmission != o.m_Transmission || m_fAmbientCoeff != o.m_fAmbientCoeff ||
      m_fDiffuseCoeff != o.m_fDiffuseCoeff || m_fSpecularCoeff != o.m_fSpecularCoeff ||
      m_fShininess != o.m_fShininess || m_nIllum != o.m_nIllum ||
      m_fRefraction != o.m_fRefraction || m_fOpacity != o.m_fOpacity)
    return false;
  for (int i = 0; i < kTextureSlots; ++i)
    if (m_Texture[i].m_sFileName != o.m_Texture[i].m_sFileName ||
        m_Texture[i].m_aData != o.m_Texture[i].m_aData)
      return false;
  return true;
}

int JMaterialArray::ESerialize(plat::CArchive& ar) {
  // The minimum comes to 4 + 28 + 1 + 80 + 63 = 176 bytes a record.
  return quorview::SerializeRecordList(ar, *this, kMaterialMinBytes);
}

namespace {
// Smallest colour record (version 0: three floats) and texture record (version, empty
// text, byte count).
constexpr uint64_t kColorMinBytes = 4 + 12;
// These 9 bytes are also what kMaterialMinBytes counts for each texture slot.
constexpr uint64_t kTextureMinBytes = 4 + 1 + 4;
}  // namespace

int JGLColorArray::ESerialize(plat::CArchive& ar) {
  // The minimum is 16 bytes, although saving writes 20 with the alpha, because version 0 records
  // are still read.
  return quorview::SerializeRecordList(ar, *this, kColorMinBytes);
}

int JTextureArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeRecordList(ar, *this, kTextureMinBytes);
}
