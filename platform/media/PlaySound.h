// Plays a sound file (AIFF, or WAVE) on the default audio device. Nothing audio is loaded until
// the first sound or prepare_sound_output: either loads the mixer and opens the device. Without
// a device, or with a file that cannot be read or decoded, play_sound fails quietly: it returns
// an error and plays nothing, and after a device failed to open it does not try again.
#pragma once

#include "platform/support/SupportDefs.h"

struct entry_ref;

// The three switches:
//  - mix: on, the sound plays together with the sounds already playing; off, the sounds
//    playing now are stopped and those waiting in the queue dropped, and it plays alone.
//  - queue: on, the sound waits until every sound playing or queued before it has finished,
//    then starts (mix does not matter then); off, it starts at once.
//  - background: on, play_sound returns as soon as the sound was started or queued; off, it
//    returns once the sound has started: a queued one is waited for until the sounds before it
//    have finished (or it was dropped). It never waits for the sound itself to end, so that a
//    caller on a window's thread goes on drawing while it plays.
// Returns B_OK when the sound was started or queued; B_ERROR without a usable audio device,
// B_ENTRY_NOT_FOUND for a file that cannot be opened, B_BAD_DATA for one that cannot be decoded,
// B_BAD_VALUE for a null or unset reference. Safe to call from any thread.
status_t play_sound(const entry_ref* soundRef, bool mix, bool queue, bool background);

// Readies the sound output for a program that is about to play sounds: once the process's first
// frame is on the screen, loads the mixer and opens the audio device on a thread of its own, so
// that neither the first frame nor the first play_sound waits for them (a play_sound while they
// are being readied waits for the rest). The count sounds given, those the program is about to
// play, are decoded there too and kept as play_sound keeps what it plays, so that their first
// play costs what a later one does. Returns at once. Without a device it fails quietly, as
// play_sound does; after that it does nothing, and once the device is open it only decodes.
void prepare_sound_output(const entry_ref* sounds = nullptr, int32 count = 0);
