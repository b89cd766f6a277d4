// Implemented: play_sound on the process's sound player, and its preparation after the first
// frame.
#include "platform/media/PlaySound.h"

#include "platform/media/SoundPlayer.h"
#include "platform/qt/AfterFirstFrame.h"
#include "platform/storage/entry_ref.h"

#include <string>
#include <vector>

// Hands sound files to the one SoundPlayer: a sound to play goes straight there and the player's
// status comes back unchanged, while sounds to prepare are first reduced to a list of paths and
// passed on after the first frame.
status_t play_sound(const entry_ref* soundRef, bool mix, bool queue, bool background)
{
	if (soundRef == nullptr || !soundRef->IsSet())
		return B_BAD_VALUE;
	return SoundPlayer::Default().Play(soundRef->Path(), mix, queue, background);
}

void prepare_sound_output(const entry_ref* sounds, int32 count)
{
	// Paths are copied out now because the lambda runs later, when the caller's array may be gone.
	std::vector<std::string> paths;
	for (int32 i = 0; sounds != nullptr && i < count; i++) {
		if (sounds[i].IsSet())
			paths.emplace_back(sounds[i].Path());
	}
	RunAfterFirstFrame([paths = std::move(paths)]() mutable {
		SoundPlayer::Default().PrepareInBackground(std::move(paths));
	});
}
