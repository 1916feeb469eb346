# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Prepares a night through the accessibility bus, as a screen reader would.

prepare_night.py PROGRAM PDF_REGISTER_OF SCRATCH starts PROGRAM --prepara,
finds the dialog "Cartelle della serata" and its fields by their names,
fills them in, saves the PDF through Qt's own file dialog, and checks the
PDF against the register it wrote (cards, serials, serie) and that the board
then shows the register and its number of cards. Run by prepare_night.sh,
which gives it an X server, a window manager and a session bus.
"""
import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, REGISTER_OF, SCRATCH = sys.argv[1:4]
SERIES = 3
HEADER = "Tombolata di prova"


def fail(message):
    print("FAULT: " + message, file=sys.stderr)
    log = os.path.join(SCRATCH, "app.log")
    if os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                print("  app: " + line.rstrip(), file=sys.stderr)
    sys.exit(1)


# Each wait is for a condition, and long enough for a machine that runs many
# other tests at once: on an idle one it ends in a moment.
def wait_for(what, find, timeout=60.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("not found within %.0f s: %s" % (timeout, what))


def descendants(node):
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "cartelle-tabellone":
            return app
    return None


def top_level(app, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name:
            return window
    return None


def named(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def field(root, role, name):
    return wait_for("%s «%s»" % (role, name), lambda: named(root, role, name))


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def main():
    register = os.path.join(SCRATCH, "registro della serata.csv")
    pdf = os.path.join(SCRATCH, "cartelle della serata.pdf")
    with open(os.path.join(SCRATCH, "app.log"), "w") as log:
        app_process = subprocess.Popen([PROGRAM, "--prepara"], stdout=log,
                                       stderr=subprocess.STDOUT)
    try:
        app = wait_for("the program on the accessibility bus", application)
        dialog = wait_for("the dialog «Cartelle della serata»",
                          lambda: top_level(app, "Cartelle della serata"))

        series = field(dialog, pyatspi.ROLE_SPIN_BUTTON, "Serie")
        series.queryValue().currentValue = SERIES
        first = field(dialog, pyatspi.ROLE_SPIN_BUTTON, "Primo numero")
        first.queryValue().currentValue = 101
        set_text(field(dialog, pyatspi.ROLE_TEXT, "Intestazione"), HEADER)
        set_text(field(dialog, pyatspi.ROLE_TEXT, "Registro"), register)
        for name in ("Carattere", "Dimensione", "Scostamento",
                     "Impaginazione", "Logo"):
            wait_for("the field «%s»" % name,
                     lambda: any(node.name == name
                                 for node in descendants(dialog)))
        press(field(dialog, pyatspi.ROLE_PUSH_BUTTON, "Salva PDF..."))

        # Qt's own file dialog, answered as a user would: the file's name in
        # its field, then the button that saves.
        chooser = wait_for("the file dialog",
                           lambda: top_level(app, "Salva le cartelle in PDF"))

        def file_name_field():
            for node in descendants(chooser):
                if (node.getRole() == pyatspi.ROLE_TEXT and
                        node.getState().contains(pyatspi.STATE_FOCUSED)):
                    return node
            return None
        set_text(wait_for("the file name field", file_name_field), pdf)
        save = wait_for("the button that saves",
                        lambda: named(chooser, pyatspi.ROLE_PUSH_BUTTON,
                                      "Salva") or
                        named(chooser, pyatspi.ROLE_PUSH_BUTTON, "Save"))
        press(save)
        wait_for("the PDF and its register",
                 lambda: os.path.exists(pdf) and os.path.exists(register))

        with open(register, "rb") as f:
            written = f.read().decode("utf-8")
        # Bytes, not text: the register's lines end in CRLF.
        read_back = subprocess.run([REGISTER_OF, pdf], capture_output=True,
                                   check=False)
        if read_back.returncode != 0:
            fail("the PDF does not read back: " +
                 read_back.stderr.decode("utf-8", "replace"))
        if read_back.stdout.decode("utf-8") != written:
            fail("the PDF's cards are not the register's:\nPDF:\n%s\n"
                 "register:\n%s" % (read_back.stdout.decode("utf-8"),
                                     written))
        lines = written.splitlines()[1:]
        if len(lines) != 6 * SERIES:
            fail("%d cards in the register, not %d" % (len(lines), 6 * SERIES))
        for k, line in enumerate(lines):
            serial, serie = line.split(",")[:2]
            if serial != str(101 + k) or serie != str(k // 6 + 1):
                fail("card %d is numbered %s, serie %s" % (k + 1, serial,
                                                           serie))

        # The board has opened the register: its name and its cards.
        board = wait_for("the board's window on the accessibility bus",
                         lambda: top_level(app, "Tabellone Tombola"))
        wanted = "%d cartelle" % (6 * SERIES)
        wait_for("the board showing «%s» with %s" %
                 (os.path.basename(register), wanted),
                 lambda: any(os.path.basename(register) in node.name and
                             wanted in node.name
                             for node in descendants(board)))
        print("ok: %d serie, PDF and register agree, the board shows %s" %
              (SERIES, wanted))
    finally:
        app_process.kill()
        app_process.wait()


main()
