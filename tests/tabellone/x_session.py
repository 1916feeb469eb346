# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""What the board's X tests share: a private X server with a window manager,
on a session bus of the test's own, the programs started on it, and their
windows read through the accessibility bus as a screen reader reads them.

A test calls begin(SCRATCH, TOOLS) first: it skips (exit 77) when a tool is
missing, and runs the test again inside dbus-run-session. Then
start_x_server(SIZE), and the helpers below. Run with /usr/bin/python3,
whose pyatspi is Debian's.
"""
import os
import shutil
import subprocess
import sys
import time

SKIP = 77

scratch = None
env = None
children = []
pyatspi = None
saved = None     # the board's saved game
settings = None  # the board's settings file


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def begin(folder, tools=()):
    """Checks the tools, enters a session bus of the test's own, and sets
    `env`: the programs' home, data and settings under `folder`."""
    global scratch, env, pyatspi, saved, settings
    for tool in ("Xvfb", "openbox", "xdotool", "xprop",
                 "dbus-run-session") + tuple(tools):
        if shutil.which(tool) is None:
            skip(tool + " is not installed (scripts/setup.sh installs it)")
    scratch = folder
    if os.environ.get("CARTELLE_TEST_BUS") != scratch:
        # A session bus of the test's own, whose accessibility bus keeps its
        # socket in the test's own runtime folder.
        shutil.rmtree(scratch, ignore_errors=True)
        os.makedirs(os.path.join(scratch, "runtime"), mode=0o700)
        os.environ.update(CARTELLE_TEST_BUS=scratch,
                          XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"))
        os.execvp("dbus-run-session",
                  ["dbus-run-session", "--", sys.executable] + sys.argv)
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi as atspi
    except (ImportError, ValueError) as error:
        skip("pyatspi is missing (python3-pyatspi): %s" % error)
    pyatspi = atspi
    env = dict(os.environ)
    env.update(HOME=os.path.join(scratch, "home"),
               XDG_DATA_HOME=os.path.join(scratch, "data"),
               XDG_CONFIG_HOME=os.path.join(scratch, "config"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1",
               # No speech server: the voice stays off.
               SPEECHD_ADDRESS="unix_socket:/nonexistent/speechd.sock")
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    for each in ("home", "config/cartelle-tombola"):
        os.makedirs(os.path.join(scratch, each))
    saved = os.path.join(env["XDG_DATA_HOME"], "cartelle-tombola",
                         "partita.json")
    settings = os.path.join(env["XDG_CONFIG_HOME"], "cartelle-tombola",
                            "cartelle-tabellone.conf")


def two_card_register():
    """A register of two cards in the scratch folder; its path."""
    path = os.path.join(scratch, "cartelle.csv")
    with open(path, "w") as f:
        f.write("cartella,serie,riga1,riga2,riga3\n"
                "1,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\n"
                "2,,1 22 46 61 82,15 34 48 73 89,8 18 37 58 80\n")
    return path


def cleanup():
    for child in reversed(children):
        if child.poll() is None:
            child.kill()
            child.wait()


def fail(message):
    print("FAULT: " + message, file=sys.stderr)
    log = os.path.join(scratch, "app.log")
    if os.path.exists(log):
        for line in open(log, errors="replace"):
            print("  app: " + line.rstrip(), file=sys.stderr)
    cleanup()
    sys.exit(1)


# Each wait is for a condition, and long enough for a machine that runs many
# other tests at once: on an idle one it ends in a moment.
def wait_for(what, test, seconds=60.0, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(step)
    fail("timed out waiting for " + what)


def _start_x_server(number, size):
    """Starts Xvfb on display `number`; (process, display) or None.

    The number is the test's own pick, far above the low numbers that
    servers started with -displayfd scan: a scan that races another
    server's start can remove that server's lock, and a third server then
    takes its socket. It never resets (-noreset): by default it resets
    whenever its last client leaves, and a window that starts in that moment
    finds no display. The server that answers must be this one, whose number
    is in the display's lock file.
    """
    display = ":%d" % number
    log = open(os.path.join(scratch, "xvfb.log"), "w")
    server = subprocess.Popen(
        ["Xvfb", display, "-screen", "0", size, "-nolisten", "tcp",
         "-noreset"], stderr=log)
    for _ in range(300):
        if server.poll() is not None:
            return None
        try:
            with open("/tmp/.X%d-lock" % number) as lock:
                ours = lock.read().strip() == str(server.pid)
        except OSError:
            ours = False
        if ours and subprocess.run(["xprop", "-root", "-display", display],
                                   capture_output=True,
                                   check=False).returncode == 0:
            return server, display
        time.sleep(0.1)
    server.kill()
    server.wait()
    return None


def start_x_server(size="1920x1080x24"):
    """A private X server of one screen of `size`, with openbox on it."""
    for attempt in range(10):
        started = _start_x_server(
            1000 + (os.getpid() * 7 + attempt * 131) % 30000, size)
        if started is not None:
            break
    else:
        fail("Xvfb did not start: " +
             open(os.path.join(scratch, "xvfb.log")).read()[-2000:])
    xvfb, env["DISPLAY"] = started
    children.append(xvfb)
    os.environ["DISPLAY"] = env["DISPLAY"]
    children.append(subprocess.Popen(["openbox"], env=env,
                                     stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL))
    time.sleep(0.5)


def run(*command, text=True):
    return subprocess.run(command, env=env, capture_output=True, text=text,
                          check=False).stdout


def key(*names, delay=None):
    args = ["xdotool", "key"]
    if delay is not None:
        args += ["--delay", str(delay)]
    run(*(args + list(names)))


def windows(title):
    return run("xdotool", "search", "--name", "^%s$" % title).split()


def start(program, *args, extra_env=None):
    log = open(os.path.join(scratch, "app.log"), "a")
    child = subprocess.Popen([program] + list(args),
                             env=dict(env, **(extra_env or {})), stdout=log,
                             stderr=log)
    children.append(child)
    return child


def application(name, child=None):
    """The program `name` on the accessibility bus; that of `child`, if
    given, and not one that has just been killed."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if (app is not None and app.name == name and
                    (child is None or app.get_process_id() == child.pid)):
                return app
        except Exception:  # a program that went away while it was read
            continue
    return None


def frame(app, title):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        # A top-level window, not a message that bears the same title.
        if (child is not None and child.name == title and
                child.getRoleName() not in ("alert", "dialog")):
            return child
    return None


def top_level(app, title, dialog=False):
    """The window of `app` titled `title`: a dialog (or a message) if
    `dialog`, else a frame."""
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is None or child.name != title:
            continue
        if dialog == (child.getRoleName() in ("dialog", "alert")):
            return child
    return None


def board_with_night_dialog(tabellone, register, lang, night_title):
    """The board started afresh under the locale `lang` on `register` with
    the night's dialog open: (process, application, dialog)."""
    board = start(tabellone, "--prepara", register, extra_env={
        "LANG": lang, "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""})
    app = wait_for("the board on the accessibility bus (%s)" % lang,
                   lambda: application("cartelle-tabellone", board))
    night = wait_for("the dialog %s" % night_title,
                     lambda: top_level(app, night_title, dialog=True))
    return board, app, night


def close_night_dialog(app, night_title, board_title):
    """Closes the night's dialog with Escape; the board's frame."""
    key("Escape")
    wait_for("the night dialog closed",
             lambda: top_level(app, night_title, dialog=True) is None)
    return wait_for("the frame %s" % board_title,
                    lambda: top_level(app, board_title))


def open_hall(app, hall_title, board_title):
    """Opens the hall's window with F5 on the board's; its frame, with its
    board. The board's window is made active first: the window manager may
    not yet have given it the keys back from a dialog just closed, and F5
    pressed elsewhere would open nothing."""
    window = wait_for("the board's window", lambda: windows(board_title))[0]
    run("xdotool", "windowactivate", "--sync", window)
    key("F5")
    wait_for("the window %s" % hall_title, lambda: windows(hall_title))
    hall = wait_for("the hall's frame", lambda: top_level(app, hall_title))
    wait_for("the hall's board", lambda: len(descendants(hall)) > 90)
    return hall


def descendants(node, found=None):
    found = [] if found is None else found
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        found.append(child)
        # The board's numbers have no children; other lists are not walked
        # item by item.
        if child.getRoleName() not in ("list item", "table cell"):
            descendants(child, found)
    return found


def named(node, name, role=None):
    return [n for n in descendants(node)
            if n.name == name and (role is None or n.getRoleName() == role)]
