# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The board and the card window as people and screen readers use them.

board_under_x.py TABELLONE TOMBOLA SCRATCH_DIR

Starts a private X server with a window manager, runs the real programs on
a session bus of its own (dbus-run-session), drives them with xdotool and
reads them through the accessibility bus with pyatspi, as a screen reader
would. Exits 77 (skipped) when a tool is missing, 1 on the first fault.
Run with /usr/bin/python3, whose pyatspi is Debian's.
"""
import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_session import (application, begin, descendants, fail,  # noqa: E402
                       frame, key, named, run, start, start_x_server,
                       wait_for, windows)
import x_session  # noqa: E402

tabellone, tombola, scratch = sys.argv[1:4]
begin(scratch)
pyatspi = x_session.pyatspi
env = x_session.env
saved = x_session.saved
settings = x_session.settings
register = x_session.two_card_register()
start_x_server()


def draws():
    try:
        with open(saved, encoding="utf-8") as f:
            return json.load(f)["estratti"]
    except (FileNotFoundError, ValueError):
        return None


def wait_for_draws(count, after):
    wait_for("%d draws in the saved game after %s (it holds %r)" % (
        count, after, draws()),
        lambda: len(draws() or []) == count or None)
    return draws()


def start_board(*args):
    """Starts the board and gives it the activation a window manager would."""
    child = start(tabellone, *args)

    def shown():
        if child.poll() is not None:
            fail("the board ended at start, status %d" % child.returncode)
        return windows("Tabellone Tombola")

    window = wait_for("the window Tabellone Tombola", shown)[0]
    run("xdotool", "windowactivate", "--sync", window)
    time.sleep(0.8)
    return child, window


def full_screen(window):
    return "_NET_WM_STATE_FULLSCREEN" in run("xprop", "-id", window,
                                             "_NET_WM_STATE")


# Smorfia on, as a caller leaves it.
with open(settings, "w") as f:
    f.write("[chiamata]\nsmorfia=true\n")

board, window = start_board(register)
app = wait_for("the board on the accessibility bus",
               lambda: application("cartelle-tabellone"))
operator = wait_for("the operator's frame",
                    lambda: frame(app, "Tabellone Tombola"))

# 90 named numbers, each with its state.
boards = wait_for("the board named Tabellone",
                  lambda: named(operator, "Tabellone", "list"))
if len(boards) != 1:
    fail("expected one list named Tabellone, found %d" % len(boards))
numbers = [boards[0].getChildAtIndex(i) for i in range(boards[0].childCount)]
if [n.name for n in numbers] != [str(i) for i in range(1, 91)]:
    fail("the board's children are %r" % [n.name for n in numbers][:5])
if {n.description for n in numbers} != {"non estratto"}:
    fail("an empty board says %r" % {n.description for n in numbers})

# 90 marked from the keyboard, as from a real bag, once the board has the
# keys.
wait_for("the focus on the board",
         lambda: boards[0].getState().contains(pyatspi.STATE_FOCUSED))
run("xdotool", "type", "--delay", "50", "90")
key("Return")
if wait_for_draws(1, "typing 90 and Return") != [90]:
    fail("typing 90 and Return saved %r" % draws())
wait_for("90 estratto", lambda: numbers[89].description == "estratto")

# F5: the hall's own window, with nothing to press or type.
key("F5")
hall_window = wait_for("the window Tabellone Tombola - Sala",
                       lambda: windows("Tabellone Tombola - Sala"))
hall = wait_for("the hall's frame",
                lambda: frame(app, "Tabellone Tombola - Sala"))
wait_for("the hall's board", lambda: named(hall, "Tabellone", "list"))
controls = [n.getRoleName() for n in descendants(hall)
            if n.getRoleName() in ("push button", "text", "entry",
                                   "combo box", "check box", "menu bar")]
if controls:
    fail("the hall's window holds %r" % controls)
for node, where in ((operator, "operator's"), (hall, "hall's")):
    wait_for("la paura in the %s window" % where,
             lambda: named(node, "Ultimo estratto: 90, la paura"))

# Space on a focused "Annulla ultima" undoes rather than draws.
run("xdotool", "windowactivate", "--sync", window)
key("Return")
wait_for_draws(2, "Return on the board")
# The numbers before the last are a list that the screen reader reads.
previous = wait_for("the list of the numbers before the last", lambda: named(
    operator, "Estratti prima dell'ultimo", "list"))
wait_for("90 in the list before the last", lambda: [
    previous[0].getChildAtIndex(i).name
    for i in range(previous[0].childCount)] == ["90"])
undo = wait_for("the button Annulla ultima",
                lambda: named(operator, "Annulla ultima", "push button"))
if len(undo) != 1:
    fail("no button Annulla ultima")
undo[0].queryComponent().grabFocus()
wait_for("the focus on Annulla ultima",
         lambda: undo[0].getState().contains(pyatspi.STATE_FOCUSED))
key("space")
if wait_for_draws(1, "Space on Annulla ultima") != [90]:
    fail("Space on Annulla ultima left %r" % draws())

# Killed in full screen, it comes back full screen, its hall open.
key("Escape")  # back to the board
run("xdotool", "windowactivate", "--sync", window)
key("F11")
wait_for("full screen", lambda: full_screen(window))
time.sleep(0.3)
board.kill()
board.wait()
# Another user listens where the board's socket once was, a name anyone
# could work out in /tmp; the board's socket is in a folder of its user's.
squat = "/tmp/cartelle-tabellone-%s-%s" % (
    env.get("USER", ""), hashlib.sha256(saved.encode()).hexdigest()[:24])
squatter = None
if (os.geteuid() == 0 and shutil.which("setpriv") and
        not os.path.exists(squat)):
    squatter = subprocess.Popen(
        ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
         "/usr/bin/python3", "-c",
         "import os, socket, sys\n"
         "s = socket.socket(socket.AF_UNIX)\n"
         "s.bind(sys.argv[1]); s.listen(4)\n"
         "print('ready', flush=True)\n"
         "s.accept()\n"
         "print('asked', flush=True)\n", squat],
        stdout=subprocess.PIPE, text=True)
    x_session.children.append(squatter)
    if squatter.stdout.readline() != "ready\n":
        fail("the squatter did not start")
board, window = start_board()
wait_for("full screen again", lambda: full_screen(window))
wait_for("the hall's window again",
         lambda: windows("Tabellone Tombola - Sala"))
if draws() != [90]:
    fail("the restart changed the draws to %r" % draws())

# A second start on the same game opens no second board: it brings the
# first to the front and ends.
second = subprocess.Popen([tabellone], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
try:
    said = second.communicate(timeout=15)[0]
except subprocess.TimeoutExpired:
    second.kill()
    fail("a second start on the same game did not end: %r" %
         second.communicate()[0])
if second.returncode != 0 or "ora sta davanti" not in said:
    fail("a second start ended with status %d, saying %r" %
         (second.returncode, said))
if board.poll() is not None or len(windows("Tabellone Tombola")) != 1:
    fail("after a second start there are %d boards" %
         len(windows("Tabellone Tombola")))
board.kill()
board.wait()
if squatter is not None:
    squatter.kill()
    squatter.wait()
    if squatter.stdout.read():
        fail("a board asked the other user's program at %s" % squat)
    os.unlink(squat)

# A saved game that is no regular file is set aside, whatever it is, and
# the board starts a new game that Return saves as a regular file.
folder = os.path.dirname(saved)
for kind in ("folder", "fifo", "link to /dev/zero"):
    for name in os.listdir(folder):
        if name.startswith("partita.json"):
            path = os.path.join(folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)
    if kind == "folder":
        os.mkdir(saved)
    elif kind == "fifo":
        os.mkfifo(saved)
    else:
        os.symlink("/dev/zero", saved)
    # What the start found is said beside the board, and the first Return
    # is the first draw.
    board, window = start_board()
    key("Return")
    found = wait_for_draws(1, "a saved game that was a " + kind)
    if not os.path.isfile(saved) or os.path.islink(saved):
        fail("after a %s the saved game is no regular file" % kind)
    if len(found) != 1:
        fail("after a %s the saved game holds %r" % (kind, found))
    board.kill()
    board.wait()

# With a million cards, 30 presses of Return 20 ms apart make 30 draws: no
# key is lost while the prizes are kept up to date.
def random_card(rng):
    """A card by the register's rules: three rows of five numbers, in
    distinct decades and ascending, and no number twice."""
    taken = set()
    rows = []
    for _ in range(3):
        row = []
        for decade in sorted(rng.sample(range(9), 5)):
            low, high = (1, 9) if decade == 0 else (
                (80, 90) if decade == 8 else (decade * 10, decade * 10 + 9))
            number = rng.choice([n for n in range(low, high + 1)
                                 if n not in taken])
            taken.add(number)
            row.append(number)
        rows.append(" ".join(map(str, row)))
    return ",".join(rows)


rng = random.Random(17)
kinds = [random_card(rng) for _ in range(997)]
million = os.path.join(scratch, "milione.csv")
with open(million, "w") as f:
    f.write("cartella,serie,riga1,riga2,riga3\n")
    f.writelines("%d,,%s\n" % (serial, kinds[serial % len(kinds)])
                 for serial in range(1, 1000001))
os.unlink(saved)
board, window = start_board(million)


def million_open():
    try:
        with open(saved, encoding="utf-8") as f:
            return json.load(f).get("registro_cartelle") == 1000000
    except (FileNotFoundError, ValueError):
        return False


# The game is saved once the register is open.
wait_for("the million cards opened", million_open)
key(*(["Return"] * 30), delay=20)
found = wait_for_draws(30, "30 presses of Return 20 ms apart")
board.kill()
board.wait()
os.unlink(million)  # 50 MB

# The card window's fields carry their captions.
card_window = start(tombola)
tombola_app = wait_for("the card window on the accessibility bus",
                       lambda: application("cartelle-tombola"))
form = wait_for("the card window's frame",
                lambda: tombola_app.getChildAtIndex(0)
                if tombola_app.childCount else None)
captions = {"Intestazione cartelle:", "Numero cartelle:",
            "Scostamento verticale numeri", "Font:", "Dimensione numeri"}


def field_names():
    return {n.name for n in descendants(form)
            if n.getRoleName() in ("text", "entry", "combo box")}


# Under load the frame may show before its fields do.
wait_for("the card window's fields named %r, not %r" % (
    sorted(captions), sorted(field_names())),
    lambda: captions <= field_names())
card_window.kill()
card_window.wait()

x_session.cleanup()
print("The hall, the keys, the screen reader's view, the full screen after "
      "kill -9, the second start, the saved games that are no file and 30 "
      "fast draws over a million cards behave.")
