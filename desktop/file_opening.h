// Opens a file for reading as the system's own programs do, and words a refusal as the system itself does.
#ifndef DESKTOP_FILE_OPENING_H
#define DESKTOP_FILE_OPENING_H

class QFile;
class QString;

namespace desktop {

// Opens fileName (relative names from the working directory) read-only into file when it
// is a regular file, and returns an empty string. Otherwise returns why not in the
// system's own words, without a line break at the end: strerror's text on POSIX, the
// system's message for the failing call's error code on Windows, in the user's language.
QString openRegularFile(const QString &fileName, QFile &file);

} // namespace desktop

#endif
