#pragma once
// One entry of a playlist as its format writes it, turned into what a track
// is: a file path as the file system's bytes, or a stream address, through
// the rule every name from outside passes.
#include <QByteArray>
#include <QString>
#include <vector>

#include "name_intake/name_intake.h"

// The entry's track; refused (with the reason) when it names no accepted
// audio file and no stream. A name that is not UTF-8 and names no file is
// tried as Latin-1, as lists written on older systems spell it.
TTakenName ResolveEntry(const QByteArray& raw, const QByteArray& folder, TNameForm form);

// A title a list gives its entry, as plain text of a sane length.
QString EntryTitle(const QByteArray& raw);

// Collects resolved entries with their titles and the reasons of the ones
// left out.
struct EntryCollector {
    QByteArray folder;
    TNameForm form = TNameForm::PathOrUri;
    std::vector<QByteArray>* entries = nullptr;
    std::vector<QString>* titles = nullptr;
    std::vector<TRefusal>* skipped = nullptr;
    void Add(const QByteArray& raw, const QString& title = {}) const;
};
