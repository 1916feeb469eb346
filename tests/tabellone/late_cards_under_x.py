# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""A prize won stays won when cards join or leave the game, under X.

late_cards_under_x.py TABELLONE CLI SCRATCH_DIR

Under a private X server with a window manager, on a session bus of its
own, the real board plays a night with its hall open and the prizes
announced by themselves: card 1 wins the ambo, announced in the hall; a
second batch (card 3, which holds the ambo's numbers too) is added to the
register and opened with "Apri registro...", as the night's dialog opens
it; "Cartelle vendute" is retyped to leave card 1 out, and the question it
asks is answered yes. The ambo stays card 1's in the saved game, in the
operator's prize list and in what the hall plays for; card 3 wins only the
terno, still in play; and cartelle-cli --check --game prints the same
winners. Exits 77 (skipped) when a tool is missing, 1 on the first fault.
Run with /usr/bin/python3, whose pyatspi is Debian's.
"""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_session import (application, begin, descendants, fail,  # noqa: E402
                       frame, key, named, run, start, start_x_server,
                       wait_for, windows)
import x_session  # noqa: E402

tabellone, cli, scratch = sys.argv[1:4]
begin(scratch)
pyatspi = x_session.pyatspi
saved = x_session.saved
register = x_session.two_card_register()
start_x_server()

AMBO = "Ambo: estrazione 2, numero 88 — cartella 1"
TERNO = "Terno: estrazione 6, numero 25 — cartella 3"


def saved_game():
    try:
        with open(saved, encoding="utf-8") as f:
            return json.load(f)
    except (FileNotFoundError, ValueError):
        return None


def saved_prizes():
    game = saved_game() or {}
    return [(p["premio"], p["estrazione"], p["numero"], p["cartelle"])
            for p in game.get("premi", [])]


def mark(*numbers):
    """Types each number on the board and Return, as from a real bag."""
    for number in numbers:
        count = len((saved_game() or {}).get("estratti", []))
        run("xdotool", "type", "--delay", "50", str(number))
        key("Return")
        wait_for("%d saved after %d" % (count + 1, number),
                 lambda: len((saved_game() or {}).get("estratti", []))
                 == count + 1)


def prize_lines():
    lists = named(operator, "Premi vinti", "list")
    if len(lists) != 1:
        return None
    items = lists[0]
    return [items.getChildAtIndex(i).name for i in range(items.childCount)]


def dialog_button(name):
    """The button `name` of a message the board shows, or None."""
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRoleName() in ("alert", "dialog"):
            found = named(child, name, "push button")
            if found:
                return found[0]
    return None


# The hall opens with the board, and each prize is announced by itself.
with open(x_session.settings, "w") as f:
    f.write("[sala]\naperta=true\nannuncia_da_solo=true\n")
board = start(tabellone, register)
window = wait_for("the window Tabellone Tombola",
                  lambda: windows("Tabellone Tombola"))[0]
wait_for("the hall's window", lambda: windows("Tabellone Tombola - Sala"))
app = wait_for("the board on the accessibility bus",
               lambda: application("cartelle-tabellone"))
operator = wait_for("the operator's frame",
                    lambda: frame(app, "Tabellone Tombola"))
hall = wait_for("the hall's frame",
                lambda: frame(app, "Tabellone Tombola - Sala"))
run("xdotool", "windowactivate", "--sync", window)
time.sleep(0.8)
boards = wait_for("the board", lambda: named(operator, "Tabellone", "list"))
wait_for("the focus on the board",
         lambda: boards[0].getState().contains(pyatspi.STATE_FOCUSED))

# 14 and 88: card 1's ambo, at draw 2, announced in the hall.
mark(14, 88)
wait_for("the ambo announced in the hall",
         lambda: named(hall, "AMBO! Cartella 1"))
wait_for("the hall playing for the terno",
         lambda: named(hall, "In palio: il terno"))
mark(5, 6, 7)

# A second batch: card 3 holds 14 and 88 in a row, and 25 with them.
with open(register, "a") as f:
    f.write("3,,14 25 36 51 88,2 16 27 49 63,4 17 29 52 71\n")
key("ctrl+o")
chooser = wait_for("the file dialog", lambda: [
    n for i in range(app.childCount)
    for n in [app.getChildAtIndex(i)]
    if n is not None and n.getRoleName() in ("dialog", "file chooser")])[0]
# Typed only once its file name field has the keys.
wait_for("the focus on the file name", lambda: [
    n for n in descendants(chooser)
    if n.getRoleName() in ("text", "entry") and
    n.getState().contains(pyatspi.STATE_FOCUSED)])
key("ctrl+a")
run("xdotool", "type", "--delay", "20", register)
key("Return")
wait_for("the grown register in the saved game",
         lambda: (saved_game() or {}).get("registro_cartelle") == 3)
if (saved_game() or {}).get("registro_aggiunte") != [
        {"dopo": 5, "cartelle": "3"}]:
    fail("the batch was saved as %r" %
         (saved_game() or {}).get("registro_aggiunte"))

# "Cartelle vendute" retyped to leave card 1 out: asked first, agreed.
run("xdotool", "windowactivate", "--sync", window)
sold = wait_for("the field Cartelle vendute",
                lambda: named(operator, "Cartelle vendute", "text"))
sold[0].queryComponent().grabFocus()
wait_for("the focus on Cartelle vendute",
         lambda: sold[0].getState().contains(pyatspi.STATE_FOCUSED))
run("xdotool", "type", "--delay", "50", "2-3")
key("Return")
change = wait_for("the question before changing the cards in play",
                  lambda: dialog_button("Cambia le cartelle in gioco"))
change.queryAction().doAction(0)
wait_for("the new sold cards in the saved game",
         lambda: (saved_game() or {}).get("vendute") == "2-3")

# 25: card 3's terno, its first prize, the ambo being card 1's.
boards[0].queryComponent().grabFocus()
wait_for("the focus on the board again",
         lambda: boards[0].getState().contains(pyatspi.STATE_FOCUSED))
mark(25)
wait_for("the terno announced in the hall",
         lambda: named(hall, "TERNO! Cartella 3"))
want = [("ambo", 2, 88, [1]), ("terno", 6, 25, [3])]
wait_for("the saved prizes %r, not %r" % (want, saved_prizes()),
         lambda: saved_prizes() == want)
wait_for("the operator's prizes [%r, %r], not %r" % (
    AMBO, TERNO, prize_lines()),
    lambda: prize_lines() == [AMBO, TERNO])
wait_for("the hall playing for the quaterna",
         lambda: named(hall, "In palio: la quaterna"))

# The batch command judges the saved game as the board does.
check = subprocess.run([cli, "--check", "--game", saved],
                       capture_output=True, check=False)
if check.returncode != 0 or check.stdout != (
        b"premio,estrazione,numero,cartelle\r\n"
        b"ambo,2,88,1\r\nterno,6,25,3\r\n"):
    fail("cartelle-cli --check --game said %r (%r, status %d)" % (
        check.stdout, check.stderr, check.returncode))
board.kill()
board.wait()
x_session.cleanup()
print("The ambo stays card 1's in the saved game, both windows and the "
      "check after a batch added and the sold cards retyped; the new "
      "card wins only the terno.")
