#include "sound/mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace fretbloom::sound {

namespace {

// lame_init_params fills shared tables on first use; the rest works on its own state.
std::mutex g_lameSetUp;

struct LameCloser {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

}  // namespace

bool encodeMp3(const Buffer& samples, std::vector<unsigned char>& out, std::string& error) {
    std::unique_ptr<lame_global_flags, LameCloser> gf;
    {
        const std::lock_guard<std::mutex> lock(g_lameSetUp);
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
    out.resize(static_cast<std::size_t>(written + flushed));
    // The first frame was reserved for the info tag; fill it now that the totals are known.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    return true;
}

}  // namespace fretbloom::sound
