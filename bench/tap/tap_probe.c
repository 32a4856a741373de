// Preloaded into the desktop game (LD_PRELOAD) by bench/run to time a tap from the inside:
// when the game reads a button press, when it asks SDL_mixer to play, and when the first
// audio callback that mixes that sound has finished. Each line is "<what> <CLOCK_MONOTONIC
// ns> [seq]", appended to $FB_TAP_LOG; the tap driver pairs them with its own presses.

#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

// Wraps SDL and SDL_mixer functions under their own names: each wrapper calls the real function
// found by dlsym and logs what it saw. A successful play raises g_playSeq, and the wrapped audio
// callback logs a line when it has finished a buffer that began with a new number, which ties
// plays to buffers. Both depend on SDL_OpenAudioDevice having passed through here, since that call
// captures the real callback and the device id used for locking.
static int g_log = -1;
static SDL_AudioCallback g_realCallback;
static SDL_AudioDeviceID g_device;
static atomic_uint_fast64_t g_playSeq;
static uint_fast64_t g_mixedSeq;  // audio thread only

static uint64_t nowNanos(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

static void logLine(const char* what, uint64_t t, uint64_t a, uint64_t b) {
    // The log is opened at the first event; without FB_TAP_LOG nothing is written and the wrappers
    // still pass their calls on.
    if (g_log < 0) {
        const char* path = getenv("FB_TAP_LOG");
        if (path == NULL) return;
        g_log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (g_log < 0) return;
    }
    char line[96];
    const int n = snprintf(line, sizeof line, "%s %llu %llu %llu\n", what, (unsigned long long)t,
                           (unsigned long long)a, (unsigned long long)b);
    // One write per line on an O_APPEND file, so a line goes to the end and not over one from
    // another thread.
    if (n > 0) (void)!write(g_log, line, (size_t)n);
}

static void* real(const char* name) {
    // RTLD_NEXT searches only the objects after this one; a default lookup could find the wrapper
    // again and recurse without end.
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        fprintf(stderr, "tap_probe: %s not found\n", name);
        abort();
    }
    return f;
}

static void probeCallback(void* userdata, Uint8* stream, int len) {
    // Read before mixing, so the buffer is credited only with plays that had already started.
    const uint_fast64_t seq = atomic_load(&g_playSeq);
    g_realCallback(userdata, stream, len);
    const uint64_t t = nowNanos();
    if (seq != g_mixedSeq) {
        g_mixedSeq = seq;
        logLine("mixed", t, seq, (uint64_t)len);
    }
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed) {
    typedef SDL_AudioDeviceID (*Fn)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static Fn fn;
    if (fn == NULL) fn = (Fn)real("SDL_OpenAudioDevice");
    // The caller's spec is const, so the callback is swapped in a copy. Capture devices, and
    // devices without a callback, pass unchanged.
    SDL_AudioSpec wanted = *desired;
    if (!iscapture && wanted.callback != NULL) {
        g_realCallback = wanted.callback;
        wanted.callback = probeCallback;
    }
    const SDL_AudioDeviceID id = fn(device, iscapture, &wanted, obtained, allowed);
    if (!iscapture && id != 0) {
        g_device = id;
        const SDL_AudioSpec* got = obtained != NULL ? obtained : &wanted;
        logLine("device", nowNanos(), (uint64_t)got->freq, (uint64_t)got->samples);
    }
    return id;
}

// The play and the sequence number change under the device lock, so a callback sees both or
// neither.
static int playLocked(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    typedef int (*Fn)(int, Mix_Chunk*, int, int);
    static Fn fn;
    if (fn == NULL) fn = (Fn)real("Mix_PlayChannelTimed");
    if (g_device != 0) SDL_LockAudioDevice(g_device);
    const int ch = fn(channel, chunk, loops, ticks);
    uint_fast64_t seq = 0;
    // Stamped under the lock, so the callback that mixes this sound finishes later than t.
    const uint64_t t = nowNanos();
    // The add returns the old value, so + 1 makes the first play number 1, distinct from the
    // initial g_mixedSeq of 0. A failed play takes no number.
    if (ch >= 0) seq = atomic_fetch_add(&g_playSeq, 1) + 1;
    if (g_device != 0) SDL_UnlockAudioDevice(g_device);
    // Logged after unlocking, so the file write does not hold up the audio thread. The mixed line
    // may therefore reach the file before this one.
    if (ch >= 0) logLine("play", t, seq, 0);
    return ch;
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    return playLocked(channel, chunk, loops, ticks);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    // Ticks of -1 set no time limit.
    return playLocked(channel, chunk, loops, -1);
}

static void noteEvent(int got, const SDL_Event* event) {
    // SDL accepts a null event as a mere query whether one is pending, so nothing was read then.
    if (got > 0 && event != NULL && event->type == SDL_MOUSEBUTTONDOWN) {
        logLine("read", nowNanos(), 0, 0);
    }
}

int SDL_PollEvent(SDL_Event* event) {
    typedef int (*Fn)(SDL_Event*);
    static Fn fn;
    if (fn == NULL) fn = (Fn)real("SDL_PollEvent");
    const int got = fn(event);
    noteEvent(got, event);
    return got;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    typedef int (*Fn)(SDL_Event*, int);
    static Fn fn;
    if (fn == NULL) fn = (Fn)real("SDL_WaitEventTimeout");
    const int got = fn(event, timeout);
    noteEvent(got, event);
    return got;
}

int SDL_WaitEvent(SDL_Event* event) {
    typedef int (*Fn)(SDL_Event*);
    static Fn fn;
    if (fn == NULL) fn = (Fn)real("SDL_WaitEvent");
    const int got = fn(event);
    noteEvent(got, event);
    return got;
}
