# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Bash completion for cartelle-cli, installed as
# share/bash-completion/completions/cartelle-cli. The options come from the
# program's own --help, so that they are always those it takes; the values:
# the installed font families for --font, the program's layouts (--layouts)
# or a layout file for --layout, CUPS queues for --printer, the prizes for
# --prize, the games for --rules, files for the options that name one
# (saved games for --game).

_cartelle_cli() {
  local cur prev words cword split
  _init_completion -s || return

  local program=$1
  # A value in quotes is matched without its opening quote; readline keeps
  # the quote, or quotes what it inserts (-o filenames).
  local word=${cur#[\"\']}
  local IFS=$'\n'
  case $prev in
    --font)
      compopt -o filenames
      COMPREPLY=($(compgen -W "$(fc-list : family 2>/dev/null |
        tr ',' '\n' | sort -u)" -- "$word"))
      return
      ;;
    --layout)
      COMPREPLY=($(compgen -W "$("$program" --layouts 2>/dev/null |
        awk '{ print $1 }')" -- "$word"))
      _filedir
      return
      ;;
    --printer)
      COMPREPLY=($(compgen -W "default"$'\n'"$(lpstat -e 2>/dev/null)" \
        -- "$word"))
      return
      ;;
    --prize)
      COMPREPLY=($(compgen -W $'ambo\nterno\nquaterna\ncinquina\ntombola\ntombolino\none-line\ntwo-lines\nfull-house' \
        -- "$word"))
      return
      ;;
    --rules)
      COMPREPLY=($(compgen -W $'tombola\nbingo90' -- "$word"))
      return
      ;;
    --output)
      COMPREPLY=($(compgen -W "-" -- "$cur"))
      _filedir pdf
      return
      ;;
    --drawn)
      COMPREPLY=($(compgen -W "-" -- "$cur"))
      return
      ;;
    --register | --check)
      # "--check --game PARTITA" judges a saved game instead of a register.
      [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--game" -- "$cur"))
      _filedir csv
      return
      ;;
    --game)
      _filedir json
      return
      ;;
    --cards | --series | --first | --header | --size | --offset | --sold | \
      --claim | --code | --price | --shares)
      # A number or a text of the user's own.
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_parse_help "$program")" -- "$cur"))
    # Options that take a value wait for it after their "=".
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
  fi
} &&
  complete -F _cartelle_cli cartelle-cli
