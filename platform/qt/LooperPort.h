// LooperPort: the QObject that carries a looper's posted messages through Qt's event queue and
// holds back those that arrive while the looper is inside a dispatch.
#pragma once

#include <QEvent>
#include <QObject>

#include <deque>
#include <memory>

#include "platform/app/BMessage.h"

class BHandler;
class BLooper;

class LooperPort : public QObject {
public:
	explicit LooperPort(BLooper* looper);

	// Safe from any thread.
	void Post(const BMessage& message, BHandler* handler);
	// Called when the looper's outermost dispatch returns: posts again what was held back.
	void ReleaseHeldBack();

protected:
	bool event(QEvent* event) override;

private:
	struct Posted {
		std::unique_ptr<BMessage> message;
		BHandler* handler;
	};
	class MessageEvent;

	void Deliver(Posted posted);

	BLooper* fLooper;
	std::deque<Posted> fHeldBack;
};
