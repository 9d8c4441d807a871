// The one way the game session reaches the screen: redraw, modal messages, errors, quitting.
#pragma once

#include <string>

namespace game {

class GameView
{
public:
    virtual ~GameView() = default;
    // Show the session's current state; the session calls it before every
    // message, so the players see each board change while the message is open.
    virtual void refresh() = 0;
    // A modal message; returns once the player has dismissed it.
    virtual void showMessage(const std::string &text) = 0;
    // The standard error box; returns once dismissed.
    virtual void reportError(const std::string &message) = 0;
    // Ask the program to end once the current operation has returned.
    virtual void quit() = 0;
};

} // namespace game
