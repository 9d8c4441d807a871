// Windows shows focus cues from the start only where the player has asked for them always.
#include "wordduel/kit/focus_ring.h"

#include <windows.h>

namespace wordduel {

bool focusCuesFromStart()
{
    // The setting behind "Underline access keys when available", which also keeps focus
    // rectangles shown; where it cannot be read, Windows' habit holds.
    BOOL always = FALSE;
    if (!::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0))
        return false;
    return always != FALSE;
}

} // namespace wordduel
