// What the window shows of the decoder's input and player states, and the
// end of a stream.
#include "app/unit1.h"
#include "model/time_text.h"
#include "xaudio/xaudio_player.h"

void TForm1::SetTransportColors(bool active) {
    GradBtn1->SetFontColor(active ? clLime : clSilver);
    GradBtn2->SetFontColor(active ? clYellow : clSilver);
    GradBtn3->SetFontColor(active ? clRed : clSilver);
    GradBtn4->SetFontColor(active ? clBlue : clSilver);
    GradBtn5->SetFontColor(active ? clBlue : clSilver);
}

void TForm1::XaudioPlayerNotifyInputState(TObject*, int State) {
    // Closing the last input is no answer to the open that closed it, and a
    // track's open that a newer one overtook gets none.
    const bool track = State != XA_INPUT_CLOSED && trackOpen_ == XaudioPlayer->InputOpens();
    if (State != XA_INPUT_CLOSED) {
        trackOpen_.reset();
        OpenedInputConnected = ConnectingOpen == XaudioPlayer->InputOpens();
        ConnectingOpen.reset();
    }
    if (State == 0) {
        failedTrackOpens_ = 0;
        // A length is told only for an input that has one: the last one's
        // would stay on a station.
        DurationText->SetCaption(kNoLengthText);
        XaudioPlayer->Play();
        Label8->SetCaption(QString("  %1/%2").arg(TrackPaths.Current() + 1).arg(TrackPaths.Count()));
        PeakTimer->SetEnabled(true);
        OpenPeakMeter();
        SetTransportColors(true);
        Files->SetFontColor(clWhite);
        ListBox2->SetFontColor(clGray);
        Label9->SetCaption("Corvanel Playing...");
    } else {
        ListBox2->SetFontColor(clSilver);
        Label9->SetCaption("Is not stream music uploaded");
        if (!track || Image39->Tag() != 1) return;
        // Continuous play passes over a track that cannot be opened, and
        // stops once every track of the list has failed in a row.
        if (++failedTrackOpens_ >= TrackPaths.Count()) {
            failedTrackOpens_ = 0;
            return;
        }
        // Asked, not ended: a track that cannot be opened is passed over even
        // while one track repeats.
        const int next = TrackPaths.NextRow(PlayOrder::Step::Asked);
        if (next < 0) return;
        PlayTrackAt(next);
        SetTitleFromCurrentTrack();
    }
}

void TForm1::XaudioPlayerNotifyPlayerState(TObject*, int State) {
    PaceDrawingToPlayback(State == XA_PLAYER_PLAYING);
    switch (State) {
    case 0:
        Image32->AssignPicture(Image35->Picture());
        Label9->SetCaption("Corvanel Stopped");
        RxTrayIcon1->SetHint("Corvanel Stopped");
        SetTransportColors(VideoViewShowing());
        XaudioPlayer->InputSeek(0, 1);
        break;
    case 1:
        Image32->AssignPicture(Image33->Picture());
        Label9->SetCaption("Corvanel Playing...");
        RxTrayIcon1->SetHint("Corvanel Playing");
        SetTransportColors(true);
        break;
    case 2:
        Image32->AssignPicture(Image34->Picture());
        Label9->SetCaption("Corvanel Paused");
        RxTrayIcon1->SetHint("Corvanel Paused");
        GradBtn1->SetFontColor(clWhite);
        GradBtn3->SetFontColor(clWhite);
        break;
    case 3:
        // With continuous play the end is told while the track's last
        // half second still plays: the title follows the sound, when
        // the decoder says the next track is heard.
        if (const int next = TrackEndLeadsOn() ? TrackPaths.NextRow(PlayOrder::Step::TrackEnded) : -1; next >= 0)
            PlayTrackAt(next);
        else SetTitleFromCurrentTrack();
        XaudioPlayer->InputSeek(0, 1);
        break;
    default: break;
    }
}

void TForm1::XaudioPlayerNotifyNextInput(TObject*, int) { SetTitleFromCurrentTrack(); }

void TForm1::XaudioPlayerNotifyOutputError(TObject*, const QString& Message) {
    Image32->AssignPicture(Image35->Picture());
    Label9->SetCaption("No sound output");
    RxTrayIcon1->SetHint(Message);
}
