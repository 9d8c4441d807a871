// Windows needs no unprivileged rerun: no user there reads a file another program holds.
#include "unprivileged_rerun.h"

#include <gtest/gtest.h>

// Windows has no user who reads every file: a file held open without sharing stops an
// administrator too, so no case needs running again.
bool runsAsRoot()
{
    return false;
}

void rerunCurrentTestUnprivileged()
{
    FAIL() << "there is no unprivileged rerun on Windows";
}
