#!/usr/bin/env python3
"""Lays out the page in a folder any static host can serve.

    pack_site.py REPO MODULE_DIR SITE_DIR

The pictures of each density (1x, 2x, 3x) travel as one bundle, the face's
and the shell's files as they are; the four cues as one bundle of 8-bit WAV
files of the same rate and length (square tones lose nothing audible, and
the bundle shrinks to a seventh). The service worker's list of files and its
version come from what was laid out, so a new build replaces the kept one.
"""
import hashlib
import io
import json
import os
import shutil
import struct
import sys
import wave

CUES = ["START", "DANGER", "MISS", "BAR"]
SCALES = ["", "@2x", "@3x"]


def bundle(parts):
    """'ZLVB', the index's length, the index (JSON: name -> [offset, length]), the data."""
    index, data, offset = {}, [], 0
    for name, content in parts:
        index[name] = [offset, len(content)]
        data.append(content)
        offset += len(content)
    head = json.dumps(index, separators=(",", ":")).encode()
    return b"ZLVB" + struct.pack("<I", len(head)) + head + b"".join(data)


def eight_bit(path):
    with wave.open(path, "rb") as source:
        assert source.getsampwidth() == 2 and source.getnchannels() == 1
        rate, frames = source.getframerate(), source.readframes(source.getnframes())
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    out = bytes(min(255, (s + 32768 + 128) >> 8) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as target:
        target.setnchannels(1)
        target.setsampwidth(1)
        target.setframerate(rate)
        target.writeframes(out)
    return buffer.getvalue()


def main():
    repo, module, site = sys.argv[1:4]
    web = os.path.join(repo, "src", "web")
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(os.path.join(site, "icons"))
    files = {}

    def put(name, content):
        with open(os.path.join(site, name), "wb") as f:
            f.write(content)
        files[name] = content

    def read(*path):
        with open(os.path.join(*path), "rb") as f:
            return f.read()

    for scale in SCALES:
        parts = []
        for folder in ("face", "shell"):
            directory = os.path.join(repo, "assets", folder)
            for name in sorted(os.listdir(directory)):
                stem, ext = os.path.splitext(name)
                base = stem[: -len(scale)] if scale and stem.endswith(scale) else stem
                if ext not in (".bmp", ".jpg") or "@" in base or (scale and not stem.endswith(scale)):
                    continue
                parts.append((base, read(directory, name)))
        put("pictures%s.bin" % (scale or "@1x"), bundle(parts))
    put("sounds.bin", bundle([(cue, eight_bit(os.path.join(repo, "assets", "SOUND", cue + ".WAV"))) for cue in CUES]))
    put("zelvora.js", read(module, "zelvora.js"))
    put("zelvora.wasm", read(module, "zelvora.wasm"))
    put("app.js", read(web, "app.js"))
    put("readme.txt", read(repo, "readme.txt"))
    for size in ("128", "256"):
        put("icons/zelvora-%s.png" % size, read(repo, "assets", "icon", "desktop", "zelvora-%s.png" % size))
    put("icons/zelvora.svg", read(repo, "assets", "icon", "desktop", "zelvora.svg"))
    put("manifest.webmanifest", read(web, "manifest.webmanifest"))
    put("index.html", read(web, "index.html"))

    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode() + b"\0" + files[name])
    version = digest.hexdigest()[:16]
    worker = read(web, "sw.js").decode()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + sorted(files)))
    put("sw.js", worker.encode())
    print("site: %s (%d files, version %s)" % (site, len(files), version))


if __name__ == "__main__":
    main()
