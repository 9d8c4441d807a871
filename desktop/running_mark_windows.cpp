// The running mark on Windows: a named mutex in the player's session, held until the process ends.
#include "desktop/running_mark.h"

#include <windows.h>

namespace desktop {

void markSuiteRunning()
{
    // Only the name counts: no one waits on or takes the mutex, and Windows closes the
    // handle as the process ends, even when it crashes, so the mark never outlives the
    // program. It lives in the Local\ namespace, the player's own session: the suite is
    // installed per user, so only the player's own programs can hold its files, and
    // another user's game (in another session) must not keep this player's setup waiting.
    // The name is shared with the setup program (packaging/windows/installer.nsi.in).
    static const HANDLE mark = CreateMutexW(nullptr, FALSE, L"Local\\" VIJFRAAD_RUNNING_MARK);
    static_cast<void>(mark);
}

} // namespace desktop
