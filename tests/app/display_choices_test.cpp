// The X11 connection's choices made before the application starts: only
// where the user chose nothing, and gone again once the application exists.
#include "display_setup/display_choices.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// An empty optional means unset, which is kept apart from a variable set to an empty value.
struct Variable {
    const char* name;
    std::optional<QByteArray> before;
};

// Each old value is read before the table's value replaces it, and the destructor puts it back or
// unsets the variable, so no case leaks into the next.
class SavedEnvironment {
public:
    explicit SavedEnvironment(const std::vector<Variable>& table) {
        for (const Variable& v : table) {
            saved_.push_back(
                {v.name, qEnvironmentVariableIsSet(v.name) ? std::optional(qgetenv(v.name)) : std::nullopt});
            if (v.before) qputenv(v.name, *v.before);
            else qunsetenv(v.name);
        }
    }
    ~SavedEnvironment() {
        for (const Variable& v : saved_) {
            if (v.before) qputenv(v.name, *v.before);
            else qunsetenv(v.name);
        }
    }

private:
    std::vector<Variable> saved_;
};

// qgetenv gives an empty array for an unset variable too, hence the separate test.
std::optional<QByteArray> Get(const char* name) {
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

}  // namespace

TEST(DisplayChoices, SetOnlyWhatTheUserLeftUnsetAndOnlyUntilConnected) {
    const std::optional<QByteArray> cases[] = {std::nullopt, QByteArray(), QByteArray("0"), QByteArray("1")};
    for (const std::optional<QByteArray>& shm : cases) {
        SCOPED_TRACE(shm.value_or("(unset)").constData());
        // Declared before the choices so that it is destroyed after them and has the last word on
        // the environment.
        SavedEnvironment env({{"QT_XCB_NO_MITSHM", shm}, {"QT_NO_GLIB", std::nullopt}});
        TDisplayChoices choices;
        EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), shm && !shm->isEmpty() ? *shm : QByteArray("1"));
        EXPECT_EQ(Get("QT_NO_GLIB"), std::nullopt);
        choices.Connected();
        // An empty value counts as no choice: it becomes "1" and ends up unset, whereas "0" stays
        // throughout.
        EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), shm && !shm->isEmpty() ? shm : std::nullopt);
    }
}
