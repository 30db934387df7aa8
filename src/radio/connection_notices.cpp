// What the window shows when a station's connection is lost, comes back or
// cannot be had, or its sound runs out while the connection stays: the
// status line says what the player does, its hint and the tray hint say
// why, and the reason joins the stream information list.
#include "app/unit1.h"
#include "xaudio/xaudio_player.h"

// Beside the station's properties; a reason takes the place of the one
// before it, so that an address typed key by key leaves one line, not one
// per failed prefix.
void TForm1::AddStationReason(const QString& line) {
    TListBoxModel& items = TextListBox1->Items();
    const int last = items.Count() - 1;
    if (last >= 0 && (items.Text(last).startsWith("Error: ") || items.Text(last).startsWith("Reconnecting: ") ||
                      items.Text(last).startsWith("Skipped: ")))
        items.Delete(last);
    items.Add(line);
}

void TForm1::XaudioPlayerNotifyConnection(TObject*, int State, const QString& Reason) {
    switch (State) {
    case XA_CONNECTION_LOST:
        // Sound may still come from the buffer; none is on its way.
        Image32->AssignPicture(Image38->Picture());
        Label9->SetCaption("Reconnecting...");
        Label9->SetHint(Reason);
        Label9->SetShowHint(true);
        RxTrayIcon1->SetHint("Reconnecting: " + Reason);
        AddStationReason("Reconnecting: " + Reason);
        break;
    case XA_CONNECTION_RESTORED:
        Label9->SetCaption("Corvanel Playing...");
        Label9->SetHint(QString());
        RxTrayIcon1->SetHint("Corvanel Playing");
        break;
    case XA_CONNECTION_FAILED:
        // A failed open is shown by the input state that follows; the
        // end of the retries by this alone.
        if (Label9->Caption() == "Reconnecting...") {
            Image32->AssignPicture(Image35->Picture());
            Label9->SetCaption("Station ended");
        }
        Label9->SetHint(Reason);
        Label9->SetShowHint(true);
        RxTrayIcon1->SetHint(Reason);
        AddStationReason("Error: " + Reason);
        break;
    case XA_CONNECTION_SKIPPED:
        // The sound goes on past the hole; the status line says why there was one.
        Label9->SetCaption("Skipped: " + Reason);
        Label9->SetHint(Reason);
        Label9->SetShowHint(true);
        RxTrayIcon1->SetHint("Corvanel Playing (skipped: " + Reason + ")");
        AddStationReason("Skipped: " + Reason);
        break;
    default: break;
    }
}

// The progress line and the indicator show the underflow and its end; the
// status line and the tray hint say beside them that nothing is heard, so
// that the window never claims to play a station whose sound ran out.
void TForm1::FollowStationSound(uint8_t Code) {
    if (!OpenedInputConnected) return;
    const bool playing = Label9->Caption() == "Corvanel Playing..." || Label9->Caption().startsWith("Skipped: ");
    if (Code == XA_PROGRESS_UNDERFLOW && playing) {
        Label9->SetCaption("Waiting for the station...");
        RxTrayIcon1->SetHint("Waiting for the station");
    } else if (Code == XA_PROGRESS_RECOVERED && Label9->Caption() == "Waiting for the station...") {
        Label9->SetCaption("Corvanel Playing...");
        RxTrayIcon1->SetHint("Corvanel Playing");
    }
}
