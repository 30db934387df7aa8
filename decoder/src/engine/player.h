#pragma once
// One player: the commands of the C interface, queued to the player's input
// thread, which opens inputs, decodes into the fifo, drives the output and
// reports what happens. A live stream is read ahead on a thread of its own,
// so a stalled stream does not hold up the commands that steer the output. Levels, mute and equalizer go straight to
// the sound chain, which the output picks up at its next buffer.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_output.h"
#include "engine/byte_source.h"
#include "engine/decoder.h"
#include "engine/frame_feed.h"
#include "engine/frame_fifo.h"
#include "engine/media_backend.h"
#include "engine/notifier.h"
#include "engine/play_range.h"
#include "engine/rate_converter.h"
#include "engine/renderer.h"
#include "engine/replay_gain.h"
#include "engine/sound_chain.h"
#include "engine/stream_events.h"
#include "engine/wav_writer.h"
#include "xaudio.h"

namespace xa {

class ReadAhead;

class Player final : private OutputListener {
public:
    Player(int output, const char* capture_path, xa_wakeup_fn wakeup, void* user);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A range that is not Whole() plays only that part of a file.
    void Open(std::string name, const PlayRange& range = {});
    void Seek(uint32_t offset, uint32_t range);
    void Play();
    void Pause();
    void Stop();
    void SetVolume(int balance, int pcm, int master);
    void SetMuted(bool muted);
    void SetEqualizer(const xa_equalizer* equalizer);
    void ReportEqualizer();
    // The host's thread: see Notifier::Next.
    const xa_message* NextMessage() { return notifier_.Next(); }
    // On: the host opens the next input when it learns of the end, so the
    // end is told as soon as it is decoded and an open that comes while
    // the last audio still plays follows it without a break.
    void SetContinuous(bool on);
    // For the files opened after it.
    void SetReplayGain(const ReplayGainSettings& settings);

private:
    struct Command {
        enum Kind { kOpen, kSeek, kPlay, kPause, kStop, kContinuous, kReplayGain };
        explicit Command(Kind k) : kind(k) {}
        Kind kind;
        std::string name;
        uint64_t open_serial = 0;
        uint32_t offset = 0, range = 0;
        PlayRange play_range;
        ReplayGainSettings gain;
    };
    void Post(Command command);

    // Input thread.
    void Run();
    // The heavy half and, for the device output, the output; false when
    // the heavy half cannot be loaded.
    bool EnsureBackend();
    void Handle(Command& command);
    void OpenInput(const std::string& name, uint64_t serial, const PlayRange& range);
    // The next range of the file heard, decoded on behind it by the same
    // decoder; false when RANGE does not start where the one heard ends.
    bool ContinueRange(const std::string& name, uint64_t serial, const PlayRange& range);
    // What follows an input told at its end is decoded behind it.
    void FollowWith(uint64_t serial);
    StreamInfo OpenedInfo() const;
    // The source that commands from other threads may cancel (NAME, what
    // was opened), and the live one they may wake or rebuffer (null for
    // none); a source of an open that a newer one or the shutdown overtook
    // is cancelled at once.
    void ReachSource(ByteSource* source, ReadAhead* ahead, uint64_t serial, const std::string& name = {});
    void CloseInput();
    void SeekTo(double seconds);
    // The decoder to the place: a file's seeks, a list's part opened anew.
    bool MoveDecoder(double seconds);
    void StartPlaying();
    void SetState(int state);
    bool Fill();
    // A station's stream ended unasked: once its source connects again, a
    // new decoder reads on, into the same output, at the output's rate.
    // False when it does not.
    bool Rejoin();
    // Stop on a station: its connection ends, so Play connects anew.
    void LeaveStation();
    void PostParameters();
    // Tells the length the decoder measured after the open, if it has.
    void TakeLaterDuration();
    void FollowPlayback(const FrameFifo::Progress& progress);
    void ReportPosition(double seconds);
    void AddPositionNotes(std::vector<PendingMessage>& notes, double seconds, const StreamInfo& info) const;
    // What the host is told of a newly opened input, in order, up to its
    // position.
    std::vector<PendingMessage> OpeningNotes(uint64_t serial, const StreamInfo& info) const;
    // The input that follows becomes the one heard: its notes go out.
    void TakeOverNext();
    // While the input thread waits for a live stream's bytes.
    void ActWhileWaiting();
    bool SteersOutputOnly(const Command& command) const;
    // On the output's thread.
    void OnSoundRanDry();
    void OutputLost(const std::string& why) override;
    void OutputBack() override;

