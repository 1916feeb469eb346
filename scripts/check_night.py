#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Checks a tombola night's output of cartelle-cli from the outside.

Usage: check_night.py CLI SCRATCH_DIR [--quick] [--stats-series N]
                      [--series-runs N,N,...] [--games N] [--bingo-games N]

Works only from what the program writes: the PDF read back with
`pdftotext -bbox`, the card register as CSV, and the standard output of
--check. Nothing here shares code with the program, so a fault in the
program's own rules is not repeated here.

1. Serie runs (--series N --first K --register): every card has 15 numbers,
   five to a row, each in its decade's column, one to three to a column,
   ascending top to bottom; the six cards of a serie hold 1..90 once; serie s
   fills pages 2s-1 and 2s; each serial reads "Serie s - N. k", ends at
   193.0 mm and has its top on the header's top; the register agrees with
   the PDF card by card and is RFC 4180 CSV with CRLF line ends.
2. --cards --numbered: serial "N. k", an empty serie column.
3. Randomness over the register of a large run: for each number the card
   of its serie that holds it (chi-square), the column counts and the empty
   cells of each card position, and the rows the numbers stand in, tested
   against the symmetries every fair generator of valid serie keeps.
4. Winners: random games counted by brute force against --check, byte for
   byte, with only part of the cards sold (--sold) and with the tombolino;
   claims (--claim, with and without --prize) judged by exit status and
   sentence; lists of sold cards that must be refused.
5. Bingo: random games of 90-ball bingo (one line, two lines on the same
   ticket, full house) counted call by call against --check --rules bingo90.
6. --tabellone: the board's rows and blocks on page 1, the 90 tokens and
   their cut lines on page 2.

Prints one line per check; exits 1 on any fault.
"""
import argparse
import csv
import html
import io
import math
import os
import random
import re
import subprocess
import sys

MM_PER_POINT = 25.4 / 72.0
STRIP_MM = 99.0
TABLE_TOP_MM = 11.0
FIRST_CENTRE_MM = 23.5
COLUMN_MM = 20.0
ROW_MM = 23.5
ROW_TOP_MM = 17.0
SERIAL_RIGHT_MM = 193.0
HEADER = "Notte"
PRIZES = ["ambo", "terno", "quaterna", "cinquina", "tombola"]
WORD = re.compile(
    r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
    r'yMax="([\d.]+)">([^<]*)</word>')

faults = []


def fault(text):
    faults.append(text)
    if len(faults) <= 40:
        print("FAULT: " + text, flush=True)


def column_of(number):
    return 0 if number < 10 else min(number // 10, 8)


def mirror(number):
    """The number whose rank in its column counts from the other end."""
    column = column_of(number)
    low = 1 if column == 0 else 10 * column
    high = 90 if column == 8 else 10 * column + 9
    return low + high - number


# ---------------------------------------------------------------- statistics

def upper_gamma_q(a, x):
    """Regularised upper incomplete gamma Q(a, x)."""
    if x <= 0:
        return 1.0
    log_front = -x + a * math.log(x) - math.lgamma(a)
    if x < a + 1:
        term = total = 1.0 / a
        n = a
        for _ in range(100000):
            n += 1
            term *= x / n
            total += term
            if abs(term) < abs(total) * 1e-15:
                break
        return max(0.0, 1.0 - total * math.exp(log_front))
    # Lentz's continued fraction.
    tiny = 1e-300
    b = x + 1 - a
    c = 1 / tiny
    d = 1 / b
    h = d
    for i in range(1, 100000):
        an = -i * (i - a)
        b += 2
        d = an * d + b
        d = tiny if abs(d) < tiny else d
        c = b + an / c
        c = tiny if abs(c) < tiny else c
        d = 1 / d
        delta = d * c
        h *= delta
        if abs(delta - 1) < 1e-15:
            break
    return math.exp(log_front) * h


def chi2_p(statistic, dof):
    return upper_gamma_q(dof / 2.0, statistic / 2.0)


def goodness(counts):
    """Chi-square against equal cells: (statistic, degrees of freedom)."""
    total = sum(counts)
    expected = total / len(counts)
    return sum((c - expected) ** 2 / expected for c in counts), len(counts) - 1


def homogeneity(table):
    """Chi-square of a contingency table (rows x columns of counts); columns
    whose expected counts fall below 5 are pooled into one."""
    column_totals = [sum(col) for col in zip(*table)]
    grand = sum(column_totals)
    row_totals = [sum(row) for row in table]
    keep = [j for j, t in enumerate(column_totals)
            if min(row_totals) * t / grand >= 5]
    rest = [j for j in range(len(column_totals)) if j not in keep]
    pooled = [[row[j] for j in keep] + ([sum(row[j] for j in rest)]
                                        if rest else []) for row in table]
    column_totals = [sum(col) for col in zip(*pooled)]
    statistic = 0.0
    for i, row in enumerate(pooled):
        for j, observed in enumerate(row):
            expected = row_totals[i] * column_totals[j] / grand
            if expected > 0:
                statistic += (observed - expected) ** 2 / expected
    return statistic, (len(pooled) - 1) * (len(column_totals) - 1)


# ------------------------------------------------------------------ reading

def read_pdf_pages(pdf):
    """Yields each page's words as (x_min, x_max, y_min, text, y_max),
    in mm from the page's top left corner."""
    process = subprocess.Popen(["pdftotext", "-bbox", pdf, "-"],
                               stdout=subprocess.PIPE, text=True)
    words = None
    for line in process.stdout:
        if "<page " in line:
            if words is not None:
                yield words
            words = []
        elif "</page>" in line:
            yield words
            words = None
        else:
            match = WORD.search(line)
            if match:
                x_min, y_min, x_max, y_max, text = match.groups()
                words.append((float(x_min) * MM_PER_POINT,
                              float(x_max) * MM_PER_POINT,
                              float(y_min) * MM_PER_POINT,
                              html.unescape(text),
                              float(y_max) * MM_PER_POINT))
    if process.wait() != 0:
        fault(f"pdftotext failed on {pdf}")


