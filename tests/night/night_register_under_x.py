# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""One register for the night under X, driven through the accessibility bus.

night_register_under_x.py TABELLONE REGISTER_OF SCRATCH_DIR

The real board, started with --prepara under a private X server with a
window manager: 3 serie saved as a PDF on the serie-a4 layout, then the
layout switched to classica and the same cards printed to the test queue
cartelle-pdf; both PDFs read back as the one register, card for card. The
board plays on that register, its sold cards "1-18", until card 1's ambo.
The night is prepared again on the same register without "Aggiungi al
registro": the question names the register, its cards and the game, and
its default (no) leaves the register byte for byte as it was and the saved
prizes as they were. Ticking "Aggiungi al registro" then puts the register
in play in "Registro" and 19 in "Primo numero", and the new serie joins
the register and "Cartelle vendute". Exits 77 (skipped) when a tool or the
test queue is missing, 1 on the first fault. Run with /usr/bin/python3,
whose pyatspi is Debian's.
"""
import atexit
import faulthandler
import glob
import json
import os
import pwd
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tabellone"))
from x_session import (application, begin, descendants, fail,  # noqa: E402
                       frame, key, named, run, skip, start, start_x_server,
                       windows)
import x_session  # noqa: E402

tabellone, register_of, scratch = sys.argv[1:4]
SERIE_A4 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                        "..", "data", "layouts", "serie-a4.impaginazione")
QUEUE = "cartelle-pdf"
QUEUE_DIR = os.path.join("/var/spool/cartelle-pdf",
                         pwd.getpwuid(os.getuid()).pw_name)
if subprocess.run(["lpstat", "-p", QUEUE], capture_output=True,
                  check=False).returncode != 0:
    skip("CUPS has no queue %s (scripts/test adds it)" % QUEUE)
begin(scratch, ("pdftotext",))
pyatspi = x_session.pyatspi
start_x_server()

# Where the test stands, said when it stops answering: a call over the
# accessibility bus can block for as long as the program does, and the
# traceback shows which.
stage = ["starting"]
faulthandler.dump_traceback_later(200)


def give_up():
    print("FAULT: no answer for 230 s, at: " + stage[0], file=sys.stderr)
    x_session.cleanup()
    os._exit(1)


watchdog = threading.Timer(230, give_up)
watchdog.daemon = True
watchdog.start()
# The X server, its window manager and the board go with the test, however
# it ends.
atexit.register(x_session.cleanup)


def wait_for(what, test, seconds=60.0):
    """x_session's wait, through objects that go away while they are read."""
    def safely():
        try:
            return test()
        except Exception:  # an object of the bus that has just gone
            return None
    return x_session.wait_for(what, safely, seconds)

register = os.path.join(scratch, "registro.csv")
a4_pdf = os.path.join(scratch, "serie-a4.pdf")
HEADER = "Serata %d" % os.getpid()  # marks this test's job in the queue


def read(path):
    with open(path, "rb") as f:
        return f.read()


def saved_game():
    try:
        with open(x_session.saved, encoding="utf-8") as f:
            return json.load(f)
    except (FileNotFoundError, ValueError):
        return None


def register_of_pdf(pdf, layout=None):
    done = subprocess.run([register_of, pdf] + ([layout] if layout else []),
                          capture_output=True, check=False)
    if done.returncode != 0:
        fail("%s does not read back: %s" % (pdf, done.stderr.decode()))
    return done.stdout


def top(name):
    """A window or message of the program titled `name`, newest first."""
    for i in reversed(range(app.childCount)):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == name:
            return child
    return None


