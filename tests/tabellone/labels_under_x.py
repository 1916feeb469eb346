# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Every labelled field of the windows is named by its label, under a real
X server with a window manager and through the accessibility bus, in
Italian and in English: the night's dialog, the board's window (the tickets
sold, the rules, the price and the shares of the pot), the hall's window,
"Sala > Serata online..." and the card window. A labelled field is one that a label names
through the "labelled by" relation (the label's buddy); its accessible name
must be the label's text without the mnemonic's '&' and the closing colon,
which is what a screen reader says of the field. A combo box, which Qt
names by its current item under AT-SPI, is no exception.

The card window's captions name its fields by their accessible names alone,
as the form always had them, with no "labelled by" relation: none of its
fields may claim a label whose text it does not bear either.

Usage: labels_under_x.py TABELLONE TOMBOLA SCRATCH
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_session  # noqa: E402
from x_session import (application, descendants, fail, key,  # noqa: E402
                       run, start, top_level, wait_for, windows)

tabellone, tombola, scratch = sys.argv[1:4]
x_session.begin(scratch)
x_session.start_x_server()
pyatspi = x_session.pyatspi


def labelled_fields(root):
    """(field, the text of the label that names it) under `root`."""
    found = []
    for node in descendants(root):
        try:
            relations = node.getRelationSet()
        except Exception:  # a node that went away while it was read
            continue
        for relation in relations:
            if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                continue
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                # A group box labels what it holds too; only labels count.
                if target is not None and target.getRole() == pyatspi.ROLE_LABEL:
                    found.append((node, target.name or ""))
    return found


def as_spoken(label):
    return label.replace("&", "").strip().rstrip(":").strip()


def misnamed(where, root, at_least):
    """The faults of `root`'s labelled fields, of which there are at least
    `at_least` (so that a window read empty passes nothing)."""
    fields = labelled_fields(root)
    faults = ["%s: the %s labelled %r is named %r" % (
        where, field.getRoleName(), label, field.name)
        for field, label in fields if field.name != as_spoken(label)]
    if len(fields) < at_least:
        faults.append("%s: %d labelled fields, not %d or more" % (
            where, len(fields), at_least))
    return faults, len(fields)


register = x_session.two_card_register()

# Each run: the locale, the titles of the board, the hall's window, the
# night's dialog and the online dialog, the hall's menu key and its item.
RUNS = (
    ("it_IT.UTF-8", "Tabellone Tombola", "Tabellone Tombola - Sala",
     "Cartelle della serata", "Serata online", "alt+s", "Serata online...",
     "Generatore Cartelle Tombola"),
    ("en_GB.UTF-8", "Tombola Board", "Tombola Board - Hall screen",
     "The night's tickets", "Online night", "alt+h", "Online night...",
     "Tombola Ticket Generator"),
)

faults = []
for (lang, board_title, hall_title, night_title, online_title, menu_key,
     online_item, form_title) in RUNS:
    for left in (x_session.saved, x_session.settings):
        if os.path.exists(left):
            os.unlink(left)
    board, app, night = x_session.board_with_night_dialog(
        tabellone, register, lang, night_title)
    wait_for("the night dialog's fields",
             lambda: len(labelled_fields(night)) >= 8)
    counts = {}
    found, counts["night dialog"] = misnamed("night dialog", night, 8)
    faults += ["under %s %s" % (lang, each) for each in found]
    operator = x_session.close_night_dialog(app, night_title, board_title)
    hall = x_session.open_hall(app, hall_title, board_title)

    # Sala > Serata online..., from the keyboard: the menu's key, then down
    # the menu until the item read out is that one.
    window = wait_for("the board's window", lambda: windows(board_title))[0]
    run("xdotool", "windowactivate", "--sync", window)
    key(menu_key)
    item = wait_for("the menu item %s" % online_item, lambda: next(
        (n for n in descendants(operator)
         if n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == online_item),
        None))
    for _ in range(12):
        state = item.getState()
        if state.contains(pyatspi.STATE_SELECTED) or \
                state.contains(pyatspi.STATE_FOCUSED):
            break
        key("Down")
        time.sleep(0.2)
    else:
        fail("under %s Down never reached %s" % (lang, online_item))
    key("Return")
    online = wait_for("the dialog %s" % online_title,
                      lambda: top_level(app, online_title, dialog=True))
    wait_for("the online dialog's fields",
             lambda: len(labelled_fields(online)) >= 4)
    for where, root, at_least in (("board", operator, 4), ("hall", hall, 0),
                                  ("online dialog", online, 4)):
        found, counts[where] = misnamed(where, root, at_least)
        faults += ["under %s %s" % (lang, each) for each in found]
    key("Escape")
    board.kill()
    board.wait()

    form_window = start(tombola, extra_env={
        "LANG": lang, "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""})
    form_app = wait_for("the card window on the accessibility bus (%s)" % lang,
                        lambda: application("cartelle-tombola", form_window))
    form = wait_for("the frame %s" % form_title,
                    lambda: top_level(form_app, form_title))
    wait_for("the card window's fields", lambda: len(descendants(form)) > 8)
    found, counts["card window"] = misnamed("card window", form, 0)
    faults += ["under %s %s" % (lang, each) for each in found]
    form_window.kill()
    form_window.wait()
    print("%s: %s" % (lang, ", ".join(
        "%s %d labelled fields" % each for each in counts.items())))

if faults:
    fail("fields not named by their labels:\n  " + "\n  ".join(faults))
x_session.cleanup()
print("Every labelled field of the windows is named by its label.")
