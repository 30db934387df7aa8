#include "xaudio_player.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "widgets/error_report.h"
#include "widgets/exception.h"
#include "xaudio_library.h"
#include "library_wakeups/message_receiver.h"
#include "model/player_state.h"

namespace {

bool Known(const xa_message& message) {
    // A C library may send any int here, and a value outside the enum's
    // range may not be read as the C++ enum: read the raw integer.
    std::underlying_type_t<xa_message_type> type;
    std::memcpy(&type, &message.type, sizeof type);
    return type >= XA_MSG_INPUT_STATE && type <= XA_MSG_STREAM_LENGTH;
}

QByteArray Text(const char* text) { return text ? QByteArray(text) : QByteArray(""); }

// The properties of a message, owned: the library's stay valid only until
// the next read, which a handler running an event loop of its own makes.
struct OwnProperties {
    explicit OwnProperties(const xa_message& m) {
        const uint32_t count = m.u.properties.items ? m.u.properties.count : 0;
        Texts.reserve(size_t(count) * 2);
        for (uint32_t i = 0; i < count; ++i) {
            const xa_property& item = m.u.properties.items[i];
            xa_property copy{nullptr, item.type, nullptr};
            Texts.push_back(Text(item.name));
            copy.name = Texts.back().constData();
            // The value of any other type is not a text and is not read.
            if (item.type == XA_PROPERTY_TEXT) {
                Texts.push_back(Text(item.text));
                copy.text = Texts.back().constData();
            }
            Items.push_back(copy);
        }
    }
    std::vector<QByteArray> Texts;
    std::vector<xa_property> Items;
};

// The handler is called through a copy: it may destroy the component, and
// with it the handler's own storage, while it runs.
template <class Handler, class... Args>
void Call(const Handler& handler, Args... args) {
    const Handler own = handler;
    Fire(own, args...);
}

}  // namespace

TXaudioPlayer::TXaudioPlayer(QObject* owner, PlayerState* state)
    : QObject(owner), State(state), Inbox(new MessageReceiver([this] { DeliverNext(); })) {}

TXaudioPlayer::~TXaudioPlayer() {
    // After the delete no wake-up comes; what was unread goes with the player.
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
    if (library->player_new(&player, defaults ? nullptr : &options, &MessageReceiver::Wakeup, Inbox) != XA_OK ||
        !player) {
        throw Exception("Cannot Start Xaudio Player");
    }
    Library = std::move(library);
    Player = player;
}

int TXaudioPlayer::InputOpen(const QByteArray& Name) {
    inputName_ = Name;
    ++inputOpens_;
    Start();
    if (State) State->TakeOpen(Name);
    return Library->input_open(Player, Name.constData());
}

int TXaudioPlayer::InputOpenRange(const QByteArray& Name, int64_t From, int64_t To, uint32_t PerSecond) {
    inputName_ = Name;
    ++inputOpens_;
    Start();
    if (State) State->TakeOpen(Name);
    return Library->input_open_range(Player, Name.constData(), From, To, PerSecond);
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
    if (State) State->TakeSeek(uint32_t(std::max(Offset, 0)));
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
    if (State) State->TakeContinuousPlay(On);
    return Library->set_continuous_play(Player, On ? 1 : 0);
}

int TXaudioPlayer::SetReplayGain(int Mode, double PreampDb, double UntaggedDb) {
    Start();
    return Library->set_replay_gain(Player, Mode, PreampDb, UntaggedDb);
}

// Nothing may touch the component after a handler call: the handler may
// have destroyed it. Whatever the handler needs of the message is taken out
// of it first, as the next read, in a nested loop, ends its life.
void TXaudioPlayer::DeliverNext() {
    const xa_message* next = Player ? Library->next_message(Player) : nullptr;
    if (!next) {
        if (State) State->TakeAllRead();
        return;
    }
    // Before the handler runs: an event loop run by the handler delivers
    // further messages only once a new event wakes it.
    Inbox->Wake();
    if (!Known(*next)) return;
    const xa_message m = *next;
    // The state is told first: the handler may open a box, whose nested
    // loop would hold back what the other readers learn until it closed.
    if (State) State->Take(m);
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
        // A device lost while playing and found again is no open without one.
        OutputErrorPending = false;
        Call(OnNotifyPlayerState, sender, int(m.u.state));
        break;
    case XA_MSG_INPUT_POSITION: Call(OnNotifyInputPosition, sender, m.u.position.offset, m.u.position.range); break;
    case XA_MSG_INPUT_TIMECODE:
        Call(OnNotifyInputTimecode, sender, m.u.timecode.hours, m.u.timecode.minutes, m.u.timecode.seconds,
             m.u.timecode.fractions);
        break;
    case XA_MSG_STREAM_DURATION: Call(OnNotifyStreamDuration, sender, m.u.duration); break;
    case XA_MSG_STREAM_PARAMETERS:
        Call(OnNotifyStreamParameters, sender, m.u.parameters.frequency, m.u.parameters.bitrate,
             m.u.parameters.channels);
        break;
    case XA_MSG_STREAM_PROPERTIES: {
        const OwnProperties properties(m);
        Call(OnNotifyStreamProperties, sender, uint32_t(properties.Items.size()),
             PXA_Property(properties.Items.data()));
        break;
    }
    case XA_MSG_PROGRESS:
        Call(OnNotifyProgress, sender, m.u.progress.source, m.u.progress.code, m.u.progress.value,
             QString::fromUtf8(Text(m.u.progress.text)));
        break;
    case XA_MSG_OUTPUT_VOLUME:
        Call(OnNotifyOutputVolume, sender, m.u.volume.master, m.u.volume.pcm, m.u.volume.balance);
        break;
    case XA_MSG_OUTPUT_BALANCE: Call(OnNotifyOutputBalance, sender, m.u.volume.balance); break;
    case XA_MSG_OUTPUT_PCM_LEVEL: Call(OnNotifyOutputPcmLevel, sender, m.u.volume.pcm); break;
    case XA_MSG_OUTPUT_MASTER_LEVEL: Call(OnNotifyOutputMasterLevel, sender, m.u.volume.master); break;
    case XA_MSG_CODEC_EQUALIZER: {
        const std::optional<xa_equalizer> equalizer =
            m.u.equalizer ? std::optional<xa_equalizer>(*m.u.equalizer) : std::nullopt;
        Call(OnNotifyCodecEqualizer, sender, equalizer ? &*equalizer : nullptr);
        break;
    }
    case XA_MSG_OUTPUT_ERROR:
        OutputErrorPending = true;
        Call(OnNotifyOutputError, sender, QString::fromUtf8(Text(m.u.text)));
        break;
    case XA_MSG_INPUT_ERROR: Call(OnNotifyInputError, sender, QString::fromUtf8(Text(m.u.text))); break;
    case XA_MSG_CONNECTION:
        Call(OnNotifyConnection, sender, int(m.u.connection.state), QString::fromUtf8(Text(m.u.connection.text)));
        break;
    case XA_MSG_NEXT_INPUT: Call(OnNotifyNextInput, sender, int(m.u.state)); break;
    // The window shows whole seconds; the state keeps the milliseconds.
    case XA_MSG_STREAM_LENGTH: break;
    }
}
