#include "sound/mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace fretbloom::sound {

namespace {

// libmp3lame fills process-wide tables whenever an encoder or decoder is set up, while
// others may be reading them; so one encoder or decoder runs at a time.
std::mutex g_lame;

struct LameCloser {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

}  // namespace

bool encodeMp3(const Buffer& samples, std::vector<unsigned char>& out, std::string& error) {
    const std::lock_guard<std::mutex> lock(g_lame);
    std::unique_ptr<lame_global_flags, LameCloser> gf;
    {
        gf.reset(lame_init());
        if (!gf) {
            error = "lame_init failed";
            return false;
        }
        lame_set_in_samplerate(gf.get(), kSampleRate);
        lame_set_out_samplerate(gf.get(), kSampleRate);
        lame_set_num_channels(gf.get(), 1);
        lame_set_mode(gf.get(), MONO);
        lame_set_brate(gf.get(), 96);
        lame_set_quality(gf.get(), 3);
        lame_set_bWriteVbrTag(gf.get(), 1);
        lame_set_write_id3tag_automatic(gf.get(), 0);
        if (lame_init_params(gf.get()) < 0) {
            error = "lame_init_params failed";
            return false;
        }
    }
    const int n = static_cast<int>(samples.size());
    out.assign(static_cast<std::size_t>(1.25 * n + 7200 + 16384), 0);
    const int written = lame_encode_buffer_ieee_float(gf.get(), samples.data(), samples.data(), n,
                                                      out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        error = "lame_encode_buffer_ieee_float failed (" + std::to_string(written) + ")";
        return false;
    }
    const int flushed =
        lame_encode_flush(gf.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        error = "lame_encode_flush failed (" + std::to_string(flushed) + ")";
        return false;
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(flushed));
    // The first frame was reserved for the info tag; fill it now that the totals are known.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    return true;
}

bool decodeMp3(const std::vector<unsigned char>& mp3, Buffer& out, std::string& error) {
    const std::lock_guard<std::mutex> lock(g_lame);
    hip_t hip = hip_decode_init();
    if (hip == nullptr) {
        error = "hip_decode_init failed";
        return false;
    }
    out.clear();
    short left[1152 * 2];
    short right[1152 * 2];
    std::vector<unsigned char> input(mp3);  // hip wants a mutable buffer
    const std::size_t chunk = 1024;
    bool ok = true;
    for (std::size_t at = 0; at < input.size() && ok; at += chunk) {
        std::size_t len = std::min(chunk, input.size() - at);
        unsigned char* data = input.data() + at;
        // One call takes the bytes, the following ones drain the frames they completed.
        for (;;) {
            const int n = hip_decode1(hip, data, len, left, right);
            len = 0;
            if (n < 0) {
                error = "hip_decode1 failed";
                ok = false;
                break;
            }
            if (n == 0) break;
            for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(left[i] / 32768.0));
        }
    }
    hip_decode_exit(hip);
    return ok;
}

}  // namespace fretbloom::sound
