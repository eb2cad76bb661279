/*
 * Opens SDL2 at run time and fills a table of function pointers from it by name. loadSdl() runs
 * this once and hands every caller the same table, or null. It is all or nothing: one name not
 * found and no table is given out, so callers test a single pointer rather than each function.
 */
#include "frontend/sdl/SdlLibrary.h"

#include <dlfcn.h>

namespace seneschal {

namespace {

// Function is deduced from the table's member, so the cast takes its signature from SDL's header.
// Nothing checks that the name fits the member: a mismatched pair compiles and then calls through
// the wrong type.
template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool lookUpAll(void* library, SdlLibrary& sdl) {
    // The chain stops at the first missing name and leaves the later members null. A member added
    // to SdlLibrary needs its line here too, or it stays null although loading succeeds.
    return lookUp(library, "SDL_SetHint", sdl.SetHint) &&
           lookUp(library, "SDL_GetError", sdl.GetError) &&
           lookUp(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
           lookUp(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
           lookUp(library, "SDL_WasInit", sdl.WasInit) && lookUp(library, "SDL_Quit", sdl.Quit) &&
           lookUp(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
           lookUp(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
           lookUp(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
           lookUp(library, "SDL_LockAudioDevice", sdl.LockAudioDevice) &&
           lookUp(library, "SDL_UnlockAudioDevice", sdl.UnlockAudioDevice) &&
           lookUp(library, "SDL_GetCurrentVideoDriver", sdl.GetCurrentVideoDriver) &&
           lookUp(library, "SDL_CreateWindow", sdl.CreateWindow) &&
           lookUp(library, "SDL_DestroyWindow", sdl.DestroyWindow) &&
           lookUp(library, "SDL_SetWindowTitle", sdl.SetWindowTitle) &&
           lookUp(library, "SDL_SetWindowMinimumSize", sdl.SetWindowMinimumSize) &&
           lookUp(library, "SDL_SetWindowFullscreen", sdl.SetWindowFullscreen) &&
           lookUp(library, "SDL_GetWindowFlags", sdl.GetWindowFlags) &&
           lookUp(library, "SDL_GetWindowDisplayIndex", sdl.GetWindowDisplayIndex) &&
           lookUp(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds) &&
           lookUp(library, "SDL_GetWindowSurface", sdl.GetWindowSurface) &&
           lookUp(library, "SDL_UpdateWindowSurfaceRects", sdl.UpdateWindowSurfaceRects) &&
           lookUp(library, "SDL_CreateRGBSurfaceWithFormat", sdl.CreateRGBSurfaceWithFormat) &&
           lookUp(library, "SDL_FreeSurface", sdl.FreeSurface) &&
           lookUp(library, "SDL_UpperBlit", sdl.UpperBlit) &&
           lookUp(library, "SDL_LockSurface", sdl.LockSurface) &&
           lookUp(library, "SDL_UnlockSurface", sdl.UnlockSurface) &&
           lookUp(library, "SDL_MapRGB", sdl.MapRGB) &&
           lookUp(library, "SDL_WaitEventTimeout", sdl.WaitEventTimeout) &&
           lookUp(library, "SDL_PollEvent", sdl.PollEvent) &&
           lookUp(library, "SDL_PushEvent", sdl.PushEvent) &&
           lookUp(library, "SDL_StartTextInput", sdl.StartTextInput) &&
           lookUp(library, "SDL_StopTextInput", sdl.StopTextInput) &&
           lookUp(library, "SDL_GetModState", sdl.GetModState);
}

}  // namespace

const SdlLibrary* loadSdl() {
    // The static is initialized once, even when threads call together. A null result is kept as
    // well, so a failed load is not tried again in this run.
    static const SdlLibrary* const sdl = []() -> const SdlLibrary* {
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load
        // instead of a later call; RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        // Static, because the pointer returned below outlives the lambda.
        static SdlLibrary found;
        return lookUpAll(library, found) ? &found : nullptr;
    }();
    return sdl;
}

}  // namespace seneschal
