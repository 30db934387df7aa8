/*
 * Turns a file's loudness tags into one factor and multiplies decoded samples by it.
 * ReplayGainScale reads gains and peaks through Find and Number, which yield nothing for a missing
 * or unreadable tag, then picks one gain and caps the factor by the peak. WithReplayGain does this
 * once, from the tags the decoder reports at that moment, and wraps the decoder only when the
 * factor differs from 1. The factor is constant afterwards, so changed settings act only on
 * decoders wrapped later.
 */
#include "engine/replay_gain.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xaudio.h"

namespace xa {

namespace {

// The ReplayGain reference is -18 LUFS, R128's -23 LUFS.
constexpr double kR128ToReplayGainDb = 5.0;
// Gains past these are no measurement but a broken tag.
constexpr double kMaxGainDb = 64.0;

const std::string* Find(const Properties& tags, const char* key) {
    // Of duplicate names the first wins. The pointer returned leads into tags and is good only
    // while tags stays unchanged.
    for (const auto& [name, value] : tags)
        if (strcasecmp(name.c_str(), key) == 0) return &value;
    return nullptr;
}

// "-6.00 dB", "+1.5", "0.98": the number a tag begins with.
std::optional<double> Number(const std::string* text) {
    if (!text) return std::nullopt;
    const char* begin = text->c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod leaves end at begin when the text holds no number. It also accepts "inf" and "nan",
    // which would spoil every sample they scale.
    if (end == begin || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The R128 tag is tried when the ReplayGain one is missing or unreadable: "-1280" gives -1280 /
// 256 + 5 = 0 dB. A ReplayGain value out of range does not fall back to it; the result is then no
// gain.
std::optional<double> GainDb(const Properties& tags, const char* replay_gain_key, const char* r128_key) {
    std::optional<double> db = Number(Find(tags, replay_gain_key));
    if (!db) {
        // R128 gains are whole numbers of 1/256 dB.
        if (const std::optional<double> q78 = Number(Find(tags, r128_key))) db = *q78 / 256.0 + kR128ToReplayGainDb;
    }
    if (db && std::fabs(*db) > kMaxGainDb) return std::nullopt;
    return db;
}

std::optional<double> Peak(const Properties& tags, const char* key) {
    const std::optional<double> peak = Number(Find(tags, key));
    // ReplayGainScale divides by the peak, so zero must not get through.
    if (!peak || *peak <= 0) return std::nullopt;
    return peak;
}

class GainedDecoder : public Decoder {
public:
    GainedDecoder(std::unique_ptr<Decoder> inner, float scale) : inner_(std::move(inner)), scale_(scale) {}
    const StreamInfo& Info() const override { return inner_->Info(); }
    bool Decode(std::vector<float>& out) override {
        // The caller's buffer may already hold samples; only those added by this call are scaled,
        // or earlier ones would be scaled twice.
        const size_t from = out.size();
        if (!inner_->Decode(out)) return false;
        for (size_t i = from; i < out.size(); ++i) out[i] *= scale_;
        return true;
    }
    bool Seek(double seconds) override { return inner_->Seek(seconds); }
    double TakeLaterDuration() override { return inner_->TakeLaterDuration(); }
    void SetNewsCallback(const std::function<void()>& news) override { inner_->SetNewsCallback(news); }

private:
    std::unique_ptr<Decoder> inner_;
    const float scale_;
};

}  // namespace

float ReplayGainScale(const Properties& tags, const ReplayGainSettings& settings) {
    if (settings.mode != XA_REPLAY_GAIN_TRACK && settings.mode != XA_REPLAY_GAIN_ALBUM) return 1.0f;
    const bool album = settings.mode == XA_REPLAY_GAIN_ALBUM;
    const std::optional<double> track_db = GainDb(tags, "REPLAYGAIN_TRACK_GAIN", "R128_TRACK_GAIN");
    const std::optional<double> album_db = GainDb(tags, "REPLAYGAIN_ALBUM_GAIN", "R128_ALBUM_GAIN");
    const std::optional<double> track_peak = Peak(tags, "REPLAYGAIN_TRACK_PEAK");
    const std::optional<double> album_peak = Peak(tags, "REPLAYGAIN_ALBUM_PEAK");
    // A file tagged with one of the two gains plays by that one in either mode.
    const bool use_album = album ? album_db.has_value() : !track_db.has_value() && album_db.has_value();
    const std::optional<double> db = use_album ? album_db : track_db;
    // An album gain without an album peak is capped by the track's peak; a track gain does not
    // borrow the album's.
    const std::optional<double> peak = use_album ? (album_peak ? album_peak : track_peak) : track_peak;
    double scale = std::pow(10.0, (db ? *db + settings.preamp_db : settings.untagged_db) / 20.0);
    // A gain of +6 dB without preamp gives about 1.995; a peak of 0.98 cuts that to about 1.020,
    // which brings the loudest sample to 1. A file without a gain is not capped, even if it has a
    // peak.
    if (db && peak) scale = std::min(scale, 1.0 / *peak);
    return static_cast<float>(scale);
}

std::unique_ptr<Decoder> WithReplayGain(std::unique_ptr<Decoder> decoder, const ReplayGainSettings& settings) {
    const float scale = ReplayGainScale(decoder->Info().tags, settings);
    if (scale == 1.0f) return decoder;
    return std::make_unique<GainedDecoder>(std::move(decoder), scale);
}

}  // namespace xa
