#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The board publishing its night to nginx with nchan, set as a caller sets
it, under a real X server.

board_publishes_under_x.py TABELLONE CARTELLE_CLI EXAMPLE_CONF SCRATCH_DIR

Runs a copy of data/diretta/nginx.conf on loopback ports, as behind_nginx.py
does; starts the real board with a register; opens "Sala > Serata online..."
and fills it in through the accessibility bus, as a screen reader's user
would: the switch on, the address 127.0.0.1 and a free port, and "Pubblica su
nchan" set to nginx's publisher (a wrong address first, which the dialog
refuses). Each draw made with Return then reaches a subscriber of nginx's
event stream, in order, and the page and a card come through nginx from the
board's own server; the game keeps the publishing address. Loopback only;
every wait has a deadline; nginx, the board and its server end by
themselves or are stopped. Exits 77 (skipped) when a tool is missing, 1 on
a fault. Run with /usr/bin/python3, whose pyatspi is Debian's.
"""
import json
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tabellone"))
sys.path.insert(0, here)
from x_session import (begin, descendants, fail, frame, key,  # noqa: E402
                       run, start, start_x_server, wait_for, windows)
import x_session  # noqa: E402
from behind_nginx import (NCHAN, NGINX, first_subscription, free_port,  # noqa: E402
                          get, loopback_conf, start_nginx, stop)

tabellone, cli, example, scratch = sys.argv[1:5]
begin(scratch)
if not (os.path.exists(NGINX) and os.path.exists(NCHAN)):
    x_session.skip("nginx-light or libnginx-mod-nchan is missing")
pyatspi = x_session.pyatspi

register = os.path.join(scratch, "registro.csv")
subprocess.run([cli, "--series", "1", "--register", register, "--output",
                os.path.join(scratch, "cartelle.pdf")], check=True,
               capture_output=True)
serial, _, code, *_ = open(register).read().splitlines()[1].split(",")

public, publisher, port = free_port(), free_port(), free_port()
publish_url = "http://127.0.0.1:%d/pubblica" % publisher
prefix = os.path.join(scratch, "nginx")
os.makedirs(prefix)
conf = os.path.join(prefix, "nginx.conf")
with open(conf, "w") as out:
    out.write(loopback_conf(example, prefix, public, publisher, port))
nginx = start_nginx(prefix, conf)
x_session.children.append(nginx)


def control(root, role, name):
    """The one control of `role` named `name` (its label) under `root`."""
    def find():
        found = [n for n in descendants(root)
                 if n.getRole() == role and n.name == name]
        return found[0] if len(found) == 1 else None
    return wait_for("the %s «%s»" % (role, name), find, seconds=20)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "click", "Toggle", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    action.doAction(0)


def status_of(target):
    """The status nginx answers `target` with; 0 while it answers nothing."""
    try:
        return get(public, target)[0]
    except OSError:
        return 0


def saved_board():
    try:
        with open(x_session.saved, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


try:
    wait_for("nginx", lambda: status_of("/") != 0, seconds=10)
    start_x_server("1366x768x24")
    board = start(tabellone, register)
    window = wait_for("the board's window",
                      lambda: windows("Tabellone Tombola"))[0]
    app = wait_for("the board on the accessibility bus",
                   lambda: x_session.application("cartelle-tabellone", board))
    operator = wait_for("the operator's frame",
                        lambda: frame(app, "Tabellone Tombola"))

    # Sala > Serata online..., from the keyboard as a screen reader's user
    # goes: Alt+S, then down the menu until the item read out is that one.
    run("xdotool", "windowactivate", "--sync", window)
    key("alt+s")
    item = control(operator, pyatspi.ROLE_MENU_ITEM, "Serata online...")
    for _ in range(12):
        if item.getState().contains(pyatspi.STATE_SELECTED) or \
                item.getState().contains(pyatspi.STATE_FOCUSED):
            break
        key("Down")
        time.sleep(0.2)
    else:
        fail("Down never reached Sala > Serata online...")
    key("Return")
    dialog = wait_for("the dialog Serata online", lambda: next(
        (app.getChildAtIndex(i) for i in range(app.childCount)
         if app.getChildAtIndex(i) is not None
         and app.getChildAtIndex(i).name == "Serata online"), None))

    switch = control(dialog, pyatspi.ROLE_CHECK_BOX, "Serata online attiva")
    if not switch.getState().contains(pyatspi.STATE_CHECKED):
        press(switch)
    wait_for("the switch on",
             lambda: switch.getState().contains(pyatspi.STATE_CHECKED))
    # Loopback, the address before "Tutti gli indirizzi" at the list's end.
    # The combo box is named by its label; its text is the current item.
    address = control(dialog, pyatspi.ROLE_COMBO_BOX, "Indirizzo")
    key("alt+i")
    key("End")
    key("Up")
    wait_for("127.0.0.1 chosen", lambda: address.queryText().getText(
        0, -1) == "127.0.0.1", seconds=10)
    control(dialog, pyatspi.ROLE_SPIN_BUTTON,
            "Porta").queryValue().currentValue = port
    target = control(dialog, pyatspi.ROLE_TEXT, "Pubblica su nchan")
    ok = control(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")

    # A publishing address that is none keeps the dialog open and says why.
    target.queryEditableText().setTextContents(
        "https://127.0.0.1:%d/pubblica" % publisher)
    press(ok)
    wait_for("the reason for the wrong address", lambda: any(
        "non è un indirizzo http://HOST:PORTA/PERCORSO" in (n.name or "")
        for n in descendants(dialog)), seconds=10)
    if saved_board().get("diretta") or saved_board().get("pubblica"):
        fail("a wrong publishing address changed the game: %r"
             % saved_board())

    target.queryEditableText().setTextContents(publish_url)
    press(ok)
    wait_for("the game keeping the live night and its publisher",
             lambda: saved_board().get("pubblica") == publish_url
             and saved_board().get("diretta") == "127.0.0.1:%d" % port,
             seconds=20)
    wait_for("the board's server behind nginx",
             lambda: status_of("/api/stato") == 200, seconds=20)

    # The board's first post opens the channel; then the draws.
    stream, first = first_subscription(public, 20)
    if first is None or first["estratti"] != []:
        fail("a subscriber of nginx did not get the night before the "
             "first draw: %r" % first)
    drawn = []
    for press_number in range(1, 6):
        run("xdotool", "windowactivate", "--sync", window)
        key("Return")
        state = stream.next_state(10)
        if state is None or len(state["estratti"]) != press_number or \
                state["estratti"][:-1] != drawn:
            fail("draw %d reached nginx's subscriber as %r after %r"
                 % (press_number, state, drawn))
        drawn = state["estratti"]
    stream.sock.close()
    if json.loads(get(public, "/api/stato")[2])["estratti"] != drawn:
        fail("/api/stato through nginx is not the board's night")
    status, headers, body = get(public, "/")
    if status != 200 or b'id="tabellone"' not in body:
        fail("the page through nginx: %d" % status)
    status, _, body = get(public, "/api/cartella?n=%s&c=%s" % (serial, code))
    if status != 200 or json.loads(body)["n"] != int(serial):
        fail("the card through nginx: %d" % status)
    print("five draws on the board reached nginx's subscriber in order; the "
          "page and a card came through nginx")

    run("xdotool", "windowactivate", "--sync", window)
    key("alt+F4")
    try:
        board.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fail("the board did not end within 20 s of Alt+F4")
    wait_for("the board's server ended with the board",
             lambda: status_of("/api/stato") != 200, seconds=10)
finally:
    stop(nginx)
    x_session.cleanup()
print("the board publishing to nginx + nchan: all checks passed")
