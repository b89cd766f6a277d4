// Implemented: loading the SDL2_mixer runtime (and through it SDL2) once, on first use.
#include "platform/media/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

const char* const sMixerLibraryName = "libSDL2_mixer-2.0.so.0";
const char* const sAlsaLibraryName = "libasound.so.2";

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void DiscardAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

// ALSA reports every device it fails to open on standard error, and SDL tries it when no sound
// server answers: a machine without a sound card would print a screenful at the first sound.
// The library stays loaded, so SDL finds it with the handler already set.
void SilenceAlsa()
{
	void* alsa = dlopen(sAlsaLibraryName, RTLD_NOW | RTLD_LOCAL);
	if (alsa == nullptr)
		return;
	using SetHandler = int (*)(AlsaErrorHandler);
	if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
		setHandler(DiscardAlsaError);
}

template <typename Function> bool Resolve(void* handle, const char* name, Function& function)
{
	function = reinterpret_cast<Function>(dlsym(handle, name));
	return function != nullptr;
}

bool ResolveAll(void* handle, MixerLibrary& mixer)
{
	return Resolve(handle, "SDL_SetHint", mixer.SetHint) &&
	       Resolve(handle, "SDL_InitSubSystem", mixer.InitSubSystem) &&
	       Resolve(handle, "SDL_Quit", mixer.Quit) &&
	       Resolve(handle, "SDL_TLSCleanup", mixer.TLSCleanup) &&
	       Resolve(handle, "SDL_RWFromFile", mixer.RWFromFile) &&
	       Resolve(handle, "SDL_RWclose", mixer.RWclose) &&
	       Resolve(handle, "Mix_OpenAudio", mixer.OpenAudio) &&
	       Resolve(handle, "Mix_CloseAudio", mixer.CloseAudio) &&
	       Resolve(handle, "Mix_AllocateChannels", mixer.AllocateChannels) &&
	       Resolve(handle, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
	       Resolve(handle, "Mix_FreeChunk", mixer.FreeChunk) &&
	       Resolve(handle, "Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
	       Resolve(handle, "Mix_HaltChannel", mixer.HaltChannel) &&
	       Resolve(handle, "Mix_Playing", mixer.Playing) &&
	       Resolve(handle, "Mix_GroupOldest", mixer.GroupOldest);
}

} // namespace

const MixerLibrary* MixerLibrary::Get()
{
	static MixerLibrary sMixer;
	static bool sLoaded = false;
	static std::once_flag sOnce;
	std::call_once(sOnce, [] {
		SilenceAlsa();
		void* handle = dlopen(sMixerLibraryName, RTLD_NOW | RTLD_LOCAL);
		sLoaded = handle != nullptr && ResolveAll(handle, sMixer);
	});
	return sLoaded ? &sMixer : nullptr;
}
