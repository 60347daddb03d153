// Creating entities by type name and from entity texts.
#include <memory>

#include "EntityText.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JImage.h"
#include "platform/NumText.h"

namespace {

JImage* NewImage() { return new JImage; }

}  // namespace

void JImage::RxInit() { JDatabase::newJImageRxClass(desc(), &NewImage); }

JImage* JImage::CreateByA(const std::string& name) {
  if (name.empty()) return nullptr;
  const JDatabase::Factory make = JDatabase::findJImageRxClass(name);
  return make ? make() : nullptr;
}

JImage* JImage::CreateToRead(const std::string& name) {
  if (name.empty()) return nullptr;
  const JDatabase::Factory make = JDatabase::findJImageRxClass(name);
  if (!make) return nullptr;
  struct Skip {
    Skip() { quorview_entity::SkipNextGuid(true); }
    ~Skip() { quorview_entity::SkipNextGuid(false); }  // also when construction throws
  } skip;
  return make();
}

std::string JImage::GetImageString(const std::string& text, int* first, int* second) {
  static const std::string kMark = "::>>";
  int a = -1, b = -1;
  std::string rest = text;
  const std::size_t p = text.find(kMark);
  if (p != std::string::npos) {
    a = plat::CLeadingInt(text.substr(0, p));
    rest = text.substr(p + kMark.size());
    const std::size_t q = rest.find(kMark);
    if (q != std::string::npos) {
      b = plat::CLeadingInt(rest.substr(0, q));
      rest = rest.substr(q + kMark.size());
    }
  }
  if (first) *first = a;
  if (second) *second = b;
  return rest;
}

JImage* JImage::CreateByFormula(const std::string& text) {
  int a = -1, b = -1;
  const std::string body = GetImageString(text, &a, &b);
  auto starts = [&body](const char* word) { return body.rfind(word, 0) == 0; };

  // Type words of this library's entities go through the registry under their names, so
  // the list holds no class of its own.
  static const struct {
    const char* word;
    const char* type;
  } kWords[] = {{"BLOCK", "BLOCK"}, {"TEXT", "TEXT"},         {"LINE", "LINE"},
                {"CIRCLE", "CIRCLE"}, {"ARC", "ARC"},         {"POLYLINE", "POLYLINE"},
                {"PLINE", "POLYLINE"}, {"DIM", "DIM"},        {"DEFBLOCK", "DEFBLOCK"}};
  std::unique_ptr<JImage> entity;
  bool matched = false;
  for (const auto& w : kWords) {
    if (starts(w.word)) {
      entity.reset(CreateByA(w.type));
      matched = true;
      break;
    }
  }
  if (!matched) {
    if (starts("AcDb")) {
      entity = std::make_unique<JImage>();
      entity->m_sPlatform = "AcDb";
      entity->m_sPlatformData = body;
    } else {
      entity.reset(CreateByA(CStringOpr::SpliteString(body, "=|=", nullptr)));
    }
  }
  if (!entity) return nullptr;

  entity->SetDataByString(body);
  // A descriptor that the platform's creator could not build leaves the bare stand-in:
  // no entity results, so no invisible placeholder is added and reported as made.
  // Without a creator the stand-in itself carries the descriptor on.
  if (entity->m_sPlatform == "AcDb" && !entity->m_pPlatform &&
      STDGlobeInfo()->HasFunction("AcDbEntityCreate"))
    return nullptr;
  // The "QUOR" platform hands over an entity of this model made for this call: it is
  // taken over as the result (not cloned and left behind), and the stand-in goes.
  if (entity->m_sPlatform == "QUOR" && entity->m_pPlatform &&
      entity->m_pPlatform != entity.get()) {
    std::unique_ptr<JImage> made(static_cast<JImage*>(entity->m_pPlatform));
    entity->m_pPlatform = nullptr;
    entity = std::move(made);
  }
  entity->m_nSelectColor = a;
  entity->m_nId = b;
  return entity.release();
}

// ---- the library's entity types ----

// Each type registers itself from its own source (JEntityType); these run the
// registrations again or undo them.
void InitEntityRxClasses() { JEntityType::RegisterAll(); }

void TermEntityRxClasses() { JEntityType::UnregisterAll(); }

namespace {

const JEntityType g_imageType(JImage::desc(), &JImage::RxInit);

}  // namespace
