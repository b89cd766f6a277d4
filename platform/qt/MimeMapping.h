// The mapping between QMimeData, as drags, drops and the desktop's clipboard carry it, and the
// platform's data messages.
#pragma once

#include <memory>

class BMessage;
class QMimeData;

// The whole message, flattened; only this platform reads it.
inline constexpr const char* kMessageMimeType = "application/x-vnd.numilo-message";
// An archived object (a message of B_ARCHIVED_OBJECT, such as a view dragged by its handle),
// flattened: the same bytes as the message type, for hosts that take only archives.
inline constexpr const char* kArchivedObjectMimeType = "application/x-vnd.numilo-archived-object";
// The process that made the data: "host:pid".
inline constexpr const char* kSourceMimeType = "application/x-vnd.numilo-source";

// The flattened message and its source (and, for an archived object, the archive type), plus
// "text/plain" of B_MIME_TYPE as text/plain and "RGBColor" of B_RGB_COLOR_TYPE as
// application/x-color, for other programs.
std::unique_ptr<QMimeData> MimeDataFromMessage(const BMessage& message);
// The flattened message when the data carries one; else a B_MIME_DATA message with
// "text/plain" (B_MIME_TYPE, the UTF-8 text without NUL) and "RGBColor" (B_RGB_COLOR_TYPE,
// four bytes) for what the data holds; null when it holds none of these.
std::unique_ptr<BMessage> MessageFromMimeData(const QMimeData& data);
// True when MimeDataFromMessage made the data in this process.
bool IsFromThisProcess(const QMimeData& data);
