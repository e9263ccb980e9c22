#!/usr/bin/env python3
"""Local HTTP(S) file server for the launcher tests.

Serves ROOT on 127.0.0.1 at a free port and prints "PORT <n>" once listening.
  --cert/--key       serve HTTPS with this certificate
  --fail-once        answer 404 to the first request of each path, then serve it
  --truncate NAME    for NAME, announce the full length but send only half and close
  --redirect A=URL   answer requests for /A with a 302 to URL
  --stall NAME       for NAME, send the headers and then nothing
"""
import argparse
import http.server
import os
import ssl
import sys
import threading
import time

args = None
seen = set()
lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *a, **kw):
        super().__init__(*a, directory=args.root, **kw)

    def log_message(self, fmt, *a):
        sys.stderr.write("http: " + (fmt % a) + "\n")

    def do_GET(self):
        path = self.path.split("?")[0]
        for desc in args.redirect:
            name, _, url = desc.partition("=")
            if path == "/" + name:
                self.send_response(302)
                self.send_header("Location", url)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        if args.fail_once:
            with lock:
                first = path not in seen
                seen.add(path)
            if first:
                self.send_error(404)
                return
        name = os.path.basename(path)
        if name in args.stall:
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
            return
        if name in args.truncate:
            data = open(os.path.join(args.root, path.lstrip("/")), "rb").read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("root")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--fail-once", action="store_true")
    p.add_argument("--truncate", action="append", default=[])
    p.add_argument("--redirect", action="append", default=[])
    p.add_argument("--stall", action="append", default=[])
    args = p.parse_args()
    http.server.ThreadingHTTPServer.daemon_threads = True
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if args.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