def field(root, role, name):
    return wait_for("%s «%s»" % (role, name),
                    lambda: (named(root, name, role) or [None])[0])


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle",
                                 "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def text_of(node):
    """The text of `node`: a combo box's current item."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def focus(node):
    node.queryComponent().grabFocus()
    wait_for("the focus on «%s»" % node.name,
             lambda: node.getState().contains(pyatspi.STATE_FOCUSED))


def choose_layout(dialog, name):
    """The layout `name` in «Impaginazione», chosen with the arrow keys."""
    def combo():
        return [n for n in descendants(dialog)
                if n.getRoleName() == "combo box" and n.name == "Impaginazione"]
    box = wait_for("the field Impaginazione", combo)[0]
    # Its Alt key, as a user without a mouse reaches it.
    run("xdotool", "windowactivate", "--sync",
        windows("Cartelle della serata")[0])
    key("alt+m")
    wait_for("the focus on «Impaginazione»",
             lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
    # Its text is the layout chosen.
    for arrow in ["Up"] * 8 + ["Down"] * 8:
        if text_of(box).startswith(name + " — "):
            return
        key(arrow)
        time.sleep(0.2)
    fail("no layout %s in «Impaginazione»: %s" % (name, text_of(box)))


def save_pdf(dialog, path):
    press(field(dialog, "push button", "Salva PDF..."))
    chooser = wait_for("the file dialog",
                       lambda: top("Salva le cartelle in PDF"))

    def file_name():
        for node in descendants(chooser):
            if (node.getRoleName() == "text" and
                    node.getState().contains(pyatspi.STATE_FOCUSED)):
                return node
        return None
    set_text(wait_for("the file name field", file_name), path)
    press(wait_for("the button that saves",
                   lambda: (named(chooser, "Salva", "push button") or
                            named(chooser, "Save", "push button") or
                            [None])[0]))


def open_dialog():
    return wait_for("the dialog «Cartelle della serata»",
                    lambda: frame(app, "Cartelle della serata") or
                    top("Cartelle della serata"))


stage[0] = "the first preparation"
print("stage: the first preparation", flush=True)
# The night prepared: 3 serie, a header of this test's own, on serie-a4.
queued_before = set(glob.glob(os.path.join(QUEUE_DIR, "*.pdf")))
board = start(tabellone, "--prepara", extra_env={"PRINTER": QUEUE})
app = wait_for("the board on the accessibility bus",
               lambda: application("cartelle-tabellone", board))
dialog = open_dialog()
field(dialog, "spin button", "Serie").queryValue().currentValue = 3
set_text(field(dialog, "text", "Intestazione"), HEADER)
set_text(field(dialog, "text", "Registro"), register)
choose_layout(dialog, "serie-a4")
save_pdf(dialog, a4_pdf)
wait_for("the PDF and its register",
         lambda: os.path.exists(a4_pdf) and os.path.exists(register))
written = read(register)
wait_for("«Salvato: serie-a4.pdf (18 cartelle)» beside the buttons",
         lambda: named(dialog, "Salvato: serie-a4.pdf (18 cartelle)"))

stage[0] = "the print to the queue"
print("stage: the print to the queue", flush=True)
# The same cards on classica, printed to the test queue.
choose_layout(dialog, "classica")
press(field(dialog, "push button", "Stampa..."))
printer_dialog = wait_for("the print dialog", lambda: [
    n for i in range(app.childCount) for n in [app.getChildAtIndex(i)]
    if n is not None and n.getRoleName() == "dialog" and
    n.name != "Cartelle della serata"])[0]
chosen = wait_for("the printer %s in the print dialog" % QUEUE, lambda: [
    n for n in descendants(printer_dialog)
    if n.getRoleName() == "combo box" and text_of(n) == QUEUE])
press(wait_for("the print dialog's button", lambda: (
    named(printer_dialog, "Stampa", "push button") or
    named(printer_dialog, "Print", "push button") or [None])[0]))


def printed():
    for path in set(glob.glob(os.path.join(QUEUE_DIR, "*.pdf"))) - \
            queued_before:
        text = subprocess.run(["pdftotext", path, "-"], capture_output=True,
                              check=False)
        if text.returncode == 0 and HEADER.encode() in text.stdout:
            return path
    return None


queued = wait_for("the job of the cards in %s" % QUEUE_DIR, printed)
if read(register) != written:
    fail("the second output wrote the register again")
for pdf, layout in ((a4_pdf, SERIE_A4), (queued, None)):
    if register_of_pdf(pdf, layout) != written:
        fail("%s does not hold the register's cards" % pdf)

stage[0] = "the draws"
print("stage: the draws", flush=True)
# The board plays on the register: card 1's first two numbers, its ambo.
press(field(dialog, "push button", "Chiudi"))
operator = wait_for("the board's window",
                    lambda: frame(app, "Tabellone Tombola"))
wait_for("the board showing the register", lambda: [
    n for n in descendants(operator)
    if "registro.csv" in n.name and "18 cartelle" in n.name])
card_one = written.decode().splitlines()[1].split(",")
row = [int(n) for n in card_one[3].split()]
sold = field(operator, "text", "Cartelle vendute")
set_text(sold, "1-18")
focus(sold)
key("Return")
wait_for("the sold cards in the saved game",
         lambda: (saved_game() or {}).get("vendute") == "1-18")
run("xdotool", "windowactivate", "--sync",
    windows("Tabellone Tombola")[0])
focus(field(operator, "list", "Tabellone"))
for number in row[:2]:
    count = len((saved_game() or {}).get("estratti", []))
    run("xdotool", "type", "--delay", "50", str(number))
    key("Return")
    wait_for("draw %d saved" % (count + 1),
             lambda: len((saved_game() or {}).get("estratti", []))
             == count + 1)
prizes = wait_for("the ambo in the saved game",
                  lambda: (saved_game() or {}).get("premi"))

stage[0] = "the second preparation"
print("stage: the second preparation", flush=True)
# Prepared again on the register in play, without "Aggiungi": the
# question's default keeps the register and the game.
key("ctrl+shift+p")
dialog = open_dialog()
field(dialog, "spin button", "Serie").queryValue().currentValue = 1
set_text(field(dialog, "text", "Registro"), register)
save_pdf(dialog, os.path.join(scratch, "di-nuovo.pdf"))
question = wait_for("the question before the register is replaced",
                    lambda: [n for n in descendants(app)
                             if n.getRoleName() == "label" and
                             "registro.csv" in n.name and
                             "partita in corso" in n.name])[0]
for part in ("18 cartelle", "2 numeri estratti", "premi"):
    if part not in question.name:
        fail("the question does not say %r: %s" % (part, question.name))
key("Return")
wait_for("the question answered", lambda: not [
    n for n in descendants(app) if n.getRoleName() == "label" and
    "partita in corso" in n.name])
time.sleep(1)
if read(register) != written:
    fail("the register in play was replaced after a no")
if (saved_game() or {}).get("premi") != prizes:
    fail("the saved prizes changed: %r" % (saved_game() or {}).get("premi"))
if os.path.exists(os.path.join(scratch, "di-nuovo.pdf")):
    fail("a PDF was written after a no")

stage[0] = "the batch added"
print("stage: the batch added", flush=True)
# "Aggiungi al registro": the register in play, numbered on from it; the
# new serie joins the register and the sold cards.
press(field(dialog, "check box", "Aggiungi al registro"))
wait_for("the register in play in «Registro»",
         lambda: field(dialog, "text", "Registro").queryText().getText(
             0, -1) == register)
wait_for("«Primo numero» after the register's last card", lambda: field(
    dialog, "spin button", "Primo numero").queryValue().currentValue == 19)
save_pdf(dialog, os.path.join(scratch, "aggiunte.pdf"))
press(wait_for("the question before the sold cards change in a game",
               lambda: [n for n in descendants(app)
                        if n.name == "Cambia le cartelle in gioco"])[0])
wait_for("the new cards in «Cartelle vendute», not %r" %
         (saved_game() or {}).get("vendute"),
         lambda: (saved_game() or {}).get("vendute") == "1-24")
grown = read(register)
if not grown.startswith(written) or grown.count(b"\n") != 25:
    fail("the register did not grow by one serie: %d lines" %
         grown.count(b"\n"))
if (saved_game() or {}).get("premi") != prizes:
    fail("the saved prizes changed when cards joined")
board.kill()
board.wait()
x_session.cleanup()
print("One register for serie-a4 and classica, kept after a no, grown by "
      "Aggiungi al registro with its cards in Cartelle vendute.")
