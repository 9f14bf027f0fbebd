#!/usr/bin/python3
"""A mail server for the tests, on one address and port, reporting what it sees as JSON lines on
stdout: {"event": "ready", "port": P} first, then one line per connection, login, MAIL FROM and
received message. A received message is parsed with Python's email package and reported with its
headers, parts (decoded bytes in base64) and the length of its longest raw line.

Modes (aiosmtpd unless said):
  plain       no TLS, no AUTH
  login       AUTH LOGIN and PLAIN offered on the plain connection
  starttls    STARTTLS offered; AUTH (LOGIN, PLAIN) only inside TLS
  plainonly   only AUTH PLAIN offered, on the plain connection
  holdquit    as plain, but a QUIT after a delivered message is reported ({"event": "quit"}) and
              answered only once a line comes on stdin: the client's transfer runs until then
  greetstall  (raw socket) greets, then never answers
  datastall   (raw socket) takes EHLO to DATA, then stops reading until a line "drain" comes on
              stdin; then reads to the end and reports {"event": "drained", "delivered": ...}
  endstall    (raw socket) reads the whole message, never answers its end
Options: --refuse ADDRESS (RCPT refused with 550), --login/--password (the account the server
accepts; any other login is refused with 535), --cert/--key (the server's certificate).
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import socket
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def report(**event):
    sys.stdout.write(json.dumps(event) + "\n")
    sys.stdout.flush()


def b64(data):
    return base64.b64encode(data).decode("ascii")


def parse(content):
    message = email.message_from_bytes(content, policy=email.policy.default)
    parts = []
    for part in (message.walk() if message.is_multipart() else [message]):
        if part.is_multipart():
            continue
        parts.append({
            "type": part.get_content_type(),
            "charset": part.get_content_charset() or "",
            "encoding": part.get("Content-Transfer-Encoding", ""),
            "filename": part.get_filename() or "",
            "payload": b64(part.get_payload(decode=True) or b""),
        })
    return {
        "headers": [[name, str(value)] for name, value in message.items()],
        "raw_headers": [[name, value] for name, value in message.raw_items()],
        "content_type": message.get_content_type(),
        "parts": parts,
        "longest_line": max(len(line) for line in content.split(b"\r\n")),
    }


class Handler:
    def __init__(self, refuse):
        self.refuse = refuse

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address == self.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_MAIL(self, server, session, envelope, address, options):
        report(event="mail", sender=address, tls=session.ssl is not None)
        envelope.mail_from = address
        envelope.mail_options.extend(options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        report(event="message", sender=envelope.mail_from, recipients=envelope.rcpt_tos,
               tls=session.ssl is not None,
               login=session.auth_data.decode() if session.authenticated else None,
               raw=b64(envelope.original_content), parsed=parse(envelope.original_content))
        server.delivered = True
        return "250 2.0.0 Queued"


class Authenticator:
    def __init__(self, login, password):
        self.login, self.password = login, password

    def __call__(self, server, session, envelope, mechanism, auth_data):
        accepted = (isinstance(auth_data, LoginPassword)
                    and auth_data.login.decode() == self.login
                    and auth_data.password.decode() == self.password)
        report(event="auth", mechanism=mechanism, login=auth_data.login.decode(),
               accepted=accepted, tls=session.ssl is not None)
        # A refusal is answered by the server (535), not by this callback.
        return AuthResult(success=accepted, handled=accepted, auth_data=auth_data.login)


class CountingSMTP(SMTP):
    def connection_made(self, transport):
        report(event="connection")
        super().connection_made(transport)

    hold_quit = False
    delivered = False  # a message came on this connection

    async def smtp_QUIT(self, arg):
        if self.hold_quit and self.delivered:
            report(event="quit")
            await asyncio.get_running_loop().run_in_executor(None, sys.stdin.readline)
        await super().smtp_QUIT(arg)


def serve_aiosmtpd(options, listener):
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    context = None
    if options.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(options.cert, options.key)
    settings = dict(hostname="mail.test", authenticator=Authenticator(options.login, options.password))
    if options.mode == "starttls":
        settings.update(tls_context=context)
    elif options.mode in ("login", "plainonly"):
        settings.update(auth_require_tls=False)
        if options.mode == "plainonly":
            settings.update(auth_exclude_mechanism=["LOGIN"])
    handler = Handler(options.refuse)
    CountingSMTP.hold_quit = options.mode == "holdquit"
    server = loop.run_until_complete(
        loop.create_server(lambda: CountingSMTP(handler, loop=loop, **settings), sock=listener))
    report(event="ready", port=listener.getsockname()[1])
    loop.run_forever()


def read_line(connection):
    line = b""
    while not line.endswith(b"\r\n"):
        piece = connection.recv(1)
        if not piece:
            return None
        line += piece
    return line


def serve_raw(options, listener):
    report(event="ready", port=listener.getsockname()[1])
    while True:
        connection, _ = listener.accept()
        report(event="connection")
        connection.sendall(b"220 mail.test ESMTP\r\n")
        if options.mode == "greetstall":
            threading.Event().wait()
        replies = {b"EHLO": b"250 mail.test\r\n", b"HELO": b"250 mail.test\r\n", b"MAIL": b"250 OK\r\n",
                   b"RCPT": b"250 OK\r\n", b"NOOP": b"250 OK\r\n", b"QUIT": b"221 Bye\r\n",
                   b"RSET": b"250 OK\r\n"}
        while True:
            line = read_line(connection)
            if line is None:
                break
            command = line.split()[0].upper() if line.split() else b""
            if command == b"DATA":
                connection.sendall(b"354 End data with <CR><LF>.<CR><LF>\r\n")
                if options.mode == "datastall":
                    report(event="data-started")
                    sys.stdin.readline()
                    received = b""
                    while True:
                        piece = connection.recv(65536)
                        if not piece:
                            break
                        received += piece
                    report(event="drained", delivered=b"\r\n.\r\n" in received)
                    break
                received = b""
                while not received.endswith(b"\r\n.\r\n"):
                    piece = connection.recv(65536)
                    if not piece:
                        break
                    received += piece
                report(event="data-ended")
                threading.Event().wait()
            if command == b"MAIL":
                report(event="mail", sender=line.decode(errors="replace").strip(), tls=False)
            connection.sendall(replies.get(command, b"502 Unknown\r\n"))
            if command == b"QUIT":
                break
        connection.close()


def main():
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--mode", default="plain")
    parser.add_argument("--refuse", default="")
    parser.add_argument("--login", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    options = parser.parse_args()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if options.mode == "datastall":
        # A small window, so that a large message fills it and the sender blocks in the data.
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    listener.bind((options.host, options.port))
    listener.listen(8)
    if options.mode in ("greetstall", "datastall", "endstall"):
        serve_raw(options, listener)
    else:
        serve_aiosmtpd(options, listener)


if __name__ == "__main__":
    main()
