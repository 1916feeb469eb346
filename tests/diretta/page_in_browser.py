#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The live night's page in a real browser (Debian's Chromium, headless,
through chromedriver), fed by a stand-in for the board on the server's
socket: each draw shows marked within a second, a card opened with its serial
and code marks itself and says when it reaches the prize in play, a wrong
code shows nothing, a card's button keeps the focus through the draws, the
cards stay after a reload, and the page fits a 360-pixel phone and a
1920-pixel TV, a banner of one long word too, with the TV's last number and
board big enough to read across a room. A server under an English locale
gives the page in English, with the prizes of the night's rules (a bingo
night): none of the page's Italian words is left, for eyes or for a screen
reader. Loopback only: the browser resolves no name and fetches nothing in
the background.

Usage: page_in_browser.py CARTELLE_DIRETTA CARTELLE_CLI SCRATCH_DIR"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    print("SKIP: python3-selenium is missing: scripts/setup.sh installs it")
    sys.exit(SKIP)

CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM = "/usr/bin/chromium"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)


def wait_for(condition, seconds):
    """Polls `condition` until it holds or `seconds` pass: the time it
    took, or None."""
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        if condition():
            return time.monotonic() - start
        time.sleep(0.02)
    return None


def browser(profile, width, height):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ["--headless=new", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-sync",
                 "--disable-component-update", "--disable-default-apps",
                 "--disable-extensions", "--disable-translate",
                 "--metrics-recording-only", "--no-default-browser-check",
                 "--disable-domain-reliability",
                 "--disable-client-side-phishing-detection",
                 # No name resolves: nothing can leave the machine.
                 "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                 "--user-data-dir=" + profile,
                 f"--window-size={width},{height}"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


# The page's Italian words, none of which an English page shows.
ITALIAN = set("""
estratto estratti estrazione cartella cartelle ultimo ultimi cinque tabellone
premi vinti palio diretta collegamento numero numeri mostra togli serie banco
codice accanto nessun ancora linea linee hai fatto chiama
""".split())


def page_words(driver):
    """The words a reader of the page meets: its text, its title and the
    names given to screen readers."""
    texts = driver.execute_script(
        "return [document.title, document.body.innerText].concat("
        "[...document.querySelectorAll('[aria-label]')].map("
        "(e) => e.getAttribute('aria-label')))")
    return {w.lower() for text in texts for w in re.findall(r"[^\W\d_]+", text)}


def start_server(diretta, channel, language=None):
    """cartelle-diretta on a free loopback port, under `language` (LANG) or
    no locale at all; and the board's end of its socket."""
    env = dict(os.environ)
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"):
        env.pop(name, None)
    if language:
        env["LANG"] = language
    server = subprocess.Popen([diretta, "--ascolta", "127.0.0.1:0", "--canale",
                               channel], stdout=subprocess.PIPE, text=True,
                              env=env)
    port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
    feed = socket.socket(socket.AF_UNIX)
    feed.connect(channel)
    return server, port, feed


def english_bingo(diretta, register, card, driver, private):
    """A bingo night under LANG=en_GB.UTF-8 with a pot, one line won, the
    card one number short of two lines, then with them."""
    serial, code, rows = card
    server, port, feed = start_server(diretta, os.path.join(private, "inglese"),
                                      "en_GB.UTF-8")
    try:
        drawn = rows[0] + rows[1][:4]
        feed.sendall(("estratti %s\nnome Kelly's eye\n"
                      "palio two-lines 2 5 due linee|Due linee\n"
                      "premi one-line:5:%d:%s:0:1000\nintestazione \nregistro %s\n"
                      "regole bingo90\nfine\n"
                      % (" ".join(map(str, drawn)), rows[0][-1], serial,
                         register)).encode())
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/") as answer:
            check('<html lang="en">' in answer.read().decode(),
                  "the page is served as English before its first state")
        driver.get(f"http://127.0.0.1:{port}/")
        check(wait_for(lambda: driver.find_element(By.ID, "in-palio").text
                       == "In play: two lines", 5) is not None,
              "the English page names the bingo's prize in play")
        driver.find_element(By.ID, "numero-cartella").send_keys(serial)
        driver.find_element(By.ID, "codice-cartella").send_keys(code)
        driver.find_element(By.CSS_SELECTOR, "#aggiungi button").click()
        check(wait_for(lambda: "Ticket %s added." % serial in driver.find_element(
            By.ID, "esito-cartella").text, 3) is not None, "the ticket is added")
        feed.sendall(("estratti %s %d\nfine\n"
                      % (" ".join(map(str, drawn)), rows[1][4])).encode())
        notice = f"You have two lines! Tell the caller: ticket {serial}"
        check(wait_for(lambda: notice in driver.find_element(
            By.ID, "cartelle").text, 3) is not None,
              "the ticket says it has two lines, in English")
        check(wait_for(lambda: "Live from the board." in driver.find_element(
            By.ID, "collegamento").text, 3) is not None, "the stream is open")
        words = page_words(driver)
        for expected in ("bingo", "live", "board", "ticket", "drawn", "kelly"):
            check(expected in words, f"the English page says '{expected}'")
        check(not words & ITALIAN,
              f"Italian words on the English page: {sorted(words & ITALIAN)}")
        check(driver.execute_script("return document.documentElement.lang")
              == "en", "the English page is marked as English")
        won = driver.find_element(By.ID, "premi").text
        check(won.startswith("One line: draw 5") and won.endswith("— €10.00"),
              f"the prize won, by the bingo's rules, in English, with its "
              f"amount: {won}")
    finally:
        feed.close()
        server.wait(timeout=10)


def main():
    diretta, cli, scratch = sys.argv[1:4]
    if not (os.path.exists(CHROMEDRIVER) and os.path.exists(CHROMIUM)):
        print("chromium or chromium-driver is missing: scripts/setup.sh installs them")
        return SKIP
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    register = os.path.join(scratch, "registro.csv")
    subprocess.run([cli, "--series", "1", "--register", register, "--output",
                    os.path.join(scratch, "cartelle.pdf")], check=True)
    lines = open(register).read().splitlines()[1:]
    serial, _, code, *rows = lines[0].split(",")
    first_row = [int(n) for n in rows[0].split()]
    card_numbers = {int(n) for row in rows for n in row.split()}

    private = tempfile.mkdtemp(prefix="diretta-")
    os.chmod(private, 0o700)
    channel = os.path.join(private, "canale")
    server, port, feed = start_server(diretta, channel)
    driver = None
    profile = tempfile.mkdtemp(prefix="chromium-")
    try:
        drawn = []

        def send(**values):
            lines = [f"estratti {' '.join(map(str, drawn))}"]
            lines += [f"{key} {value}" for key, value in values.items()]
            feed.sendall(("\n".join(lines) + "\nfine\n").encode())

        send(registro=register, palio="ambo 1 2 l'ambo|Ambo",
             intestazione="Tombolata di prova",
             nome="")
        url = f"http://127.0.0.1:{port}/"
        driver = browser(profile, 1920, 1080)
        driver.get(url)
        check(wait_for(lambda: "Tombolata di prova" in driver.title, 5)
              is not None, "the page shows the night's header")
        check(len(driver.find_elements(By.CSS_SELECTOR, "ol#tabellone > li")) == 90,
              "the board is a list of 90 numbers")
        check(driver.find_element(By.ID, "ultimo").get_attribute("aria-live")
              == "polite", "the last number is a live region")
        check(wait_for(lambda: "In diretta" in driver.find_element(
            By.ID, "collegamento").text, 5) is not None, "the stream is open")

        # A card opened with its serial and code, then one with a wrong code.
        driver.find_element(By.ID, "numero-cartella").send_keys(serial)
        driver.find_element(By.ID, "codice-cartella").send_keys(code.lower().replace("-", ""))
        driver.find_element(By.CSS_SELECTOR, "#aggiungi button").click()
        check(wait_for(lambda: len(driver.find_elements(
            By.CSS_SELECTOR, ".cartella table")) == 1, 3) is not None,
              "the card opened with its code shows")
        field = driver.find_element(By.ID, "numero-cartella")
        code_field = driver.find_element(By.ID, "codice-cartella")
        check(field.get_attribute("value") == code_field.get_attribute("value")
              == "" and driver.switch_to.active_element == field,
              "the fields are emptied for the next card, the focus on the first")
        field.send_keys(lines[1].split(",")[0])
        code_field.send_keys("0000-0000")
        driver.find_element(By.CSS_SELECTOR, "#aggiungi button").click()
        check(wait_for(lambda: "Nessuna cartella" in driver.find_element(
            By.ID, "esito-cartella").text, 3) is not None,
              "a wrong code is told")
        check(len(driver.find_elements(By.CSS_SELECTOR, ".cartella table")) == 1,
              "a wrong code shows nothing of the card")

        # Draws: one off the card, then two of its first row for the ambo;
        # the card's own button keeps the focus through them.
        remove = driver.find_element(By.CSS_SELECTOR, ".cartella button")
        remove.send_keys("")
        others = [n for n in range(1, 91) if n not in card_numbers]
        slowest = 0.0
        for number in [others[0], first_row[0], others[1], first_row[1]]:
            drawn.append(number)
            send(nome=f"Nome del {number}")
            took = wait_for(lambda: "estratto" in driver.find_element(
                By.ID, f"n{number}").get_attribute("class"), 1.0)
            check(took is not None, f"{number} marked on the board within 1 s")
            slowest = max(slowest, took or 1.0)
            check(driver.find_element(By.ID, "ultimo-valore").text == str(number),
                  f"{number} shown as the last number")
        print(f"the slowest draw showed {slowest * 1000:.0f} ms after it was sent")
        check(driver.switch_to.active_element == remove,
              "the focus stays on the card's button through the draws")
        marked = {int(td.text) for td in driver.find_elements(
            By.CSS_SELECTOR, ".cartella td.segnato")}
        check(marked == set(drawn) & card_numbers,
              f"the card marks what is drawn on it: {marked}")
        notice = f"Hai fatto ambo! Chiama il banco: cartella {serial}"
        check(wait_for(lambda: notice in driver.find_element(
            By.ID, "cartelle").text, 2) is not None, "the card says it has the ambo")
        check("Nome del" in driver.find_element(By.ID, "ultimo-nome").text,
              "the last number's name")
        words = page_words(driver)
        for expected in ("ultimo", "tabellone", "cartella", "estratto",
                         "diretta"):
            check(expected in words, f"the Italian page says '{expected}'")
        check(driver.execute_script("return document.documentElement.lang")
              == "it", "the Italian page is marked as Italian")

        # The card stays on the phone; a phone's width takes the page.
        driver.refresh()
        check(wait_for(lambda: len(driver.find_elements(
            By.CSS_SELECTOR, ".cartella table")) == 1, 3) is not None,
              "the card is kept after a reload")
        # A banner of one long word breaks rather than widen the page; on a
        # TV's 1080 lines the last number takes a fifth of the height and
        # the board's numbers are big enough to read across the room.
        send(annuncio="TOMBOLA" * 30)
        for width, height in ((360, 740), (1920, 1080)):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1,
                "mobile": width < 1000})
            time.sleep(0.2)
            inner = driver.execute_script("return window.innerWidth")
            scroll = driver.execute_script(
                "return document.documentElement.scrollWidth")
            check(scroll <= inner, f"no sideways scrolling at {width} px "
                  f"({scroll} > {inner})")
        sizes = driver.execute_script(
            "return ['#ultimo-valore', '#tabellone li'].map((s) => parseFloat("
            "getComputedStyle(document.querySelector(s)).fontSize))")
        check(sizes[0] >= 0.18 * 1080 and sizes[1] >= 36,
              f"the TV's last number and board: {sizes} px")
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        feed.close()
        check(server.wait(timeout=10) == 0, "the server ends with the feed")

        # Another night, English and bingo, in a new browser: its storage
        # keeps no card of the first night's.
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        driver = browser(profile, 1280, 900)
        english_bingo(diretta, register,
                      (serial, code, [[int(n) for n in row.split()]
                                      for row in rows]), driver, private)
    finally:
        if driver is not None:
            driver.quit()
        if server.poll() is None:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(private, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("the page in the browser: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
