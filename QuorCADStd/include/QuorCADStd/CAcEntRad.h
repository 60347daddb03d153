#pragma once
// The blinker that makes drawing entities flash for a while, and its record of one
// blinking entity (the colour, line type and width it had before).
#include <cstdint>
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/adsdef.h"

class AcTransaction;

class QUORCADSTD_EXPORT CAcEntRadInfo {
 public:
  enum EntType { kBlockRef = 0, kPolyline = 1, kOther = 2 };

  CAcEntRadInfo();
  void Init();

  int m_nRef;                  // blink requests held on this entity
  ads_name m_name;             // the host's entity name
  int m_nId;                   // the number handed to the caller
  int m_nShown;                // redraw mode last applied: 1 drawn, 2 undrawn
  uint32_t m_nTime;            // milliseconds; 0 never ends
  uint32_t m_nStart;           // tick count when blinking began
  int m_nColor;                // asked for
  int m_nOldColor;             // -1 when not changed
  std::string m_sLineType;     // asked for
  std::string m_sOldLineType;  // empty when not changed
  double m_dWidth;             // asked for
  double m_dOldWidth;          // -1 when not read
  EntType m_nType;
};

class QUORCADSTD_EXPORT CAcEntRad {
 public:
  CAcEntRad();
  virtual ~CAcEntRad();
  CAcEntRad(const CAcEntRad&) = delete;
  CAcEntRad& operator=(const CAcEntRad&) = delete;

  // The blink id, or 0 when the name gives no object.
  int RadianceEnt(const ads_name name, int color, const char* lineType, double width,
                  unsigned long duration);
  // A selection set blinks member by member (last first) and gives 0; -1 when its length
  // cannot be read.
  int RadianceObj(const ads_name name, int isSelectionSet, int color, const char* lineType,
                  double width, unsigned long duration);
  void StopAllRadiance();
  static void RestoreEntProperty(CAcEntRadInfo info);
  // The new reference count of that entity's record (its index to index); 1 when none.
  int AddEntRef(const ads_name name, int& index);
  // Block reference, polyline or other, from the entity's type name.
  static CAcEntRadInfo::EntType GetEntType(const ads_name name);

  // ---- blinking highlight ----
  // The plug-in's one blinker.
  static CAcEntRad& The();
  // Ends the blink timer (the module is going).
  static void KillBlinkTimer();

  int m_nNextId = 1;
  double m_dFrequency = 3.0;  // blinks per second
  std::vector<CAcEntRadInfo> m_infos;
  AcTransaction* m_pTrans = nullptr;
};
