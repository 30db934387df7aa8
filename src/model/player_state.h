#pragma once
// What the player is doing, as the decoder's notifications tell it. The
// decoder component hands every notification here before the window's
// handler runs, so a box a handler opens never holds back what the other
// readers (the desktop's remote, the keyboard, drops) learn. One change
// signal says what changed, and fires only when something did.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <cstdint>
#include <optional>

#include "model/cue_part.h"

#include "xaudio.h"

class PlayerState : public QObject {
    Q_OBJECT
public:
    enum class Playback {
        Stopped,
        Playing,  // also while a station refills its buffer
        Paused,
        Ended,  // the track played to its end and nothing follows it
    };
    // What the window's state indicator shows.
    enum class Indicator {
        Stopped,
        Playing,
        Paused,
        Connecting,
        Buffering,  // a station's buffer fills after its start or an underflow
        Underflow,  // a station's sound ran out, its connection still open
        Waiting,    // a station's connection was lost; a new one is tried
    };
    enum Change : unsigned {
        PlaybackChanged = 1U << 0,
        IndicatorChanged = 1U << 1,
        // Another input was opened (or an open failed): name, title, length,
        // parameters and tags start again.
        TrackChanged = 1U << 2,
        ElapsedChanged = 1U << 3,
        // The elapsed time moved other than by playing on: a seek, a track
        // opened at a place.
        Jumped = 1U << 4,
        LengthChanged = 1U << 5,
        ParametersChanged = 1U << 6,
        TagsChanged = 1U << 7,
        TitleChanged = 1U << 8,
        FailureChanged = 1U << 9,
        LevelsChanged = 1U << 10,
        // Continuous play was switched on or off.
        ContinuousPlayChanged = 1U << 11,
    };
    Q_DECLARE_FLAGS(Changes, Change)

    struct StreamParameters {
        uint32_t Frequency = 0;  // Hz
        int Bitrate = 0;         // kbit/s, 0 when unknown
        int Channels = 0;
        bool operator==(const StreamParameters&) const = default;
    };
    // Name and text of each text property, as reported.
    using Tags = QList<QPair<QString, QString>>;

    explicit PlayerState(QObject* parent = nullptr);

    Playback State() const { return playback_; }
    bool IsPlaying() const { return playback_ == Playback::Playing; }
    Indicator Shown() const { return indicator_; }
    // An input is open.
    bool HasTrack() const { return hasTrack_; }
    // Counts the inputs opened: every open is a new track.
    int Track() const { return track_; }
    // What the open input was opened with: a path or an address.
    const QByteArray& Name() const { return name_; }
    // What the window named it by when it was opened (a row, a station);
    // empty when it named it by nothing.
    const QString& Title() const { return title_; }
    // The title the list it came from gave it; empty where none did.
    const QString& ListTitle() const { return listTitle_; }
    // The cue sheet's track the open input plays, when it plays one.
    const std::optional<CuePart>& Cue() const { return cue_; }
    int64_t ElapsedMs() const { return elapsedMs_; }
    // 0 while none is known: a stream without one, or before it is told.
    int64_t LengthMs() const { return lengthMs_; }
    const StreamParameters& Parameters() const { return parameters_; }
    const Tags& StreamTags() const { return tags_; }
    // Why the last open or the output failed; empty after a good open.
    const QString& Failure() const { return failure_; }
    // 0..100 each, -1 until told; balance 50 is the centre.
    int Volume() const { return volume_; }
    int WaveLevel() const { return waveLevel_; }
    int Balance() const { return balance_; }

    // A notification of the decoder; what it points to is read now only.
    void Take(const xa_message& message);
    // Every notification sent so far has been read: what they changed
    // together has settled (an open's length and tags came with it).
    void TakeAllRead();
    // Notifications were taken since everything was last read.
    bool Reading() const { return reading_; }
    // The commands that shape what the notifications mean: an open was sent
    // (its reports name it), a seek (the next time told is a jump), the
    // choice of continuous play (an end then leads on to the next track).
    void TakeOpen(const QByteArray& name);
    void TakeSeek(uint32_t offset);
    void TakeContinuousPlay(bool on);
    bool ContinuousPlay() const { return continuous_; }
    // The window names the input it just opened, and gives the title its
    // list gave it.
    void NameOpen(const QString& title, const QString& listTitle = {}, const std::optional<CuePart>& cue = {});
    // The volume bar moved to a new level.
    void TakeVolume(int percent);

signals:
    void Changed(PlayerState::Changes what);
    void Settled();

private:
    void InputState(int32_t state);
    void PlayerStateReport(int32_t state);
    void Timecode(const xa_message& message);
    void Progress(uint8_t code);
    void Connection(int32_t state, const char* text);
    void Properties(const xa_message& message);
    template <class T>
    void Set(T& field, const T& value, Change change);

    Playback playback_ = Playback::Stopped;
    Indicator indicator_ = Indicator::Stopped;
    bool hasTrack_ = false;
    int track_ = 0;
    QByteArray name_;
    QString title_;
    QString listTitle_;
    std::optional<CuePart> cue_;
    // The name and titles of the last open sent; its report makes them the
    // track's.
    QByteArray openName_;
    QString openTitle_;
    QString openListTitle_;
    std::optional<CuePart> openCue_;
    int64_t elapsedMs_ = 0;
    int64_t lengthMs_ = 0;
    StreamParameters parameters_;
    Tags tags_;
    QString failure_;
    int volume_ = -1;
    int waveLevel_ = -1;
    int balance_ = -1;
    bool continuous_ = false;
    // An end was told while continuous play was on: the next track follows.
    bool endLeadsOn_ = false;
    // A seek was sent, or an input opened: the next time told says whether
    // the place jumped.
    bool seekSent_ = false;
    bool firstTimeOfTrack_ = false;
    // The decoder closed the input for an open that replaces it; the stop
    // it reports with that is no stop of playback.
    bool replacing_ = false;
    bool reading_ = false;
    Changes pending_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlayerState::Changes)
