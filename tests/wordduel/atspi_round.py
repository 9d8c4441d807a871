# One round of the game played through AT-SPI alone, as a screen-reader user plays it.
# Usage: atspi_round.py <process id of the running game> <its word, the same for both players>
import os
import sys
import time

import pyatspi

# A guard against a game that never answers, not a speed requirement.
PATIENCE = 60


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=PATIENCE):
    """Polls probe until it gives something true; objects come and go while
    windows open and close, so an error on the way only means "not yet"."""
    end = time.monotonic() + seconds
    last_error = None
    while time.monotonic() < end:
        try:
            result = probe()
            if result:
                return result
        except Failure:
            raise
        except Exception as error:  # noqa: BLE001 - any bus error means "not yet"
            last_error = error
        time.sleep(0.05)
    detail = f" (last error: {last_error})" if last_error else ""
    raise Failure(f"timed out waiting for {what}{detail}")


def children(node):
    result = []
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            result.append(child)
    return result


def find(node, role, name=None):
    """The first descendant in reading order with the role and, if given, the name."""
    for child in children(node):
        if child.getRole() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def has_state(node, state):
    return node.getState().contains(state)


def text_of(node):
    return node.queryText().getText(0, -1)


def press(button):
    action = button.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{button.name!r} offers no press action, only {names}")
    action.doAction(names.index("Press"))


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")
    print(f"ok: {what}: {actual!r}")


class Game:
    def __init__(self, pid):
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                raise Failure("the program ended before it showed up on the accessibility bus") from None
            for app in children(desktop):
                if app.get_process_id() == pid:
                    return app
            return None

        self.app = wait_for("the game on the accessibility bus", application)
        # The splash comes and goes first; the game window is the one with the boards.
        self.window = wait_for(
            "the game window",
            lambda: next((w for w in children(self.app) if w.name == "Vijfraad" and has_state(w, pyatspi.STATE_SHOWING)), None),
        )
        self.edits = [self.control(pyatspi.ROLE_TEXT, f"Invoer speler {p}") for p in (1, 2)]
        self.boards = [self.control(pyatspi.ROLE_TABLE, f"Bord speler {p}") for p in (1, 2)]
        self.guess_buttons = [self.control(pyatspi.ROLE_PUSH_BUTTON, f"Speler{p}: Spel het woord") for p in (1, 2)]
        self.new_words = self.control(pyatspi.ROLE_PUSH_BUTTON, "Kies nieuwe woorden")
        self.stop = self.control(pyatspi.ROLE_PUSH_BUTTON, "Stop spel")
        self.said_no_table_cell = False

    def control(self, role, name):
        return wait_for(f"{name!r}", lambda: find(self.window, role, name))

    def focused(self):
        for node in self.edits + self.guess_buttons + [self.new_words, self.stop]:
            if has_state(node, pyatspi.STATE_FOCUSED):
                return node.name
        return None

    def type_guess(self, player, word):
        edit = self.edits[player - 1]
        edit.queryEditableText().setTextContents(word)
        wait_for(f"{word!r} in {edit.name!r}", lambda: text_of(edit) == word)

    def row_names(self, player, count):
        board = self.boards[player - 1]
        wait_for(f"{count} cells on {board.name!r}", lambda: board.childCount == count)
        return [cell.name for cell in children(board)]

    def read_table(self, player):
        """Each board as a screen reader's table commands read it: six rows of
        five cells, the top row first, each cell with its name, where it says
        it stands, and whether it shows."""
        board = self.boards[player - 1]
        table = board.queryTable()
        expect(f"rows and columns of {board.name!r}", (table.nRows, table.nColumns), (6, 5))
        cells = []
        for row in range(table.nRows):
            for column in range(table.nColumns):
                cell = table.getAccessibleAt(row, column)
                if cell is None:
                    raise Failure(f"{board.name!r} has no cell at row {row}, column {column}")
                cells.append((row, column, cell))
        return table, cells

    def position(self, table, cell):
        """Where a cell says it stands: its TableCell position, or where the
        toolkit offers no TableCell, what the table says of its index."""
        try:
            position = cell.queryTableCell().position
        except NotImplementedError:
            if not self.said_no_table_cell:
                print(f"note: {self.app.toolkitName} {self.app.toolkitVersion} offers no AT-SPI TableCell; "
                      "each position is read through the table's GetRowAtIndex and GetColumnAtIndex instead")
                self.said_no_table_cell = True
            index = cell.getIndexInParent()
            return table.getRowAtIndex(index), table.getColumnAtIndex(index)
        # (row, column), or the call's own result before them
        return tuple(position[-2:])

    def alert(self):
        """The open message: its caption and the text of its label."""

        def shown_alert():
            for window in children(self.app):
                if window.getRole() == pyatspi.ROLE_ALERT and has_state(window, pyatspi.STATE_SHOWING):
                    return window
            return None

        box = wait_for("a message", shown_alert)
        labels = [label.name for label in self.labels(box) if label.name]
        return box, labels

    def labels(self, node):
        found = []
        for child in children(node):
            if child.getRole() == pyatspi.ROLE_LABEL:
                found.append(child)
            found.extend(self.labels(child))
        return found

    def dismiss(self, box):
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))

        def gone():
            try:
                return not has_state(box, pyatspi.STATE_SHOWING)
            except Exception:  # noqa: BLE001 - the box, or the whole program, has ended
                return True

        wait_for("the message to go", gone)

    def score_texts(self):
        texts = []
        for label in self.labels(self.window):
            if "De score speler" in label.name:
                texts.append(label.name)
        return texts


