#pragma once
// What the readers beside the window (the desktop's remote, the keyboard,
// drops, the command line) may ask the player to do. The window carries
// each command out by running the handler a click runs, so a command has
// one definition however it is asked for.
#include <QByteArray>
#include <cstdint>
#include <vector>

class PlayerCommands {
public:
    virtual ~PlayerCommands() = default;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The track after and before the current one, by the list's one rule.
    virtual void Next() = 0;
    virtual void Previous() = 0;
    // Plays the playlist's row (0 the first), as a double click on it does.
    virtual void PlayRow(int row) = 0;
    // Milliseconds from the start of the current track; outside the track's
    // length, or on a stream without one, nothing happens.
    virtual void SeekTo(int64_t ms) = 0;
    // From the elapsed time; kept within the track.
    virtual void SeekBy(int64_t ms) = 0;
    // 0..100, as the volume bar shows it.
    virtual void SetVolume(int percent) = 0;
    // What became of names given to Append or AppendAndPlay.
    struct Appended {
        bool Any = false;  // at least one track went in
        // For whoever gave the names: a line for each name not taken.
        std::vector<QByteArray> Lines;
    };
    // Appends the tracks the names give (folders opened up, every name put
    // through the playlist's acceptance rule), says in the status line what
    // was left out and marks the playlist's view label as changed; then
    // AppendAndPlay plays the first track appended, Append does not.
    virtual Appended Append(const std::vector<QByteArray>& names) = 0;
    virtual Appended AppendAndPlay(const std::vector<QByteArray>& names) = 0;
    // Opens a station's or any stream's address as the address field does.
    virtual void OpenStream(const QByteArray& address) = 0;
    // Continuous play on or off, as its switch sets it.
    virtual void SetContinuousPlay(bool on) = 0;
    // The listening choices, as the "Opt" menu sets them: shuffle on or
    // off, repeat one step on (off, the list, one track), the jump box.
    virtual void ToggleShuffle() = 0;
    virtual void StepRepeat() = 0;
    virtual void OpenJumpBox() = 0;
    // The window at double size, or back at its designed size.
    virtual void ToggleDoubleSize() = 0;

protected:
    PlayerCommands() = default;
    PlayerCommands(const PlayerCommands&) = default;
    PlayerCommands& operator=(const PlayerCommands&) = default;
};
