/*
 * Plays sound files through SDL_mixer channels, decoding each file once into a cache of chunks. A
 * loader thread decodes preloaded files in the background, while play() decodes on the spot what
 * was never queued. m_mutex guards what the two threads share: the queue, the chunks, their errors
 * and the byte count. Channel ownership and pause state are not touched by the loader and are used
 * without the lock. open() must succeed before anything plays, and close() undoes it in an order
 * that lets no thread use freed data.
 */
#include "engine/platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/platform/sdl/mix_limiter.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {

// Without a sound card alsa-lib prints a page of probing to stderr; the one line we log
// says all of it.
class QuietStderr {
  public:
    // Redirects the file descriptor itself, so output written by C libraries is caught too. The
    // flush first sends text already buffered to the real stderr. If dup fails, nothing is
    // redirected and the destructor has nothing to restore.
    QuietStderr() {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
        if (devnull >= 0) ::close(devnull);
    }
    ~QuietStderr() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int m_saved = -1;
};

}  // namespace

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::open() {
    if (m_open) return true;
    auto quiet = std::make_unique<QuietStderr>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // stderr is restored before logging, so the message is not lost should it go there.
        quiet.reset();
        note("sound: no audio device (SDL: %s); running silent", SDL_GetError());
        return false;
    }
    const bool mp3 = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    // Copied now, since opening the device may replace the library's error text. A missing MP3
    // decoder does not stop the device from opening.
    const std::string mp3Error = mp3 ? std::string() : std::string(Mix_GetError());
    const int opened = Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0);
    quiet.reset();
    if (!mp3)
        note("sound: no MP3 decoder (SDL_mixer: %s); MP3 files stay silent", mp3Error.c_str());
    if (opened != 0) {
        note("sound: no audio device (SDL_mixer: %s); running silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int channels = Mix_AllocateChannels(kMinChannels);
    // One owner id per channel; 0 means the channel has had no sound yet.
    m_owner.assign(static_cast<std::size_t>(channels), 0);
    int rate = kFrequency;
    Uint16 format = 0;
    int outChannels = 0;
    Mix_QuerySpec(&rate, &format, &outChannels);
    // The limiter works on 16-bit samples. With another format it stays unset, and play() then
    // mixes without the headroom cut.
    if (format == AUDIO_S16SYS) {
        m_limiter = std::make_unique<MixLimiter>(rate);
        m_outChannels = outChannels;
        // The limiter and channel count are set before this call because the callback may run on
        // the audio thread at once. A stereo buffer of 4096 bytes makes 1024 frames.
        Mix_SetPostMix(
            [](void* self, Uint8* stream, int len) {
                auto* audio = static_cast<SdlAudio*>(self);
                const auto frames =
                    static_cast<std::size_t>(len) /
                    (sizeof(std::int16_t) * static_cast<std::size_t>(audio->m_outChannels));
                audio->m_limiter->process(reinterpret_cast<std::int16_t*>(stream), frames,
                                          audio->m_outChannels);
            },
            this);
    }
    m_open = true;
    return true;
}

void SdlAudio::close() {
    if (!m_open) return;
    // The loader goes first, as it still decodes and writes to the cache. Channels are halted
    // before their chunks are freed, and the callback is removed before the limiter it uses is
    // destroyed.
    stopLoader();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [path, chunk] : m_chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    m_chunks.clear();
    m_cachedBytes = 0;
    m_owner.clear();
    m_channelOf.clear();
    m_paused.clear();
    Mix_CloseAudio();
    m_limiter.reset();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

// Returns the decoded file, or null if it cannot be decoded. Failures stay in the cache as null
// entries, so a bad file is neither decoded nor logged again on each play.
Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    std::unique_lock lock(m_mutex);
    // A file that is queued or being decoded is waited for, not decoded twice. The wait also
    // covers the files queued ahead of it.
    m_changed.wait(lock, [&] { return !pending(path); });
    if (auto it = m_chunks.find(path); it != m_chunks.end()) {
        if (auto error = m_loadErrors.find(path); error != m_loadErrors.end()) {
            note("sound: cannot decode \"%s\" (%s); silent", path.c_str(), error->second.c_str());
            m_loadErrors.erase(error);
        }
        return it->second;
    }
    // Trimming comes before the decode: the new chunk is not on a channel yet, so a later trim
    // could free it before it plays. The cache can therefore exceed the budget by the newest file.
    if (m_cachedBytes > kCacheBudget) trimCache();
    // Decoding is slow, so the lock is released to let the loader carry on.
    lock.unlock();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        note("sound: cannot decode \"%s\" (%s); silent", path.c_str(), Mix_GetError());
    }
    lock.lock();
    if (chunk != nullptr) m_cachedBytes += chunk->alen;
    m_chunks.emplace(path, chunk);
    return chunk;
}

// The caller must hold m_mutex.
bool SdlAudio::pending(const std::string& path) const {
    return m_decoding == path || std::find(m_queue.begin(), m_queue.end(), path) != m_queue.end();
}

void SdlAudio::preload(const std::string& path) {
    if (!m_open) return;
    std::lock_guard lock(m_mutex);
    if (m_chunks.count(path) != 0 || pending(path)) return;
    m_queue.push_back(path);
    // The thread starts with the first preload and then serves later ones until stopLoader().
    if (!m_loader.joinable()) m_loader = std::thread([this] { loaderLoop(); });
    m_changed.notify_all();
}

