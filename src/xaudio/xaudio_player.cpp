#include "xaudio_player.h"

#include <algorithm>

#include "platform/error_report.h"
#include "platform/exception.h"
#include "xaudio_library.h"
#include "xaudio_mailbox.h"
#include "xaudio_notification.h"

namespace {

// Runs on the library's threads: copy, post, return.
void Notify(void* user, const xa_message* message) {
    if (!message || !XaudioNotification::Known(*message)) return;
    static_cast<XaudioMailbox*>(user)->Post(std::make_unique<XaudioNotification>(*message));
}

// The handler is called through a copy: it may destroy the component, and
// with it the handler's own storage, while it runs.
template <class Handler, class... Args>
void Call(const Handler& handler, Args... args) {
    const Handler own = handler;
    Fire(own, args...);
}

}  // namespace

TXaudioPlayer::TXaudioPlayer(QObject* owner)
    : QObject(owner), Inbox(new XaudioMailbox([this](const XaudioNotification& n) { Deliver(n); })) {}

TXaudioPlayer::~TXaudioPlayer() {
    // Deleting the player joins the library's threads: nothing is posted
    // after it, so what is pending now is all there will be, and it is dropped.
    if (Player) Library->player_delete(Player);
    Inbox->Close();
}

void TXaudioPlayer::Init() { Start(); }

void TXaudioPlayer::Start() {
    if (Player) return;
    std::unique_ptr<XaudioLibrary> library = XaudioLibrary::Load(XaudioPath);
    const bool defaults = OutputMode == XA_OUTPUT_DEVICE && CapturePath.isEmpty();
    const xa_player_options options{sizeof(xa_player_options), OutputMode,
                                    CapturePath.isEmpty() ? nullptr : CapturePath.constData()};
    xa_player* player = nullptr;
    if (library->player_new(&player, defaults ? nullptr : &options, &Notify, Inbox) != XA_OK || !player) {
        throw Exception("Cannot Start Xaudio Player");
    }
    Library = std::move(library);
    Player = player;
}

int TXaudioPlayer::InputOpen(const QByteArray& Name) {
    inputName_ = Name;
    Start();
    return Library->input_open(Player, Name.constData());
}

int TXaudioPlayer::Play() {
    Start();
    return Library->play(Player);
}

int TXaudioPlayer::Pause() {
    Start();
    return Library->pause(Player);
}

int TXaudioPlayer::Stop() {
    Start();
    return Library->stop(Player);
}

int TXaudioPlayer::InputSeek(int Offset, int Range) {
    Start();
    if (Range <= 0) return XA_ERR_INVALID;
    return Library->input_seek(Player, static_cast<uint32_t>(std::max(Offset, 0)), static_cast<uint32_t>(Range));
}

int TXaudioPlayer::SetOutputVolume(int Balance, int PcmLevel, int MasterLevel) {
    Start();
    return Library->set_output_volume(Player, Balance, PcmLevel, MasterLevel);
}

int TXaudioPlayer::OutputMute() {
    Start();
    return Library->output_mute(Player);
}

int TXaudioPlayer::OutputUnmute() {
    Start();
    return Library->output_unmute(Player);
}

int TXaudioPlayer::SetCodecEqualizer(const XA_EqualizerInfo* Info) {
    Start();
    return Library->set_codec_equalizer(Player, Info);
}

int TXaudioPlayer::GetCodecEqualizer() {
    Start();
    return Library->get_codec_equalizer(Player);
}

int TXaudioPlayer::SetContinuousPlay(bool On) {
    Start();
    return Library->set_continuous_play(Player, On ? 1 : 0);
}

// Nothing may touch the component after a handler call: the handler may
// have destroyed it.
void TXaudioPlayer::Deliver(const XaudioNotification& notification) {
    const xa_message& m = notification.Message();
    TObject* sender = this;
    switch (m.type) {
        case XA_MSG_INPUT_STATE:
            // The decoder tries the device before it reports an open and
            // reports the failure first; an error of an earlier input's play
            // is followed by that input's close.
            OpenedWithoutDevice = m.u.state == XA_INPUT_OPEN && OutputErrorPending;
            OutputErrorPending = false;
            Call(OnNotifyInputState, sender, int(m.u.state));
            break;
        case XA_MSG_PLAYER_STATE:
            Call(OnNotifyPlayerState, sender, int(m.u.state));
            break;
        case XA_MSG_INPUT_POSITION:
            Call(OnNotifyInputPosition, sender, m.u.position.offset, m.u.position.range);
            break;
        case XA_MSG_INPUT_TIMECODE:
            Call(OnNotifyInputTimecode, sender, m.u.timecode.hours, m.u.timecode.minutes, m.u.timecode.seconds,
                 m.u.timecode.fractions);
            break;
        case XA_MSG_STREAM_DURATION:
            Call(OnNotifyStreamDuration, sender, m.u.duration);
            break;
        case XA_MSG_STREAM_PARAMETERS:
            Call(OnNotifyStreamParameters, sender, m.u.parameters.frequency, m.u.parameters.bitrate,
                 m.u.parameters.channels);
            break;
        case XA_MSG_STREAM_PROPERTIES:
            Call(OnNotifyStreamProperties, sender, m.u.properties.count, PXA_Property(m.u.properties.items));
            break;
        case XA_MSG_PROGRESS:
            Call(OnNotifyProgress, sender, m.u.progress.source, m.u.progress.code, m.u.progress.value,
                 QString::fromUtf8(m.u.progress.text));
            break;
        case XA_MSG_OUTPUT_VOLUME:
            Call(OnNotifyOutputVolume, sender, m.u.volume.master, m.u.volume.pcm, m.u.volume.balance);
            break;
        case XA_MSG_OUTPUT_BALANCE:
            Call(OnNotifyOutputBalance, sender, m.u.volume.balance);
            break;
        case XA_MSG_OUTPUT_PCM_LEVEL:
            Call(OnNotifyOutputPcmLevel, sender, m.u.volume.pcm);
            break;
        case XA_MSG_OUTPUT_MASTER_LEVEL:
            Call(OnNotifyOutputMasterLevel, sender, m.u.volume.master);
            break;
        case XA_MSG_CODEC_EQUALIZER:
            Call(OnNotifyCodecEqualizer, sender, m.u.equalizer);
            break;
        case XA_MSG_OUTPUT_ERROR:
            OutputErrorPending = true;
            Call(OnNotifyOutputError, sender, QString::fromUtf8(m.u.text));
            break;
        case XA_MSG_NEXT_INPUT:
            Call(OnNotifyNextInput, sender, int(m.u.state));
            break;
    }
}