def cards_of_page(words, where, row_top_mm):
    """Splits a page into its strips: {strip: (header, serial_words, rows)}
    where rows are three lists of (column, number) left to right."""
    strips = {}
    for x_min, x_max, y_min, text, _ in words:
        strip = int(y_min // STRIP_MM)
        y = y_min - strip * STRIP_MM
        header, serial, cells = strips.setdefault(strip, ([], [], []))
        if y < TABLE_TOP_MM:
            # The header stands at the left, the serial at the right.
            (header if x_max < 100 else serial).append(
                (x_min, x_max, y, text))
            continue
        if not text.isdigit():
            fault(f"{where}: stray word {text!r}")
            continue
        # A number is printed with a leading blank, half a digit wide, and
        # the blank and digits are centred together.
        blank = (x_max - x_min) / len(text) / 2.0
        centre = (x_min - blank + x_max) / 2.0
        column = round((centre - FIRST_CENTRE_MM) / COLUMN_MM)
        row = round((y - row_top_mm) / ROW_MM)
        if abs(centre - FIRST_CENTRE_MM - COLUMN_MM * column) > 0.3 or \
                abs(y - row_top_mm - ROW_MM * row) > 0.3:
            fault(f"{where}: {text} stands off the grid")
        cells.append((row, column, int(text)))
    result = {}
    for strip, (header, serial, cells) in strips.items():
        rows = [[], [], []]
        for row, column, number in sorted(cells):
            if row not in (0, 1, 2):
                fault(f"{where}: {number} in row {row + 1}")
                continue
            rows[row].append((column, number))
        result[strip] = (header, sorted(serial), rows)
    return result


def check_card(rows, where, ascending):
    numbers = [n for row in rows for _, n in row]
    if len(numbers) != 15 or len(set(numbers)) != 15:
        fault(f"{where}: numbers {sorted(numbers)}")
    for r, row in enumerate(rows):
        if len(row) != 5:
            fault(f"{where}: row {r + 1} holds {len(row)} numbers")
        for column, number in row:
            if not 1 <= number <= 90 or column != column_of(number):
                fault(f"{where}: {number} in column {column + 1}")
    if not ascending:
        return
    for column in range(9):
        down = [n for row in rows for c, n in row if c == column]
        if not 1 <= len(down) <= 3:
            fault(f"{where}: column {column + 1} holds {len(down)} numbers")
        if down != sorted(down):
            fault(f"{where}: column {column + 1} reads {down} downwards")


def check_serial(header, serial, expected, header_text, where):
    text = " ".join(w[3] for w in serial)
    if text != expected:
        fault(f"{where}: serial {text!r}, expected {expected!r}")
        return
    if " ".join(w[3] for w in header) != header_text:
        fault(f"{where}: header {[w[3] for w in header]}")
        return
    right = serial[-1][1]
    if abs(right - SERIAL_RIGHT_MM) > 0.05:
        fault(f"{where}: serial ends at {right:.3f} mm")
    header_top = header[0][2]
    for word in serial:
        if abs(word[2] - header_top) > 0.01:
            fault(f"{where}: serial word {word[3]!r} top {word[2]:.3f} mm, "
                  f"header top {header_top:.3f} mm")


def read_register(path, where):
    """Returns [(serial, serie, [row1, row2, row3])] after checking the
    file's bytes: UTF-8, CRLF line ends, the header, five numbers a row."""
    data = open(path, "rb").read()
    text = data.decode("utf-8")
    if not text.endswith("\r\n") or "\n" in text.replace("\r\n", ""):
        fault(f"{where}: register lines do not all end in CRLF")
    lines = text.split("\r\n")[:-1]
    coded = bool(lines) and lines[0] == "cartella,serie,codice,riga1,riga2,riga3"
    if not lines or not (coded or
                         lines[0] == "cartella,serie,riga1,riga2,riga3"):
        fault(f"{where}: register header {lines[:1]}")
    code = r",[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}" if coded else ""
    line_form = re.compile(r"^[1-9]\d*,(?:[1-9]\d*)?" + code +
                           r"(?:,[1-9]\d?(?: [1-9]\d?){4}){3}$")
    cards = []
    for number, fields in enumerate(csv.reader(io.StringIO(text)), 1):
        if number == 1:
            continue
        if not line_form.match(lines[number - 1]):
            fault(f"{where}: register line {number} {lines[number - 1]!r}")
            continue
        rows = fields[3:] if coded else fields[2:]
        cards.append((int(fields[0]), fields[1],
                      [[int(n) for n in f.split(" ")] for f in rows]))
    return cards


def register_codes(path):
    """The check codes of a register's cards in its order, [] for a register
    without the column."""
    rows = list(csv.reader(io.StringIO(open(path, encoding="utf-8").read())))
    if not rows or rows[0][2:3] != ["codice"]:
        return []
    return [row[2] for row in rows[1:]]


# --------------------------------------------------------------- the checks

def run(cli, *args, **kwargs):
    # The sentences checked here are the Italian ones, whatever the locale.
    env = dict(os.environ, LANGUAGE="it")
    return subprocess.run([cli, *args], capture_output=True, env=env,
                          **kwargs)


def check_run(cli, scratch, series, cards, first, numbered_only=False,
              header=HEADER, offset=None, look=()):
    """Makes one run and checks every card of its PDF against the register;
    `offset` in tenths of a millimetre, `look` more options of the card's
    face."""
    pdf = os.path.join(scratch, "night.pdf")
    register = os.path.join(scratch, "night.csv")
    what = ["--series", str(series)] if series else ["--cards", str(cards)]
    extra = ["--numbered"] if numbered_only else []
    extra += list(look) + (["--offset", str(offset)] if offset else [])
    row_top_mm = (offset if offset is not None else 170) / 10.0
    result = run(cli, *what, *extra, "--first", str(first), "--header",
                 header, "--register", register, "--output", pdf)
    where = " ".join(what + extra) + f" --first {first}"
    if result.returncode != 0:
        fault(f"{where}: status {result.returncode} "
              f"{result.stderr.decode()!r}")
        return 0
    total = 6 * series if series else cards
    entries = read_register(register, where)
    codes = register_codes(register)
    if len(entries) != total:
        fault(f"{where}: register holds {len(entries)} cards, not {total}")
    index = 0
    pages = 0
    serie_numbers = []
    for page, words in enumerate(read_pdf_pages(pdf), 1):
        pages += 1
        strips = cards_of_page(words, f"{where} page {page}", row_top_mm)
        on_page = min(3, total - 3 * (page - 1))
        if sorted(strips) != list(range(on_page)):
            fault(f"{where} page {page}: cards in strips {sorted(strips)}")
        for strip in sorted(strips):
            header_words, serial, rows = strips[strip]
            k = first + index
            card_where = f"{where} card {index + 1}"
            serie = index // 6 + 1
            expected = f"Serie {serie} - N. {k}" if series else f"N. {k}"
            if index < len(codes):
                expected += f" \u00b7 {codes[index]}"
            check_serial(header_words, serial, expected, header,
                         card_where)
            check_card(rows, card_where, ascending=bool(series))
            if series and (page + 1) // 2 != serie:
                fault(f"{card_where}: serie {serie} on page {page}")
            if index < len(entries):
                e_serial, e_serie, e_rows = entries[index]
                pdf_rows = [[n for _, n in row] for row in rows]
                want_serie = str(serie) if series else ""
                if e_serial != k or e_serie != want_serie or \
                        e_rows != pdf_rows:
                    fault(f"{card_where}: register {entries[index]} but PDF "
                          f"{k},{want_serie},{pdf_rows}")
            if series:
                serie_numbers.extend(n for row in rows for _, n in row)
                if len(serie_numbers) == 90:
                    if sorted(serie_numbers) != list(range(1, 91)):
                        fault(f"{card_where}: serie {serie} does not hold "
                              f"1..90 once")
                    serie_numbers = []
            index += 1
    want_pages = 2 * series if series else (cards + 2) // 3
    if pages != want_pages or index != total:
        fault(f"{where}: {pages} pages and {index} cards, expected "
              f"{want_pages} and {total}")
    print(f"{where}: {index} cards on {pages} pages checked", flush=True)
    os.remove(pdf)
    return index


def check_limits(cli, scratch):
    """The last serial must fit in 32 bits; an existing register stays."""
    register = os.path.join(scratch, "limit.csv")
    pdf = os.path.join(scratch, "limit.pdf")
    # Serials are signed 32-bit numbers: the last may be 2,147,483,647.
    top = 2**31 - 1
    ok = run(cli, "--series", "1", "--first", str(top - 5), "--register",
             register, "--output", pdf)
    serials = [e[0] for e in read_register(register, "limit")] \
        if ok.returncode == 0 else []
    if serials != list(range(top - 5, top + 1)):
        fault(f"--first {top - 5}: status {ok.returncode}, serials "
              f"{serials}")
    before = open(register, "rb").read() if os.path.exists(register) else b""
    bad = run(cli, "--series", "1", "--first", str(top - 4), "--register",
              register, "--output", pdf)
    after = open(register, "rb").read() if os.path.exists(register) else b""
    if bad.returncode != 2 or before != after:
        fault(f"--first {top - 4}: status {bad.returncode}, register "
              f"{'kept' if before == after else 'changed'}")
    print("serials at the 32-bit limit checked", flush=True)


def check_randomness(cli, scratch, series):
    register = os.path.join(scratch, "stats.csv")
    result = run(cli, "--series", str(series), "--register", register,
                 "--output", os.path.join(scratch, "stats.pdf"))
    os.remove(os.path.join(scratch, "stats.pdf"))
    if result.returncode != 0:
        fault(f"stats run: status {result.returncode}")
        return
    entries = read_register(register, "stats")
    if len(entries) != 6 * series:
        fault(f"stats run: {len(entries)} cards")
        return
    position_of = [[0] * 6 for _ in range(91)]
    row_of = [[0] * 3 for _ in range(91)]
    row_by_position = [[[0] * 3 for _ in range(6)] for _ in range(91)]
    column_patterns = [dict() for _ in range(6)]
    empty_patterns = [dict() for _ in range(6)]
    # For each column, the row of a lone number and the empty row beside
    # two numbers: the rows of a card may be permuted, its columns sorted
    # again, and the card stays valid, so a fair generator favours no row.
    lone = [[0] * 3 for _ in range(9)]
    gap = [[0] * 3 for _ in range(9)]
    for index, (_, _, rows) in enumerate(entries):
        position = index % 6
        counts = [0] * 9
        mask = 0
        rows_of_column = [[] for _ in range(9)]
        for r, row in enumerate(rows):
            for n in row:
                c = column_of(n)
                counts[c] += 1
                mask |= 1 << (9 * r + c)
                position_of[n][position] += 1
                row_of[n][r] += 1
                row_by_position[n][position][r] += 1
                rows_of_column[c].append(r)
        for c, taken in enumerate(rows_of_column):
            if len(taken) == 1:
                lone[c][taken[0]] += 1
            elif len(taken) == 2:
                gap[c][3 - sum(taken)] += 1
        key = tuple(counts)
        column_patterns[position][key] = column_patterns[position].get(
            key, 0) + 1
        empty_patterns[position][mask] = empty_patterns[position].get(
            mask, 0) + 1

    def report(name, tests):
        statistic = sum(s for s, _ in tests)
        dof = sum(d for _, d in tests)
        smallest = min(chi2_p(s, d) for s, d in tests)
        overall = chi2_p(statistic, dof)
        print(f"  {name}: overall p = {overall:.4f} (chi2 {statistic:.1f}, "
              f"{dof} dof); smallest of {len(tests)} p = {smallest:.2e}",
              flush=True)
        # A fair generator fails either bound about once in 10,000 runs.
        if overall < 1e-4 or smallest * len(tests) < 1e-4:
            fault(f"randomness: {name} (p = {overall:.2e}, smallest "
                  f"{smallest:.2e})")

    print(f"randomness over {series} serie ({6 * series} cards):")
    report("card position of each number",
           [goodness(position_of[n][:]) for n in range(1, 91)])
    # Successive serie are independent: where a number stands in one serie
    # says nothing about where it stands in the next.
    where = [[0] * 91 for _ in range(series)]
    for index, (_, _, rows) in enumerate(entries):
        for row in rows:
            for n in row:
                where[index // 6][n] = index % 6
    following = []
    for n in range(1, 91):
        table = [[0] * 6 for _ in range(6)]
        for s in range(series - 1):
            table[where[s][n]][where[s + 1][n]] += 1
        following.append(homogeneity(table))
    report("card position of each number in one serie and the next",
           following)
    pattern_keys = sorted(set().union(*column_patterns))
    report("column counts against card position",
           [homogeneity([[column_patterns[p].get(k, 0) for k in pattern_keys]
                         for p in range(6)])])
    report("rows of each number against card position",
           [homogeneity(row_by_position[n]) for n in range(1, 91)])
    report("row of a column's lone number", [goodness(lone[c])
                                             for c in range(9)])
    report("empty row of a column of two", [goodness(gap[c])
                                            for c in range(9)])
    report("rows of n against the flipped rows of its mirror",
           [homogeneity([row_of[n], row_of[mirror(n)][::-1]])
            for n in range(1, 91) if n < mirror(n)])
    for p in range(6):
        distinct_columns = len(column_patterns[p])
        distinct_empty = len(empty_patterns[p])
        commonest = max(empty_patterns[p].values())
        print(f"  position {p + 1}: {distinct_columns} of 1554 column-count "
              f"patterns, {distinct_empty} empty-cell patterns, commonest "
              f"{commonest} times in {series}", flush=True)
        if distinct_empty < series // 4 or commonest > series // 100 + 10:
            fault(f"randomness: empty cells of position {p + 1} too few")
    top_row = [row_of[n][0] / sum(row_of[n]) for n in range(1, 91)]
    print(f"  share of each number in row 1: {min(top_row):.3f} to "
          f"{max(top_row):.3f} (the lowest of a column leans up, the "
          f"highest down, as ascending columns make them)", flush=True)
    os.remove(register)


ARTICLES = {"ambo": "l'ambo", "terno": "il terno", "quaterna": "la quaterna",
            "cinquina": "la cinquina", "tombola": "la tombola",
            "tombolino": "il tombolino"}


def reached_steps(rows, drawn):
    """The step (1-based) at which a card first has 2, 3, 4 and 5 numbers in
    one row and all 15, None for what it never has, counted draw by draw."""
    steps = [None] * 5
    seen = set()
    for step, number in enumerate(drawn, 1):
        seen.add(number)
        in_rows = [len(set(row) & seen) for row in rows]
        for i, need in enumerate([2, 3, 4, 5, 15]):
            have = sum(in_rows) if need == 15 else max(in_rows)
            if steps[i] is None and have >= need:
                steps[i] = step
    return steps


def expected_winners(entries, drawn, sold=None, tombolino=False):
    """{prize: (step, [serials])} by the rules: a prize goes to every sold
    card that has it at the first step at which any sold card has it; the
    tombolino to the cards full at the first step after the tombola's at
    which a card that did not share the tombola is full."""
    steps = {serial: reached_steps(rows, drawn) for serial, _, rows in entries
             if sold is None or serial in sold}
    winners = {}
    for i, name in enumerate(PRIZES):
        reached = [st[i] for st in steps.values() if st[i] is not None]
        if reached:
            first = min(reached)
            winners[name] = (first, sorted(s for s, st in steps.items()
                                           if st[i] == first))
    if tombolino and "tombola" in winners:
        first_full = winners["tombola"][0]
        later = [st[4] for st in steps.values()
                 if st[4] is not None and st[4] > first_full]
        if later:
            step = min(later)
            winners["tombolino"] = (step, sorted(s for s, st in steps.items()
                                                 if st[4] == step))
    return winners


def expected_check(entries, drawn, sold=None, tombolino=False):
    out = ["premio,estrazione,numero,cartelle"]
    winners = expected_winners(entries, drawn, sold, tombolino)
    for name in PRIZES + ["tombolino"]:
        if name in winners:
            step, serials = winners[name]
            out.append(f"{name},{step},{drawn[step - 1]},"
                       + " ".join(str(s) for s in serials))
    return "\n".join(out) + "\n"


def expected_claim(entries, drawn, sold, tombolino, serial, prize):
    """(status, [pieces the sentence must hold]) for --claim."""
    cards = {s: rows for s, _, rows in entries}
    if serial not in cards:
        return 3, [f"Nel registro non c'è la cartella {serial}"]
    if sold is not None and serial not in sold:
        return 3, [f"La cartella {serial} non è tra le cartelle vendute"]
    winners = expected_winners(entries, drawn, sold, tombolino)
    steps = reached_steps(cards[serial], drawn)
    if prize is None:
        prize = "ambo"
        for i, name in enumerate(PRIZES):
            if steps[i] is not None:
                prize = name
        if (prize == "tombola" and tombolino
                and serial not in winners["tombola"][1]):
            prize = "tombolino"
    article = ARTICLES[prize]
    name = f"La cartella {serial}"
    step = steps[min(PRIZES.index(prize) if prize in PRIZES else 4, 4)]
    if step is None:
        return 3, [f"{name} non ha {article}: "]
    if prize in winners and serial in winners[prize][1]:
        return 0, [f"{name} vince {article}",
                   f"all'estrazione {winners[prize][0]}"]
    if prize == "tombolino" and serial in winners["tombola"][1]:
        return 3, [f"{name} non vince il tombolino: ha vinto la tombola "
                   f"all'estrazione {winners['tombola'][0]}"]
    return 3, [f"{name} ha {article} dall'estrazione {step}, ma {article} "
               f"è già", f"all'estrazione {winners[prize][0]} dall"]


def random_sold(rng, serials):
    """(text, set) of a random list of sold cards among `serials`, None for
    every card; or (text, None) of a list --check must refuse."""
    low, high = min(serials), max(serials)
    choice = rng.randrange(8)
    if choice == 0:
        return None, None
    if choice == 1:
        a = rng.randint(low, high - 1)
        return f"{rng.randint(a + 1, high)}-{a}", "reversed"
    if choice == 2:
        return f"{low}-{high + 1}", "missing"
    sold = set()
    pieces = []
    for _ in range(rng.randint(1, 4)):
        a, b = sorted((rng.randint(low, high), rng.randint(low, high)))
        if rng.random() < 0.3:
            pieces.append(str(a))
            sold.add(a)
        else:
            pieces.append(f"{a} - {b}" if rng.random() < 0.2 else f"{a}-{b}")
            sold.update(range(a, b + 1))
    return ", ".join(pieces), sold


def check_winners(cli, scratch, games):
    """Random games on registers of serie and of classic cards, each
    compared byte for byte (modulo line ends) with --check, some with only
    part of the cards sold and some with the tombolino; then claims on
    random cards of the game, with and without --prize, judged by their
    status and their sentence."""
    rng = random.SystemRandom()
    compared = 0
    claims = 0
    refused = 0
    statuses = {0: 0, 3: 0}
    # Serials that gain a digit within a register: ascending is by value.
    for kind, first in ((["--series", "3"], 95), (["--series", "40"], 1),
                        (["--cards", "20", "--numbered"], 7),
                        (["--cards", "300", "--numbered"], 999900)):
        register = os.path.join(scratch, "game.csv")
        made = run(cli, *kind, "--first", str(first), "--register", register,
                   "--output", os.path.join(scratch, "game.pdf"))
        if made.returncode != 0:
            fault(f"winners: {kind} failed")
            continue
        # A register with its lines shuffled: serials must still come
        # out ascending.
        header, *lines = open(register, "rb").read().split(b"\r\n")[:-1]
        rng.shuffle(lines)
        with open(register, "wb") as out:
            out.write(header + b"\r\n" +
                      b"".join(line + b"\r\n" for line in lines))
        entries = read_register(register, f"winners {kind}")
        serials = [serial for serial, _, _ in entries]
        for _ in range(games // 4):
            drawn = list(range(1, 91))
            rng.shuffle(drawn)
            drawn = drawn[:rng.choice([rng.randint(0, 90), 90,
                                       rng.randint(0, 20)])]
            sold_text, sold = random_sold(rng, serials)
            tombolino = rng.random() < 0.5
            rules = (["--sold", sold_text] if sold_text is not None else []) \
                + (["--tombolino"] if tombolino else [])
            style = rng.randrange(3)
            if style == 0:
                arg = ["--drawn", " ".join(map(str, drawn))]
                result = run(cli, "--check", register, *arg, *rules)
            elif style == 1:
                arg = ["--drawn=" + ",".join(map(str, drawn))]
                result = run(cli, "--check", register, *arg, *rules)
            else:
                text = "\n".join(" ,".join(map(str, drawn[i:i + 7]))
                                 for i in range(0, len(drawn), 7))
                arg = ["--drawn", "-"]
                result = run(cli, "--check", register, *arg, *rules,
                             input=text.encode())
            compared += 1
            if isinstance(sold, str):
                refused += 1
                if result.returncode != 2 or result.stdout:
                    fault(f"winners {kind} --sold {sold_text!r} ({sold}): "
                          f"status {result.returncode}, not a usage error")
                continue
            got = result.stdout.decode().replace("\r\n", "\n")
            want = expected_check(entries, drawn, sold, tombolino)
            if result.returncode != 0 or got != want:
                fault(f"winners {kind} drawn {drawn} {rules}: status "
                      f"{result.returncode}, got {got!r}, want {want!r}")
            if style == 2:
                continue  # the numbers are read once; claims take them as text
            winners = expected_winners(entries, drawn, sold, tombolino)
            for _ in range(3):
                # A winner now and then, else any card or one not there.
                if winners and rng.random() < 0.4:
                    serial = rng.choice(rng.choice(list(winners.values()))[1])
                else:
                    serial = rng.choice(serials + [max(serials) + 1])
                prize = rng.choice([None, None] + PRIZES
                                   + (["tombolino"] if tombolino else []))
                claim = ["--claim", str(serial)] + \
                    (["--prize", prize] if prize else [])
                result = run(cli, "--check", register, *arg, *rules, *claim)
                status, pieces = expected_claim(entries, drawn, sold,
                                                tombolino, serial, prize)
                sentence = result.stdout.decode()
                claims += 1
                if result.returncode == status:
                    statuses[status] += 1
                if (result.returncode != status
                        or not sentence.endswith("\n")
                        or sentence.count("\n") != 1
                        or not sentence.startswith(pieces[0])
                        or any(piece not in sentence for piece in pieces)):
                    fault(f"claim {kind} drawn {drawn} {rules} {claim}: "
                          f"status {result.returncode} {sentence!r}, want "
                          f"{status} with {pieces}")
    print(f"winners: {compared} games compared with --check ({refused} "
          f"lists of sold cards refused), {claims} claims judged "
          f"({statuses[0]} winning, {statuses[3]} not)", flush=True)


BINGO = ["one-line", "two-lines", "full-house"]


def bingo_steps(rows, drawn):
    """The step (1-based) at which a ticket first has one full row, two full
    rows and all three, None for what it never has, counted call by call."""
    steps = [None] * 3
    seen = set()
    for step, number in enumerate(drawn, 1):
        seen.add(number)
        full = sum(1 for row in rows if set(row) <= seen)
        for need in range(full):
            if steps[need] is None:
                steps[need] = step
    return steps


def expected_bingo(entries, drawn, sold=None):
    """The --check CSV of 90-ball bingo: each prize to every sold ticket that
    has it at the first call at which any sold ticket has it."""
    steps = {serial: bingo_steps(rows, drawn) for serial, _, rows in entries
             if sold is None or serial in sold}
    out = ["premio,estrazione,numero,cartelle"]
    for i, name in enumerate(BINGO):
        reached = [st[i] for st in steps.values() if st[i] is not None]
        if reached:
            first = min(reached)
            serials = sorted(s for s, st in steps.items() if st[i] == first)
            out.append(f"{name},{first},{drawn[first - 1]},"
                       + " ".join(str(s) for s in serials))
    return "\n".join(out) + "\n"


def check_bingo(cli, scratch, games):
    """Random games of 90-ball bingo on registers of serie, compared with
    --check --rules bingo90, some with only part of the tickets sold."""
    rng = random.SystemRandom()
    compared = 0
    shared = 0
    for index, (series, first) in enumerate(((2, 1), (10, 40), (30, 1))):
        register = os.path.join(scratch, "bingo.csv")
        made = run(cli, "--series", str(series), "--first", str(first),
                   "--register", register,
                   "--output", os.path.join(scratch, "bingo.pdf"))
        if made.returncode != 0:
            fault(f"bingo: --series {series} failed")
            continue
        entries = read_register(register, f"bingo --series {series}")
        serials = [serial for serial, _, _ in entries]
        for _ in range(games // 3 + (index < games % 3)):
            drawn = list(range(1, 91))
            rng.shuffle(drawn)
            drawn = drawn[:rng.randint(20, 90)]
            sold_text, sold = random_sold(rng, serials)
            if isinstance(sold, str):
                sold_text, sold = None, None
            args = ["--check", register, "--drawn", " ".join(map(str, drawn)),
                    "--rules", "bingo90"]
            if sold_text is not None:
                args += ["--sold", sold_text]
            result = run(cli, *args)
            got = result.stdout.decode().replace("\r\n", "\n")
            want = expected_bingo(entries, drawn, sold)
            compared += 1
            shared += sum(1 for line in want.split("\n")[1:]
                          if " " in line)
            if result.returncode != 0 or got != want:
                fault(f"bingo drawn {drawn} sold {sold_text!r}: status "
                      f"{result.returncode}, got {got!r}, want {want!r}")
    print(f"bingo: {compared} games compared with --check --rules bingo90 "
          f"({shared} prizes shared)", flush=True)


def check_tabellone(cli, scratch):
    pdf = os.path.join(scratch, "board.pdf")
    result = run(cli, "--tabellone", "--header", HEADER, "--output", pdf)
    if result.returncode != 0:
        fault(f"tabellone: status {result.returncode}")
        return
    pages = list(read_pdf_pages(pdf))
    if len(pages) != 2:
        fault(f"tabellone: {len(pages)} pages")
        return
    board = [w for w in pages[0] if w[3].isdigit()]
    if sum(1 for w in pages[0] if w[3] == HEADER) != 1:
        fault("tabellone: header not once on page 1")
    by_row = {}
    for x_min, x_max, y_min, text, _ in board:
        by_row.setdefault(round(y_min, 1), []).append(
            ((x_min + x_max) / 2, int(text)))
    tops = sorted(by_row)
    rows = [[n for _, n in sorted(by_row[t])] for t in tops]
    if rows != [list(range(10 * r + 1, 10 * r + 11)) for r in range(9)]:
        fault(f"tabellone: rows read {rows}")
    else:
        y_gaps = [b - a for a, b in zip(tops, tops[1:])]
        x_centres = [x for x, _ in sorted(by_row[tops[0]])]
        x_gaps = [b - a for a, b in zip(x_centres, x_centres[1:])]
        for name, gaps, wide in (("row", y_gaps, {2, 5}), ("column", x_gaps,
                                                           {4})):
            narrow = [g for i, g in enumerate(gaps) if i not in wide]
            broad = [gaps[i] for i in wide]
            if max(narrow) - min(narrow) > 0.2 or \
                    min(broad) < max(narrow) + 1.0:
                fault(f"tabellone: {name} gaps {[round(g, 1) for g in gaps]}")
        for r, t in enumerate(tops):
            xs = [x for x, _ in sorted(by_row[t])]
            if any(abs(a - b) > 0.2 for a, b in zip(xs, x_centres)):
                fault(f"tabellone: row {r + 1} out of line")
    tokens = sorted(int(w[3]) for w in pages[1] if w[3].isdigit())
    if tokens != list(range(1, 91)) or len(pages[1]) != 90:
        fault(f"tabellone: page 2 holds {len(pages[1])} words {tokens}")
    check_cut_lines(pdf, pages[1], scratch)
    os.remove(pdf)
    print("tabellone: board and tokens checked", flush=True)


def check_cut_lines(pdf, words, scratch):
    """Renders page 2 and looks for dark lines between every two
    neighbouring tokens, across and down."""
    dpi = 150
    base = os.path.join(scratch, "tokens")
    subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-f", "2", "-l",
                    "2", "-singlefile", pdf, base], check=True)
    data = open(base + ".pgm", "rb").read()
    os.remove(base + ".pgm")
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]

    def dark(x, y):
        return pixels[int(y) * width + int(x)] < 200

    px = dpi / 25.4
    centres = [((w[2] + w[4]) / 2, (w[0] + w[1]) / 2) for w in words]
    xs = sorted({round(x, 0) for _, x in centres})
    ys = sorted({round(y, 0) for y, _ in centres})
    missing = 0
    for a, b in zip(xs, xs[1:]):
        middle = (a + b) / 2 * px
        for y in ys:
            if not any(dark(middle + d, y * px) for d in range(-3, 4)):
                missing += 1
    for a, b in zip(ys, ys[1:]):
        middle = (a + b) / 2 * px
        for x in xs:
            if not any(dark(x * px, middle + d) for d in range(-3, 4)):
                missing += 1
    if len(xs) * len(ys) < 90 or missing:
        fault(f"tabellone: tokens on a {len(xs)}x{len(ys)} grid, "
              f"{missing} cut lines missing between neighbours")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("scratch")
    parser.add_argument("--series-runs", default="1,7,500,5000")
    parser.add_argument("--stats-series", type=int, default=50000)
    parser.add_argument("--games", type=int, default=600)
    parser.add_argument("--bingo-games", type=int, default=200)
    args = parser.parse_args()
    os.makedirs(args.scratch, exist_ok=True)
    cards = 0
    firsts = [1, 13, 1000, 2000000000]
    for i, series in enumerate(int(n) for n in args.series_runs.split(",")):
        cards += check_run(args.cli, args.scratch, series, 0,
                           firsts[i % len(firsts)])
    cards += check_run(args.cli, args.scratch, 0, 10, 1, numbered_only=True)
    cards += check_run(args.cli, args.scratch, 0, 10, 99, numbered_only=True)
    # The serial follows the header's face and size, not the numbers'.
    cards += check_run(args.cli, args.scratch, 2, 0, 5, header="Notte di Natale",
                       offset=200, look=["--size", "20", "--font",
                                         "DejaVu Sans", "--cut-lines"])
    check_limits(args.cli, args.scratch)
    check_tabellone(args.cli, args.scratch)
    check_winners(args.cli, args.scratch, args.games)
    check_bingo(args.cli, args.scratch, args.bingo_games)
    if args.stats_series:
        check_randomness(args.cli, args.scratch, args.stats_series)
    print(f"{cards} cards checked; {len(faults)} faults")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