def play(pid, word):
    game = Game(pid)
    wait_for("the game window to be active", lambda: has_state(game.window, pyatspi.STATE_ACTIVE))

    # Each player's hint is the first letter of the word.
    expect("player 1's hint", text_of(game.edits[0]), word[0])
    expect("player 2's hint", text_of(game.edits[1]), word[0])
    expect("player 1 may guess", has_state(game.guess_buttons[0], pyatspi.STATE_ENABLED), True)
    expect("player 2 waits", has_state(game.guess_buttons[1], pyatspi.STATE_ENABLED), False)
    expect("cells offered before any guess", [board.childCount for board in game.boards], [0, 0])

    # Player 1 guesses "kapel" against "appel": K is not in it, A is elsewhere,
    # P, E and L are in their places.
    game.type_guess(1, "kapel")
    press(game.guess_buttons[0])
    heard = game.row_names(1, 5)
    expect("player 1's bottom row", heard, [
        "K, niet in het woord",
        "A, elders in het woord",
        "P, goede plek",
        "E, goede plek",
        "L, goede plek",
    ])
    print("a listener hears: " + " | ".join(heard))

    # A screen reader's table commands: the guess on the bottom row, cell by
    # cell with its row and column; the rows above still empty and hidden.
    table, cells = game.read_table(1)
    shown = [(row, column, cell.name) for row, column, cell in cells if has_state(cell, pyatspi.STATE_SHOWING)]
    expect("player 1's shown cells, by row and column",
           shown, [(5, column, name) for column, name in enumerate(heard)])
    expect("player 1's hidden cells say nothing", {cell.name for row, column, cell in cells if row < 5}, {""})
    for row, column, cell in cells:
        if row == 5:
            expect(f"where {cell.name!r} stands", game.position(table, cell), (row, column))
            expect(f"the role of {cell.name!r}", cell.getRoleName(), "table cell")
    # A hidden cell answers the table's calls too, and nothing on a board is selected.
    expect("a hidden cell selected", table.isSelected(0, 0), False)
    expect("the table's first cell's extents", tuple(table.getRowColumnExtentsAtIndex(0))[:5], (True, 0, 0, 1, 1))
    _, cells = game.read_table(2)
    expect("player 2's table before its guess", [has_state(cell, pyatspi.STATE_SHOWING) for _, _, cell in cells],
           [False] * 30)

    # The turn is heard: player 2's input has the focus, its hint selected to type over.
    wait_for("the focus on player 2's input", lambda: game.focused() == "Invoer speler 2")
    selection = game.edits[1].queryText().getSelection(0)
    expect("player 2's selected text", (selection[0], selection[1]), (0, len(text_of(game.edits[1]))))
    expect("player 1 waits", has_state(game.guess_buttons[0], pyatspi.STATE_ENABLED), False)
    expect("player 2 may guess", has_state(game.guess_buttons[1], pyatspi.STATE_ENABLED), True)
    expect("player 2's board before its guess", game.boards[1].childCount, 0)

    # Player 2 guesses the word.
    game.type_guess(2, word)
    press(game.guess_buttons[1])
    box, texts = game.alert()
    expect("the message after the right guess", texts, ["Dit is het goede woord"])
    expect("the message's caption", box.name, "wordduel")
    game.dismiss(box)
    expect("player 2's bottom row", game.row_names(2, 5), [f"{letter}, goede plek" for letter in word.upper()])
    wait_for("the score of player 2", lambda: game.score_texts() == [" De score speler 2 is 1"])
    print(f"ok: score texts: {game.score_texts()!r}")
    wait_for("the focus on new words", lambda: game.focused() == "Kies nieuwe woorden")
    expect("nobody may guess", [has_state(b, pyatspi.STATE_ENABLED) for b in game.guess_buttons], [False, False])

    # Stopping names the winner, and dismissing that ends the program.
    press(game.stop)
    box, texts = game.alert()
    expect("the message after stopping", texts, ["Speler 2 wint"])
    game.dismiss(box)


def run(playing, done):
    """Plays against the game named on the command line; the exit status for its test."""
    pid, word = int(sys.argv[1]), sys.argv[2]
    try:
        playing(pid, word)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    except Exception as error:  # noqa: BLE001 - a bus error outside any wait is a failure too
        print(f"FAIL: {type(error).__name__}: {error}", file=sys.stderr)
        return 1
    print(done)
    return 0


if __name__ == "__main__":
    sys.exit(run(play, "the round was played through AT-SPI"))
