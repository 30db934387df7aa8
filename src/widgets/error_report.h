#pragma once
// The general error report. Every handler call made by the widgets layer
// goes through Fire(), so an error raised anywhere inside a handler skips
// the rest of that handler, is shown in an error box, and the program goes on.
#include <QString>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "exception.h"

// The box text: the message, with a full stop added unless it already ends
// in one or in a character that sorts below it.
QString ErrorBoxText(const QString& message);

// Shows the error box (through the dialog seam, so tests can see it), or
// writes the text to the standard error stream while errors are reported
// unattended.
void ReportError(const QString& message);

// For a close that nobody asked for at the window (a termination signal,
// the session's end): nobody may be there to answer a box, and the close
// must not wait for one.
void ReportErrorsUnattended(bool unattended);

template <class Handler, class... Args>
void Fire(const Handler& handler, Args&&... args) {
    if (!handler) return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (const Exception& e) {
        ReportError(e.Message);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

// What must be written before the program ends on an error it cannot carry
// on from (the window's list and settings), each step tried even when an
// earlier one failed; none for nothing.
void SetSaveBeforeFatalEnd(std::vector<std::function<void()>> steps);

// For an error raised inside Qt's own code, whose state may then be broken:
// the registered steps run, the message (with what could not be saved) goes
// to the standard error stream and, attended, to the error box, and the
// program ends with status 1.
[[noreturn]] void EndOnFatalError(const QString& message);

// For code that is not a handler object, such as FormCreate run by the entry.
inline void Guarded(const std::function<void()>& body) { Fire(body); }
