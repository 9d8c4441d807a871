// The application title: the caption of every message dialog and error box.
#ifndef DESKTOP_APP_TITLE_H
#define DESKTOP_APP_TITLE_H

class QString;

namespace desktop {

// The program file's name without its folder and without everything from its first
// full stop on; every character after the first is put in lower case.
QString applicationTitleFromPath(const QString &programPath);

// applicationTitleFromPath() of the running program.
QString applicationTitle();

} // namespace desktop

#endif
