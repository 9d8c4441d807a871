# Inside each kind of message of the game, every enabled button pressed and both inputs set through AT-SPI: none of it may reach the game.
# Usage: atspi_gate.py <process id of the running game> <its word, the same for both players>
import os
import sys

import pyatspi

# The round's helpers are imported from beside this script; the clone stays as it was.
sys.dont_write_bytecode = True
from atspi_round import Failure, Game, children, expect, has_state, press, run, text_of, wait_for  # noqa: E402 - after the bytecode switch

# What each refused text would have put in an input.
REFUSED_TEXT = "kapel"


def buttons(game):
    return game.guess_buttons + [game.stop, game.new_words]


def reading(game):
    """What a screen reader reads of the game window: both boards cell by cell, the
    inputs, the scores and which buttons are enabled."""
    return {
        "player 1's board": [cell.name for cell in children(game.boards[0])],
        "player 2's board": [cell.name for cell in children(game.boards[1])],
        "inputs": [text_of(edit) for edit in game.edits],
        "scores": game.score_texts(),
        "enabled": {button.name: has_state(button, pyatspi.STATE_ENABLED) for button in buttons(game)},
    }


def same_reading(what, actual, expected):
    """Like expect, but names only what differs: a reading is long."""
    if actual != expected:
        differs = {key: (expected.get(key), actual.get(key)) for key in expected if actual.get(key) != expected.get(key)}
        raise Failure(f"{what}: (expected, got) for {differs!r}")
    print(f"ok: {what}")


def shown_alerts(game):
    found = []
    for window in children(game.app):
        if window.getRole() == pyatspi.ROLE_ALERT and has_state(window, pyatspi.STATE_SHOWING):
            found.append([label.name for label in game.labels(window) if label.name])
    return found


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def refused_inside(game, pid, opening, enabled_at_open):
    """The message that begins with opening is open: reads the window, sets both inputs and
    presses every enabled button by its action, and reads the window again after each. A
    disabled button offers no press action. Returns the box and what was read as it opened."""
    box, texts = game.alert()
    if len(texts) != 1 or not texts[0].startswith(opening):
        raise Failure(f"expected the message {opening!r}, got {texts!r}")
    print(f"ok: the message {texts[0]!r} is open")
    at_open = reading(game)
    # A screen reader still reads the window behind the message, as the rules left it.
    expect("the buttons enabled as the message opens", at_open["enabled"], enabled_at_open)

    for edit in game.edits:
        edit.queryEditableText().setTextContents(REFUSED_TEXT)
        same_reading(f"the window after setting {edit.name!r}", reading(game), at_open)
    for button in buttons(game):
        if not at_open["enabled"][button.name]:
            continue
        press(button)
        # The action's click lands a moment after its press, as the button comes up again.
        wait_for(f"{button.name!r} to come up", lambda button=button: not has_state(button, pyatspi.STATE_PRESSED))
        expect(f"the messages open after pressing {button.name!r}", shown_alerts(game), [texts])
        same_reading(f"the window after pressing {button.name!r}", reading(game), at_open)
    return box, at_open


def answered(game, pid, box, expected, focus):
    """Answers the message; the game must go on as without the presses."""
    game.dismiss(box)
    try:
        wait_for("the window as the message leaves it", lambda: reading(game) == expected)
    except Failure:
        pass  # told in full just below
    same_reading("the window once the message is answered", reading(game), expected)
    expect("the messages open", shown_alerts(game), [])
    wait_for(f"the focus on {focus!r}", lambda: game.focused() == focus)
    print(f"ok: the focus on {focus!r}")
    if not alive(pid):
        raise Failure("the program ended")


def guess(game, player, word):
    game.type_guess(player, word)
    press(game.guess_buttons[player - 1])


def wait_enabled(game, player):
    button = game.guess_buttons[player - 1]
    wait_for(f"{button.name!r} enabled", lambda: has_state(button, pyatspi.STATE_ENABLED))


def new_words(game):
    press(game.new_words)
    wait_for("a fresh round", lambda: [board.childCount for board in game.boards] == [0, 0]
             and has_state(game.guess_buttons[0], pyatspi.STATE_ENABLED))


def play(pid, word):
    game = Game(pid)
    wait_for("the game window to be active", lambda: has_state(game.window, pyatspi.STATE_ACTIVE))

    # The empty guess: player 2's button is enabled behind it.
    guess(game, 1, "")
    box, at_open = refused_inside(game, pid, "Vul letters in", {
        "Speler1: Spel het woord": False, "Speler2: Spel het woord": True,
        "Stop spel": True, "Kies nieuwe woorden": True})
    answered(game, pid, box, at_open, "Invoer speler 2")

    # The win: player 1's button is enabled behind it, until it is answered.
    guess(game, 2, word)
    box, at_open = refused_inside(game, pid, "Dit is het goede woord", {
        "Speler1: Spel het woord": True, "Speler2: Spel het woord": False,
        "Stop spel": True, "Kies nieuwe woorden": True})
    expect("player 2's row", at_open["player 2's board"], [f"{letter}, goede plek" for letter in word.upper()])
    won = dict(at_open, scores=[" De score speler 2 is 1"])
    won["enabled"] = dict(at_open["enabled"], **{"Speler1: Spel het woord": False})
    answered(game, pid, box, won, "Kies nieuwe woorden")

    # The loss after player 2's sixth guess: player 1's button is enabled behind it.
    new_words(game)
    for attempt in range(1, 7):
        guess(game, 1, "kapel")
        wait_enabled(game, 2)
        guess(game, 2, "kapel")
        if attempt < 6:
            wait_enabled(game, 1)
    box, at_open = refused_inside(game, pid, "helaas, de woorden zijn niet geraden", {
        "Speler1: Spel het woord": True, "Speler2: Spel het woord": False,
        "Stop spel": True, "Kies nieuwe woorden": True})
    expect("cells on the boards", [len(at_open["player 1's board"]), len(at_open["player 2's board"])], [30, 30])
    lost = dict(at_open)
    lost["enabled"] = dict(at_open["enabled"], **{"Speler1: Spel het woord": False})
    answered(game, pid, box, lost, "Kies nieuwe woorden")

    # "Stop spel"'s result, with player 2 to play: it names player 2, who won a round, and
    # once it is answered the program ends.
    new_words(game)
    guess(game, 1, "kapel")
    wait_enabled(game, 2)
    press(game.stop)
    box, _ = refused_inside(game, pid, "Speler 2 wint", {
        "Speler1: Spel het woord": False, "Speler2: Spel het woord": True,
        "Stop spel": True, "Kies nieuwe woorden": True})
    game.dismiss(box)


if __name__ == "__main__":
    sys.exit(run(play, "nothing pressed or set during a message reached the game"))
