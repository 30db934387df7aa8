#pragma once
// Where rendered frames go: the desktop's device (the sound server's own
// client, or SDL) or nowhere (frames pulled as fast as they decode, for
// captures and tests). Driven by the input thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace xa {

class FrameFifo;
class Renderer;

// What a device's callback pulls rendered frames from.
class FrameProducer {
public:
    virtual ~FrameProducer() = default;
    // Fills up to count frames; returns how many it produced.
    virtual size_t Render(float* out, size_t count) = 0;
    // For an output that queues more than a change of level or equalizer
    // may wait for: the last `back` frames rendered, rendered again with
    // the settings in force now from their start (as many of them as are
    // still kept); returns how many. What follows continues from them.
    virtual size_t RenderAgain(size_t back, float* out) {
        (void)back;
        (void)out;
        return 0;
    }
    // Called on the thread that changed a setting of the sound chain, at
    // once; empty to stop. The output thread renders meanwhile.
    virtual void SetOnChange(const std::function<void()>& changed) { (void)changed; }
};

// Frames a device output holds ahead of what is heard (46 ms at 44.1 kHz):
// a control change is heard within one device buffer. Half of it doubled
// the wake-ups of the sound server's client loop (1.5 % of a core against
// 0.7 % measured on PulseAudio) for a gain nobody hears.
constexpr int kSdlDeviceFrames = 2048;

// What an output tells of its device going and coming back by itself;
// called on the output's own thread.
class OutputListener {
public:
    virtual void OutputLost(const std::string& why) = 0;
    virtual void OutputBack() = 0;

protected:
    ~OutputListener() = default;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // An input is being opened and frames will be asked for soon: the
    // output may start what does not need the rate meanwhile.
    virtual void Prepare() {}
    // Ready for frames at this rate (reopens if the rate changed); false
    // with the reason when there is no device.
    virtual bool Open(int rate, std::string* error) = 0;
    // Starts or stops pulling from the renderer; what is buffered stays.
    virtual void Start() = 0;
    virtual void Pause() = 0;
    // Nothing plays until the next Open: the device is given back, so the
    // sound server and the card can rest.
    virtual void Close() { Pause(); }
    // Frames the output takes ahead of what is heard: its own buffer.
    virtual size_t AheadFrames() const { return 0; }
    // The thread driving the output is about to end: drop what the output
    // library keeps per thread.
    virtual void ThreadEnding() = 0;
    // What the desktop's mixer shows of the stream a later Open makes: its
    // role ("music", "video") and its title. A device already open keeps
    // its label: renaming it would mean closing it between two tracks.
    virtual void SetStreamLabel(const char* role, const std::string& title) {
        (void)role;
        (void)title;
    }
    virtual void SetListener(OutputListener* listener) { (void)listener; }
};

// The sound server's own client where one answers, else SDL's device.
std::unique_ptr<AudioOutput> MakeDeviceOutput(FrameProducer& producer);
std::unique_ptr<AudioOutput> MakeSdlOutput(FrameProducer& producer);
std::unique_ptr<AudioOutput> MakeNullOutput(Renderer& renderer, FrameFifo& fifo);

}  // namespace xa
