// Implemented: the main screen's frame, from Qt's primary screen.
#include "platform/interface/BScreen.h"

#include <QGuiApplication>
#include <QScreen>

BScreen::BScreen(screen_id)
{
	const QScreen* screen = QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return;
	const QRect geometry = screen->geometry();
	fFrame = BRect(geometry.left(), geometry.top(), geometry.right(), geometry.bottom());
}
