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

With --bytes, one binary is attacked instead in phases, one attack at a time (loopback only, each
phase --seconds long, every loop bounded): 8 MiB uploads held open with their last kilobyte trickling,
32 from 4 addresses, 130,000-term uploads on 4 connections, 1,000 slow connections from 20 addresses, and
rotating addresses (127.1.x.y and on) against the day quota. A reader from 127.0.0.1, which no attacker
uses, is measured with wrk meanwhile; one table: the reader's count and download p99 in each
phase, the server's peak memory and the database's growth.

  bench/soak.py --bytes [--seconds 10] build/bin/korvand-producer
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


BOUNDARY = "--------121026132005123"


def change_form(terms, first=1000000000, text=""):
    """A reader's upload of `terms` new terms (Windows-1251, CR LF), as the program sends it."""
    lines = ['<?xml version="1.0" encoding="windows-1251"?>', "<update>"]
    for i in range(terms):
        lines += ["", "<euphemizm>", "<uid></uid>", f"<title>soak {first + i}</title>", "<etiology></etiology>",
                  f"<description>{text}</description>", "</euphemizm>"]
    lines.append("</update>")
    document = "".join(line + "\r\n" for line in lines).encode("cp1251")
    return (f"--{BOUNDARY}\r\nContent-Disposition: form-data; name=\"xmlfile\"\r\n\r\n".encode() + document +
            f"\r\n--{BOUNDARY}--\r\n".encode())


def upload_head(length, extra=""):
    return (f"POST /includes/dictadd.php HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
            f"boundary={BOUNDARY}\r\nContent-Length: {length}\r\n{extra}\r\n").encode()


class ByteAttack:
    """One of the phases of --bytes, on an event loop of its own, until stop()."""

    def __init__(self, port, kind):
        self.port, self.kind = port, kind
        self.running = True
        self.answers = {}
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_until_complete, args=(self.main(),))

    def count(self, status):
        self.answers[status] = self.answers.get(status, 0) + 1

    async def send(self, address, payload, pace=None):
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", self.port, local_addr=(address, 0))
            if pace is None:
                writer.write(payload)
                await asyncio.wait_for(writer.drain(), 30)
            else:
                await pace(writer, payload)
            head = await asyncio.wait_for(reader.read(64), 60)
            self.count(head.split(b" ")[1].decode() if head.count(b" ") else "cut")
            writer.close()
        except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError):
            self.count("cut")
            await asyncio.sleep(0.2)

    async def trickled_tail(self, writer, payload):
        # All but the last kilobyte at once, then a byte every 5 s.
        writer.write(payload[:-1024])
        await asyncio.wait_for(writer.drain(), 30)
        for i in range(len(payload) - 1024, len(payload)):
            if not self.running:
                break
            writer.write(payload[i:i + 1])
            await asyncio.wait_for(writer.drain(), 30)
            await asyncio.sleep(5)

    async def slow(self, address):
        while self.running:
            try:
                reader, writer = await asyncio.open_connection("127.0.0.1", self.port, local_addr=(address, 0))
                writer.write(f"GET {COUNT} HTTP/1.1\r\nHost: x\r\n".encode())
                while self.running:
                    writer.write(b"X")
                    await writer.drain()
                    try:
                        if await asyncio.wait_for(reader.read(1024), 5) == b"":
                            break
                    except asyncio.TimeoutError:
                        pass
                writer.close()
            except OSError:
                await asyncio.sleep(0.5)

    async def repeat(self, address, payload, pace=None):
        while self.running:
            await self.send(address, payload, pace)

    async def main(self):
        if self.kind == "held uploads":
            body = change_form(1, text="x" * (8 << 20))
            payload = upload_head(len(body)) + body
            tasks = [self.repeat(f"127.0.0.{20 + a}", payload, self.trickled_tail) for a in range(4) for _ in range(8)]
        elif self.kind == "130,000-term uploads":
            body = change_form(130000)
            payload = upload_head(len(body)) + body
            tasks = [self.repeat(f"127.0.0.{40 + a}", payload) for a in range(4)]
        elif self.kind == "1,000 slow connections":
            tasks = [self.slow(f"127.0.0.{60 + a}") for a in range(20) for _ in range(50)]
        else:  # rotating addresses against the day quota
            body = change_form(1, text="y" * 1000)
            payload = upload_head(len(body), "Connection: close\r\n") + body

            async def rotate(first):
                n = first
                while self.running and n < first + 20000:
                    await self.send(f"127.{1 + n // 62500}.{(n // 250) % 250}.{1 + n % 250}", payload)
                    n += 1
            tasks = [rotate(i * 20000) for i in range(8)]
        await asyncio.gather(*tasks, return_exceptions=True)

    def start(self):
        self.thread.start()

    def stop(self):
        self.running = False
        self.thread.join(timeout=90)


def start_server(binary, folder, terms):
    """A producer on a database of `terms` terms in `folder`, listening; its database, process, port and address."""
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
    return database, server, port, base


def measure_bytes(binary, folder, terms, seconds):
    database, server, port, base = start_server(binary, folder, terms)
    subprocess.run(["curl", "-s", "-o", "/dev/null", "-H", GZIP, base + DOWNLOAD])
    rows = []
    for kind in ["held uploads", "130,000-term uploads", "1,000 slow connections", "rotating addresses"]:
        peak = [0]
        sampling = [True]

        def sample():
            while sampling[0]:
                peak[0] = max(peak[0], rss_kib(server.pid))
                time.sleep(0.2)

        sampler = threading.Thread(target=sample)
        sampler.start()
        size = os.path.getsize(database)
        attack = ByteAttack(port, kind)
        attack.start()
        time.sleep(3)
        count = wrk(base + COUNT, seconds, 4)
        download = wrk(base + DOWNLOAD, seconds, 4, GZIP)
        attack.stop()
        sampling[0] = False
        sampler.join()
        rows.append((kind, count, download, peak[0], os.path.getsize(database) - size, attack.answers))
        time.sleep(2)
    server.send_signal(signal.SIGTERM)
    try:
        server.wait(timeout=60)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    return rows


def measure(binary, folder, terms, seconds):
    database, server, port, base = start_server(binary, folder, terms)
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
    parser.add_argument("--bytes", action="store_true", help="the attacks on bytes, one binary")
    parser.add_argument("binaries", nargs="+")
    arguments = parser.parse_args()
    if not shutil.which("wrk"):
        sys.exit("wrk is not installed (apt-get install wrk)")
    if arguments.bytes:
        print(f"{arguments.terms} published terms; the reader: wrk from 127.0.0.1, 2 threads, 4 connections, "
              f"{arguments.seconds} s for the count and as long for the download, during each attack\n")
        print("| attack | count p99 | counts/s | download p99 | downloads/s | RSS peak | database growth | "
              "attackers' answers |")
        print("|---|---|---|---|---|---|---|---|")
        with tempfile.TemporaryDirectory(prefix="korvand-soak-") as folder:
            for kind, count, download, peak, growth, answers in measure_bytes(
                    arguments.binaries[0], folder, arguments.terms, arguments.seconds):
                def p99(figure):
                    return "no answer" if figure[1] is None else f"{figure[1]:.1f} ms"
                print(f"| {kind} | {p99(count)} | {count[0]:,.0f} | {p99(download)} | {download[0]:,.0f} | "
                      f"{peak // 1024} MB | {growth / 1048576:.1f} MB | "
                      f"{', '.join(f'{k}: {v}' for k, v in sorted(answers.items()))} |", flush=True)
        return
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
