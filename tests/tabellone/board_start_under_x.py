# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The board starts and draws whatever its voice does.

board_start_under_x.py TABELLONE SCRATCH_DIR [--strict]

Under a private X server with a window manager, on a session bus of its
own, starts the real board with "Voce" saved on and a speech-dispatcher
that accepts the connection and never answers, then with one that is not
there; each time the board must paint at once, 30 presses of Return 0.3 s
apart must make 30 draws shown and saved, and "Voce" must be shown off with
its notice beside the board. A FIFO as the settings file is set aside with
a notice. A register whose name is not UTF-8 opens from the command line,
and opens again, with its cards, when the board restarts on the saved game.
Then, with "Voce" off and no register, it measures how soon the board paints.

The times to the first paint are printed. The test bounds them generously,
for a machine that runs many tests at once; --strict holds them to what an
idle machine gives (1 s with the voice on, 2 s with the FIFO, 0.5 s
without either), as a benchmark run on purpose. Exits 77 (skipped) when a tool is missing, 1 on a fault.
Run with /usr/bin/python3, whose pyatspi is Debian's.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_session import (application, begin, descendants, fail,  # noqa: E402
                       run, start, start_x_server, wait_for, windows)
import x_session  # noqa: E402

tabellone, scratch = sys.argv[1:3]
strict = "--strict" in sys.argv[3:]
begin(scratch, ("xwd",))
pyatspi = x_session.pyatspi
env = x_session.env

# What a first paint may take: on an idle machine, and here.
PAINT_LIMIT = {"voice": 1.0, "plain": 0.5, "fifo": 2.0} if strict else {
    "voice": 6.0, "plain": 6.0, "fifo": 6.0}

saved = x_session.saved
settings = x_session.settings
register = x_session.two_card_register()
# A small screen, whose screenshots are quick to take.
start_x_server("1366x768x24")


# The board's empty cells, as xwd writes a 24-bit pixel (blue, green, red).
CELL = bytes((0x4a, 0x3a, 0x2c))


def board_painted():
    """Whether the screen shows the board's cells: many pixels of their
    colour, which nothing else on the screen has."""
    return run("xwd", "-root", "-silent", text=False).count(CELL) > 20000


# A speech-dispatcher that takes every connection and never says a word.
silent_path = os.path.join(scratch, "runtime", "silent-speechd.sock")
silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
silent.bind(silent_path)
silent.listen(16)
held = []


def take_connections():
    while True:
        try:
            held.append(silent.accept()[0])
        except OSError:
            return


threading.Thread(target=take_connections, daemon=True).start()


def start_board(speech_address, voice_on, *args, resume=False):
    """Starts the board on a new game (`resume`: on the saved one), "Voce"
    saved as `voice_on` (None: the settings as they are); (process, seconds
    to its first paint)."""
    if os.path.exists(saved) and not resume:
        os.unlink(saved)
    if voice_on is not None:
        with open(settings, "w") as f:
            f.write("[chiamata]\nvoce=%s\n" % ("true" if voice_on else "false"))
    begun = time.monotonic()
    child = start(tabellone, *args,
                  extra_env={"SPEECHD_ADDRESS": speech_address})

    def painted():
        if child.poll() is not None:
            fail("the board ended at start, status %d" % child.returncode)
        return board_painted()

    wait_for("the board painted", painted, step=0.02)
    return child, time.monotonic() - begun


def saved_draws():
    try:
        with open(saved, encoding="utf-8") as f:
            return json.load(f)["estratti"]
    except (FileNotFoundError, ValueError, KeyError):
        return None


def hang_up():
    """The silent server lets go of every connection it holds."""
    while held:
        held.pop().close()


def close(child, what, then=None):
    """Closes the board as a user does, and waits for it to end: a voice
    that hangs must not keep the program alive, nor make it abort. `then`,
    run once the window is closed, while the board ends."""
    window = windows("Tabellone Tombola")
    if window:
        run("xdotool", "windowactivate", "--sync", window[0])
        run("xdotool", "key", "alt+F4")
    if then is not None:
        then()
    try:
        child.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fail("the board with %s did not end within 20 s of Alt+F4" % what)
    if child.returncode != 0:
        fail("the board with %s ended with status %d" %
             (what, child.returncode))


