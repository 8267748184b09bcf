#!/usr/bin/python3
"""A recorder-like FTP server on 127.0.0.1 for the tests (pyftpdlib).

Logs every command it receives (PASS without its argument) to --log, checks the anonymous
password, and can refuse a RETR, cut a transfer short, send a file as a trickle or stay silent;
it can also greet with a refusal, refuse every LIST, end a RETR half way with a 426 reply, or drop
the whole connection half way through a RETR.
Names are bytes: a command's bytes that are not UTF-8 reach the file system (and the log) as
they came. Prints "PORT <n>" once it listens on a free port.
"""
import argparse
import os
import socket
import sys
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib import handlers
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--password", default="")
    ap.add_argument("--user", action="append", default=[], help="name:password")
    ap.add_argument("--log", required=True)
    ap.add_argument("--refuse", action="append", default=[])
    ap.add_argument("--cut", action="append", default=[])
    ap.add_argument("--trickle", action="append", default=[], help="a name sent at --rate bytes a second")
    ap.add_argument("--rate", type=int, default=100)
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--host", default="127.0.0.1", help="a loopback address to listen on")
    ap.add_argument("--port", type=int, default=0, help="0: a free port")
    ap.add_argument("--listing", help="a file whose bytes answer every LIST")
    ap.add_argument("--greeting", help="a reply line sent instead of the 220 greeting (then the server closes)")
    ap.add_argument("--list-reply", help="a reply line that answers every LIST")
    ap.add_argument("--abort", action="append", default=[], help="a name sent half, then 426")
    ap.add_argument("--drop", action="append", default=[], help="a name sent half, then both connections closed")
    ap.add_argument("--abort-early", action="append", default=[], help="a name answered 426 before any data")
    args = ap.parse_args()

    log = open(args.log, "a", buffering=1, encoding="utf-8", errors="surrogateescape")
    if not args.host.startswith("127."):
        sys.exit("loopback addresses only")

    if args.silent:
        # Accepts connections and never answers: a recorder that hangs.
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((args.host, args.port))
        s.listen(16)
        print("PORT %d" % s.getsockname()[1], flush=True)
        held = []
        while True:
            c, _ = s.accept()
            log.write("CONNECT\n")
            held.append(c)

    class Authorizer(DummyAuthorizer):
        def validate_authentication(self, username, password, handler):
            if username == "anonymous":
                if password != args.password:
                    raise AuthenticationFailed("Authentication failed.")
                return
            DummyAuthorizer.validate_authentication(self, username, password, handler)

    auth = Authorizer()
    auth.add_anonymous(args.root, perm="elradfmwMT")
    for u in args.user:
        name, pw = u.split(":", 1)
        auth.add_user(name, pw, args.root, perm="elradfmwMT")

    refuse = set(args.refuse)
    cut = set(args.cut)
    trickle = set(args.trickle)
    abort = set(args.abort)
    drop = set(args.drop)
    abort_early = set(args.abort_early)

    class Faults:
        def handle_close(self):
            # A transfer ended on purpose half way: a 426 reply, or no reply and no connection.
            fault = getattr(self.cmd_channel, "fault", None)
            if fault is None or self._closed:
                return super().handle_close()
            self.cmd_channel.fault = None
            if fault == "abort":
                self.transfer_finished = False
                self._resp = ("426 Connection closed; transfer aborted.", lambda *a: None)
                self.close()
                return
            self._resp = None
            cmd = self.cmd_channel
            self.close()
            cmd.close()

    class FaultDTP(Faults, DTPHandler):
        pass

    class TrickleDTP(Faults, ThrottledDTPHandler):
        # Only the named files are throttled; the rest go at full speed.
        write_limit = args.rate

        def send(self, data):
            fo = getattr(self, "file_obj", None)
            if fo is not None and os.path.basename(getattr(fo, "name", "")) in trickle:
                return ThrottledDTPHandler.send(self, data)
            return DTPHandler.send(self, data)

    class Handler(FTPHandler):
        use_gmt_times = False
        # Names are bytes on the wire; keep them as they come.
        encoding = "utf-8"
        unicode_errors = "surrogateescape"

        def push(self, s):
            # Replies name paths as their bytes too.
            handlers.asynchat.async_chat.push(self, s.encode("utf8", "surrogateescape"))

        def pre_process_command(self, line, cmd, arg):
            if cmd == "PASS":
                log.write("PASS\n")
            else:
                log.write(("%s %s" % (cmd, arg)).rstrip() + "\n")
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        fault = None

        def handle(self):
            if args.greeting:
                self.respond(args.greeting)
                self.close_when_done()
                return
            return FTPHandler.handle(self)

        def ftp_LIST(self, path):
            if args.list_reply:
                self.respond(args.list_reply)
                return
            if args.listing:
                with open(args.listing, "rb") as f:
                    data = f.read()
                self.push_dtp_data(data, isproducer=False, cmd="LIST")
                return path
            return FTPHandler.ftp_LIST(self, path)

        def ftp_RETR(self, file):
            name = os.path.basename(file)
            if name in refuse:
                self.respond("550 Refused by the test server.")
                return
            if name in abort_early:
                self.respond("426 Connection closed; transfer aborted.")
                return
            if name in cut or name in abort or name in drop:
                with open(file, "rb") as f:
                    data = f.read()
                self.fault = "abort" if name in abort else "drop" if name in drop else None
                self.push_dtp_data(data[: len(data) // 2], isproducer=False, cmd="RETR")
                return
            return FTPHandler.ftp_RETR(self, file)

    Handler.dtp_handler = TrickleDTP if trickle else FaultDTP
    Handler.authorizer = auth
    Handler.banner = "recorder ready"
    Handler.auth_failed_timeout = 0.1
    server = FTPServer((args.host, args.port), Handler)
    server.max_cons = 64
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
