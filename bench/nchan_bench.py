#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The live night for a crowd: CLIENTS event streams (20,000 by default)
through nginx with nchan, set up as data/diretta/nginx.conf is, in front of
cartelle-diretta --pubblica, all on loopback. For each of DRAWS draws it
says how soon after the draw reached cartelle-diretta's socket the last
stream had it (the aim: 300 ms).

The clients come from 127.1.x.y source addresses, 8 from each, which is what
the example lets one player's address hold; they are read by several
processes, so that reading 20,000 sockets is not what is measured. nginx
runs in the foreground on free loopback ports and is stopped at the end.
Run on purpose, as root (the open-file limit is raised for nginx):

  bench/nchan_bench.py build/src/diretta/cartelle-diretta [CLIENTS [DRAWS]]
"""
import json
import os
import re
import resource
import selectors
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "diretta"))
from behind_nginx import (NAME, NCHAN, NGINX, free_port,  # noqa: E402
                          loopback_conf, start_nginx, stop, wait_listening)

PER_ADDRESS = 8  # the example's limit_conn for one player's address
READERS = 8
ESTRATTI = re.compile(rb'"estratti":\[([0-9,]*)\]')


def source(index):
    """The source address of client `index`: 127.1.0.1, 127.1.0.2, ..."""
    host = index // PER_ADDRESS + 1
    return f"127.1.{host // 250}.{host % 250 + 1}"


def reader(first, count, port, draws, out):
    """One reading process: opens its streams, says "pronto" on `out` once
    each has the night's first state, then notes when its last stream has
    each draw; at the end writes those times as JSON."""
    selector = selectors.DefaultSelector()
    seen = {}  # socket -> how many numbers its latest state had
    buffers = {}
    request = (f"GET /api/eventi HTTP/1.1\r\nHost: {NAME}\r\n"
               "Accept: text/event-stream\r\n\r\n").encode()
    for index in range(first, first + count):
        sock = socket.socket()
        sock.bind((source(index), 0))
        sock.settimeout(10)
        sock.connect(("127.0.0.1", port))
        sock.sendall(request)
        sock.setblocking(False)
        selector.register(sock, selectors.EVENT_READ)
        seen[sock] = -1
        buffers[sock] = b""
    # at[k]: how many streams have k numbers or more; last[k]: when the last
    # of them got it.
    at = [0] * (draws + 1)
    last = [0.0] * (draws + 1)
    ready_said = False
    deadline = time.monotonic() + 60 + 3 * draws
    while time.monotonic() < deadline and at[draws] < count:
        for key, _ in selector.select(timeout=0.5):
            sock = key.fileobj
            try:
                chunk = sock.recv(65536)
            except BlockingIOError:
                continue
            now = time.monotonic()
            if not chunk:
                selector.unregister(sock)
                continue
            data = buffers[sock] + chunk
            cut = data.rfind(b"\n\n")
            if cut < 0:
                buffers[sock] = data
                continue
            buffers[sock] = data[cut + 2:]
            found = ESTRATTI.findall(data[:cut])
            if not found:
                continue
            numbers = len(found[-1].split(b",")) if found[-1] else 0
            for k in range(seen[sock] + 1, min(numbers, draws) + 1):
                at[k] += 1
                if at[k] == count:
                    last[k] = now
            seen[sock] = max(seen[sock], numbers)
        if not ready_said and at[0] == count:
            out.write("pronto\n")
            out.flush()
            ready_said = True
    out.write(json.dumps({"ultimi": last, "arrivati": at}) + "\n")
    out.flush()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--lettore":
        first, count, port, draws = map(int, sys.argv[2:6])
        reader(first, count, port, draws, sys.stdout)
        return 0
    diretta = sys.argv[1]
    clients = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    draws = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    if not (os.path.exists(NGINX) and os.path.exists(NCHAN)):
        print("nginx-light or libnginx-mod-nchan is missing: scripts/setup.sh "
              "installs them")
        return 1
    # Every stream is a file in an nginx worker and in a reader: far more
    # than the usual soft limit of 1,024. As root the hard limit is raised
    # too; where it cannot be, the hard limit itself must do, each worker
    # holding its share of the streams.
    want = clients + 1024
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    try:
        resource.setrlimit(resource.RLIMIT_NOFILE, (want, max(want, hard)))
    except (ValueError, OSError):
        if hard < clients // READERS + 1024:
            print(f"the open-file limit {hard} is too low for {clients} "
                  "streams: run as root")
            return 1
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    scratch = tempfile.mkdtemp(prefix="nchan-bench-")
    channel = os.path.join(scratch, "canale")
    public, publisher = free_port(), free_port()
    server = subprocess.Popen(
        [diretta, "--ascolta", "127.0.0.1:0", "--canale", channel,
         "--fidati", "127.0.0.1",
         "--pubblica", f"http://127.0.0.1:{publisher}/pubblica"],
        stdout=subprocess.PIPE, text=True)
    nginx = None
    readers = []
    try:
        port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
        conf = os.path.join(scratch, "nginx.conf")
        with open(conf, "w") as out:
            out.write(loopback_conf(os.path.join(ROOT, "data/diretta/nginx.conf"),
                                    scratch, public, publisher, port,
                                    workers="auto", connections=65536))
        nginx = start_nginx(scratch, conf)
        wait_listening(public)

        feed = socket.socket(socket.AF_UNIX)
        feed.connect(channel)
        drawn = []

        def send():
            feed.sendall((f"estratti {' '.join(map(str, drawn))}\n"
                          "intestazione Tombolata della città\nfine\n").encode())

        send()
        time.sleep(1.5)  # nchan has the channel, for every stream to join
        share = (clients + READERS - 1) // READERS
        for first in range(0, clients, share):
            readers.append(subprocess.Popen(
                [sys.executable, __file__, "--lettore", str(first),
                 str(min(share, clients - first)), str(public), str(draws)],
                stdout=subprocess.PIPE, text=True))
        started = time.monotonic()
        for process in readers:
            if process.stdout.readline().strip() != "pronto":
                print("a reader did not get every stream open: see",
                      os.path.join(scratch, "error.log"))
                return 1
        print(f"{clients} streams open through nginx in "
              f"{time.monotonic() - started:.1f} s", flush=True)

        sent_at = [0.0] * (draws + 1)
        for k in range(1, draws + 1):
            drawn.append(k * 4 % 90 + 1)
            sent_at[k] = time.monotonic()
            send()
            time.sleep(1.0)
        results = [json.loads(process.stdout.readline()) for process in readers]
        delays = []
        for k in range(1, draws + 1):
            got = sum(result["arrivati"][k] for result in results)
            if got < clients:
                print(f"draw {k}: only {got} of {clients} streams had it")
                delays.append(float("inf"))
                continue
            delays.append(max(result["ultimi"][k] for result in results)
                          - sent_at[k])
        delays_ms = sorted(1000 * d for d in delays)
        print("the last stream had each draw after (ms): " +
              " ".join(f"{d:.0f}" for d in delays_ms))
        print(f"median {delays_ms[len(delays_ms) // 2]:.0f} ms, "
              f"worst {delays_ms[-1]:.0f} ms (aim: 300 ms)")
        return 0 if delays_ms[-1] <= 300 else 2
    finally:
        for process in readers:
            if process.poll() is None:
                process.kill()
            process.wait()
        stop(nginx, seconds=20)
        stop(server, signal.SIGTERM, seconds=20)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
