// The rule every name from outside passes before it becomes a track, what
// is said of the names it refuses, and names printed to a terminal.
#include <gtest/gtest.h>

#include <climits>

#include "name_intake/long_lines.h"
#include "name_intake/name_intake.h"
#include "name_intake/refused_names.h"
#include "terminal_text/terminal_text.h"

namespace {

// Gives the refusal as a word, so that a failed comparison prints "relative" and not a bare
// number. The switch has no default, which lets compilers that check enum switches warn when a new
// refusal is not handled here.
const char* Name(TRefusal r) {
    switch (r) {
    case TRefusal::None: return "taken";
    case TRefusal::NotAudio: return "not audio";
    case TRefusal::Unnamable: return "unnamable";
    case TRefusal::OtherAddress: return "other address";
    case TRefusal::Relative: return "relative";
    }
    return "?";
}

// One slash and PATH_MAX - 2 letters make PATH_MAX - 1 bytes. With PATH_MAX at 4096 that is 4095
// bytes, the longest name still taken.
const QByteArray kLongest = "/" + QByteArray(PATH_MAX - 2, 'x');  // with its NUL, the limit

}  // namespace

// Each case goes through TakeName alone. A name is first brought to its final form, by decoding a
// file URL or joining a relative path to the folder, and that form is then judged. So a %0A in a
// file URL is refused as the line break it decodes to, and a path that fits the limit alone is
// refused when the folder makes it too long: PATH_MAX - 2 bytes after "/l/" are PATH_MAX + 1.
TEST(NameIntake, WhatBecomesATrackAndWhatIsRefused) {
    const struct {
        const char* what;
        QByteArray given;
        // An empty folder means there is nothing to resolve a relative name against. The same
        // javascript text is thus a file under /home/u in one case and refused as Relative in
        // another.
        QByteArray folder;
        // The form decides about percent signs in relative names: Uri turns %C3%A9 into two bytes,
        // while PathOrUri leaves 100%25.mp3 as it is. A file URL is decoded under PathOrUri too.
        TNameForm form;
        // The name is checked for refused input as well. It is what the refusal is reported with:
        // the decoded or joined form if there is one, else the given bytes.
        QByteArray name;
        TRefusal refusal;
    } cases[] = {
        {"an absolute path", "/m/a.mp3", "", TNameForm::PathOrUri, "/m/a.mp3", TRefusal::None},
        {"bytes that are not UTF-8 stay", "/m/caf\xe9.mp3", "", TNameForm::PathOrUri, "/m/caf\xe9.mp3", TRefusal::None},
        {"a relative path, from the caller's folder", "./sub/a.mp3", "/home/u", TNameForm::PathOrUri,
         "/home/u/sub/a.mp3", TRefusal::None},
        {"a relative path with nowhere to come from", "a.mp3", "", TNameForm::PathOrUri, "a.mp3", TRefusal::Relative},
        {"a file URL is decoded byte for byte", "file:///m/caf%E9%20x.mp3", "", TNameForm::PathOrUri,
         "/m/caf\xe9 x.mp3", TRefusal::None},
        {"a file URL of localhost", "FILE://localhost/m/a.mp3", "", TNameForm::PathOrUri, "/m/a.mp3", TRefusal::None},
        {"a file URL of another host", "file://nas/m/a.mp3", "", TNameForm::PathOrUri, "file://nas/m/a.mp3",
         TRefusal::OtherAddress},
        {"a file URL that decodes to a line break", "file:///m/a%0Ab.mp3", "", TNameForm::PathOrUri, "/m/a\nb.mp3",
         TRefusal::Unnamable},
        {"stream addresses, spaces around them dropped", "HTTPS://r.example/live \t", "", TNameForm::PathOrUri,
         "HTTPS://r.example/live", TRefusal::None},
        {"a stream address with a line break", "http://r.example/a\r\nX-Evil: 1", "", TNameForm::PathOrUri,
         "http://r.example/a\r\nX-Evil: 1", TRefusal::Unnamable},
        {"ftp", "ftp://host/a.mp3", "/home/u", TNameForm::PathOrUri, "ftp://host/a.mp3", TRefusal::OtherAddress},
        {"smb", "smb://host/share/a.mp3", "", TNameForm::PathOrUri, "smb://host/share/a.mp3", TRefusal::OtherAddress},
        {"javascript names a file of that name in the folder", "javascript:alert(1)", "/home/u", TNameForm::PathOrUri,
         "/home/u/javascript:alert(1)", TRefusal::None},
        {"javascript over the bus is no absolute path", "javascript:alert(1)", "", TNameForm::PathOrUri,
         "javascript:alert(1)", TRefusal::Relative},
        {"a drive letter is no scheme", "c://a.mp3", "/l", TNameForm::PathOrUri, "/l/c://a.mp3", TRefusal::None},
        {"a line break", "/m/Song\nTitle.mp3", "", TNameForm::PathOrUri, "/m/Song\nTitle.mp3", TRefusal::Unnamable},
        {"a lone CR", "Song\rTitle.mp3", "/m", TNameForm::PathOrUri, "/m/Song\rTitle.mp3", TRefusal::Unnamable},
        {"a NUL", QByteArray("/m/a\0b.mp3", 10), "", TNameForm::PathOrUri, QByteArray("/m/a\0b.mp3", 10),
         TRefusal::Unnamable},
        {"an escape", "/m/\x1b]0;owned\x07.mp3", "", TNameForm::PathOrUri, "/m/\x1b]0;owned\x07.mp3",
         TRefusal::Unnamable},
        {"DEL", "/m/a\x7f.mp3", "", TNameForm::PathOrUri, "/m/a\x7f.mp3", TRefusal::Unnamable},
        {"a tab is a character of names", "/m/a\tb.mp3", "", TNameForm::PathOrUri, "/m/a\tb.mp3", TRefusal::None},
        {"the longest path there can be", kLongest, "", TNameForm::PathOrUri, kLongest, TRefusal::None},
        {"one byte longer", kLongest + "x", "", TNameForm::PathOrUri, kLongest + "x", TRefusal::Unnamable},
        {"long only once made absolute", kLongest.mid(1), "/l", TNameForm::PathOrUri, "/l/" + kLongest.mid(1),
         TRefusal::Unnamable},
        {"a relative URI is percent-decoded", "sub/caf%C3%A9.ogg", "/l", TNameForm::Uri, "/l/sub/caf\xc3\xa9.ogg",
         TRefusal::None},
        {"a path keeps its percent signs", "100%25.mp3", "/l", TNameForm::PathOrUri, "/l/100%25.mp3", TRefusal::None},
        {"nothing", "", "/l", TNameForm::PathOrUri, "", TRefusal::Unnamable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTakenName taken = TakeName(c.given, c.folder, c.form);
        EXPECT_EQ(taken.Name, c.name);
        EXPECT_STREQ(Name(taken.Refusal), Name(c.refusal));
    }
}

TEST(RefusedNames, TheStatusLineCountsAndGivesTheSharedReason) {
    using R = TRefusal;
    const struct {
        // The reason is given when all the refusals share it, in the singular or plural by their
        // count. One NotAudio and one Unnamable leave the bare "2 names skipped", and an empty
        // vector gives an empty text.
        std::vector<TRefusal> whys;
        QString text;
    } cases[] = {
        {{}, ""},
        {{R::NotAudio}, "1 name skipped: not an audio file"},
        {{R::NotAudio, R::NotAudio}, "2 names skipped: not audio files"},
        {{R::Unnamable}, "1 name skipped: not a file name"},
        {{R::Unnamable, R::Unnamable, R::Unnamable}, "3 names skipped: not file names"},
        {{R::OtherAddress}, "1 name skipped: not a local file or stream"},
        {{R::Relative, R::Relative}, "2 names skipped: not absolute paths"},
        {{R::NotAudio, R::Unnamable}, "2 names skipped"},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusedNamesText(c.whys).toStdString(), c.text.toStdString());
}

TEST(RefusedNames, EachNameHasALineAndLongOnesAreCut) {
    EXPECT_EQ(RefusalLine({"/m/x.txt", TRefusal::NotAudio}), "not an audio file the player takes: /m/x.txt");
    // The line break stays in the line as it is; turning control characters into visible escapes
    // is the work of TerminalText.
    EXPECT_EQ(RefusalLine({"/m/a\nb.mp3", TRefusal::Unnamable}), "not a name a file can have: /m/a\nb.mp3");
    EXPECT_EQ(RefusalLine({"ftp://h/a.mp3", TRefusal::OtherAddress}),
              "not a local file or a stream address: ftp://h/a.mp3");
    EXPECT_EQ(RefusalLine({"a.mp3", TRefusal::Relative}), "not an absolute path: a.mp3");
    // The slash and 10 * 1024 * 1024 letters make 10485761 bytes. The line keeps the reason and
    // part of the name, and ends with the size of the whole name, not of the part shown.
    const QByteArray line = RefusalLine({"/" + QByteArray(10 * 1024 * 1024, 'x'), TRefusal::Unnamable});
    EXPECT_LT(line.size(), 400);
    EXPECT_TRUE(line.endsWith("... (10485761 bytes)")) << line.right(40).toStdString();
}

// Well-formed UTF-8 of printable characters passes unchanged; control characters and bytes that
// form no valid sequence are written out byte by byte. U+009B is valid UTF-8 but a control
// character, so both its bytes are escaped. A backslash is doubled, which keeps a name that really
// contains \n as text apart from one with a line break.
TEST(TerminalText, ControlCharactersAndStrayBytesAreEscaped) {
    const struct {
        QByteArray text;
        // The C1 text in the table is split into two literals because a hex escape takes in every
        // hex digit after it: \x9b2J in one piece would read as \x9b2.
        QByteArray printed;
    } cases[] = {
        {"/m/plain name.mp3", "/m/plain name.mp3"},
        {"/m/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3", "/m/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3"},
        {"Song\nTitle\r\t.mp3", "Song\\nTitle\\r\\t.mp3"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {QByteArray("a\0b", 3), "a\\x00b"},
        {"DEL\x7f", "DEL\\x7f"},
        {"C1 \xc2\x9b"
         "2J",
         "C1 \\xc2\\x9b2J"},
        {"Latin-1 caf\xe9", "Latin-1 caf\\xe9"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalText(c.text), c.printed) << c.printed.toStdString();
}

TEST(LongLines, LinesNoPathCanBeAreTakenOutWithTheirBreaks) {
    // These two lengths stand on either side of the limit: PATH_MAX - 1 bytes fit together with a
    // NUL, PATH_MAX bytes do not.
    const QByteArray longest(PATH_MAX - 1, 'k');
    const QByteArray beyond(PATH_MAX, 'x');
    const struct {
        const char* what;
        QByteArray content;
        QByteArray kept;
        // Counts lines, not pieces: the overlong text before a NUL and the one after it are
        // removed together and count as 1.
        int dropped;
    } cases[] = {
        {"none", "/a.mp3\r\n" + longest + "\r\n", "/a.mp3\r\n" + longest + "\r\n", 0},
        {"CR LF", "/a.mp3\r\n" + beyond + "\r\n/b.mp3\r\n", "/a.mp3\r\n/b.mp3\r\n", 1},
        {"lone LF and CR", beyond + "\n/a.mp3\r" + beyond + "\r/b.mp3\n", "/a.mp3\r/b.mp3\n", 2},
        {"the last line without a break", "/a.mp3\r\n" + beyond, "/a.mp3\r\n", 1},
        {"megabytes", "/a.mp3\r\n" + QByteArray(3 << 20, 'm') + "\r\n", "/a.mp3\r\n", 1},
        {"what follows a NUL is no row", "/a.mp3\r\n" + beyond + QByteArray("\0", 1) + beyond, "/a.mp3\r\n", 1},
        {"empty lines stay", "\r\n" + beyond + "\r\n\r\n", "\r\n\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The function edits its argument in place, so it gets a copy of the constant case.
        QByteArray content = c.content;
        EXPECT_EQ(DropLinesBeyondPathLimit(content), c.dropped);
        EXPECT_EQ(content, c.kept);
    }
}
