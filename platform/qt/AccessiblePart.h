// AccessiblePart: what every accessible part of a drawn view's widget has in common: no QObject
// and no children of its own, a text that cannot be set, and the widget's window and interface
// as its window and parent. AccessibleChild and AccessibleAnnouncement build on it.
#pragma once

#include <QAccessible>
#include <QWidget>

class AccessiblePart : public QAccessibleInterface {
public:
	bool isValid() const override { return true; }
	QObject* object() const override { return nullptr; }
	QWindow* window() const override { return Owner()->window()->windowHandle(); }
	QAccessibleInterface* childAt(int, int) const override { return nullptr; }
	QAccessibleInterface* parent() const override
	{
		return QAccessible::queryAccessibleInterface(Owner());
	}
	QAccessibleInterface* child(int) const override { return nullptr; }
	int childCount() const override { return 0; }
	int indexOfChild(const QAccessibleInterface*) const override { return -1; }
	void setText(QAccessible::Text, const QString&) override {}

protected:
	// The drawn view's widget the part belongs to.
	virtual QWidget* Owner() const = 0;
};
