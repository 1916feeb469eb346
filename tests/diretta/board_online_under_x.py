#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The board with the live night on, end to end, under a real X server.

board_online_under_x.py TABELLONE CARTELLE_CLI SCRATCH_DIR [LOCALE]

Starts the real board with --diretta 127.0.0.1:PORT and a register, draws
with Return, and in headless Chromium the page shows each number marked
within a second of its key press, also while other loopback addresses hold
three thousand connections and guess a thousand codes; a card opened with its serial and code
shows its drawn numbers marked, a wrong code shows nothing of it; the game
keeps the live night's address, and closing the board ends the server.
With an English LOCALE (en_GB.UTF-8) the server the board starts speaks
English, and says where it listens in English: the board still finds the
page's address in that line and feeds it, the draws made with Return reach
/api/stato, which tells the page its language and names the prize in play
in it.
Loopback only. Exits 77 (skipped) when a tool is missing, 1 on a fault.
Run with /usr/bin/python3, whose pyatspi and selenium are Debian's.
"""
import json
import os
import socket
import subprocess
import sys
import time
import urllib.request

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tabellone"))
sys.path.insert(0, here)
from x_session import (begin, fail, run, start, start_x_server,  # noqa: E402
                       wait_for, windows)
import x_session  # noqa: E402

tabellone, cli, scratch = sys.argv[1:4]
locale = sys.argv[4] if len(sys.argv) > 4 else None
begin(scratch)
try:
    import page_in_browser  # noqa: E402
except SystemExit:
    x_session.skip("python3-selenium is missing")
if not all(os.path.exists(p) for p in (page_in_browser.CHROMIUM,
                                       page_in_browser.CHROMEDRIVER)):
    x_session.skip("chromium or chromium-driver is missing")

register = os.path.join(scratch, "registro.csv")
subprocess.run([cli, "--series", "1", "--register", register, "--output",
                os.path.join(scratch, "cartelle.pdf")], check=True)
cards = [line.split(",") for line in open(register).read().splitlines()[1:]]
serial, _, code, *rows = cards[0]
numbers = {int(n) for row in rows for n in row.split()}

# A port that was free a moment ago, on loopback.
probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
base = "http://127.0.0.1:%d" % port

start_x_server("1366x768x24")
board = start(tabellone, "--diretta", "127.0.0.1:%d" % port, register,
              extra_env={"LANG": locale, "LANGUAGE": "", "LC_ALL": "",
                         "LC_MESSAGES": ""} if locale else None)


def state():
    try:
        with urllib.request.urlopen(base + "/api/stato", timeout=2) as answer:
            return json.load(answer)
    except OSError:
        return None


def in_english():
    """The board and its server under English: the board's feed reaches the
    server, whose state is English. Returns the board's window."""
    # Until the board has read the address nothing feeds the server: the
    # prize in play comes with the board's first batch.
    first = wait_for("the board's first batch on the server",
                     lambda: (state() or {}).get("in_palio") and state())
    if first.get("lingua") != "en":
        fail("/api/stato gives the page the language %r, not en"
             % first.get("lingua"))
    if first.get("in_palio_testo") != "the ambo":
        fail("the prize in play is %r, not 'the ambo'"
             % first.get("in_palio_testo"))
    window = wait_for("the board's window",
                      lambda: windows("Tombola Board"))[0]
    for press in (1, 2):
        run("xdotool", "windowactivate", "--sync", window)
        run("xdotool", "key", "Return")
        wait_for("draw %d on the server" % press,
                 lambda: len((state() or {}).get("estratti", [])) == press,
                 seconds=10)
    print("the board's English server took its feed")
    return window


