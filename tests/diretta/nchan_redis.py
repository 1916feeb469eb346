#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Several nginx servers sharing one Redis, as data/diretta/nginx.conf says
to set them up for a night past one nginx: a Redis of the test's own (on
loopback, a private port, nothing kept on disk), two nginx with nchan on
the example's Redis form, cartelle-diretta --pubblica posting to the first,
and a subscriber of the second that gets every state in order, with the
ids the first gave them; a subscriber that comes back with Last-Event-ID
gets the night as it is now (which holds what it missed) and never again
a state it had. Loopback only; every wait has a deadline; Redis, nginx and
the server are stopped at the end whatever happens.

Usage: nchan_redis.py CARTELLE_DIRETTA EXAMPLE_CONF SCRATCH_DIR"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from behind_nginx import (NCHAN, NGINX, EventStream, check,  # noqa: E402
                          failures, free_port, listening, loopback_conf,
                          redis_form, start_nginx, stop)

SKIP = 77
REDIS = "/usr/bin/redis-server"


def redis_answers(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
            s.sendall(b"PING\r\n")
            return s.recv(64).startswith(b"+PONG")
    except OSError:
        return False


def channel_id(port):
    """The id of the last state the publisher's nginx holds; "" for none."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(f"GET /pubblica HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                      "Accept: text/json\r\nConnection: close\r\n\r\n".encode())
            data = b""
            while chunk := s.recv(65536):
                data += chunk
    except OSError:
        return ""
    match = re.search(rb'"last_message_id":\s*"([^"]*)"', data)
    return match.group(1).decode() if match else ""


def until(what, test, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    check(False, "in time: " + what)
    return None


def main():
    diretta, example, scratch = sys.argv[1:4]
    for path, package in [(NGINX, "nginx-light"), (NCHAN, "libnginx-mod-nchan"),
                          (REDIS, "redis-server")]:
        if not os.path.exists(path):
            print(f"{package} is missing: scripts/setup.sh installs it")
            return SKIP
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    redis_dir = os.path.join(scratch, "redis")
    os.makedirs(redis_dir)
    redis_port = free_port()
    processes = []
    private = tempfile.mkdtemp(prefix="diretta-")
    os.chmod(private, 0o700)
    try:
        # Loopback alone, in protected mode, with no snapshot and no log of
        # writes: when it stops, nothing of the night is left on disk.
        redis = subprocess.Popen(
            [REDIS, "--bind", "127.0.0.1", "--port", str(redis_port),
             "--protected-mode", "yes", "--save", "", "--appendonly", "no",
             "--dir", redis_dir, "--daemonize", "no", "--logfile",
             os.path.join(redis_dir, "redis.log")])
        processes.append(redis)
        if not until("Redis answers", lambda: redis_answers(redis_port)):
            return 1

        conf_text = os.path.join(scratch, "redis-form.conf")
        with open(conf_text, "w") as out:
            out.write(redis_form(example, redis_port))
        check(f"redis://127.0.0.1:{redis_port}" in open(conf_text).read(),
              "the example's Redis form names the test's Redis")

        channel = os.path.join(private, "canale")
        servers = []  # (public, publisher) of each nginx
        for _ in range(2):
            servers.append((free_port(), free_port()))
        publish = f"http://127.0.0.1:{servers[0][1]}/pubblica"
        server = subprocess.Popen(
            [diretta, "--ascolta", "127.0.0.1:0", "--canale", channel,
             "--fidati", "127.0.0.1", "--pubblica", publish],
            stdout=subprocess.PIPE, text=True)
        processes.append(server)
        port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
        for number, (public, publisher) in enumerate(servers):
            prefix = os.path.join(scratch, f"nginx{number}")
            os.makedirs(prefix)
            conf = os.path.join(prefix, "nginx.conf")
            with open(conf, "w") as out:
                out.write(loopback_conf(conf_text, prefix, public, publisher,
                                        port))
            processes.append(start_nginx(prefix, conf))
        for public, _ in servers:
            until(f"nginx on {public}", lambda: listening(public))

        feed = socket.socket(socket.AF_UNIX)
        feed.connect(channel)
        drawn = []

        def send():
            feed.sendall((f"estratti {' '.join(map(str, drawn))}\n"
                          "palio ambo 1 2 l'ambo|Ambo\n"
                          "intestazione Tombolata in piazza\nfine\n").encode())

        def draw(number):
            """Draws `number`, and waits for the first nginx to hold it."""
            before = channel_id(servers[0][1])
            drawn.append(number)
            send()

            def posted():
                now = channel_id(servers[0][1])
                return now if now and now != before else None
            return until(f"the draw of {number} posted", posted)

        send()
        until("the first state posted", lambda: channel_id(servers[0][1]))
        # The second nginx, which nothing posts to, has the night from Redis.
        other = servers[1][0]
        stream = EventStream(other)
        first = stream.next_state(5)
        check(first is not None and first["estratti"] == []
              and first["intestazione"] == "Tombolata in piazza",
              "a subscriber of the other nginx gets the night at once")
        ids = [stream.last_id]
        for number in [17, 90, 1, 45]:
            posted = draw(number)
            state = stream.next_state(5)
            check(state is not None and state["estratti"] == drawn,
                  f"the draw of {number} reaches the other nginx, in order")
            check(stream.last_id == posted,
                  f"with the id the first nginx gave it ({stream.last_id} "
                  f"against {posted})")
            ids.append(stream.last_id)
        check(len(set(ids)) == len(ids), f"each state its own id: {ids}")
        seen = stream.last_id
        stream.sock.close()

        # Three draws while the phone sleeps. Back with Last-Event-ID, it
        # gets what it missed, in order, ending with the night as it is now
        # (nchan replays each missed state while it holds them, and the
        # latest, which holds every earlier one, always), never a state it
        # had; and then the next draw.
        missed = []
        for number in [8, 33, 71]:
            missed.append((draw(number), list(drawn)))
        back = EventStream(other, last_event_id=seen)
        replayed = []
        while len(replayed) < 10:
            state = back.next_state(1 if replayed else 5)
            if state is None:
                break
            replayed.append((back.last_id, state["estratti"]))
        check(replayed and replayed == missed[len(missed) - len(replayed):],
              f"back with Last-Event-ID, the states missed: {replayed} "
              f"of {missed}")
        posted = draw(60)
        state = back.next_state(5)
        check(state is not None and state["estratti"] == drawn
              and back.last_id == posted, "then the next draw")
        back.sock.close()

        # Back with the id of the latest state: nothing again until the
        # next draw.
        latest = EventStream(other, last_event_id=posted)
        check(latest.next_state(1) is None,
              "back with the latest id, no state it had")
        draw(5)
        state = latest.next_state(5)
        check(state is not None and state["estratti"] == drawn,
              "and the next draw when it comes")
        latest.sock.close()
        print(f"replayed after {len(missed)} missed draws: {len(replayed)}")

        feed.close()
        check(server.wait(timeout=10) == 0, "the server ends with the feed")
    finally:
        for process in reversed(processes):
            stop(process, signal.SIGQUIT if process.args[0] == NGINX
                 else signal.SIGTERM)
        shutil.rmtree(private, ignore_errors=True)
    left = [name for name in os.listdir(redis_dir) if name != "redis.log"]
    check(left == [], f"Redis left nothing on disk: {left}")
    if failures:
        print(f"{len(failures)} failures; the logs are in {scratch}")
        return 1
    print("two nginx sharing one Redis: every state published through one "
          "reached the other, in order, with Last-Event-ID")
    return 0


if __name__ == "__main__":
    sys.exit(main())
