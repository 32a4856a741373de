#pragma once
// Sound effects through SDL_mixer: 48 kHz, buffers of 256 frames, at least 32 channels, MP3
// decoding. Engine ids map to the channel of their last play; a channel taken over by a
// newer id forgets the old one, so a stale id stops nothing. Without a device every call is
// a silent no-op and that is said once in the log; an undecodable file is logged once.
// Pausing is kept here as well as in SDL_mixer, whose own mark is a time stamp that reads as
// "not paused" in the first millisecond after start-up.
// Decoded files are cached by path until a screen change keeps only the new screen's, or the
// cache grows past its budget. preload() decodes on a loader thread, so that a screen's first
// tap finds its sound ready; a play of a file still being decoded waits for that decode
// instead of starting a second one. A sound that is playing is never let go. Channels are
// mixed with headroom and a limiter ends the mix, so struck strings that pile up never clip.

#include <SDL_mixer.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/mix_limiter.h"

namespace fretbloom::engine {

class SdlAudio {
  public:
    static constexpr int kFrequency = 48000;
    // A quarter of a frame at 60 Hz: the end of the next mix is never far from a tap.
    static constexpr int kBufferFrames = 256;
    static constexpr int kMinChannels = 32;
    static constexpr int kMaxChannels = 256;
    static constexpr std::size_t kCacheBudget = 64u << 20;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device; false, with one log line, when there is none.
    bool open();
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] int channels() const { return static_cast<int>(m_owner.size()); }

    // Queues the file for decoding on the loader thread; nothing when it is cached or queued.
    void preload(const std::string& path);
    // Lets go of the decoded files other than these and those playing.
    void keep(const std::vector<std::string>& paths);
    // Decoded files held (and files that could not be decoded, remembered as such).
    [[nodiscard]] std::size_t cachedFiles();
    // loop: again and again until stopped.
    bool play(int id, const std::string& path, bool loop, float pitch, float pan, float gain);
    void stop(int id);
    void stopAll();
    void pauseAll();
    void resumeAll();
    [[nodiscard]] bool isPlaying(int id) const;

  private:
    Mix_Chunk* chunkFor(const std::string& path);
    int freeChannel();
    // Lets go of every decoded file not in keep and not playing.
    void trimCache(const std::set<std::string>& keep = {});
    void loaderLoop();
    void stopLoader();
    [[nodiscard]] bool pending(const std::string& path) const;

    bool m_open = false;
    bool m_warnedPitch = false;
    // m_mutex guards the cache, the queue and the loader's state against the loader thread.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // null: could not be decoded
    std::size_t m_cachedBytes = 0;
    std::deque<std::string> m_queue;
    std::string m_decoding;                                     // the loader's file just now
    std::unordered_map<std::string, std::string> m_loadErrors;  // said at the first play
    bool m_stopLoader = false;
    std::thread m_loader;
    std::vector<int> m_owner;                  // channel -> id of its last play (0: none)
    std::unordered_map<int, int> m_channelOf;  // id -> channel, only while it owns it
    std::set<int> m_paused;                    // ids held by pauseAll until resumeAll
    std::unique_ptr<MixLimiter> m_limiter;     // the mix's last stage; used by the audio thread
    int m_outChannels = 2;
};

}  // namespace fretbloom::engine