def in_italian():
    """The whole night in Italian, the page in Chromium, the server
    flooded. Returns the board's window."""
    wait_for("the live night's server", state)
    profile = os.path.join(scratch, "chromium")
    driver = page_in_browser.browser(profile, 1280, 900)
    try:
        driver.get(base + "/")
        wait_for("the page's stream", lambda: "In diretta" in driver.find_element(
            "id", "collegamento").text, seconds=10)
        window = wait_for("the board's window",
                          lambda: windows("Tabellone Tombola"))[0]
        slowest = 0.0
        flood = []
        for press in range(1, 9):
            if press == 6:
                # From here on the server is flooded from other loopback
                # addresses: three thousand idle connections and a thousand
                # guessed codes. The board and the page go on as before.
                for _ in range(3000):
                    conn = socket.socket()
                    conn.setblocking(False)
                    conn.bind(("127.0.0.5", 0))
                    conn.connect_ex(("127.0.0.1", port))
                    flood.append(conn)
                refused = 0
                for guess in range(1000):
                    ask = socket.create_connection(("127.0.0.1", port), timeout=5,
                                                   source_address=("127.0.0.6", 0))
                    ask.sendall(("GET /api/cartella?n=%s&c=%04d-0000 HTTP/1.1\r\n"
                                 "Host: 127.0.0.1:%d\r\nConnection: close\r\n\r\n"
                                 % (serial, guess, port)).encode())
                    refused += ask.recv(64).startswith(b"HTTP/1.1 429")
                    ask.close()
                if refused < 980:
                    fail("only %d of 1000 guessed codes refused" % refused)
            run("xdotool", "windowactivate", "--sync", window)
            pressed = time.monotonic()
            run("xdotool", "key", "Return")
            drawn = wait_for("draw %d on the server" % press,
                             lambda: (state() or {}).get("estratti", [])
                             if len((state() or {}).get("estratti", [])) == press
                             else None, seconds=10)
            number = drawn[-1]
            while time.monotonic() - pressed < 1.0 and "estratto" not in \
                    driver.find_element("id", "n%d" % number).get_attribute("class"):
                time.sleep(0.02)
            took = time.monotonic() - pressed
            if "estratto" not in driver.find_element(
                    "id", "n%d" % number).get_attribute("class"):
                fail("%d not marked on the page within 1 s of Return" % number)
            slowest = max(slowest, took)
        print("the page marked each draw within %.0f ms of Return, also "
              "while the server was flooded" % (slowest * 1000))
        for conn in flood:
            conn.close()

        drawn = set(state()["estratti"])
        driver.find_element("id", "numero-cartella").send_keys(serial)
        driver.find_element("id", "codice-cartella").send_keys(code)
        driver.find_element("css selector", "#aggiungi button").click()
        wait_for("the card by its serial and code", lambda: driver.find_elements(
            "css selector", ".cartella table"), seconds=5)
        marked = {int(td.text) for td in driver.find_elements(
            "css selector", ".cartella td.segnato")}
        if marked != drawn & numbers:
            fail("the card marks %s, not %s" % (marked, drawn & numbers))
        other_serial, _, other_code, *_ = cards[1]
        for field, value in (("numero-cartella", other_serial),
                             ("codice-cartella", code)):
            driver.find_element("id", field).clear()
            driver.find_element("id", field).send_keys(value)
        driver.find_element("css selector", "#aggiungi button").click()
        wait_for("the wrong code told", lambda: "Nessuna cartella" in
                 driver.find_element("id", "esito-cartella").text, seconds=5)
        if len(driver.find_elements("css selector", ".cartella table")) != 1:
            fail("a wrong code showed a card")
    finally:
        driver.quit()

    with open(x_session.saved, encoding="utf-8") as f:
        if json.load(f).get("diretta") != "127.0.0.1:%d" % port:
            fail("the game does not keep the live night's address")
    return window


window = in_english() if locale else in_italian()
run("xdotool", "windowactivate", "--sync", window)
run("xdotool", "key", "alt+F4")
try:
    board.wait(timeout=20)
except subprocess.TimeoutExpired:
    fail("the board did not end within 20 s of Alt+F4")
wait_for("the server ended with the board", lambda: state() is None,
         seconds=10)
x_session.cleanup()
print("the board's live night: all checks passed")
