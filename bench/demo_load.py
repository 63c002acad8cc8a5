#!/usr/bin/env python3
"""Live players against the demo server, on loopback only.

Each player follows one live channel's playlist like a set-top box: it reads
the playlist every target duration and fetches every segment it has not seen,
checking that each arrives whole (the bytes the server's own copy has). A
segment that enters the window and cannot be read before it would have played
out counts as a stall.

  demo_load.py PLAYLIST_URLS_FILE SECONDS REFERENCE_BASE
"""
import re
import sys
import threading
import time
import urllib.parse
import urllib.request

urls = [line.strip() for line in open(sys.argv[1]) if line.strip()]
seconds = float(sys.argv[2])
reference = sys.argv[3].rstrip('/')  # demo server base, to learn segment sizes
expected = {}
lock = threading.Lock()


def fetch(url, timeout=10):
    with urllib.request.urlopen(url, timeout=timeout) as r:
        body = r.read()
        length = r.headers.get('Content-Length')
        return body, (int(length) if length is not None else None)


def segment_name(url):
    # A proxied segment carries the upstream address in "u" (URL-safe Base64).
    query = urllib.parse.urlparse(url).query
    u = urllib.parse.parse_qs(query).get('u')
    if u:
        import base64
        pad = '=' * (-len(u[0]) % 4)
        return urllib.parse.urlparse(base64.urlsafe_b64decode(u[0] + pad).decode()).path
    return urllib.parse.urlparse(url).path


def expected_size(path):
    with lock:
        if path in expected:
            return expected[path]
    body, _ = fetch(reference + path)
    with lock:
        expected[path] = len(body)
    return len(body)


class Player(threading.Thread):
    def __init__(self, url):
        super().__init__(daemon=True)
        self.url = url
        self.segments = 0
        self.bytes = 0
        self.stalls = 0
        self.incomplete = 0
        self.errors = []
        self.fetch_times = []

    def run(self):
        end = time.monotonic() + seconds
        seen = set()
        while time.monotonic() < end:
            started = time.monotonic()
            try:
                text, _ = fetch(self.url)
                lines = text.decode().splitlines()
                target = float(next(l.split(':')[1] for l in lines if l.startswith('#EXT-X-TARGETDURATION')))
                sequence = int(next(l.split(':')[1] for l in lines if l.startswith('#EXT-X-MEDIA-SEQUENCE')))
                uris = [l for l in lines if l and not l.startswith('#')]
                for offset, uri in enumerate(uris):
                    number = sequence + offset
                    if number in seen:
                        continue
                    seen.add(number)
                    if len(seen) <= len(uris) - 1:
                        continue  # the backlog at start: a player joins at the live edge
                    absolute = urllib.parse.urljoin(self.url, uri)
                    t0 = time.monotonic()
                    body, length = fetch(absolute)
                    took = time.monotonic() - t0
                    self.fetch_times.append(took)
                    if took > target:
                        self.stalls += 1
                    want = expected_size(segment_name(absolute))
                    if len(body) != want or (length is not None and length != len(body)):
                        self.incomplete += 1
                    self.segments += 1
                    self.bytes += len(body)
            except Exception as e:  # a failed read is a stall
                self.stalls += 1
                self.errors.append(str(e))
                target = 2.0
            time.sleep(max(0.0, target / 2 - (time.monotonic() - started)))


players = [Player(u) for u in urls]
t0 = time.monotonic()
for p in players:
    p.start()
for p in players:
    p.join(seconds + 30)
wall = time.monotonic() - t0
segments = sum(p.segments for p in players)
stalls = sum(p.stalls for p in players)
incomplete = sum(p.incomplete for p in players)
least = min(p.segments for p in players)
times = sorted(t for p in players for t in p.fetch_times)
if times:
    print(f"segment fetch ms: median {1000 * times[len(times) // 2]:.1f}  "
          f"p99 {1000 * times[min(len(times) - 1, int(len(times) * 0.99))]:.1f}  max {1000 * times[-1]:.1f}")
print(f"players {len(players)}  seconds {wall:.1f}  segments {segments} (fewest per player {least})  "
      f"MiB {sum(p.bytes for p in players) / 1048576:.1f}  stalls {stalls}  incomplete {incomplete}")
for p in players:
    for e in p.errors[:2]:
        print("  error:", e)
# A player at the live edge sees a new 2 s segment about every 2 s.
ok = stalls == 0 and incomplete == 0 and least >= int(seconds / 2) - 3
sys.exit(0 if ok else 1)
