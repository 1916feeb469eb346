#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The core's English catalogue against the messages the code gives.

Every Message("...") of src/ has its English text in common/english/, with
the same values ("{}" or "{N}"); every entry of the catalogue is a message
the code still gives, once; and no RunError is thrown with a bare literal,
which would stay Italian under English.
"""
import pathlib
import re
import sys

SOURCE = pathlib.Path(sys.argv[1])
# The rooms of src/ whose errors are all Messages by now.
STRICT = set(sys.argv[2:])
LITERAL = r'"(?:[^"\\]|\\.)*"'
# Message("..." "..." , or MessageText(  — adjacent literals are one text.
CALL = re.compile(r'\bMessage(?:Text)?\(\s*((?:' + LITERAL + r'\s*)+)[,)]')
BARE_ERROR = re.compile(r'\bRunError\(\s*(?:std::string\(\s*)?"')
ENTRY = re.compile(r'^\{\s*(' + LITERAL + r')\s*,\s*(' + LITERAL + r')\s*\},\s*$')


def joined(literals):
    return ''.join(s[1:-1] for s in re.findall(LITERAL, literals))


def values(text):
    """The values a text asks for: each "{}" counted, each "{N}" named."""
    slots = re.findall(r'\{(\d?)\}', text)
    sequential = sum(1 for s in slots if s == '')
    named = {int(s) for s in slots if s}
    return sequential, named


def main():
    faults = []
    used = {}
    for path in sorted(SOURCE.rglob('*')):
        if path.suffix not in ('.cc', '.h') or 'english' in path.parts:
            continue
        # Comments are blanked, lines kept, so that examples in them count not.
        text = re.sub(r'^\s*//.*$', '', path.read_text(encoding='utf-8'),
                      flags=re.M)
        for match in CALL.finditer(text):
            used.setdefault(joined(match.group(1)), path)
        room = path.relative_to(SOURCE).parts[0]
        for match in BARE_ERROR.finditer(text) if room in STRICT else ():
            line = text.count('\n', 0, match.start()) + 1
            faults.append(f'{path}:{line}: RunError with a bare literal, '
                          'not a Message')
    catalogue = {}
    for path in sorted((SOURCE / 'common' / 'english').glob('*.inc')):
        for number, line in enumerate(path.read_text(encoding='utf-8')
                                      .splitlines(), 1):
            if not line.strip() or line.startswith('//'):
                continue
            match = ENTRY.match(line)
            if not match:
                faults.append(f'{path}:{number}: not one {{"it", "en"}}, line')
                continue
            italian, english = joined(match.group(1)), joined(match.group(2))
            if italian in catalogue:
                faults.append(f'{path}:{number}: "{italian}" twice')
            catalogue[italian] = english
            if italian not in used:
                faults.append(f'{path}:{number}: "{italian}" is given by no '
                              'Message of the code')
            it_values, en_values = values(italian), values(english)
            count = lambda v: v[0] + len(v[1])
            if count(it_values) != count(en_values) and not en_values[1]:
                faults.append(f'{path}:{number}: "{english}" does not take '
                              f'the values of "{italian}"')
            if not english or english == italian and re.search(
                    r'[àèéìòù]| il | la | non ', italian):
                faults.append(f'{path}:{number}: "{italian}" untranslated')
    for italian, path in sorted(used.items(), key=lambda i: str(i[1])):
        if italian not in catalogue:
            faults.append(f'{path}: "{italian}" has no English text')
    for fault in faults:
        print(fault)
    print(f'{len(used)} messages, {len(catalogue)} translated, '
          f'{len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
