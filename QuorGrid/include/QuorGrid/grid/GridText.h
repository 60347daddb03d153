#pragma once
// Text, time and geometry work the grid does without linking Qt: a run without a
// window maps no Qt library. Each gives what the Qt call it replaces gives; inputs that
// standard C++ cannot treat the same way (malformed UTF-8, lone surrogates, years
// before 1 or after 9999) go to the graphics library, which asks Qt.
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>

#include "QuorGrid/QuorGridExport.h"

namespace gridtext {

// Whether the process has a Qt application object. Read from Qt Core's own variable
// when that library is loaded, so a process without Qt never loads it for the answer.
QUORGRID_EXPORT bool HasApplication();

// UTF-8 to UTF-16 and back as QString::fromUtf8 and QString::toStdString convert.
QUORGRID_EXPORT std::u16string Utf16(const std::string& text);
QUORGRID_EXPORT std::string Utf8(const std::u16string& text);
// The strict conversions behind them: false (and *out unspecified) where the input is
// not well formed (or, for UTF-8, starts with a byte order mark, which Qt drops).
QUORGRID_EXPORT bool DecodeUtf8(const std::string& text, std::u16string* out);
QUORGRID_EXPORT bool EncodeUtf8(const std::u16string& text, std::string* out);

// QRect::contains(point): the edges belong to the rectangle, whichever way it faces.
QUORGRID_EXPORT bool RectHolds(const QRect& rect, const QPoint& pt);

// Seconds since 1970 now, and a moment as local "HH:mm:ss" or "dd/MM/yyyy".
QUORGRID_EXPORT int64_t SecondsNow();
enum class TimeText { Time, Date };
QUORGRID_EXPORT std::string LocalTimeText(int64_t seconds, TimeText which);

}  // namespace gridtext
