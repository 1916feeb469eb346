#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""The live night behind nginx with nchan, as data/diretta/nginx.conf sets it
up: the example passes `nginx -t`, alone and with Redis; a copy of it on loopback ports, run in the
foreground by this test, fans out the states cartelle-diretta --pubblica
posts, and passes the page, the state and the card look-ups through
unchanged. Loopback only; every wait has a deadline; nginx and the server
are stopped at the end whatever happens.

Usage: behind_nginx.py CARTELLE_DIRETTA CARTELLE_CLI EXAMPLE_CONF SCRATCH_DIR"""
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
NGINX = "/usr/sbin/nginx"
NCHAN = "/usr/lib/nginx/modules/ngx_nchan_module.so"
# The night's name in the example, which nginx alone answers.
NAME = "tombola.example.org"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)


def stop(process, how=signal.SIGQUIT, seconds=10):
    """Stops `process`, if it still runs, with `how` (SIGQUIT lets nginx
    finish gracefully), and kills it when it takes longer than `seconds`."""
    if process is None or process.poll() is not None:
        return
    process.send_signal(how)
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def loopback_conf(example, prefix, public, publisher, diretta, workers="1",
                  connections=256):
    """The example with its ports moved to free loopback ones and its files
    kept in `prefix`; each change must find its line, or the example has
    changed under the test. bench/nchan_bench.py runs it too."""
    text = open(example).read()
    for old, new in [
            ("worker_processes auto;", f"worker_processes {workers};\n"
             f"pid {prefix}/nginx.pid;\nerror_log {prefix}/error.log;"),
            ("worker_connections 65536;",
             f"worker_connections {connections};"),
            ("http {", "http {\n"
             f"  access_log off;\n  client_body_temp_path {prefix}/body;\n"
             f"  proxy_temp_path {prefix}/proxy;"),
            ("listen 127.0.0.1:8091;", f"listen 127.0.0.1:{publisher};"),
            ("server 127.0.0.1:8090;", f"server 127.0.0.1:{diretta};"),
            ("proxy_set_header Host 127.0.0.1:8090;",
             f"proxy_set_header Host 127.0.0.1:{diretta};"),
            ("listen 80 default_server;",
             f"listen 127.0.0.1:{public} default_server;"),
            ("listen 80;", f"listen 127.0.0.1:{public};")]:
        if old not in text:
            raise SystemExit(f"FAIL: data/diretta/nginx.conf has no \"{old}\"")
        text = text.replace(old, new, 1)
    return text


def redis_form(example, redis_port=6379):
    """The example as its comments say to make it for several nginx sharing
    one Redis, at `redis_port` on loopback; each change must find its line.
    tests/diretta/nchan_redis.py runs it."""
    text = open(example).read()
    for old, new in [
            ("  # upstream nchan_redis {\n  #   nchan_redis_server "
             "redis://127.0.0.1:6379;\n  # }",
             "  upstream nchan_redis {\n    nchan_redis_server "
             f"redis://127.0.0.1:{redis_port};\n  }}"),
            ("nchan_publisher http;\n      # nchan_redis_pass nchan_redis;",
             "nchan_publisher http;\n      nchan_redis_pass nchan_redis;"),
            ("nchan_subscriber eventsource;\n      # nchan_redis_pass nchan_redis;",
             "nchan_subscriber eventsource;\n      nchan_redis_pass nchan_redis;")]:
        if old not in text:
            raise SystemExit(f"FAIL: data/diretta/nginx.conf has no \"{old}\"")
        text = text.replace(old, new, 1)
    return text


def start_nginx(prefix, conf):
    """nginx in the foreground on `conf`, with its files under `prefix`."""
    return subprocess.Popen([NGINX, "-p", prefix, "-e",
                             os.path.join(prefix, "error.log"), "-c", conf,
                             "-g", "daemon off;"])


def listening(port):
    """Whether something takes connections on loopback's `port`."""
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def wait_listening(port, seconds=10):
    """Waits, a bounded time, for something to listen on `port`."""
    deadline = time.monotonic() + seconds
    while not listening(port) and time.monotonic() < deadline:
        time.sleep(0.05)


def get(port, target, method="GET", host=NAME):
    """One request through nginx: status, headers, body."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall(f"{method} {target} HTTP/1.1\r\nHost: {host}\r\n"
                  "Connection: close\r\n\r\n".encode())
        data = b""
        while chunk := s.recv(65536):
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1]) if lines and len(lines[0].split()) > 1 else 0
    return status, "\n".join(lines[1:]).lower(), body


class EventStream:
    """An event-stream client through nginx, reading the `stato` events."""

    def __init__(self, port, last_event_id=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        resume = (f"Last-Event-ID: {last_event_id}\r\n"
                  if last_event_id is not None else "")
        self.sock.sendall(f"GET /api/eventi HTTP/1.1\r\nHost: {NAME}\r\n"
                          f"Accept: text/event-stream\r\n{resume}\r\n"
                          .encode())
        self.buffer = b""
        self.status = None
        self.last_id = None  # the id of the last state read

    def next_state(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.status is None and b"\r\n\r\n" in self.buffer:
                head, _, self.buffer = self.buffer.partition(b"\r\n\r\n")
                self.status = int(head.split()[1])
                if self.status != 200:
                    return None
            if self.status is not None:
                match = re.search(rb"event: stato\n(?:id: ([^\n]*)\n)?data: (.*)\n",
                                  self.buffer)
                if match:
                    self.buffer = self.buffer[match.end():]
                    self.last_id = (match.group(1) or b"").decode()
                    return json.loads(match.group(2))
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                break
            if not chunk:
                break
            self.buffer += chunk
        return None


def first_subscription(port, seconds):
    """A subscriber of nginx on `port` and the first state it gets. nchan
    opens a channel at its first post, so a subscriber that came before it
    gets nothing and tries again; (None, None) if none got a state."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        stream = EventStream(port)
        first = stream.next_state(1)
        if first is not None:
            return stream, first
        stream.sock.close()
        time.sleep(0.1)
    return None, None


