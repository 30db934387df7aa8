// Saving by the chosen name's extension, and reading back what was saved.
#include <gtest/gtest.h>

#include "playlist_formats/playlist_reader.h"
#include "playlist_formats/playlist_writer.h"

namespace {
// An absolute path with a space, a relative path with a byte that is not UTF-8, and a stream
// address: the writer must treat each differently.
const std::vector<QByteArray> kEntries{"/m/a b.mp3", "rel/caf\xe9.flac", "http://radio.example/live"};
}

// Only the last part of the path is looked at, so the dot in the folder /l.pls does not make x a
// PLS file. An extension with no writer of its own, xspf included, gives the plain list.
TEST(PlaylistWriter, FormatByExtensionInAnyLetterCase) {
    const struct {
        const char* name;
        PlaylistFormat format;
    } cases[] = {
        {"/l/x.m3u", PlaylistFormat::M3u},   {"/l/x.M3U8", PlaylistFormat::M3u},
        {"/l/x.pls", PlaylistFormat::Pls},   {"/l/Corvanel.Pls", PlaylistFormat::Pls},
        {"/l/x.txt", PlaylistFormat::Plain}, {"/l/x", PlaylistFormat::Plain},
        {"/l.pls/x", PlaylistFormat::Plain}, {"/l/x.xspf", PlaylistFormat::Plain},
    };
    for (const auto& c : cases) EXPECT_EQ(int(PlaylistFormatForName(c.name)), int(c.format)) << c.name;
}

TEST(PlaylistWriter, ExtendedM3uWithAbsolutePaths) {
    // The title is what follows the last slash, for addresses too, and the length is written as
    // -1. The \xe9 byte passes through unchanged.
    EXPECT_EQ(FormatPlaylist(PlaylistFormat::M3u, kEntries, "/home/u"),
              QByteArray("#EXTM3U\n"
                         "#EXTINF:-1,a b.mp3\n/m/a b.mp3\n"
                         "#EXTINF:-1,caf\xe9.flac\n/home/u/rel/caf\xe9.flac\n"
                         "#EXTINF:-1,live\nhttp://radio.example/live\n"));
}

TEST(PlaylistWriter, PlsVersionTwo) {
    // The folder ends in a slash here, and the joined path must still have just one.
    EXPECT_EQ(FormatPlaylist(PlaylistFormat::Pls, kEntries, "/home/u/"),
              QByteArray("[playlist]\n"
                         "File1=/m/a b.mp3\nTitle1=a b.mp3\nLength1=-1\n"
                         "File2=/home/u/rel/caf\xe9.flac\nTitle2=caf\xe9.flac\nLength2=-1\n"
                         "File3=http://radio.example/live\nTitle3=live\nLength3=-1\n"
                         "NumberOfEntries=3\nVersion=2\n"));
}

TEST(PlaylistWriter, PlainListIsTheProgramsOwnFormat) {
    // The plain list leaves the relative path as it was given; the folder has no effect on it.
    EXPECT_EQ(FormatPlaylist(PlaylistFormat::Plain, kEntries, "/home/u"),
              QByteArray("/m/a b.mp3\r\nrel/caf\xe9.flac\r\nhttp://radio.example/live\r\n"));
    EXPECT_EQ(FormatPlaylist(PlaylistFormat::Plain, {}, "/home/u"), QByteArray());
}

TEST(PlaylistWriter, WhatIsSavedReadsBackAsTheSameEntries) {
    const std::vector<QByteArray> absolute{"/m/a b.mp3", "/home/u/rel/caf\xe9.flac", "http://radio.example/live"};
    // Plain is not in this loop because it keeps relative paths, which would come back under the
    // reader's folder.
    for (PlaylistFormat f : {PlaylistFormat::M3u, PlaylistFormat::Pls}) {
        // Reading from another folder proves that the saved paths are absolute: a relative one
        // would come back under /elsewhere.
        const std::optional<PlaylistEntries> back = ReadPlaylist(FormatPlaylist(f, kEntries, "/home/u"), "/elsewhere");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(int(back->format), int(f));
        EXPECT_EQ(back->entries, absolute);
        EXPECT_TRUE(back->skipped.empty());
    }
}
