#!/usr/bin/env python3
"""An unattended load run of the write path (not part of the test run).

Several processes at once change one disk image and one tactics file on each
file system given, for a while: insertions, puts, mirrors, fills and copies
of states, with listings in between. Then the commands that reported success
are replayed one after the other on fresh copies, and the files must come out
byte for byte the same, with nothing else left in the folder.

The commands are chosen so that their order does not matter and a change
applied twice or lost shows:
  - mirror --state S --pairs none (S 0 to 3): mirroring a state twice gives
    it back, so the parity of each state counts its mirrors;
  - fill --state S (S 6, 7) and copy-state 5 8,9 touch states no other
    command touches and read only states nobody changes;
  - put writes the same bytes to its own entries;
  - insert renames a chain's entry from step N to step N + 1: exactly one
    insertion of each step can succeed, and the final name counts them.

  tools/write-load.py [--tool build/cli/vorn-tac] [--seconds 60] [--workers 8] [DIR ...]

Without DIR it uses a folder under /var/tmp and every roomy file system that
tests/fs/prepare-root.sh mounted (tmpfs, btrfs, xfs, ext4 in
$VORN_FS_BASE/ready). Exit status 0 when every file system passed.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

IMAGE_SIZE = 901120
CHAINS = 4
PUTS = 4


def tactics_bytes(seed):
    """A tactics file the tool takes: small coordinates, so mirroring fits."""
    out = bytearray()
    for i in range(3040):
        v = 50 + (i * 37 + seed * 11) % 800
        out += bytes([v >> 8, v & 0xFF])
    return bytes(out)


def chain_name(chain, step):
    return "%d%04d" % (chain, step)


def initial_image():
    b = bytearray(IMAGE_SIZE)
    b[1024:1033] = b"disk1.dsk"
    names = [chain_name(c, 0) + ".tac" for c in range(CHAINS)] + ["put%02d.tac" % p for p in range(PUTS)]
    b[1036] = 0
    b[1037] = len(names)
    for i, name in enumerate(names):
        at = 1040 + 16 * i
        start = 64 + 200 * i
        b[at:at + len(name)] = name.encode()
        b[at + 12] = start >> 8
        b[at + 13] = start & 0xFF
        b[at + 14] = 0x17
        b[at + 15] = 0xC0
        b[start * 32:start * 32 + 6080] = tactics_bytes(100 + i)
    return bytes(b)


class Run:
    def __init__(self, tool, folder, seconds, workers, seed):
        self.tool = tool
        self.folder = folder
        self.seconds = seconds
        self.workers = workers
        self.random = random.Random(seed)
        self.lock = threading.Lock()
        self.log = []  # (kind, args, exit, stderr)
        self.image = os.path.join(folder, "disk1.adf")
        self.tactics = os.path.join(folder, "t.tac")
        self.sources = os.path.join(folder, "src")

    def prepare(self):
        os.makedirs(self.sources, exist_ok=True)
        for i in range(CHAINS + PUTS):
            with open(os.path.join(self.sources, "s%d.tac" % i), "wb") as f:
                f.write(tactics_bytes(200 + i))
        with open(self.image, "wb") as f:
            f.write(initial_image())
        with open(self.tactics, "wb") as f:
            f.write(tactics_bytes(1))

    def tool_run(self, args):
        r = subprocess.run([self.tool] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        return r.returncode, r.stdout.decode(errors="replace"), r.stderr.decode(errors="replace")

    def chain_step(self, chain):
        code, out, _ = self.tool_run(["list", "--json", self.image])
        if code != 0:
            return None
        for name in json.loads(out):
            if name.lower().startswith(str(chain)) and len(name) == 9:
                return int(name[1:5])
        return None

    def command(self, rnd):
        kind = rnd.choice(["insert", "put", "mirror", "mirror", "fill", "copy-state"])
        if kind == "insert":
            chain = rnd.randrange(CHAINS)
            step = self.chain_step(chain)
            if step is None:
                return kind, None
            src = os.path.join(self.sources, "s%d.tac" % chain)
            return kind, ["insert", self.image, chain_name(chain, step) + ".tac", src, chain_name(chain, step + 1)]
        if kind == "put":
            p = rnd.randrange(PUTS)
            src = os.path.join(self.sources, "s%d.tac" % (CHAINS + p))
            return kind, ["put", self.image, "put%02d.tac" % p, src]
        if kind == "mirror":
            return kind, ["mirror", self.tactics, "--state", str(rnd.randrange(4)), "--pairs", "none"]
        if kind == "fill":
            return kind, ["fill", self.tactics, "--state", str(rnd.choice([6, 7])), "--anchors", "1,4,9,12"]
        return kind, ["copy-state", self.tactics, "5", "8,9"]

    def worker(self, index, end):
        rnd = random.Random(self.random.random() + index)
        while time.monotonic() < end:
            kind, args = self.command(rnd)
            if args is None:
                continue
            code, _, err = self.tool_run(args)
            with self.lock:
                self.log.append((kind, args, code, err))

    def go(self):
        self.prepare()
        end = time.monotonic() + self.seconds
        threads = [threading.Thread(target=self.worker, args=(i, end)) for i in range(self.workers)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    def replay(self):
        """The successful commands one after the other on fresh copies."""
        with tempfile.TemporaryDirectory(prefix="write-load-") as d:
            image = os.path.join(d, "disk1.adf")
            tactics = os.path.join(d, "t.tac")
            with open(image, "wb") as f:
                f.write(initial_image())
            with open(tactics, "wb") as f:
                f.write(tactics_bytes(1))
            done = [e for e in self.log if e[2] == 0]
            # Insertions in the order of their steps; the rest in any order.
            done.sort(key=lambda e: (e[0] == "insert", e[1][2] if e[0] == "insert" else ""))
            for kind, args, _, _ in done:
                args = [image if a == self.image else tactics if a == self.tactics else a for a in args]
                code, _, err = self.tool_run(args)
                if code != 0:
                    return None, None, "replay of %s failed: %s" % (" ".join(args), err.strip())
            with open(image, "rb") as f:
                want_image = f.read()
            with open(tactics, "rb") as f:
                want_tactics = f.read()
        return want_image, want_tactics, ""

    def verdict(self):
        problems = []
        counts = {}
        for kind, args, code, err in self.log:
            c = counts.setdefault(kind, [0, 0, 0])
            if code == 0:
                c[0] += 1
            elif kind == "insert" and "Cannot find Tactics file" in err:
                c[1] += 1  # another insertion took this step first
            else:
                c[2] += 1
                problems.append("%s exited %d: %s" % (" ".join(args), code, err.strip()))
        want_image, want_tactics, why = self.replay()
        if why:
            problems.append(why)
        else:
            with open(self.image, "rb") as f:
                if f.read() != want_image:
                    problems.append("the image differs from the sequential replay")
            with open(self.tactics, "rb") as f:
                if f.read() != want_tactics:
                    problems.append("the tactics file differs from the sequential replay")
        left = sorted(set(os.listdir(self.folder)) - {"disk1.adf", "t.tac", "src"})
        if left:
            problems.append("left in the folder: " + ", ".join(left))
        return counts, problems


def folders_from_prepared():
    base = os.environ.get("VORN_FS_BASE", "/tmp/vorn-fs")
    found = []
    try:
        with open(os.path.join(base, "ready")) as f:
            for line in f:
                key, _, value = line.strip().partition("=")
                if key in ("tmpfs", "btrfs", "xfs", "ext4") and value:
                    found.append(value)
    except OSError:
        pass
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--tool", default=os.path.join(here, "..", "build", "cli", "vorn-tac"))
    p.add_argument("--seconds", type=float, default=60)
    p.add_argument("--workers", type=int, default=8)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("dirs", nargs="*")
    a = p.parse_args()
    dirs = a.dirs or ["/var/tmp"] + folders_from_prepared()
    failed = False
    for base in dirs:
        folder = tempfile.mkdtemp(prefix="write-load-", dir=base)
        fs = subprocess.run(["stat", "-f", "-c", "%T", folder], stdout=subprocess.PIPE).stdout.decode().strip()
        run = Run(os.path.abspath(a.tool), folder, a.seconds, a.workers, a.seed)
        started = time.monotonic()
        run.go()
        took = time.monotonic() - started
        counts, problems = run.verdict()
        total = sum(sum(c) for c in counts.values())
        print("%s (%s): %d commands by %d processes in %.0f s, %.1f a second" %
              (base, fs, total, a.workers, took, total / took))
        for kind in sorted(counts):
            ok, taken, bad = counts[kind]
            extra = ", %d found their step taken" % taken if kind == "insert" else ""
            print("  %-10s %5d succeeded, %d failed%s" % (kind, ok, bad, extra))
        if problems:
            failed = True
            print("  FAILED:")
            for line in problems[:20]:
                print("   ", line)
        else:
            print("  passed: the files are what the successful commands make one after the other")
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
