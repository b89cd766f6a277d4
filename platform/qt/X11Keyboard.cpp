// Implemented: a probe of the X11 display's keyboard (the extension, the modifiers of Num Lock
// and Scroll Lock, the Scroll Lock indicator, whether the server is Xwayland) sent ahead and
// read at first use; the modifier state; setting the lock keys (not on Xwayland).
#include "platform/qt/X11Keyboard.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/interface/KeyboardLocks.h"
#include "platform/qt/AfterFirstFrame.h"
#include "platform/qt/XkbRequests.h"

namespace {

// What the keyboard extension needs to know about one display, found at first use.
struct X11Keyboard {
	xcb_connection_t* connection = nullptr;
	bool available = false;
	bool xwayland = false;
	uint8_t numLockMask = 0;
	uint8_t scrollLockMask = 0; // 0 when no modifier carries Scroll Lock
	xcb_atom_t scrollLockIndicator = XCB_ATOM_NONE;
};

// xcb's replies are malloc'ed, for the caller to free.
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> Owned(Reply* reply)
{
	return ReplyPointer<Reply>(reply, &std::free);
}

QGuiApplication* GuiApplication()
{
	return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// Qt's own connection to the X server, used only on the GUI thread, as Qt uses it.
xcb_connection_t* QtX11Connection()
{
	QGuiApplication* application = GuiApplication();
	if (application == nullptr || QThread::currentThread() != application->thread() ||
	    QGuiApplication::platformName() != QLatin1String("xcb"))
		return nullptr;
	auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
	return x11 != nullptr ? x11->connection() : nullptr;
}

// Qt names its screens on X11 after the server's RandR outputs, which Xwayland names
// XWAYLAND0, XWAYLAND1, ...
bool HasXwaylandOutput()
{
	const QList<QScreen*> screens = QGuiApplication::screens();
	return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
		return screen->name().startsWith(QLatin1String("XWAYLAND"));
	});
}

// The modifier bits of the keys whose symbols include keysym, from the core keyboard and
// modifier mappings (which the server keeps in step with the keyboard extension's map).
uint8_t ModifiersOf(xcb_keysym_t keysym, const xcb_get_keyboard_mapping_reply_t& keys,
                    xcb_keycode_t firstKeycode, const xcb_get_modifier_mapping_reply_t& modifiers)
{
	const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(&keys);
	const int symbolCount = xcb_get_keyboard_mapping_keysyms_length(&keys);
	const int perKey = keys.keysyms_per_keycode;
	const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(&modifiers);
	const int perModifier = modifiers.keycodes_per_modifier;
	uint8_t mask = 0;
	for (int index = 0; perKey > 0 && index < symbolCount; ++index) {
		if (symbols[index] != keysym)
			continue;
		const xcb_keycode_t keycode = firstKeycode + index / perKey;
		for (int modifier = 0; modifier < 8; ++modifier) {
			for (int slot = 0; slot < perModifier; ++slot) {
				if (modifierKeys[modifier * perModifier + slot] == keycode)
					mask |= 1 << modifier;
			}
		}
	}
	return mask;
}

// The probe's requests, sent and not yet answered. All go out at once, so that the probe waits
// for the server once, or not at all when they were sent ahead.
struct SentProbe {
	xcb_connection_t* connection = nullptr;
	bool extensionPresent = false;
	unsigned int use = 0;
	xcb_get_keyboard_mapping_cookie_t keys = {};
	xcb_get_modifier_mapping_cookie_t modifiers = {};
	xcb_intern_atom_cookie_t indicator = {};
	xcb_query_extension_cookie_t xwayland = {};
};

// Newer Xwayland servers announce themselves by an extension of this name.
constexpr char kXwaylandExtension[] = "XWAYLAND";

SentProbe SendProbe(xcb_connection_t* connection)
{
	SentProbe sent;
	sent.connection = connection;
	sent.extensionPresent = XkbRequestsExtensionPresent(connection);
	if (!sent.extensionPresent)
		return sent;
	const xcb_setup_t* setup = xcb_get_setup(connection);
	sent.use = XkbRequestsSendUseExtension(connection);
	sent.keys = xcb_get_keyboard_mapping(connection, setup->min_keycode,
	                                     setup->max_keycode - setup->min_keycode + 1);
	sent.modifiers = xcb_get_modifier_mapping(connection);
	static const char kIndicatorName[] = "Scroll Lock";
	sent.indicator = xcb_intern_atom(connection, 0, std::strlen(kIndicatorName), kIndicatorName);
	sent.xwayland =
	    xcb_query_extension(connection, std::strlen(kXwaylandExtension), kXwaylandExtension);
	xcb_flush(connection);
	return sent;
}

