// The length the desktop is given, with the real decoder playing a file
// made in the test run: to the microsecond the decoder knows, not rounded
// to the second the window shows.
#include "ffmpeg_media.h"
#include "model/player_state.h"
#include "mpris_fixture.h"

namespace {

class MprisLength : public RealDecoderOnTheBus {};

}  // namespace

TEST_F(MprisLength, IsTheDecodersLengthToTheMicrosecond) {
    // 1,892,400 samples at 48 kHz.
    const QByteArray path = ProgramPath("exact.flac");
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 48000, 39.425), {"-c:a", "flac"}, path.toStdString()));
    WriteProgramFile("Corvanel.pls", path + "\r\n");
    ASSERT_NO_FATAL_FAILURE(ShowServed());
    ASSERT_TRUE(BusClient::WaitFor([&] { return form->State->IsPlaying() && form->State->LengthMs() > 0; }, 15000));
    client->Barrier();
    EXPECT_EQ(client->Get(kPlayer, "Metadata").toMap().value("mpris:length").toLongLong(), 39425000);
    EXPECT_EQ(form->DurationText->Caption(), "00:00:39");
}
