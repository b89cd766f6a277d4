#!/usr/bin/env python3
# Writes known-message.bin, a flattened message built from the documented format alone (not by
# the platform's code), which FlattenTest reads on every host: little-endian numbers throughout.
import struct
import sys
import zlib


def code(text):
    return struct.unpack(">I", text.encode())[0]


def message(what, fields):
    body = b""
    for name, type_name, fixed, items in fields:
        body += struct.pack("<IBB", code(type_name), 1 if fixed else 0, len(name)) + name.encode()
        body += struct.pack("<I", len(items))
        if fixed:
            body += struct.pack("<I", len(items[0])) + b"".join(items)
        else:
            body += b"".join(struct.pack("<I", len(item)) + item for item in items)
    size = 20 + len(body) + 4
    flat = b"\x89NMS" + struct.pack("<HHIII", 1, 0, size, code(what), len(fields)) + body
    return flat + struct.pack("<I", zlib.crc32(flat))


nested = message("vers", [("vers", "LONG", True, [struct.pack("<i", 200)])])
known = message("Test", [
    ("int16", "SHRT", True, [struct.pack("<h", 0x0102)]),
    ("int32", "LONG", True, [struct.pack("<i", 0x01020304), struct.pack("<i", -2)]),
    ("int64", "LLNG", True, [struct.pack("<q", 0x0102030405060708)]),
    ("float", "FLOT", True, [struct.pack("<f", 1.5)]),
    ("double", "DBLE", True, [struct.pack("<d", -0.25)]),
    ("point", "BPNT", True, [struct.pack("<ff", 1.0, 2.0)]),
    ("rect", "RECT", True, [struct.pack("<ffff", 1.0, 2.0, 3.0, 4.0)]),
    ("bool", "BOOL", True, [b"\x01"]),
    ("string", "CSTR", False, [b"hello\0"]),
    ("message", "MSGG", False, [nested]),
])
sys.stdout.buffer.write(known)
