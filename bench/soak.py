#!/usr/bin/env python3
"""The producer's server under the open internet's load, on 127.0.0.1, before and after in one run.

Each server binary named gets a producer database of --terms published terms (imported through the
binary itself), is served, and is measured twice with wrk: quiet, and while attackers hold
200 idle connections, 70 connections that send a header byte a second, 4 floods of header lines
and a stream of count requests with a new date each. Attackers come from other loopback addresses
than wrk (127.0.0.10 and up), ten connections an address, and reconnect when cut. Everything stops
by itself after its phase. Figures: requests/s and p99 of the count and of the kept download,
requests the attackers got answered, and the server's largest resident memory.

  bench/soak.py [--seconds 10] [--terms 8356] BINARY...    (e.g. an old build and build/bin/korvand-producer)
"""
import argparse
import asyncio
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

COUNT = "/includes/dictupdgz.php?date=2026-12-01%2000:00:00&count=1"
DOWNLOAD = "/includes/dictupdgz.php?date=2026-12-01%2000:00:00"
GZIP = "Accept-Encoding: compress; q=.5, gzip"


def data_script(path, terms):
    with open(path, "w", encoding="utf-8") as out:
        for s in range(10):
            out.write(f'insert into SECTIONS (SECTION_UID, SECTION_NAME) values ({s}, "Раздел {s}");\n')
        for key in range(1, terms + 1):
            out.write(
                "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values "
                f'({key}, "Термин {key:06d}", "греч. gaster – желудок", '
                f'"Воспаление слизистой оболочки желудка, острое или хроническое; статья {key}.", {key % 10});\n')


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def wrk(url, seconds, connections, header=None):
    command = ["wrk", "-t2", f"-c{connections}", f"-d{seconds}s", "--latency"]
    if header:
        command += ["-H", header]
    out = subprocess.run(command + [url], capture_output=True, text=True, timeout=seconds + 60).stdout
    rate = re.search(r"Requests/sec:\s+([\d.]+)", out)
    p99 = re.search(r"\s99%\s+([\d.]+)(us|ms|s)\b", out)
    errors = re.search(r"Socket errors: (.*)", out)
    latency = None
    if p99:
        latency = float(p99.group(1)) * {"us": 0.001, "ms": 1, "s": 1000}[p99.group(2)]
    return float(rate.group(1)) if rate else 0.0, latency, errors.group(1) if errors else ""


class Attack:
    """The attackers, on an event loop of their own, until stop()."""

    def __init__(self, port):
        self.port = port
        self.running = True
        self.answered_dates = 0
        self.cut = 0
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_until_complete, args=(self.main(),))

    async def connect(self, index):
        address = f"127.0.0.{10 + index // 10}"
        return await asyncio.open_connection("127.0.0.1", self.port, local_addr=(address, 0))

    async def hold(self, index, what):
        while self.running:
            try:
                reader, writer = await self.connect(index)
                await what(reader, writer)
            except (OSError, asyncio.IncompleteReadError):
                pass
            self.cut += 1
            await asyncio.sleep(0.2)

    @staticmethod
    async def closed_within_a_second(reader):
        try:
            return await asyncio.wait_for(reader.read(1024), 1) == b""
        except asyncio.TimeoutError:
            return False

    async def idle(self, reader, writer):
        while self.running and not await self.closed_within_a_second(reader):
            pass
        writer.close()

    async def trickle(self, reader, writer):
        request = f"GET {COUNT} HTTP/1.1\r\nHost: x\r\nX-a: ".encode()
        i = 0
        while self.running:
            writer.write(request[i:i + 1] if i < len(request) else b"a")
            await writer.drain()
            i += 1
            if await self.closed_within_a_second(reader):
                break
        writer.close()

    async def flood(self, reader, writer):
        writer.write(f"GET {COUNT} HTTP/1.1\r\nHost: x\r\n".encode())
        chunk = b"X-Flood: " + b"f" * 90 + b"\r\n"
        chunk *= 10000  # 1 MB
        for _ in range(100):  # 100 MB at most a connection
            if not self.running:
                break
            writer.write(chunk)
            await asyncio.wait_for(writer.drain(), 5)
        writer.close()

    async def dates(self, index):
        day = 0
        while self.running:
            try:
                reader, writer = await self.connect(index)
                while self.running:
                    day += 1
                    t = time.gmtime(946684800 + (day % 9000) * 86400)
                    date = time.strftime("%Y-%m-%d", t)
                    writer.write(f"GET /includes/dictupdgz.php?date={date}%2000:00:00&count=1 HTTP/1.1\r\n"
                                 f"Host: x\r\n\r\n".encode())
                    head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), 10)
                    length = int(re.search(rb"Content-Length: (\d+)", head, re.I).group(1))
                    await reader.readexactly(length)
                    self.answered_dates += 1
            except (OSError, asyncio.IncompleteReadError, asyncio.TimeoutError, AttributeError,
                    asyncio.LimitOverrunError):
                await asyncio.sleep(0.2)

    async def main(self):
        tasks = [self.hold(i, self.idle) for i in range(200)]
        tasks += [self.hold(200 + i, self.trickle) for i in range(70)]
        tasks += [self.hold(270 + i * 10, self.flood) for i in range(4)]
        tasks += [self.dates(320 + i * 10) for i in range(2)]
        await asyncio.gather(*tasks, return_exceptions=True)

    def start(self):
        self.thread.start()

    def stop(self):
        self.running = False
        self.thread.join(timeout=30)


