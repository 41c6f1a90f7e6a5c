#!/usr/bin/env python3
"""How long `accept` takes for one change set of N new terms: the set is uploaded to a fresh server
as a reader would send it, the server stopped, and `accept SET --category 0` timed.

  bench/accept.py BINARY FOLDER N     (FOLDER: a new scratch folder, removed by the caller)
"""
import subprocess, sys, time, socket, os, signal, urllib.request
binary, folder, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.makedirs(folder, exist_ok=True)
db = os.path.join(folder, "P.FDB")
with socket.socket() as s:
    s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]
server = subprocess.Popen([binary, "--database", db, "serve", "--port", str(port)], stderr=subprocess.DEVNULL)
for _ in range(300):
    try:
        socket.create_connection(("127.0.0.1", port), 1).close(); break
    except OSError: time.sleep(0.1)
lines = ['<?xml version="1.0" encoding="windows-1251"?>', "<update>"]
for i in range(n):
    lines += ["", "<euphemizm>", "<uid></uid>", f"<title>Term {i}</title>", "<etiology></etiology>", f"<description>Text {i}</description>", "</euphemizm>"]
lines.append("</update>")
doc = ("\r\n".join(lines) + "\r\n").encode()
b = "--------121026132005123"
body = (f"--{b}\r\nContent-Disposition: form-data; name=\"xmlfile\"\r\n\r\n").encode() + doc + f"\r\n--{b}--\r\n".encode()
req = urllib.request.Request(f"http://127.0.0.1:{port}/includes/dictadd.php", data=body, headers={"Content-Type": f"multipart/form-data; boundary={b}"})
print(urllib.request.urlopen(req, timeout=120).read())
server.send_signal(signal.SIGTERM); server.wait()
t = time.monotonic()
r = subprocess.run([binary, "--database", db, "accept", "1", "--category", "0"], capture_output=True, text=True)
print(binary, n, "accept took", round(time.monotonic() - t, 2), "s", r.stdout.count("\n"), "lines", r.stderr[:200])
