// The text Qt shows for a button's, check box's or menu item's label.
#pragma once

#include <QString>

// Labels are shown as they are: an '&' marks no mnemonic.
inline QString LabelText(const char* label)
{
	return QString::fromUtf8(label).replace(QLatin1Char('&'), QLatin1String("&&"));
}