def measure(binary, folder, terms, seconds):
    database = os.path.join(folder, "PRODUCER.FDB")
    script = os.path.join(folder, "data.sql")
    data_script(script, terms)
    subprocess.run([binary, "--database", database, "import", script], check=True, capture_output=True)
    port = free_port()
    log = open(os.path.join(folder, "serve.log"), "w")
    server = subprocess.Popen([binary, "--database", database, "serve", "--port", str(port)], stderr=log)
    base = f"http://127.0.0.1:{port}"
    for _ in range(300):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                break
        except OSError:
            time.sleep(0.1)
    peak = [0]
    sampling = [True]

    def sample():
        while sampling[0]:
            peak[0] = max(peak[0], rss_kib(server.pid))
            time.sleep(0.2)

    sampler = threading.Thread(target=sample)
    sampler.start()
    figures = {}
    subprocess.run(["curl", "-s", "-o", "/dev/null", "-H", GZIP, base + DOWNLOAD])
    figures["quiet count"] = wrk(base + COUNT, seconds, 50)
    figures["quiet download"] = wrk(base + DOWNLOAD, seconds, 50, GZIP)
    quiet_peak = peak[0]
    attack = Attack(port)
    attack.start()
    time.sleep(3)
    figures["attacked count"] = wrk(base + COUNT, seconds, 10)
    figures["attacked download"] = wrk(base + DOWNLOAD, seconds, 10, GZIP)
    # Ended while the attack goes on.
    started = time.monotonic()
    server.send_signal(signal.SIGTERM)
    try:
        server.wait(timeout=60)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    stop_seconds = time.monotonic() - started
    attack.stop()
    sampling[0] = False
    sampler.join()
    return figures, quiet_peak, peak[0], attack, stop_seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--terms", type=int, default=8356)
    parser.add_argument("binaries", nargs="+")
    arguments = parser.parse_args()
    if not shutil.which("wrk"):
        sys.exit("wrk is not installed (apt-get install wrk)")
    print(f"{arguments.terms} published terms; wrk 2 threads, 50 connections quiet and 10 under attack, "
          f"{arguments.seconds} s a case\n")
    print("| server | count/s quiet | download/s quiet | count/s attacked | count p99 attacked | "
          "download/s attacked | dates answered | attackers cut | RSS quiet | RSS peak | SIGTERM to exit |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for binary in arguments.binaries:
        with tempfile.TemporaryDirectory(prefix="korvand-soak-") as folder:
            figures, quiet_peak, peak, attack, stop_seconds = measure(binary, folder, arguments.terms, arguments.seconds)

        def rate(name):
            value, _, errors = figures[name]
            return f"{value:,.0f}" + (f" ({errors})" if errors else "")

        p99 = figures["attacked count"][1] if figures["attacked count"][0] > 0 else None
        print(f"| {binary} | {rate('quiet count')} | {rate('quiet download')} | {rate('attacked count')} | "
              f"{'-' if p99 is None else f'{p99:.1f} ms'} | {rate('attacked download')} | "
              f"{attack.answered_dates} | {attack.cut} | {quiet_peak // 1024} MB | {peak // 1024} MB | "
              f"{stop_seconds:.1f} s |", flush=True)


if __name__ == "__main__":
    main()
