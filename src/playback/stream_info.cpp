// Stream parameters, stream properties and the buffering progress.
#include "app/unit1.h"
#include "xaudio/xaudio_player.h"

// Indexed by the progress code minus 16, so the order matters. The progress handler also compares
// these texts literally: a text changed only here would silently lose its picture or action.
const QString ProgressMessages[8] = {
    "Connecting...", "Connected",      "Sending request...", "Buffer underflow !",
    "Buffer Ok",     "Prebuffer full", "Buffer full",        "End of stream",
};

void TForm1::XaudioPlayerNotifyStreamParameters(TObject*, uint32_t Frequency, int16_t Bitrate, uint8_t NbChannels) {
    // Set even while the line is hidden, so that the text is ready when "Buffer full" shows it.
    StreamParametersText->SetCaption(QString("%1 Hz, %2 Ch, %3 kbps").arg(Frequency).arg(NbChannels).arg(Bitrate));
    // After a station the progress line stays up; a file played next has no
    // buffering to show, and its parameters replace the station's last text.
    if (!OpenedInputConnected) StreamParametersText->SetVisible(true);
}

void TForm1::XaudioPlayerNotifyStreamProperties(TObject*, uint32_t NbProperties, const xa_property* Properties) {
    TextListBox1->Items().Clear();
    QStringList lines;
    for (uint32_t i = 0; i < NbProperties; ++i) {
        const xa_property& p = Properties[i];
        // Only text properties are listed; the others have no line.
        if (p.type != XA_PROPERTY_TEXT) continue;
        lines << QString::fromUtf8(p.name) + ": " + QString::fromUtf8(p.text);
    }
    TextListBox1->Items().AddMany(lines);
}

void TForm1::XaudioPlayerNotifyProgress(TObject*, uint8_t, uint8_t Code, int16_t, const QString&) {
    // Code 19, for example, gives entry 3, "Buffer underflow !". The range check keeps the index
    // within the eight entries.
    if (Code >= 16 && Code <= 23) Label1->SetCaption(ProgressMessages[Code - 16]);
    else Label1->SetCaption(QString("Unknown code: %1").arg(Code));

    const QString text = Label1->Caption();
    if (text == "Buffer full") StreamParametersText->SetVisible(true);
    if (text == "Connecting...") {
        Image32->AssignPicture(Image38->Picture());
        // Remembers which open is connecting. The input state handler compares it with the count
        // at that time to tell whether the input now open went through a connection.
        ConnectingOpen = XaudioPlayer->InputOpens();
    }
    if (text == "Buffer underflow !") Image32->AssignPicture(Image37->Picture());
    if (text == "Buffer Ok") Image32->AssignPicture(Image36->Picture());
    if (text == "Prebuffer full") Image32->AssignPicture(Image36->Picture());
    if (text == "Buffer full") Image32->AssignPicture(Image33->Picture());
    FollowStationSound(Code);
}
