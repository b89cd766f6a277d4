// Implemented: the offered types asked for once, then each type used read within the reader's
// bounds, the Latin-1 text type turned into UTF-8.
#include "platform/qt/SelectionMessage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/interface/GraphicsDefs.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/SelectionReader.h"

namespace {

// No message holds more: a longer selection could not be delivered, and is refused unread.
constexpr size_t kMostBytes = size_t(BMessage::kMaxFlattenedSize);

const char* const sColorTarget = "application/x-color";
const char* const sLatin1Target = "STRING";
// Preferred first.
const std::vector<std::string> sTextTargets = {"UTF8_STRING", "text/plain;charset=utf-8",
                                               "text/plain", sLatin1Target};

// Latin-1 bytes are the first 256 Unicode code points, so a byte below 0x80 stays as it is and the
// others become two bytes: 0xe9 gives 0xc3 0xa9.
std::string Utf8FromLatin1(const std::string& latin1)
{
	std::string utf8;
	utf8.reserve(latin1.size());
	for (const char c : latin1) {
		// Where char is signed, bytes from 0x80 up are negative and would pass the test below as
		// ASCII.
		const auto byte = static_cast<unsigned char>(c);
		if (byte < 0x80) {
			utf8 += c;
		} else {
			utf8 += static_cast<char>(0xc0 | (byte >> 6));
			utf8 += static_cast<char>(0x80 | (byte & 0x3f));
		}
	}
	return utf8;
}

// application/x-color is four 16-bit channels, red, green, blue, alpha.
std::optional<rgb_color> ColorFrom(const std::string& bytes)
{
	uint16 channels[4];
	// Fewer than eight bytes give no color; bytes past the eighth are ignored.
	if (bytes.size() < sizeof(channels))
		return std::nullopt;
	std::memcpy(channels, bytes.data(), sizeof(channels));
	// The high byte of each channel is kept: 0x80ff becomes 0x80.
	return make_color(uint8(channels[0] >> 8), uint8(channels[1] >> 8), uint8(channels[2] >> 8),
	                  uint8(channels[3] >> 8));
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

BMessage MessageFromSelection(SelectionReader& reader, const char* selection)
{
	std::vector<std::string> wanted = {kMessageMimeType, sColorTarget};
	wanted.insert(wanted.end(), sTextTargets.begin(), sTextTargets.end());
	const std::optional<std::vector<std::string>> offered = reader.Offered(selection, wanted);
	if (!offered)
		return BMessage();
	BMessage content(B_MIME_DATA);
	// A flattened message that unflattens is the whole answer: color and text are then not read.
	if (Contains(*offered, kMessageMimeType)) {
		const std::optional<std::string> flattened =
		    reader.Read(selection, kMessageMimeType, kMostBytes);
		// A failed read ends the whole answer with no fields, which DropMessage takes for no drop;
		// the owner is not asked for the other types.
		if (!flattened)
			return BMessage();
		if (content.Unflatten(flattened->data(), ssize_t(flattened->size())) == B_OK)
			return content;
		// Starts afresh, so that nothing a failed Unflatten left can mix with the color and text.
		content = BMessage(B_MIME_DATA);
	}
	if (Contains(*offered, sColorTarget)) {
		const std::optional<std::string> bytes = reader.Read(selection, sColorTarget, 64);
		if (!bytes)
			return BMessage();
		if (const std::optional<rgb_color> color = ColorFrom(*bytes))
			content.AddData("RGBColor", B_RGB_COLOR_TYPE, &*color, sizeof(*color));
	}
	for (const std::string& target : sTextTargets) {
		if (!Contains(*offered, target))
			continue;
		std::optional<std::string> text = reader.Read(selection, target, kMostBytes);
		// Keeps a color that was read before; without one the message has no fields.
		if (!text)
			return content;
		if (target == sLatin1Target)
			text = Utf8FromLatin1(*text);
		// The field has the same name whichever target gave the text, and the less preferred
		// targets stay unread.
		content.AddData("text/plain", B_MIME_TYPE, text->data(), ssize_t(text->size()));
		break;
	}
	return content;
}