X11Keyboard ReadProbe(const SentProbe& sent)
{
	X11Keyboard keyboard;
	keyboard.connection = sent.connection;
	if (!sent.extensionPresent)
		return keyboard;
	xcb_connection_t* connection = sent.connection;
	const bool supported = XkbRequestsReadUseExtension(connection, sent.use);
	const auto keysReply = Owned(xcb_get_keyboard_mapping_reply(connection, sent.keys, nullptr));
	const auto modifiersReply =
	    Owned(xcb_get_modifier_mapping_reply(connection, sent.modifiers, nullptr));
	const auto indicatorReply = Owned(xcb_intern_atom_reply(connection, sent.indicator, nullptr));
	const auto xwaylandReply = Owned(xcb_query_extension_reply(connection, sent.xwayland, nullptr));
	if (!supported || !keysReply || !modifiersReply || !indicatorReply)
		return keyboard;
	const xcb_keycode_t firstKeycode = xcb_get_setup(connection)->min_keycode;
	keyboard.available = true;
	keyboard.xwayland = (xwaylandReply && xwaylandReply->present) || HasXwaylandOutput();
	keyboard.numLockMask = ModifiersOf(XK_Num_Lock, *keysReply, firstKeycode, *modifiersReply);
	keyboard.scrollLockMask =
	    ModifiersOf(XK_Scroll_Lock, *keysReply, firstKeycode, *modifiersReply);
	keyboard.scrollLockIndicator = indicatorReply->atom;
	return keyboard;
}

// The display's keyboard as last probed, and the probe sent ahead and not yet read, if any.
X11Keyboard sKeyboard;
std::optional<SentProbe> sSentAhead;

// The keyboard of Qt's X11 display, or null where the display is not X11.
const X11Keyboard* Keyboard()
{
	xcb_connection_t* connection = QtX11Connection();
	if (connection == nullptr)
		return nullptr;
	if (sKeyboard.connection != connection) {
		const bool sentAhead = sSentAhead && sSentAhead->connection == connection;
		sKeyboard = ReadProbe(sentAhead ? *sSentAhead : SendProbe(connection));
		sSentAhead.reset();
	}
	return sKeyboard.available ? &sKeyboard : nullptr;
}

uint32 HeldKeys(uint8_t mods)
{
	uint32 keys = 0;
	if (mods & XCB_MOD_MASK_SHIFT)
		keys |= B_SHIFT_KEY;
	if (mods & XCB_MOD_MASK_CONTROL)
		keys |= B_CONTROL_KEY;
	if (mods & XCB_MOD_MASK_1)
		keys |= B_COMMAND_KEY;
	if (mods & XCB_MOD_MASK_4)
		keys |= B_OPTION_KEY;
	return keys;
}

uint32 LockKeys(const X11Keyboard& keyboard, uint8_t locked, bool scrollLockIndicatorOn)
{
	uint32 keys = 0;
	if (locked & XCB_MOD_MASK_LOCK)
		keys |= B_CAPS_LOCK;
	if (keyboard.numLockMask != 0 && (locked & keyboard.numLockMask))
		keys |= B_NUM_LOCK;
	const bool scrollLock = keyboard.scrollLockMask == 0 ? scrollLockIndicatorOn
	                                                     : (locked & keyboard.scrollLockMask) != 0;
	if (scrollLock)
		keys |= B_SCROLL_LOCK;
	return keys;
}

} // namespace

std::optional<uint32> X11KeyboardModifiers()
{
	const X11Keyboard* keyboard = Keyboard();
	if (keyboard == nullptr || keyboard->xwayland)
		return std::nullopt;
	xcb_connection_t* connection = keyboard->connection;
	const unsigned int state = XkbRequestsSendGetState(connection);
	// Most keymaps tie Scroll Lock to no modifier, only to its indicator, which is asked for in
	// the same wait.
	const bool scrollLockByIndicator = keyboard->scrollLockMask == 0;
	const unsigned int indicator =
	    scrollLockByIndicator
	        ? XkbRequestsSendGetIndicator(connection, keyboard->scrollLockIndicator)
	        : 0;
	XkbModifierState mods = {};
	const bool stateRead = XkbRequestsReadState(connection, state, &mods);
	const bool indicatorOn =
	    scrollLockByIndicator && XkbRequestsReadIndicatorOn(connection, indicator);
	if (!stateRead)
		return 0;
	return HeldKeys(mods.held | mods.latched) | LockKeys(*keyboard, mods.locked, indicatorOn);
}

bool SetX11KeyboardLocks(uint32 locks)
{
	const X11Keyboard* keyboard = Keyboard();
	if (keyboard == nullptr || keyboard->xwayland)
		return false;
	const uint8_t affect = XCB_MOD_MASK_LOCK | keyboard->numLockMask | keyboard->scrollLockMask;
	uint8_t values = 0;
	if (locks & B_CAPS_LOCK)
		values |= XCB_MOD_MASK_LOCK;
	if (locks & B_NUM_LOCK)
		values |= keyboard->numLockMask;
	if (locks & B_SCROLL_LOCK)
		values |= keyboard->scrollLockMask;
	XkbRequestsLockModifiers(keyboard->connection, affect, values);
	// Most keymaps tie Scroll Lock to no modifier, only to its indicator.
	if (keyboard->scrollLockMask == 0)
		XkbRequestsSetIndicator(keyboard->connection, keyboard->scrollLockIndicator,
		                        (locks & B_SCROLL_LOCK) != 0);
	xcb_flush(keyboard->connection);
	return true;
}

// The answers are read at the first use, or else after the first frame, so that they do not
// stay queued on the connection. A new application probes its own display.
void PrepareX11Keyboard()
{
	xcb_connection_t* connection = QtX11Connection();
	if (connection == nullptr || sKeyboard.connection == connection)
		return;
	sSentAhead = SendProbe(connection);
	QObject::connect(GuiApplication(), &QObject::destroyed, [] {
		sSentAhead.reset();
		sKeyboard = X11Keyboard{};
	});
	RunAfterFirstFrame([] { Keyboard(); });
}
