# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Both languages through the accessibility bus, under a real X server with
a window manager: under LANG=en_GB.UTF-8 the board, the hall's window, the
night's dialog and the card window show none of the commonest Italian words
of the interface, and under it_IT.UTF-8 none of the English ones. What is
read is what a screen reader reads: every name and description. With the
calls on, the last number of a tombola is read with its smorfia name in
Italian, and alone in English, where the smorfia is not said.

Usage: language_under_x.py TABELLONE TOMBOLA SCRATCH
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_session  # noqa: E402
from x_session import (application, descendants, fail, key, start,  # noqa: E402
                       top_level, wait_for)

tabellone, tombola, scratch = sys.argv[1:4]
x_session.begin(scratch)
x_session.start_x_server()

# The commonest words of the Italian interface. Tombola's prize names
# (ambo, terno, quaterna, cinquina, tombola, tombolino) are the game's own
# in both languages, and are not among them.
ITALIAN = set("""
estrai estratto estratti estrazione estrazioni cartella cartelle serie premi
premio registro annulla ultima ultimo verifica vendute sala tabellone partita
nuova apri numero numeri schermo intero voce regole prezzo quote montepremi
serata prepara stampa esci genera intestazione linee taglio scostamento
verticale dimensione annuncia codice riprendi pausa automatica secondi nessun
nessuno tutte della delle sciolte sfoglia aggiungi anteprima chiudi salva
impaginazione carattere giocano palio vinti avviso
""".split())

# The commonest words of the English interface ("new" is left out: the
# fields of the font show Times New Roman).
ENGLISH = set("""
draw drawn ticket tickets strip strips prize prizes register undo last check
sold hall screen board game open number numbers full voice rules price
shares pot night prepare print quit generate heading cut lines offset size
announce code resume pause automatic seconds none all the of with from first
single browse add preview close save layout notice calls play
""".split())


def words(texts):
    """The words of `texts`, lowered; paths (which name the test's folders)
    and the names of layouts ("serie-a4", which the command line takes too)
    are left out."""
    found = set()
    for text in texts:
        for token in text.split():
            if "/" in token or re.fullmatch(r"[a-z]+-[a-z]*\d[a-z\d]*", token):
                continue
            found.update(w.lower() for w in re.findall(r"[^\W\d_]+", token))
    return found


def texts_of(node):
    texts = [node.name or "", node.description or ""]
    for each in descendants(node):
        try:
            texts += [each.name or "", each.description or ""]
        except Exception:  # a node that went away while it was read
            continue
    return texts


# Each run: the locale, the words it must not show, the words it must (so
# that a window read empty passes nothing), and the windows' titles.
RUNS = (
    ("en_GB.UTF-8", ITALIAN, {"draw", "undo", "strips", "generate", "hall"},
     "Tombola Board", "Tombola Board - Hall screen", "The night's tickets",
     "Tombola Ticket Generator"),
    ("it_IT.UTF-8", ENGLISH, {"estrai", "annulla", "serie", "genera", "sala"},
     "Tabellone Tombola", "Tabellone Tombola - Sala", "Cartelle della serata",
     "Generatore Cartelle Tombola"),
)

# The smorfia's names, which tombola's calls are in Italian.
SMORFIA = {}
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                       "data", "smorfia.tsv"), encoding="utf-8") as f:
    for line in f:
        number, name = line.rstrip("\n").split("\t")
        SMORFIA[int(number)] = name

register = os.path.join(scratch, "x1.csv")  # no word of either language
with open(register, "w") as f:
    f.write("cartella,serie,riga1,riga2,riga3\n"
            "1,,3 21 45 60 81,14 33 47 72 88,9 19 38 59 90\n"
            "2,,1 22 46 61 82,15 34 48 73 89,8 18 37 58 80\n")

for (lang, forbidden, expected, board_title, hall_title, night_title,
     form_title) in RUNS:
    language = {"LANG": lang, "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""}
    # Each run starts afresh: no game, and the hall's window closed.
    for left in (x_session.saved, x_session.settings):
        if os.path.exists(left):
            os.unlink(left)
    with open(x_session.settings, "w") as f:
        f.write("[chiamata]\nsmorfia=true\n")
    board, app, night = x_session.board_with_night_dialog(
        tabellone, register, lang, night_title)
    wait_for("the night dialog's fields",
             lambda: len(descendants(night)) > 20)
    seen = {"night dialog": texts_of(night)}
    operator = x_session.close_night_dialog(app, night_title, board_title)
    # A draw, so that the last number, the count and the status speak.
    key("Return")
    hall = x_session.open_hall(app, hall_title, board_title)
    seen["board"] = texts_of(operator)
    english = lang.startswith("en")
    shown = [n.name for n in descendants(operator)
             if (n.name or "").startswith(("Last drawn: ", "Ultimo estratto: "))]
    number = int(re.search(r"\d+", shown[0]).group()) if shown else 0
    said = ("Last drawn: %d" % number if english else
            "Ultimo estratto: %d, %s" % (number, SMORFIA.get(number)))
    if shown != [said]:
        fail("under %s with the calls on the last number reads %r, not %r" %
             (lang, shown, said))
    seen["hall"] = texts_of(hall)
    board.kill()
    board.wait()

    form_window = start(tombola, extra_env=language)
    form_app = wait_for("the card window on the accessibility bus (%s)" % lang,
                        lambda: application("cartelle-tombola", form_window))
    form = wait_for("the frame %s" % form_title,
                    lambda: top_level(form_app, form_title))
    wait_for("the card window's fields", lambda: len(descendants(form)) > 8)
    seen["card window"] = texts_of(form)
    form_window.kill()
    form_window.wait()

    for where, texts in seen.items():
        wrong = sorted(words(texts) & forbidden)
        if wrong:
            fail("under %s the %s shows %r in %r" % (
                lang, where, wrong,
                [t for t in texts if words([t]) & set(wrong)][:12]))
    every = words(sum(seen.values(), []))
    if not expected <= every:
        fail("under %s the windows lack %r" % (lang, sorted(expected - every)))
    print("%s: %s read, %d words, none of the other language's" % (
        lang, ", ".join(seen), len(every)))

x_session.cleanup()
print("Both windows, the hall's window and the night's dialog speak the "
      "language of the locale.")
