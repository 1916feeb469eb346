#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Checks the cards on sampled pages of a cartelle-cli PDF.

Usage: soak_cards.py PDF CARDS HEADER_WORD PAGE...

Reads each PAGE with `pdftotext -bbox` and finds its cards from where the
words stand: a page is three strips of 99 mm, a card's number centres stand
at 23.5 mm + 20 mm * column from the left edge, its rows 23.5 mm apart. Each
card must hold 15 numbers, five to a row, each in its decade's column, none
twice, under one header. Prints one line per page; exits 1 on any fault.
"""
import html
import re
import subprocess
import sys

MM_PER_POINT = 25.4 / 72.0
STRIP_MM = 99.0
FIRST_CENTRE_MM = 23.5
COLUMN_MM = 20.0
ROW_MM = 23.5
WORD = re.compile(
    r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
    r'yMax="([\d.]+)">([^<]*)</word>')


def decade_column(number):
    return 0 if number < 10 else min(number // 10, 8)


def page_words(pdf, page):
    out = subprocess.run(
        ["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
        check=True, capture_output=True, text=True).stdout
    for x_min, y_min, x_max, _, text in WORD.findall(out):
        yield (float(x_min) * MM_PER_POINT, float(x_max) * MM_PER_POINT,
               float(y_min) * MM_PER_POINT, html.unescape(text))


def check_page(pdf, page, cards_on_page, header_word):
    faults = []
    numbers = {}  # strip -> list of (row, column, number)
    headers = {}
    for x_min, x_max, y_top, text in page_words(pdf, page):
        strip = int(y_top // STRIP_MM)
        if text == header_word:
            headers[strip] = headers.get(strip, 0) + 1
            continue
        if not text.isdigit():
            continue
        number = int(text)
        centre = (x_min + x_max) / 2.0
        column = round((centre - FIRST_CENTRE_MM) / COLUMN_MM)
        row = round((y_top - strip * STRIP_MM - 17.0) / ROW_MM)
        numbers.setdefault(strip, []).append((row, column, number))

    strips = sorted(set(numbers) | set(headers))
    if strips != list(range(cards_on_page)):
        faults.append(f"cards in strips {strips}, expected "
                      f"{list(range(cards_on_page))}")
    for strip in range(cards_on_page):
        card = numbers.get(strip, [])
        where = f"card {strip + 1}"
        if headers.get(strip) != 1:
            faults.append(f"{where}: header found {headers.get(strip, 0)} times")
        if len(card) != 15:
            faults.append(f"{where}: {len(card)} numbers, not 15")
        values = [n for _, _, n in card]
        if len(set(values)) != len(values):
            faults.append(f"{where}: a number twice in {sorted(values)}")
        for row in range(3):
            in_row = sum(1 for r, _, _ in card if r == row)
            if in_row != 5:
                faults.append(f"{where}: row {row + 1} holds {in_row} numbers")
        for row, column, number in card:
            if not 1 <= number <= 90:
                faults.append(f"{where}: {number} is not from 1 to 90")
            elif row not in (0, 1, 2) or column != decade_column(number):
                faults.append(f"{where}: {number} in row {row + 1}, column "
                              f"{column + 1}, not column "
                              f"{decade_column(number) + 1}")
    return faults


def main():
    pdf, cards, header_word = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    pages = (cards + 2) // 3
    failed = False
    for page in sorted(set(int(p) for p in sys.argv[4:])):
        on_page = min(3, cards - 3 * (page - 1))
        faults = check_page(pdf, page, on_page, header_word)
        print(f"page {page}: {on_page} cards "
              f"{'ok' if not faults else 'FAULTY'}")
        for fault in faults:
            print(f"  {fault}")
        failed = failed or bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
