#pragma once
// Moves rich text between the codec's document and a QTextDocument: runs become
// character formats, paragraphs blocks, tables QTextTables, pictures images whose file
// bytes ride along in the image format so that they are written back unchanged.
#include <QFont>
#include <QTextDocument>
#include <QTextFormat>

#include <QTextImageFormat>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorRtf/RtfDocument.h"

namespace quorrich {

// Twips against pixels at 96 dots an inch.
constexpr double kTwipsPerPixel = 15.0;

// Custom properties of formats; Qt reserves everything below UserProperty for itself.
enum : int {
  kPropPictureBytes = 0x100000 + 1,  // QByteArray: the picture file as it came
  kPropPictureType = 0x100000 + 2,   // int: qrtf::RtfPictType
  kPropProtected = 0x100000 + 3,     // bool: the protected character effect
};

// Inserts the document at the cursor's place (the caller clears first to replace).
QUORCTRL_EXPORT void InsertDocument(QTextCursor& cursor, const qrtf::RtfDocument& doc);
// The whole document as the codec's model.
QUORCTRL_EXPORT qrtf::RtfDocument ToRtfDocument(const QTextDocument& doc);
// A picture as an image of the document (its bytes ride along); a format without a
// name when Qt cannot draw the picture.
QUORCTRL_EXPORT QTextImageFormat PictureFormat(QTextDocument* doc, const qrtf::RtfPicture& pic);

QUORCTRL_EXPORT QTextCharFormat ToQt(const qrtf::RtfCharFormat& f);
QUORCTRL_EXPORT qrtf::RtfCharFormat FromQt(const QTextCharFormat& q, const QFont& base);

}  // namespace quorrich
