"""Reading the reference pictures (8-bit RGB, RGBA or palette PNG files, as the tests write them) and
the canvas of the page, both as SHA-256 hashes of their RGB bytes, so that pictures compare exactly."""

import hashlib
import struct
import zlib


def png_rgb(path):
    """The width, height and RGB bytes (row by row) of a PNG file."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, chunks, palette = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 3, 6), (path, depth, colour, interlace)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw, stride = zlib.decompress(b"".join(chunks)), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if colour == 3:
        pixels = b"".join(palette[3 * i:3 * i + 3] for i in pixels)
    elif colour == 6:
        pixels = bytes(b for i, b in enumerate(pixels) if i % 4 != 3)
    return width, height, pixels


def png_hash(path):
    return hashlib.sha256(png_rgb(path)[2]).hexdigest()


# A script for the page: the SHA-256 of the canvas's RGB bytes, as hex.
CANVAS_HASH = """(async () => {
  const rgba = document.getElementById("canvas").getContext("2d").getImageData(0, 0, 640, 480).data;
  const rgb = new Uint8Array(640 * 480 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) { rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2]; }
  const digest = await crypto.subtle.digest("SHA-256", rgb);
  return Array.from(new Uint8Array(digest)).map(b => b.toString(16).padStart(2, "0")).join("");
})()"""

# A script for the page: the canvas pixel at (x, y) as RRGGBB.
def canvas_pixel(x, y):
    return """(() => {
  const d = document.getElementById("canvas").getContext("2d").getImageData(%d, %d, 1, 1).data;
  return [d[0], d[1], d[2]].map(v => v.toString(16).padStart(2, "0")).join("");
})()""" % (x, y)
