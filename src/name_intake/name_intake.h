#pragma once
// The one rule a name from outside the program passes before it may become
// a track, whichever way it came in (Open Files, Load, the command line, a
// drop, a second start, the desktop's remote): a local file's absolute path
// as the file system's bytes, or a stream address. What no file can be
// called, what only another program opens and what has no folder to be
// read from is refused here, so no list the player writes can be broken
// by a name it was given.
#include <QByteArray>
#include <QByteArrayView>

enum class TRefusal {
    None,
    NotAudio,      // no audio file the player plays (told by the acceptance rule)
    Unnamable,     // a control byte, or longer than any path can be
    OtherAddress,  // another scheme than file, http and https; a file on another host
    Relative,      // a relative path where there is no folder to take it from
};

enum class TNameForm {
    PathOrUri,  // a path, a file:// URI or an address
    Uri,        // always a URI: relative ones percent-encoded too (XSPF)
};

struct TTakenName {
    // The absolute path or the address; for a refused name, as far as it
    // was made out (a relative path made absolute, a file URI decoded), so
    // that whoever hears of it later refuses it for the same reason.
    QByteArray Name;
    TRefusal Refusal = TRefusal::None;
    bool Taken() const { return Refusal == TRefusal::None; }
    bool IsStream() const;
};

// `folder` is where relative names are taken from (the caller's working
// folder, a list file's folder); with none, a relative name is refused.
TTakenName TakeName(const QByteArray& given, const QByteArray& folder, TNameForm form = TNameForm::PathOrUri);

// A name no file on this system can have and no line of a list can hold:
// a control byte other than a tab, or beyond the path limit.
bool IsUnnamable(const QByteArray& name);
// As long as the system's path limit or longer: the kernel refuses such a
// path before it looks for a file, and a row of megabytes costs every
// showing of the list.
bool IsBeyondPathLimit(QByteArrayView name);
