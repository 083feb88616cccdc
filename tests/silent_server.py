#!/usr/bin/env python3
"""A server that takes every connection and never says a word: a hung X
server or D-Bus daemon, as a client meets it. Listens on a Unix socket's
path, or on a loopback TCP port (0: any free one, printed); runs until
killed.

    silent_server.py unix PATH | tcp PORT"""

import os
import socket
import sys

kind, where = sys.argv[1], sys.argv[2]
if kind == "unix":
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(where)
else:
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", int(where)))
server.listen(16)
print(server.getsockname()[1] if kind == "tcp" else where, flush=True)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)  # kept open, never read from or written to
