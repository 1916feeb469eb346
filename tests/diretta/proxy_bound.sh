#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# cartelle-diretta takes --fidati up to sixteen times: sixteen get past the
# command line (to the missing socket, status 1), seventeen are a usage
# error (status 2) that says the bound.
# Usage: proxy_bound.sh CARTELLE_DIRETTA
diretta=$1
export LANG=it_IT.UTF-8 LC_ALL= LANGUAGE=
run() {
  set --
  for _ in $(seq "$count"); do set -- "$@" --fidati 127.0.0.1; done
  said=$("$diretta" --ascolta 127.0.0.1:9 --canale /nonexistent/canale "$@" 2>&1)
  status=$?
}
count=16 run
if [ "$status" -ne 1 ] || [ -n "${said##*canale*}" ]; then
  echo "FAULT: sixteen proxies: status $status, $said"; exit 1
fi
count=17 run
if [ "$status" -ne 2 ] || [ -n "${said##*--fidati si dà al più 16 volte.*}" ]; then
  echo "FAULT: seventeen proxies: status $status, $said"; exit 1
fi
echo "sixteen proxies taken, seventeen refused"
