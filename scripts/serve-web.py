#!/usr/bin/env python3
"""Serves the browser build on loopback only and prints its address.

Usage: serve-web.py [--dir build-web/app] [--port 8080] (0 picks a free port).
The files are sent as they are, with the types browsers want (the wasm as
application/wasm, so that it compiles while it downloads) and no caching, so a
rebuilt page is what a reload shows.
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # one line per file would drown the address


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dir", default=os.path.join(here, "..", "build-web", "app"))
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    root = os.path.abspath(a.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        print(f"serve-web: no page in {root}; build it first (scripts/build-web.sh)", file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=root)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    except OSError as e:
        print(f"serve-web: cannot listen on 127.0.0.1:{a.port}: {e.strerror}; give another --port", file=sys.stderr)
        return 1
    print(f"serve-web: the game is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
