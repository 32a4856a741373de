/*
 * Finds out in a throwaway child process whether the GL driver is a software one. The child opens
 * a hidden window, reads the renderer's name and sends one character back through a pipe. The
 * parent waits for that character and then for the child's exit; whatever goes wrong counts as not
 * software.
 */
#include "engine/platform/sdl/gl_probe.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace fretbloom::engine {

namespace {

// Run in the child: 's' for a software rasteriser, 'g' for anything else, '?' without GL.
char askGl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return '?';
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    void* address = context != nullptr ? SDL_GL_GetProcAddress("glGetString") : nullptr;
    if (address == nullptr) return '?';
    using GetString = const unsigned char* (*)(unsigned int);
    GetString getString = nullptr;
    // The pointer's bytes are copied because C++ does not guarantee a cast from an object pointer
    // to a function pointer.
    std::memcpy(&getString, &address, sizeof getString);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return '?';
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (renderer.find(software) != std::string::npos) return 's';
    }
    return 'g';
}

}  // namespace

bool glRendersOnTheCpu() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const char answer = askGl();
        (void)!write(fds[1], &answer, 1);
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies without answering ends the read with 0
    // bytes instead of blocking it forever.
    close(fds[1]);
    char answer = '?';
    if (read(fds[0], &answer, 1) != 1) answer = '?';
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return answer == 's';
}

}  // namespace fretbloom::engine
