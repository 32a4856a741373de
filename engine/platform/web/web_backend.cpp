/*
 * Passes drawing to the GLES2 renderer and sound to the browser's fb_audio functions. The
 * constructor's fb_audio_init decides m_audio; when it is false, playing, stopping and pausing do
 * nothing and the queries answer false, so the game runs on in silence.
 */
#include "engine/platform/web/web_backend.h"

#include "engine/image.h"
#include "engine/platform/web/browser.h"
#include "engine/trace.h"

namespace fretbloom::engine {

WebBackend::WebBackend() {
    m_audio = fb_audio_init() != 0;
    if (!m_audio) note("sound: this browser has no Web Audio; running silent");
}

void WebBackend::endFrame() {
    m_renderer.endFrame();
    // The browser presents the canvas when control returns to it.
    glFlush();
}

bool WebBackend::playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                           float gain) {
    // False when sound is off or fb_audio_play returned 0; in the first case && skips the browser
    // call.
    return m_audio && fb_audio_play(id, path.c_str(), loop ? 1 : 0, pitch, pan, gain) != 0;
}

void WebBackend::preloadSound(const std::string& path) {
    if (m_audio) fb_audio_preload(path.c_str());
}

void WebBackend::stopSound(int id) {
    if (m_audio) fb_audio_stop(id);
}

void WebBackend::stopAllSounds() {
    if (m_audio) fb_audio_stop_all();
}

void WebBackend::pauseAllSounds() {
    if (m_audio) fb_audio_pause_all();
}

void WebBackend::resumeAllSounds() {
    if (m_audio) fb_audio_resume_all();
}

bool WebBackend::isSoundPlaying(int id) const {
    return m_audio && fb_audio_is_playing(id) != 0;
}

void WebBackend::reportSoundFailures() {
    char path[1024];
    // Each call takes one failed path into the buffer; 0 ends the loop.
    while (fb_audio_take_failure(path, sizeof path) != 0) {
        note("sound: cannot decode \"%s\"; silent", path);
    }
}

}  // namespace fretbloom::engine
