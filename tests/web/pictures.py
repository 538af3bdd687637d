"""Reading the reference pictures (PNG files, read with PIL) and
the canvas of the page, both as SHA-256 hashes of their RGB bytes, so that pictures compare exactly."""

import hashlib

from PIL import Image


def png_rgb(path):
    """The width, height and RGB bytes (row by row) of a PNG file."""
    with Image.open(path) as picture:
        rgb = picture.convert("RGB")
        return rgb.width, rgb.height, rgb.tobytes()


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