times = {}
for what, address in (
        ("a speech server that never answers", "unix_socket:" + silent_path),
        ("no speech server", "unix_socket:/nonexistent/speechd.sock")):
    board, painted = start_board(address, True, register)
    times[what] = painted
    if painted > PAINT_LIMIT["voice"]:
        fail("with %s and \"Voce\" on, the board painted after %.2f s" %
             (what, painted))
    app = wait_for("the board on the accessibility bus",
                   lambda: application("cartelle-tabellone", board))
    window = wait_for("the board's window",
                      lambda: windows("Tabellone Tombola"))[0]
    run("xdotool", "windowactivate", "--sync", window)
    run("xdotool", "key", "--delay", "300", *(["Return"] * 30))
    wait_for("30 draws saved with %s (saved: %r)" % (what, saved_draws()),
             lambda: len(saved_draws() or []) == 30, seconds=30)
    nodes = wait_for("30 draws shown", lambda: [
        n for n in descendants(app) if n.description == "Estratti: 30 su 90"])
    voice = [n for n in descendants(app)
             if n.name == "Voce" and n.getRoleName() == "check box"]
    if len(voice) != 1:
        fail("no check box Voce, with %s" % what)
    wait_for("\"Voce\" shown off with %s" % what,
             lambda: not voice[0].getState().contains(pyatspi.STATE_CHECKED),
             seconds=10)
    notices = [n.description for n in descendants(app) if n.name == "Avviso"]
    if not any(t.startswith("Voce spenta: ") for t in notices):
        fail("with %s the notice beside the board says %r" % (what, notices))
    close(board, what)

# Closed while its voice is still being opened on a server that never
# answers, the voice's thread inside the engine: the board ends at once, with
# status 0, whether the server hangs on for ever or lets go of it as the
# board ends.
for what, then in (
        ("its voice opening on a server that hangs on", None),
        ("its voice opening on a server that lets go as it ends",
         lambda: (time.sleep(0.3), hang_up()))):
    board, painted = start_board("unix_socket:" + silent_path, True)
    wait_for("the voice calling the server", lambda: held, seconds=10)
    closed = time.monotonic()
    close(board, what, then)
    print("closed with %s: ended after %.2f s" %
          (what, time.monotonic() - closed))
hang_up()

# A FIFO as the settings file, which Qt would wait on for ever: set aside
# with a notice, and the board starts with its defaults.
os.unlink(settings)
os.mkfifo(settings)
board, painted = start_board("unix_socket:/nonexistent/speechd.sock", None)
times["a FIFO as its settings file"] = painted
if painted > PAINT_LIMIT["fifo"]:
    fail("with a FIFO as its settings file, the board painted after %.2f s" %
         painted)
app = wait_for("the board on the accessibility bus",
               lambda: application("cartelle-tabellone", board))
wait_for("the notice of the settings set aside", lambda: [
    n for n in descendants(app) if n.name == "Avviso" and
    "FIFO" in n.description and "messo da parte" in n.description])
if not os.path.isfile(settings) and os.path.exists(settings):
    fail("the FIFO is still the settings file")
if not [name for name in os.listdir(os.path.dirname(settings))
        if ".messo-da-parte-" in name]:
    fail("the FIFO was not set aside beside the settings")
close(board, "a FIFO as its settings file")

# A register whose name is not UTF-8, as the command may write one: the
# board opens it from its command line, and the saved game keeps its bytes.
strange = os.path.join(os.fsencode(scratch), b"registro-\xff\xfe.csv")
shutil.copyfile(register, strange)
board, painted = start_board("unix_socket:/nonexistent/speechd.sock", False,
                             strange)


def register_cards():
    try:
        with open(saved, encoding="utf-8") as f:
            return json.load(f).get("registro_cartelle")
    except (FileNotFoundError, ValueError):
        return None


wait_for("the register named in bytes opened (saved: %r)" % register_cards(),
         lambda: register_cards() == 2)
close(board, "a register whose name is not UTF-8")
# Started again, the board resumes the game and reopens that very file.
board, painted = start_board("unix_socket:/nonexistent/speechd.sock", False,
                             resume=True)
app = wait_for("the board on the accessibility bus",
               lambda: application("cartelle-tabellone", board))


def register_shown():
    names = [n.name for n in descendants(app) if n.name.startswith("Premi")]
    if any("non leggibile" in name for name in names):
        fail("after a restart the register named in bytes is %r" % names)
    return [name for name in names
            if "registro-" in name and name.endswith(", 2 cartelle")]


wait_for("the register named in bytes reopened with its cards after a "
         "restart", register_shown)
close(board, "a register whose name is not UTF-8, resumed")

board, painted = start_board("unix_socket:/nonexistent/speechd.sock", False)
times["\"Voce\" off, no register"] = painted
if painted > PAINT_LIMIT["plain"]:
    fail("with \"Voce\" off and no register, the board painted after %.2f s" %
         painted)
close(board, "\"Voce\" off")
silent.close()
x_session.cleanup()
for what, seconds in times.items():
    print("first paint with %s: %.2f s" % (what, seconds))
print("The board paints at once and draws 30 numbers 0.3 s apart whatever "
      "its voice does, and shows the voice off with its notice.")