def main():
    diretta, cli, example, scratch = sys.argv[1:5]
    if not (os.path.exists(NGINX) and os.path.exists(NCHAN)):
        print("nginx-light or libnginx-mod-nchan is missing: scripts/setup.sh "
              "installs them")
        return SKIP
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    # The example as shipped is a valid configuration.
    tested = subprocess.run([NGINX, "-t", "-q", "-p", scratch, "-e",
                             os.path.join(scratch, "check.log"), "-c",
                             os.path.abspath(example)],
                            capture_output=True, text=True)
    check(tested.returncode == 0,
          "data/diretta/nginx.conf passes nginx -t: " + tested.stderr.strip())

    # And so is its form for several nginx sharing one Redis, as its
    # comments and the README say to make it (nginx -t opens no connection;
    # nchan_redis.py runs it).
    with open(os.path.join(scratch, "redis.conf"), "w") as out:
        out.write(redis_form(example))
    tested = subprocess.run([NGINX, "-t", "-q", "-p", scratch, "-e",
                             os.path.join(scratch, "check.log"), "-c",
                             os.path.join(scratch, "redis.conf")],
                            capture_output=True, text=True)
    check(tested.returncode == 0 and "discouraged" not in tested.stderr,
          "its form with Redis passes nginx -t: " + tested.stderr.strip())

    register = os.path.join(scratch, "registro.csv")
    subprocess.run([cli, "--series", "1", "--register", register, "--output",
                    os.path.join(scratch, "cartelle.pdf")], check=True)
    serial, _, code, *_ = open(register).read().splitlines()[1].split(",")

    private = tempfile.mkdtemp(prefix="diretta-")
    os.chmod(private, 0o700)
    channel = os.path.join(private, "canale")
    public, publisher = free_port(), free_port()
    server = subprocess.Popen(
        [diretta, "--ascolta", "127.0.0.1:0", "--canale", channel,
         "--fidati", "127.0.0.1",
         "--pubblica", f"http://127.0.0.1:{publisher}/pubblica"],
        stdout=subprocess.PIPE, text=True)
    nginx = None
    try:
        port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
        conf = os.path.join(scratch, "nginx.conf")
        with open(conf, "w") as out:
            out.write(loopback_conf(example, scratch, public, publisher, port))
        nginx = start_nginx(scratch, conf)
        wait_listening(public)

        feed = socket.socket(socket.AF_UNIX)
        feed.connect(channel)
        drawn = []

        def send():
            feed.sendall((f"estratti {' '.join(map(str, drawn))}\n"
                          f"registro {register}\npalio ambo 1 2 l'ambo|Ambo\n"
                          "intestazione Tombolata in piazza\nfine\n").encode())

        send()
        stream, first = first_subscription(public, 10)
        check(first is not None and first["intestazione"] == "Tombolata in piazza",
              "a new client through nginx gets the night's state at once")

        for number in [17, 90, 1, 45]:
            drawn.append(number)
            send()
            state = stream.next_state(5)
            check(state is not None and state["estratti"] == drawn,
                  f"the draw of {number} reaches the client through nchan")
        stream.sock.close()

        status, headers, body = get(public, "/")
        check(status == 200 and b'id="tabellone"' in body
              and "content-security-policy: default-src 'self'" in headers,
              "the page comes through nginx as the server serves it")
        status, _, body = get(public, "/api/stato")
        check(status == 200 and json.loads(body)["estratti"] == drawn,
              "/api/stato comes through nginx")
        status, _, body = get(public, f"/api/cartella?n={serial}&c={code}")
        check(status == 200 and json.loads(body)["n"] == int(serial),
              "a card looked up through nginx")
        status, _, _ = get(public, f"/api/cartella?n={serial}&c=0000-0000")
        check(status == 404, "a wrong code through nginx shows nothing")
        for method in ["POST", "DELETE"]:
            status, _, _ = get(public, "/api/eventi", method)
            check(status == 405, f"{method} through nginx is refused with 405")
        # Only the night's name is answered, the server's address as well:
        # a name rebound to this machine reads nothing.
        for target in ["/", "/api/stato", "/api/eventi"]:
            for host in ["rebound.example.net", f"127.0.0.1:{public}"]:
                status, _, _ = get(public, target, host=host)
                check(status == 421, f"{target} for {host} through nginx "
                      f"is refused with 421, not {status}")
        feed.close()
        check(server.wait(timeout=10) == 0, "the server ends with the feed")
    finally:
        stop(nginx)
        stop(server, signal.SIGTERM)
        shutil.rmtree(private, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failures; nginx's log: "
              f"{os.path.join(scratch, 'error.log')}")
        return 1
    print("the live night behind nginx + nchan: every state and the page through")
    return 0


if __name__ == "__main__":
    sys.exit(main())