void SdlAudio::loaderLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopLoader || !m_queue.empty(); });
        if (m_stopLoader) return;
        // Set under the same lock that pops the queue, so pending() sees no gap between queued and
        // decoding.
        m_decoding = m_queue.front();
        m_queue.pop_front();
        const std::string path = m_decoding;
        lock.unlock();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        const std::string error = chunk == nullptr ? Mix_GetError() : "";
        lock.lock();
        // The log belongs to the main thread: a failure is said when the file is played.
        if (chunk == nullptr) m_loadErrors[path] = error;
        if (chunk != nullptr) m_cachedBytes += chunk->alen;
        m_chunks.emplace(path, chunk);
        // Cleared only once the result is in m_chunks, so a thread waiting in chunkFor() finds the
        // entry when it wakes.
        m_decoding.clear();
        m_changed.notify_all();
    }
}

void SdlAudio::stopLoader() {
    {
        // The flag changes under the lock, so the loader cannot miss it between testing its
        // condition and going to sleep. Files still queued are dropped.
        std::lock_guard lock(m_mutex);
        m_stopLoader = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    // A decode in progress is finished first, so this can block for as long as one file takes.
    if (m_loader.joinable()) m_loader.join();
    // Reset so that a preload after reopening can start a new loader.
    m_stopLoader = false;
}

void SdlAudio::keep(const std::vector<std::string>& paths) {
    if (!m_open) return;
    std::lock_guard lock(m_mutex);
    trimCache({paths.begin(), paths.end()});
}

std::size_t SdlAudio::cachedFiles() {
    std::lock_guard lock(m_mutex);
    return m_chunks.size();
}

// Frees decoded chunks that are neither named in keep nor on a playing channel. The caller holds
// m_mutex. Null entries stay and cost no bytes.
void SdlAudio::trimCache(const std::set<std::string>& keep) {
    std::set<Mix_Chunk*> busy;
    for (int ch = 0; ch < channels(); ++ch) {
        // SDL_mixer counts a paused channel as playing, so paused sounds keep their chunks too.
        if (Mix_Playing(ch) != 0) busy.insert(Mix_GetChunk(ch));
    }
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        Mix_Chunk* chunk = it->second;
        if (chunk != nullptr && busy.count(chunk) == 0 && keep.count(it->first) == 0) {
            m_cachedBytes -= chunk->alen;
            Mix_FreeChunk(chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives an idle channel, or the first of the new ones after doubling their number up to
// kMaxChannels. At the limit with all busy it gives -1; no running sound is cut off.
int SdlAudio::freeChannel() {
    for (int ch = 0; ch < channels(); ++ch) {
        if (Mix_Playing(ch) == 0) return ch;
    }
    if (channels() >= kMaxChannels) return -1;
    const int first = channels();
    const int now = Mix_AllocateChannels(std::min(kMaxChannels, first * 2));
    // m_owner must grow along with the channels, because play() indexes it by channel number.
    m_owner.resize(static_cast<std::size_t>(now), 0);
    return now > first ? first : -1;
}

bool SdlAudio::play(int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) {
    if (!m_open) return false;
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) return false;
    const int ch = freeChannel();
    if (ch < 0) {
        note("sound: all %d channels busy; \"%s\" dropped", channels(), path.c_str());
        return false;
    }
    if (pitch != 1.0f && !m_warnedPitch) {
        note("sound: pitch %g is played at 1 (SDL_mixer has no pitch shift)",
             static_cast<double>(pitch));
        m_warnedPitch = true;
    }
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, while pan 0 leaves
    // both at 255.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    // Mixed below its level when the limiter will make it up (see mix_limiter.h).
    const float headroom = m_limiter ? MixLimiter::kHeadroom : 1.0f;
    // Full gain with the limiter is 128 / 3, rounded to 43 of SDL_mixer's 128 steps.
    Mix_Volume(ch, static_cast<int>(
                       std::lround(std::clamp(gain, 0.0f, 1.0f) * headroom * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        note("sound: cannot play \"%s\" (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    // The channel's former sound has ended. Its id is forgotten, or stop() and isPlaying() on that
    // id would act on the new sound.
    const int previous = m_owner[static_cast<std::size_t>(ch)];
    if (previous != 0) {
        m_channelOf.erase(previous);
        m_paused.erase(previous);
    }
    m_owner[static_cast<std::size_t>(ch)] = id;
    m_channelOf[id] = ch;
    return true;
}

void SdlAudio::stop(int id) {
    auto it = m_channelOf.find(id);
    if (it == m_channelOf.end()) return;
    // The id keeps its channel entry until the channel is reused; until then isPlaying() is false
    // because the channel is halted.
    Mix_HaltChannel(it->second);
    m_paused.erase(id);
}

void SdlAudio::stopAll() {
    if (m_open) Mix_HaltChannel(-1);
    m_paused.clear();
}

void SdlAudio::pauseAll() {
    if (!m_open) return;
    // SDL_mixer marks a paused channel with SDL_GetTicks(), and 0 counts as not paused.
    for (int i = 0; i < 20 && SDL_GetTicks() == 0; ++i) SDL_Delay(1);
    // Only sounds still running are marked, so one that had already ended is not recorded as
    // paused.
    for (const auto& [id, ch] : m_channelOf) {
        if (Mix_Playing(ch) != 0) m_paused.insert(id);
    }
    Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
    if (!m_open) return;
    Mix_Resume(-1);
    m_paused.clear();
}

bool SdlAudio::isPlaying(int id) const {
    auto it = m_channelOf.find(id);
    // The paused set is checked separately because Mix_Playing stays nonzero for a paused channel.
    return it != m_channelOf.end() && m_paused.count(id) == 0 && Mix_Playing(it->second) != 0;
}

}  // namespace fretbloom::engine
