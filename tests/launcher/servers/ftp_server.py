#!/usr/bin/env python3
"""Local FTP server for the launcher tests: ROOT read-only for anonymous on 127.0.0.1 at a free
port; prints "PORT <n>" once listening. With --password, only that anonymous password is taken; with
--short NAME, the size query of that file answers 100 bytes more than the file holds."""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer, AuthenticationFailed
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("root")
    p.add_argument("--password")
    p.add_argument("--short")
    args = p.parse_args()

    class Authorizer(DummyAuthorizer):
        def validate_authentication(self, username, password, handler):
            if args.password is not None and password != args.password:
                raise AuthenticationFailed("wrong password")
            return super().validate_authentication(username, password, handler)

    authorizer = Authorizer()
    authorizer.add_anonymous(args.root)
    class Handler(FTPHandler):
        def ftp_SIZE(self, path):
            if args.short is not None and path.endswith("/" + args.short):
                import os
                self.respond("213 %d" % (os.path.getsize(path) + 100))
                return
            return super().ftp_SIZE(path)

    handler = Handler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.05
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
