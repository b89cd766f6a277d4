// Work that no window's first frame needs (readying the audio device, say), held back until the
// first frame of the process is on the screen and then run on the GUI thread, so that it delays
// neither that frame nor a key.
#pragma once

#include <functional>

// Runs work on the GUI thread once the process's first frame has been shown: at once (posted)
// when it has been, and at once directly without a Qt application. Safe from any thread.
void RunAfterFirstFrame(std::function<void()> work);

// Called by the paint event of a view: a frame is being shown. The held work is posted, so it
// runs after the frame has reached the screen.
void FirstFrameShown();
