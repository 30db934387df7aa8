// The X11 connection's choices made before the application starts: only
// where the user chose nothing, and gone again once the application exists.
#include "display_connection/display_choices.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct Variable {
    const char* name;
    std::optional<QByteArray> before;
};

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

std::optional<QByteArray> Get(const char* name) {
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

}  // namespace

TEST(DisplayChoices, SetOnlyWhatTheUserLeftUnsetAndOnlyUntilConnected) {
    const struct Case {
        std::optional<QByteArray> shm, glib;
    } cases[] = {{std::nullopt, std::nullopt},
                 {QByteArray("0"), std::nullopt},
                 {std::nullopt, QByteArray("yes")},
                 {QByteArray("1"), QByteArray("1")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shm.value_or("(unset)").constData() << " "
                                        << c.glib.value_or("(unset)").constData());
        SavedEnvironment env({{"QT_XCB_NO_MITSHM", c.shm}, {"QT_NO_GLIB", c.glib}});
        TDisplayChoices choices;
        EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), c.shm.value_or("1"));
        EXPECT_EQ(Get("QT_NO_GLIB"), c.glib.value_or("1"));
        choices.Connected();
        EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), c.shm);
        EXPECT_EQ(Get("QT_NO_GLIB"), c.glib);
    }
}
