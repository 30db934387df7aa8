/*
 * Sets each listed variable to "1" where the environment has it unset or empty, and keeps the
 * names in set_ so that Connected() unsets only those.
 */
#include "display_choices.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr const char* kNames[] = {"QT_XCB_NO_MITSHM", "QT_NO_GLIB"};
}  // namespace

TDisplayChoices::TDisplayChoices() {
    for (const char* name : kNames) {
        if (!qEnvironmentVariableIsEmpty(name)) continue;
        qputenv(name, QByteArray("1"));
        set_.push_back(name);
    }
}

void TDisplayChoices::Connected() {
    for (const char* name : set_) qunsetenv(name);
    set_.clear();
}
