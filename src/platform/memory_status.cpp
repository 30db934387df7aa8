/*
 * Works out the percentage of memory in use from the text of /proc/meminfo.
 */
#include "memory_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
long long Field(const char* text, const char* name) {
    const char* p = std::strstr(text, name);
    return p ? std::atoll(p + std::strlen(name)) : -1;
}
}  // namespace

int MemoryLoadFromMeminfo(const char* text) {
    const long long total = Field(text, "MemTotal:");
    const long long available = Field(text, "MemAvailable:");
    if (total <= 0 || available < 0) return -1;
    // With 8000 in total and 2000 available, 6000 are used, which gives 75.
    const long long used = total > available ? total - available : 0;
    return int(used * 100 / total);
}

int MemoryLoad() {
    // Kept open: the readout asks up to a hundred times a second.
    static const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[4096];
    // Reading at offset 0 gets fresh figures from the descriptor kept open; one byte is left for
    // the terminator.
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    buf[n] = '\0';
    const int load = MemoryLoadFromMeminfo(buf);
    return load < 0 ? 0 : load;
}
