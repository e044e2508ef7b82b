// A file-size limit for the length of a test, so that writes fail half-way.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

// Runs `body` with the file size limit set to `bytes`. The signal a write
// past it raises keeps its default action, ending the test binary, unless
// the program under test takes care of it itself.
inline void withFileSizeLimit(rlim_t bytes, const std::function<void()>& body) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    rlimit small = old;
    small.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    body();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}
