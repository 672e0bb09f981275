"""Writes RGBA PNG files from a pixel function, for the Python picture generators in this folder."""

import struct
import zlib


def png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) for x, y in 0..1 from the top left."""
    rows = bytearray()
    for j in range(height):
        rows.append(0)
        for i in range(width):
            rows.extend(pixel((i + 0.5) / width, (j + 0.5) / height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
