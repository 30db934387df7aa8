/*
 * Checks that GetProgramDir cuts a program path just after its last separator and folds a doubled
 * one, so "/a//corvanel" gives "/a/" and "/corvanel" gives "/".
 */
#include <gtest/gtest.h>

#include "app/unit1.h"

TEST(GetProgramDir, EndsInExactlyOneSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/corvanel", "/usr/local/bin/"},
        {"/corvanel", "/"},
        {"/opt/Corvanel Player/corvanel", "/opt/Corvanel Player/"},
        {"/music:box/corvanel", "/music:box/"},
        {"/a//corvanel", "/a/"},
        {"/opt/caf\xe9/corvanel", "/opt/caf\xe9/"},
    };
    for (const auto& [file, dir] : cases) EXPECT_EQ(GetProgramDir(QByteArray(file)), QByteArray(dir)) << file;
}
