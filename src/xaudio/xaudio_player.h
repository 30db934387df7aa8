#pragma once
// The decoder component: loads the decoder library at run time, forwards the
// program's commands to it and delivers the decoder's notifications as
// handler calls on the thread that created the component, one at a time
// and in the decoder's order.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include "xaudio.h"

#include "widgets/events.h"

using XA_EqualizerInfo = xa_equalizer;
using XA_Property = xa_property;
using PXA_Property = const XA_Property*;

class XaudioLibrary;
class MessageReceiver;
class PlayerState;

class TXaudioPlayer : public QObject {
    Q_OBJECT

public:
    // Every notification goes to `state` (when given) before its handler.
    explicit TXaudioPlayer(QObject* owner, PlayerState* state = nullptr);
    ~TXaudioPlayer() override;

    // Kept for the program's settings; the library's threads keep their own.
    int Priority = 3;
    QString XaudioPath = QStringLiteral("libxaudio.so");
    // Player options used at each start. With both at their defaults the
    // library is given no options at all.
    int OutputMode = XA_OUTPUT_DEVICE;
    QByteArray CapturePath;

    // Loads the library and starts the decoder unless it already runs.
    // Raises Exception naming the cause when that fails.
    void Init();

    // Each command starts the decoder first if it does not run (raising
    // Init's error if that fails) and returns the library's status.
    int InputOpen(const QByteArray& Name);
    // Only the part [From, To) of the file, in 1/PerSecond of a second
    // from its beginning (To -1: to its end), played as an input of its
    // own; the next part of the same file opened at its end follows it from
    // the same decoding, with continuous play.
    int InputOpenRange(const QByteArray& Name, int64_t From, int64_t To, uint32_t PerSecond);
    // The name given to the last InputOpen or InputOpenRange.
    const QByteArray& InputName() const { return inputName_; }
    // How many InputOpen calls were made. An open overtaken by a newer one
    // reports nothing more, so what it reported before the newer open is
    // told from what the newer input reports by this count.
    uint64_t InputOpens() const { return inputOpens_; }
    int Play();
    int Pause();
    int Stop();
    // Negative values count as 0. A Range of 0 names no position: nothing is
    // sent and XA_ERR_INVALID returned.
    int InputSeek(int Offset, int Range);
    // Each of 0..100, or -1 to leave that level unchanged.
    int SetOutputVolume(int Balance, int PcmLevel, int MasterLevel);
    int OutputMute();
    int OutputUnmute();
    // Null switches the equalizer off; the record is copied during the call.
    int SetCodecEqualizer(const XA_EqualizerInfo* Info);
    int GetCodecEqualizer();
    // On: the end of a track is told while its last half second still
    // plays, and the track opened then follows it without a break.
    int SetContinuousPlay(bool On);
    // XA_REPLAY_GAIN_*, for the files opened after the call.
    int SetReplayGain(int Mode, double PreampDb, double UntaggedDb);

    // True from the report of an input's open on when the decoder said just
    // before it that the input's sound has no output device to go to.
    bool InputOpenedWithoutDevice() const { return OpenedWithoutDevice; }

    std::function<void(TObject* Sender, int State)> OnNotifyPlayerState;
    std::function<void(TObject* Sender, int State)> OnNotifyInputState;
    std::function<void(TObject* Sender, uint32_t Offset, uint32_t Range)> OnNotifyInputPosition;
    std::function<void(TObject* Sender, uint8_t Hours, uint8_t Minutes, uint8_t Seconds, uint8_t Fractions)>
        OnNotifyInputTimecode;
    std::function<void(TObject* Sender, uint32_t Duration)> OnNotifyStreamDuration;
    std::function<void(TObject* Sender, uint32_t Frequency, int16_t Bitrate, uint8_t NbChannels)>
        OnNotifyStreamParameters;
    // Properties and their texts live during the call only.
    std::function<void(TObject* Sender, uint32_t NbProperties, PXA_Property Properties)> OnNotifyStreamProperties;
    std::function<void(TObject* Sender, uint8_t Source, uint8_t Code, int16_t Value, const QString& Msg)>
        OnNotifyProgress;
    std::function<void(TObject* Sender, uint8_t MasterLevel, uint8_t PcmLevel, uint8_t Balance)> OnNotifyOutputVolume;
    std::function<void(TObject* Sender, uint8_t Balance)> OnNotifyOutputBalance;
    std::function<void(TObject* Sender, uint8_t PcmLevel)> OnNotifyOutputPcmLevel;
    std::function<void(TObject* Sender, uint8_t MasterLevel)> OnNotifyOutputMasterLevel;
    // A station's connection was lost, came back or cannot be had
    // (XA_CONNECTION_*), with the reason for the user.
    std::function<void(TObject* Sender, int State, const QString& Reason)> OnNotifyConnection;
    // The output could not play; Message says why.
    std::function<void(TObject* Sender, const QString& Message)> OnNotifyOutputError;
    // After an input state of failure, why the input could not be opened
    // (unreadable, undecodable, or a part of the library missing).
    std::function<void(TObject* Sender, const QString& Message)> OnNotifyInputError;
    // Info is null when the equalizer is off; it lives during the call only.
    std::function<void(TObject* Sender, const XA_EqualizerInfo* Info)> OnNotifyCodecEqualizer;
    // With continuous play on: the first input opened after an end is heard
    // from now on (State 0), or could not be opened; its own events follow.
    std::function<void(TObject* Sender, int State)> OnNotifyNextInput;

private:
    void Start();
    void DeliverNext();

    std::unique_ptr<XaudioLibrary> Library;
    PlayerState* State;
    xa_player* Player = nullptr;
    MessageReceiver* Inbox;
    QByteArray inputName_;
    uint64_t inputOpens_ = 0;
    // An output error since the last input state report.
    bool OutputErrorPending = false;
    bool OpenedWithoutDevice = false;
};
