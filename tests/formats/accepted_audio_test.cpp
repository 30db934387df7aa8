// Which chosen names become tracks.
#include <gtest/gtest.h>

#include <QStringList>

#include "accepted_names/accepted_audio.h"
#include "cue_rows/cue_rows.h"

// The refused rows mark the edges: only the last extension of the last path part counts
// ("u.mp3.part", "/m.mp3/noext"), "mp3" without a dot is no extension, and a trailing space or a
// leading '#' spoils the name. A file called just ".mp3" passes.
TEST(AcceptedAudioName, ExtensionsTheDecoderPlaysInAnyLetterCase) {
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"/m/a.mp3", true},        {"/m/b.MP3", true},   {"/m/c.Mp3", true},  {"/m/d.wav", true},
        {"/m/e.WAV", true},        {"/m/f.flac", true},  {"/m/g.FLAC", true}, {"/m/h.ogg", true},
        {"/m/i.oga", true},        {"/m/j.opus", true},  {"/m/k.m4a", true},  {"/m/l.M4A", true},
        {"/m/m.aac", true},        {"/m/n.wma", true},   {"/m/o.mp2", true},  {"/m/p.aiff", true},
        {"/m/q.aif", true},        {"/m/r.AIFF", true},  {"/m/s.txt", false}, {"/m/t.mp4", false},
        {"/m/u.mp3.part", false},  {"/m/v.pls", false},  {"/m/w.m3u", false}, {"/m.mp3/noext", false},
        {"/m/mp3", false},         {"#/m/x.mp3", false}, {"/m/.mp3", true},   {"", false},
        {"/m/caf\xe9.flac", true}, {"/m/y.mp3 ", false}, {"/m/z.", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAcceptedAudioName(c.name), c.accepted) << c.name;
}

TEST(AcceptedAudioName, StreamAddresses) {
    const struct {
        const char* name;
        bool address;
    } cases[] = {
        {"http://radio.example/live", true},
        {"HTTPS://radio.example/a.mp3", true},
        {"https://x", true},
        {"ftp://host/a.mp3", false},
        {"/http://x", false},
        {"httpx://y", false},
        {"file:///m/a.mp3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStreamAddress(c.name), c.address) << c.name;
}

TEST(AcceptedAudioName, OpenFilesFilterListsEveryFormatFirstThenOneByOne) {
    const QStringList parts = AudioFilesFilter().split('|');
    // The filter alternates labels and pattern lists, so the parts come in pairs. Four parts mean
    // the combined entry and at least one format, which makes parts[1] valid below.
    ASSERT_EQ(parts.size() % 2, 0);
    ASSERT_GE(parts.size(), 4);
    const QStringList all = parts[1].split(';');
    QStringList listed;
    // Pattern lists sit at odd indexes; 1 is the combined one, so the single formats start at 3.
    // The comparison below also requires the same order.
    for (int i = 3; i < parts.size(); i += 2) listed << parts[i].split(';');
    EXPECT_EQ(all, listed);
    // Every pattern of the filter names a file the rule accepts, but for the
    // cue sheets, which give the tracks of the audio file they name.
    for (const QString& pattern : all) {
        ASSERT_TRUE(pattern.startsWith("*.")) << pattern.toStdString();
        const QByteArray name = "/m/x" + pattern.mid(1).toUtf8();
        // The inequality acts as an exclusive or: "*.mp3" becomes "/m/x.mp3", which must be audio
        // or a cue sheet, but not both.
        EXPECT_TRUE(IsAcceptedAudioName(name) != IsCueSheetName(name)) << pattern.toStdString();
    }
    EXPECT_TRUE(all.contains("*.cue"));
    for (const char* ext : {"*.mp3", "*.wav", "*.flac", "*.ogg", "*.opus", "*.m4a"})
        EXPECT_TRUE(all.contains(ext)) << ext;
}
