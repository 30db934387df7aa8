/*
 * Sets one variable to "1" where the environment has it unset or empty; set_ tells Connected()
 * whether to unset it.
 */
#include "display_choices.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr const char* kNoSharedMemory = "QT_XCB_NO_MITSHM";
}  // namespace

TDisplayChoices::TDisplayChoices() {
    if (!qEnvironmentVariableIsEmpty(kNoSharedMemory)) return;
    qputenv(kNoSharedMemory, QByteArray("1"));
    set_ = true;
}

void TDisplayChoices::Connected() {
    if (set_) qunsetenv(kNoSharedMemory);
    set_ = false;
}
