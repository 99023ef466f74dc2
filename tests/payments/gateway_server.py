#!/usr/bin/env python3
"""A stand-in for the card gateway, over HTTPS on 127.0.0.1, for the tests.

    gateway_server.py CERT KEY LOG

Listens on a free port and prints it on the first line of stdout. Every
request is written to LOG before it is answered (see write_request), and the
answer is chosen by the card number posted (x_card_num, see REPLIES): an
approval unless the number asks for something else. A void, a credit and a
status request are answered by their transaction id (x_trans_id, see
BY_TRANSACTION): one transaction has settled, so its void is refused and only
a credit gives its money back.

The server ends when its stdin closes (the test that started it is gone),
on SIGTERM, or after MAX_LIFETIME seconds, whichever comes first, so that it
never outlives the test.
"""

import http.server
import os
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

MAX_LIFETIME = int(os.environ.get("GATEWAY_SERVER_LIFETIME", "120"))
SLOW_SECONDS = 5


def fields(*values):
    """A reply line of at least 15 fields, the given ones first."""
    values = list(values) + [""] * (15 - len(values))
    return "|".join(values)


APPROVED = fields("1", "1", "1", "This transaction has been approved.", "AUTHCODE", "Y",
                  "2149186775", "", "", "", "", "", "", "P", "2") + "|"
REPLIES = {
    "4000000000000002": ("reply", fields("2", "1", "2", "This transaction has been declined.",
                                         "000000", "N", "2149186776", "", "", "", "", "", "",
                                         "N", "")),
    "4000000000000010": ("reply", fields("4", "1", "252",
                                         "Your order has been received. Thank you for your "
                                         "business!", "HLD123", "Y", "2149186777")),
    "4000000000000028": ("reply", "3"),
    "4000000000000036": ("reply", "<html><body>Service Unavailable</body></html>"),
    "4000000000000044": ("slow", APPROVED),
    "4000000000000051": ("status", "500"),
    # A redirect whose body looks like an approval: it must not be taken as one.
    "4000000000000069": ("redirect", APPROVED),
    "4000000000000077": ("reply", fields("1", "1", "1", "This transaction has been approved.",
                                         "AUTHNO", "Y", "")),
}

SETTLED = "2149186790"
SETTLED_NO_CREDIT = "2149186792"
NOT_FOUND = "2149186799"
SETTLED_REFUSAL = ("reply", fields("3", "2", "311", "This transaction has settled and cannot be "
                                   "voided; refund it by a credit instead.", "", "P", "0"))
NOT_FOUND_REFUSAL = ("reply", fields("3", "2", "16", "The transaction cannot be found.", "", "P",
                                     "0"))
BY_TRANSACTION = {
    ("VOID", SETTLED): SETTLED_REFUSAL,
    ("VOID", SETTLED_NO_CREDIT): SETTLED_REFUSAL,
    ("VOID", NOT_FOUND): NOT_FOUND_REFUSAL,
    ("CREDIT", SETTLED): ("reply", fields("1", "1", "1", "This transaction has been approved.", "",
                                          "P", "2149186791")),
    ("CREDIT", SETTLED_NO_CREDIT): ("reply", fields(
        "3", "2", "54", "The referenced transaction does not meet the criteria for issuing a "
        "credit.", "", "P", "0")),
    ("STATUS", "2149186777"): ("reply", fields("1", "1", "1", "This transaction has been approved.",
                                               "HLD123", "Y", "2149186777")),
    ("STATUS", "2149186778"): ("reply", fields("4", "1", "252", "The transaction is still under "
                                               "review.", "HLD124", "Y", "2149186778")),
    ("STATUS", "2149186779"): ("reply", fields("2", "1", "253", "The transaction was declined "
                                               "after review.", "", "N", "2149186779")),
    ("STATUS", NOT_FOUND): NOT_FOUND_REFUSAL,
}


def choose_reply(form):
    """The answer to a request: by its type and transaction for a void, a
    credit or a status request, by its card number otherwise."""
    kind = form.get("x_type", "")
    if kind in ("VOID", "CREDIT", "STATUS"):
        transaction = form.get("x_trans_id", "")
        approved = fields("1", "1", "1", "This transaction has been approved.", "", "P",
                          transaction)
        return BY_TRANSACTION.get((kind, transaction), ("reply", approved))
    return REPLIES.get(form.get("x_card_num", ""), ("reply", APPROVED))

log_lock = threading.Lock()


def write_request(log, handler, body):
    """Appends one request to the log: a line "method target", then
    "content-type=...", "body=...", one "name=value" line per decoded field,
    and a line "." that ends the request."""
    lines = [handler.command + " " + handler.path,
             "content-type=" + (handler.headers.get("Content-Type") or ""),
             "body=" + body]
    for name, value in urllib.parse.parse_qsl(body, keep_blank_values=True):
        lines.append(name + "=" + value)
    lines.append(".")
    with log_lock, open(log, "a", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    timeout = 10  # a connection that stalls ends

    def log_message(self, *args):
        pass

    def answer(self, status, text, location=None):
        data = text.encode("utf-8")
        self.send_response(status)
        if location:
            self.send_header("Location", location)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        write_request(self.server.log, self, body)
        kind, value = choose_reply(dict(urllib.parse.parse_qsl(body, keep_blank_values=True)))
        if kind == "slow":
            time.sleep(SLOW_SECONDS)
        if kind == "status":
            self.answer(int(value), "Internal Server Error")
        elif kind == "redirect":
            self.answer(302, value, "https://" + self.headers.get("Host", "") + "/moved")
        else:
            self.answer(200, value)

    do_POST = handle_any
    do_GET = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def get_request(self):
        # The handshake happens in the request's thread, so that a client
        # that never finishes it cannot hold up the others.
        sock, address = self.socket.accept()
        return self.context.wrap_socket(sock, server_side=True,
                                        do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        pass  # a client that refused the certificate or gave up waiting


def end_when_stdin_closes():
    try:
        while sys.stdin.buffer.read(4096):
            pass
    finally:
        os._exit(0)


def main():
    cert, key, log = sys.argv[1:4]
    server = Server(("127.0.0.1", 0), Handler)
    server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.context.load_cert_chain(cert, key)
    server.log = log
    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    threading.Timer(MAX_LIFETIME, lambda: os._exit(0)).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
