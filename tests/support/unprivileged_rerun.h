// Runs a test case again as an unprivileged user, for the paths that root never takes.
#ifndef TESTS_SUPPORT_UNPRIVILEGED_RERUN_H
#define TESTS_SUPPORT_UNPRIVILEGED_RERUN_H

// Whether this process runs as root, who may read every file: an access-denied case
// cannot happen to it.
bool runsAsRoot();

// Runs the current test once more in a copy of this test program as the user nobody
// (through setpriv from util-linux) and fails the current test unless it ran and passed
// there. The copy lies in a fresh folder that everyone may enter, since the build folder
// may lie where nobody cannot reach it; so does a copy of the offscreen platform's screen
// file, which QT_QPA_PLATFORM then names. A cross-build's test program runs under the
// emulator VIJFRAAD_TEST_EMULATOR names, and so does its copy, with the target's libraries
// from QEMU_LD_PREFIX: where nobody cannot reach those, the test is skipped.
void rerunCurrentTestUnprivileged();

#endif
