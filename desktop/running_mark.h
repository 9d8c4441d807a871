// The mark by which the setup program and the uninstaller tell that a program of the suite runs.
#ifndef DESKTOP_RUNNING_MARK_H
#define DESKTOP_RUNNING_MARK_H

namespace desktop {

// Holds the suite's running mark until the program ends, however it ends: setup and the
// uninstaller leave the files alone while any program holds it, since Windows keeps a
// running program's file and DLLs from being replaced or removed. Called once, first
// thing in main(). Does nothing where no setup program installs the suite.
void markSuiteRunning();

} // namespace desktop

#endif
