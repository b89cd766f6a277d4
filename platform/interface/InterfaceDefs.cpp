// Implemented: ui_color from the application's palette, which the style and the desktop's
// theme set.
#include "platform/interface/InterfaceDefs.h"

#include <QApplication>
#include <QPalette>

rgb_color ui_color(color_which which)
{
	const QColor color = QApplication::palette().color(
	    which == B_PANEL_TEXT_COLOR ? QPalette::WindowText : QPalette::Window);
	return make_color(uint8(color.red()), uint8(color.green()), uint8(color.blue()),
	                  uint8(color.alpha()));
}
