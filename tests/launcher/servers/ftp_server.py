#!/usr/bin/env python3
"""Local FTP server for the launcher tests: ROOT read-only for anonymous on 127.0.0.1 at a free
port; prints "PORT <n>" once listening. With --password, only that anonymous password is taken."""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer, AuthenticationFailed
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("root")
    p.add_argument("--password")
    args = p.parse_args()

    class Authorizer(DummyAuthorizer):
        def validate_authentication(self, username, password, handler):
            if args.password is not None and password != args.password:
                raise AuthenticationFailed("wrong password")
            return super().validate_authentication(username, password, handler)

    authorizer = Authorizer()
    authorizer.add_anonymous(args.root)
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.05
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
