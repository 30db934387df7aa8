// The playlist reader over the formats other players write and their
// awkward corners: byte-order marks, CR LF, relative paths, percent-encoded
// URIs, PLS keys out of order or without a count; and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playlist_formats/playlist_reader.h"

namespace {

using Entries = std::vector<QByteArray>;

// Turns the format into a word, so that a mismatch reads as "m3u" against "plain" in the test
// output.
const char* Name(PlaylistFormat f) {
    switch (f) {
    case PlaylistFormat::Plain: return "plain";
    case PlaylistFormat::M3u: return "m3u";
    case PlaylistFormat::Pls: return "pls";
    case PlaylistFormat::Xspf: return "xspf";
    }
    return "?";
}

// Leaves the playlist element open, so a case has to close it itself unless it tests a document
// cut short. As this is a plain char pointer, the cases wrap it in a QByteArray before adding text
// with +.
const char* const kXspfHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n";

}  // namespace

// ReadPlaylist gets the bytes and the folder of the list but no file name, so the format must come
// from the content. An #EXTM3U line, a [playlist] section in any letter case or an XSPF document
// selects its format, and other text is read as plain lines. That is why UTF-8 lines with a
// byte-order mark but no header count as Plain.
TEST(PlaylistReader, FormatsAndTheirAwkwardCases) {
    const struct {
        const char* what;
        QByteArray content;
        PlaylistFormat format;
        // Entries are compared in order. PLS keys sort by number and not by their place in the
        // file or as text: file1, FILE10 and File3 come back as 1, 3, 10. A count of 3 does not
        // cut off File10, since the gaps in the numbers do not matter. Relative names come back
        // under /lists, the folder passed in.
        Entries entries;
        // Counts the entries left out, not the comments, blank lines or headers. The M3U with four
        // entries and one audio file gives 3: a text file, an smb address and a folder. In XSPF a
        // location outside a track is no entry, so it is neither returned nor counted.
        int skipped;
    } cases[] = {
        {"plain list, CR LF", "/m/a.mp3\r\n/m/b.wav\r\n", PlaylistFormat::Plain, {"/m/a.mp3", "/m/b.wav"}, 0},
        {"plain list, relative paths, no last break",
         "a.mp3\nsub/b.flac",
         PlaylistFormat::Plain,
         {"/lists/a.mp3", "/lists/sub/b.flac"},
         0},
        {"plain list keeps Latin-1 bytes", "/m/caf\xe9.mp3\n", PlaylistFormat::Plain, {"/m/caf\xe9.mp3"}, 0},
        {"empty file", "", PlaylistFormat::Plain, {}, 0},
        {"extended M3U with BOM, CR LF and comment lines",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:123,Artist - A\r\nmusic/a.mp3\r\n#EXTVLCOPT:x=1\r\n\r\n/abs/b.ogg\r\n",
         PlaylistFormat::M3u,
         {"/lists/music/a.mp3", "/abs/b.ogg"},
         0},
        {"M3U with lone CR line ends", "#EXTM3U\r#EXTINF:-1,A\r/m/a.opus\r", PlaylistFormat::M3u, {"/m/a.opus"}, 0},
        {"M3U file URIs are percent-decoded; another host's file is skipped",
         "#EXTM3U\nfile:///m/a%20b.mp3\nfile://localhost/m/caf%C3%A9.flac\nfile:///m/caf%E9.m4a\n"
         "file://otherhost/m/x.mp3\n",
         PlaylistFormat::M3u,
         {"/m/a b.mp3", "/m/caf\xc3\xa9.flac", "/m/caf\xe9.m4a"},
         1},
        {"M3U entry whose URI decodes to a line break is counted",
         "#EXTM3U\nfile:///m/a%0Ab.mp3\n/m/c.mp3\n",
         PlaylistFormat::M3u,
         {"/m/c.mp3"},
         1},
        {"M3U plain paths keep their percent signs",
         "#EXTM3U\n/m/100%25 a.mp3\n",
         PlaylistFormat::M3u,
         {"/m/100%25 a.mp3"},
         0},
        {"M3U stream addresses are kept",
         "#EXTM3U\nhttp://radio.example/live\nHTTPS://x.example/s\n",
         PlaylistFormat::M3u,
         {"http://radio.example/live", "HTTPS://x.example/s"},
         0},
        {"M3U entries that are no audio file are counted",
         "#EXTM3U\n/m/readme.txt\n/m/a.mp3\nsmb://host/share/b.mp3\n/m/folder\n",
         PlaylistFormat::M3u,
         {"/m/a.mp3"},
         3},
        {"M3U8 without the header reads as lines",
         "\xEF\xBB\xBF/m/\xc3\xa9t\xc3\xa9.mp3\n",
         PlaylistFormat::Plain,
         {"/m/\xc3\xa9t\xc3\xa9.mp3"},
         0},
        {"PLS entries in N order without NumberOfEntries",
         "[playlist]\nFile2=/m/b.mp3\nTitle2=B\nFile1=/m/a.mp3\nTitle1=A\nLength1=-1\n",
         PlaylistFormat::Pls,
         {"/m/a.mp3", "/m/b.mp3"},
         0},
        {"PLS keys in any letter case, CR LF, gaps, relative and stream entries",
         "[Playlist]\r\nNumberOfEntries=3\r\nfile1=a.mp3\r\nFILE10=/m/j.mp3\r\nFile3 = http://s/x\r\nVersion=2\r\n",
         PlaylistFormat::Pls,
         {"/lists/a.mp3", "http://s/x", "/m/j.mp3"},
         0},
        {"PLS with BOM, file URI and an entry that is no audio file",
         "\xEF\xBB\xBF[playlist]\nFile1=file:///m/a%20b.flac\nFile2=/m/cover.jpg\nNumberOfEntries=2\n",
         PlaylistFormat::Pls,
         {"/m/a b.flac"},
         1},
        {"PLS reads only its own section",
         "[playlist]\nFile1=/m/a.mp3\n[other]\nFile2=/m/b.mp3\n",
         PlaylistFormat::Pls,
         {"/m/a.mp3"},
         0},
        {"XSPF locations: file URIs, relative URIs, addresses",
         QByteArray(kXspfHead) + "<trackList><track><location>file:///m/a%20b.mp3</location><title>A</title></track>"
                                 "<track><title>C</title><location>rel/c%C3%A9.ogg</location></track>"
                                 "<track><location>http://radio/x</location></track></trackList></playlist>\n",
         PlaylistFormat::Xspf,
         {"/m/a b.mp3", "/lists/rel/c\xc3\xa9.ogg", "http://radio/x"},
         0},
        {"XSPF: the playlist's own location is no track",
         QByteArray(kXspfHead) + "<location>http://example/list.xspf</location><trackList>"
                                 "<track><location>file:///m/a.wav</location></track>"
                                 "<track><location>file:///m/notes.txt</location></track></trackList></playlist>",
         PlaylistFormat::Xspf,
         {"/m/a.wav"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PlaylistEntries> list = ReadPlaylist(c.content, "/lists");
        // An ASSERT and not an EXPECT, because the lines below dereference the optional. A failure
        // ends the whole test, so the later cases do not run.
        ASSERT_TRUE(list.has_value());
        EXPECT_STREQ(Name(list->format), Name(c.format));
        EXPECT_EQ(list->entries, c.entries);
        EXPECT_EQ(int(list->skipped.size()), c.skipped);
    }
}

// A refusal is an empty optional, unlike a list that was read but has no playable entry. The XML
// cases name a track in their text and are refused all the same: the document must be a complete,
// well-formed XSPF, and tracks read before the break do not count.
TEST(PlaylistReader, WhatIsNoListIsRefused) {
    const struct {
        const char* what;
        // The binary cases pass their length, because a QByteArray made from a plain literal would
        // end at the first NUL.
        QByteArray content;
    } cases[] = {
        {"a WAV file", QByteArray("RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0", 24)},
        {"an MP3 with a tag", QByteArray("ID3\x03\0\0\0\0\0\x0a", 10) + "TIT2"},
        {"a FLAC file", QByteArray("fLaC\0\0\0\x22", 8)},
        {"an MP3 frame without a tag", QByteArray("\xff\xfb\x90\x64\0\0\0\0", 8)},
        {"XML that is not XSPF", "<?xml version=\"1.0\"?><html><body>/m/a.mp3</body></html>"},
        {"an XSPF cut short", QByteArray(kXspfHead) + "<trackList><track><location>/m/a.mp3</location>"},
        {"an XSPF that is not well formed", QByteArray(kXspfHead) + "<trackList><track></trackList></playlist>"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ReadPlaylist(c.content, "/lists").has_value()) << c.what;
}

// A text of which no line names a track is a list with nothing playable in
// it, whatever its format: the reader counts its lines as it counts any
// entry left out, and no format says "no list" of it.
TEST(PlaylistReader, TextNamingNoTrackIsAListWithNothingPlayable) {
    const struct {
        const char* what;
        QByteArray content;
        // The letter has two lines, and each counts as an entry left out. The #EXTM3U header is
        // not counted, so the list of pictures gives 1.
        int skipped;
    } cases[] = {
        {"a letter", "Dear reader,\nthis is a letter.\n", 2},
        {"an M3U of pictures", "#EXTM3U\n/m/cover.jpg\n", 1},
        {"an XSPF of notes",
         QByteArray(kXspfHead) + "<trackList><track><location>/m/n.txt</location></track>"
                                 "</trackList></playlist>",
         1},
        {"a PLS of a folder", "[playlist]\nFile1=/m/folder\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PlaylistEntries> list = ReadPlaylist(c.content, "/lists");
        ASSERT_TRUE(list.has_value());
        // The list is present but empty, which a caller can tell apart from the empty optional of
        // a refused file.
        EXPECT_TRUE(list->entries.empty());
        EXPECT_EQ(int(list->skipped.size()), c.skipped);
    }
}

// Titles run parallel to the entries, with an empty string where an entry has none, so index i in
// one vector belongs to index i in the other. An #EXTINF title waits for the next entry and is
// used up by it even if that entry is left out: "Picture" goes with the skipped cover.jpg, and
// a.mp3 stays untitled.
TEST(PlaylistReader, TitlesGoWithTheirEntries) {
    const struct {
        const char* what;
        QByteArray content;
        Entries entries;
        // Titles are cleaned on the way in. Bytes that are not valid UTF-8 are read as Latin-1, so
        // \xe9 becomes an accented e, and the control character \x9b becomes a space. Spaces
        // around a title are trimmed, as in " First ", and 1000 characters are cut to 256. Only
        // the comma that ends the attributes splits the line, so "Artist - Song, Part 2" keeps its
        // own.
        std::vector<QString> titles;
    } cases[] = {
        {"M3U: #EXTINF names the entry after it, over comments and blank lines",
         "#EXTM3U\n#EXTINF:-1,Radio One\n#EXTVLCOPT:x=1\n\nhttp://r.example/one\n/m/untitled.mp3\n"
         "#EXTINF:245,Artist - Song, Part 2\n/m/b.mp3\n",
         {"http://r.example/one", "/m/untitled.mp3", "/m/b.mp3"},
         {"Radio One", "", "Artist - Song, Part 2"}},
        {"M3U: the title follows the first comma outside the attributes' quotes",
         "#EXTM3U\n#extinf:-1 tvg-name=\"A, B\" group-title=\"x\",Station \"Q\"\nhttp://q.example/\n",
         {"http://q.example/"},
         {"Station \"Q\""}},
        {"M3U: a title of an entry left out goes with it",
         "#EXTM3U\n#EXTINF:-1,Picture\n/m/cover.jpg\n/m/a.mp3\n",
         {"/m/a.mp3"},
         {""}},
        {"M3U: Latin-1 and control characters in a title",
         "#EXTM3U\n#EXTINF:-1,Caf\xe9\x9b[2J Noir\n/m/a.mp3\n",
         {"/m/a.mp3"},
         {QString::fromUtf8("Caf\xc3\xa9 [2J Noir")}},
        {"PLS: TitleN names FileN, in any order and letter case",
         "[playlist]\nTITLE2=Second\nFile1=http://r.example/1\nFile2=/m/2.mp3\nTitle1= First \n"
         "File3=/m/3.mp3\nTitle9=nobody's\n",
         {"http://r.example/1", "/m/2.mp3", "/m/3.mp3"},
         {"First", "Second", ""}},
        {"XSPF: the track's <title>, for each of its locations; the list's own title is none",
         QByteArray(kXspfHead) + "<title>My list</title><trackList>"
                                 "<track><title>Caf\xc3\xa9 &amp; &lt;b&gt;</title><location>http://a/</location>"
                                 "<location>http://b/</location></track>"
                                 "<track><location>file:///m/c.ogg</location></track></trackList></playlist>",
         {"http://a/", "http://b/", "/m/c.ogg"},
         {QString::fromUtf8("Caf\xc3\xa9 & <b>"), QString::fromUtf8("Caf\xc3\xa9 & <b>"), ""}},
        {"a title of a thousand characters is cut",
         "#EXTM3U\n#EXTINF:-1," + QByteArray(1000, 'T') + "\n/m/a.mp3\n",
         {"/m/a.mp3"},
         {QString(256, 'T')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PlaylistEntries> list = ReadPlaylist(c.content, "/lists");
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->entries, c.entries);
        EXPECT_EQ(list->titles, c.titles);
    }
}

TEST(PlaylistReader, EntriesNoPathCanBeAreSkipped) {
    // It ends in .mp3, so length is the one thing wrong with it and the refusal below must be
    // Unnamable, not NotAudio.
    const QByteArray huge = "/m/" + QByteArray(10 * 1024 * 1024, 'x') + ".mp3";
    QByteArray m3u = "#EXTM3U\n";
    for (int i = 0; i < 5; ++i) m3u += huge + "\n";
    // The second name is 3 + 4000 + 4 = 4007 bytes long, which fits a PATH_MAX of 4096. It shows
    // that a long name within the limit is still read after five that are beyond it.
    m3u += "/m/short.mp3\n/m/" + QByteArray(4000, 'y') + ".mp3\n";
    const std::optional<PlaylistEntries> list = ReadPlaylist(m3u, "/lists");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->entries, (Entries{"/m/short.mp3", "/m/" + QByteArray(4000, 'y') + ".mp3"}));
    // Each of the five lines leaves its own refusal, so the vector gives both the count and the
    // reasons.
    EXPECT_EQ(list->skipped, std::vector<TRefusal>(5, TRefusal::Unnamable));
}
