#pragma once
// Finding tracks by what a user types: a piece of a row's text, its title,
// artist or album, whatever the letter case and the accents. "bjork" finds
// "Björk", "ANGSTROM" finds "Ångström".
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string_view>

// The text with its letters decomposed, their accents and other combining
// marks dropped, and its case folded.
QString SearchFold(QStringView text);

class SearchNeedle {
public:
    explicit SearchNeedle(QStringView typed);

    bool Empty() const { return folded_.isEmpty(); }
    // Whether this needle's folded text lies within `longer`'s: every text
    // the longer one is found in holds this one too.
    bool WithinNeedle(const SearchNeedle& longer) const;
    // Whether the UTF-8 text holds what was typed. Most names are ASCII, and
    // those are compared byte by byte without making a string.
    bool FoundIn(std::string_view utf8) const;
    // The same for a text already folded by SearchFold (as UTF-8): a plain
    // search for the bytes, with nothing to fold.
    bool FoundInFolded(std::string_view folded) const;

private:
    QByteArray folded_;  // UTF-8
    bool ascii_ = true;
};
