// The SDL2_mixer runtime, loaded with dlopen at the first sound so that a program that plays
// nothing never loads audio code. Holds the few SDL and mixer entry points the player calls.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

struct MixerLibrary {
	decltype(&SDL_SetHint) SetHint = nullptr;
	decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
	decltype(&SDL_Quit) Quit = nullptr;
	decltype(&SDL_TLSCleanup) TLSCleanup = nullptr;
	decltype(&SDL_RWFromFile) RWFromFile = nullptr;
	decltype(&SDL_RWclose) RWclose = nullptr;
	decltype(&Mix_OpenAudio) OpenAudio = nullptr;
	decltype(&Mix_CloseAudio) CloseAudio = nullptr;
	decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
	decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
	decltype(&Mix_FreeChunk) FreeChunk = nullptr;
	decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
	decltype(&Mix_HaltChannel) HaltChannel = nullptr;
	decltype(&Mix_Playing) Playing = nullptr;
	decltype(&Mix_GroupOldest) GroupOldest = nullptr;

	// The library, loaded at the first call; null when it or one of its entry points is
	// missing. Never unloaded.
	static const MixerLibrary* Get();
};