    // Locks: mu_ (command queue) and source_mu_ (the source a command may
    // cancel) are never held together; the fifo, the chain and the notifier
    // each have their own lock, taken alone and briefly. source_mu_ is held
    // around the source's own Cancel() and Wake(), which take only the
    // source's locks; commands acted on while waiting in a read run with no
    // source lock held. The only other nesting is SDL's device lock, held
    // by SDL around the output callback, above the fifo's, the chain's and
    // (when the sound runs dry) source_mu_ with the source's own; no
    // thread calls SDL holding any of ours. The sound server's client
    // (media/pulse_output.cpp) renders under its loop's lock, taken by the
    // input thread around its calls too, above the same locks and the
    // notifier's, which its device's loss and return are posted through. The host's wake-up function
    // runs with none of them held but, for a message posted from inside a
    // read, the source's own.
    Notifier notifier_;
    SoundChain chain_;
    FrameFifo fifo_;
    std::unique_ptr<WavWriter> capture_;
    Renderer renderer_;
    const int output_kind_;

    std::mutex mu_;
    std::deque<Command> commands_;
    bool quit_ = false;
    std::atomic<uint64_t> opens_posted_{0};

    std::mutex source_mu_;
    ByteSource* cancellable_ = nullptr;
    ReadAhead* wakeable_ = nullptr;  // the live source being read, if any: woken, rebuffered
    std::string cancellable_file_;   // the name of the file cancellable_ reads, if it is one
    bool closing_ = false;           // the player is being deleted

    // Owned by the input thread.
    StreamEvents events_;
    const MediaBackend* backend_ = nullptr;
    std::string backend_error_;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<Decoder> decoder_;
    RangedDecoder* ranged_ = nullptr;  // decoder_, when it plays a range
    StreamInfo info_;                  // of the input being heard
    uint64_t input_serial_ = 0;        // the open that gave the current input
    bool continuous_ = false;
    ReplayGainSettings replay_gain_;
    bool end_told_ = false;                     // the end went out while its last audio still plays
    bool sounding_ = false;                     // the output was started and not paused since
    uint64_t follows_serial_ = 0;               // the open expected right after a reported end
    int out_rate_ = 0;                          // of the frames in the fifo: the output's
    std::unique_ptr<RateConverter> converter_;  // when the decoder's rate differs
    uint64_t written_ = 0;                      // frames written to the fifo since its flush
    uint64_t first_frame_ = 0;                  // played frames, since the flush, before the heard input
    std::optional<double> deferred_seek_;       // applied once the last audio is out
    // An input decoded behind the last frames of the one before; it is
    // heard once the output has played up to first_frame.
    struct NextInput {
        StreamInfo info;
        uint64_t first_frame = 0;
        std::vector<PendingMessage> notes;
    };
    std::optional<NextInput> next_;
    int state_ = XA_PLAYER_STOPPED;
    bool decoded_all_ = false;      // the decoder reached the end; the fifo knows
    bool at_end_ = false;           // everything was played and no seek came since
    std::string input_name_;        // of the current input
    bool station_left_ = false;     // Stop ended the station's connection
    FrameFeed feed_;                // decoded frames not yet in the fifo
    double base_time_ = 0;          // stream time of the first frame after a flush
    uint64_t next_report_ = 0;      // played frames at which the next position is due
    uint64_t reported_played_ = 0;  // played frames of the last position sent

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace xa
