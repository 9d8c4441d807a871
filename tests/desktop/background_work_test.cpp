// Start-up work on a background thread: it gives way to the main thread and hands back its result or its failure.
#include "desktop/background_work.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int ownNice()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

} // namespace

TEST(BackgroundWork, RunsBehindTheMainThreadWhichKeepsItsPriority)
{
    const int mainNice = ownNice();
    auto work = desktop::startInBackground([](int offset) { return ownNice() + offset; }, 0);
    ASSERT_TRUE(work.valid());
    // A nice value cannot be lowered again without privileges, so a runner that is
    // already nicer than the background level stays where it is.
    EXPECT_GE(work.get(), std::max(10, mainNice));
    EXPECT_EQ(ownNice(), mainNice);
}

TEST(BackgroundWork, HandsBackResultsAndFailures)
{
    auto text = desktop::startInBackground([](std::string word, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += word;
        return out;
    }, std::string("na"), 3);
    EXPECT_EQ(text.get(), "nanana");

    auto failing = desktop::startInBackground([] { throw std::runtime_error("kapot"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}
