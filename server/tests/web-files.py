#!/usr/bin/env python3
"""vorbel-server --web-dir over real HTTP: the page at /, MIME types, the precompressed copy
Accept-Encoding picks, the caching of hashed and plain names, and the path rules (a plain
name in each part, nothing outside the folder, the API routes untouched).
    web-files.py VORBEL_SERVER"""
import gzip
import http.client
import os
import subprocess
import sys
import tempfile

HASHED = "vorbel.0123456789abcdef.js"


def make_site(root):
    site = os.path.join(root, "site")
    os.makedirs(os.path.join(site, "drive"))
    files = {
        "index.html": b"<!doctype html><title>page</title>",
        HASHED: b"console.log('program');" * 20,
        "vorbel.0123456789abcdef.wasm": b"\0asm\1\0\0\0",
        "manifest.webmanifest": b'{"name": "Vorbel"}',
        "drive/win.drive": b"seconds 1\n",
        ".hidden": b"secret",
    }
    for name, body in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(body)
    # Precompressed copies; the brotli one is marked so the test sees which was sent.
    with open(os.path.join(site, HASHED + ".gz"), "wb") as f:
        f.write(gzip.compress(files[HASHED]))
    with open(os.path.join(site, HASHED + ".br"), "wb") as f:
        f.write(b"BROTLI-COPY")
    with open(os.path.join(root, "outside.txt"), "wb") as f:
        f.write(b"outside")
    os.symlink(os.path.join(root, "outside.txt"), os.path.join(site, "link.txt"))
    return site, files


FOREVER = "public, max-age=31536000, immutable"
BRIEF = "public, max-age=60, must-revalidate"

# path, Accept-Encoding, status, content type, content encoding, cache, body (None: not checked)
CASES = [
    ("/", "", 200, "text/html; charset=utf-8", None, BRIEF, "index.html"),
    ("/index.html", "gzip", 200, "text/html; charset=utf-8", None, BRIEF, "index.html"),
    ("/" + HASHED, "", 200, "text/javascript; charset=utf-8", None, FOREVER, HASHED),
    ("/" + HASHED, "gzip, deflate", 200, "text/javascript; charset=utf-8", "gzip", FOREVER, HASHED),
    ("/" + HASHED, "gzip, deflate, br", 200, "text/javascript; charset=utf-8", "br", FOREVER, b"BROTLI-COPY"),
    ("/" + HASHED, "br;q=0, gzip;q=0.5", 200, "text/javascript; charset=utf-8", "gzip", FOREVER, HASHED),
    ("/" + HASHED, "*;q=0", 200, "text/javascript; charset=utf-8", None, FOREVER, HASHED),
    ("/vorbel.0123456789abcdef.wasm", "br", 200, "application/wasm", None, FOREVER, None),
    ("/manifest.webmanifest", "", 200, "application/manifest+json", None, BRIEF, None),
    ("/drive/win.drive", "", 200, "text/plain; charset=utf-8", None, BRIEF, "drive/win.drive"),
    ("/?drive=drive/win.drive&level=3", "", 200, "text/html; charset=utf-8", None, BRIEF, "index.html"),
    ("/missing.js", "", 404, None, None, None, None),
    ("/.hidden", "", 404, None, None, None, None),
    ("/../outside.txt", "", 404, None, None, None, None),
    ("/drive/../index.html", "", 404, None, None, None, None),
    ("/%2e%2e/outside.txt", "", 404, None, None, None, None),
    ("/link.txt", "", 404, None, None, None, None),
    ("/drive/", "", 404, None, None, None, None),
    ("/a/b/c/d/e.js", "", 404, None, None, None, None),
]


def start_server(server, root, site):
    proc = subprocess.Popen(
        [server, "--host", "127.0.0.1", "--port", "0", "--db", os.path.join(root, "levels.db"), "--web-dir", site],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        env=dict(os.environ, VORBEL_APP_SECRET="web-files-secret", VORBEL_MODERATOR_KEY="web-files-key"))
    for line in proc.stdout:  # blocks until the server says where it listens
        if line.startswith("vorbel-server listening on "):
            host, port = line.split()[-1].rsplit(":", 1)
            return proc, host, int(port)
    raise SystemExit("the server did not start")


def main():
    server = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="vorbel-web-files-") as root:
        site, files = make_site(root)
        proc, host, port = start_server(server, root, site)
        try:
            for path, accept, status, ctype, encoding, cache, body in CASES:
                conn = http.client.HTTPConnection(host, port, timeout=10)
                headers = {"Accept-Encoding": accept} if accept else {}
                conn.request("GET", path, headers=headers)
                res = conn.getresponse()
                data = res.read()
                got = (res.status, res.getheader("Content-Type") if ctype else None,
                       res.getheader("Content-Encoding"), res.getheader("Cache-Control") if cache else None)
                want = (status, ctype, encoding, cache)
                if isinstance(body, str):
                    body = files[body]
                if encoding == "gzip":
                    data = gzip.decompress(data)
                if got != want or (body is not None and data != body):
                    failures += 1
                    print(f"FAIL GET {path} [{accept}]: got {got} {data[:40]!r}, want {want} {body and body[:40]!r}")
                elif status == 200 and res.getheader("Vary") != "Accept-Encoding":
                    failures += 1
                    print(f"FAIL GET {path}: no Vary: Accept-Encoding")
                conn.close()
            # The level service's own routes still answer beside the page.
            conn = http.client.HTTPConnection(host, port, timeout=10)
            conn.request("POST", "/level/list", body="{}", headers={"Content-Type": "application/json"})
            res = conn.getresponse()
            res.read()
            if res.status == 404 or not (res.getheader("Content-Type") or "").startswith("application/json"):
                failures += 1
                print(f"FAIL POST /level/list answered {res.status} {res.getheader('Content-Type')}")
        finally:
            proc.terminate()
            proc.wait(timeout=10)
    total = len(CASES) + 1
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
