#!/usr/bin/env python3
"""Draws icon 100: a short coil of glowing particles on a transparent ground,
coloured by depth as the saver's ChromaDepth mode does (red near, blue-violet
far). Writes one RGBA PNG per side given, e.g. `draw_icon.py 32 64`.

The images are committed; run this again only to change the picture."""
import math
import struct
import sys
import zlib

SUPERSAMPLE = 4


def depth_colour(depth):
    """Red at depth 0 (near) through yellow, green and cyan to blue-violet at 1."""
    hue = 270.0 * depth
    sector = hue / 60.0
    i = int(sector) % 6
    f = sector - int(sector)
    rgb = [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i]
    return tuple(int(round(255 * c)) for c in rgb)


def particles():
    """Points of a coil wound around a diagonal axis, in unit coordinates,
    with a depth from 0 (near) to 1 (far)."""
    out = []
    count = 44
    turns = 3.0
    for k in range(count):
        t = k / (count - 1)
        ax, ay = 0.18 + 0.64 * t, 0.80 - 0.60 * t  # the axis, lower left to upper right
        phase = 2 * math.pi * turns * t
        radius = 0.17
        # Across the axis (perpendicular in the picture) and towards the viewer.
        nx, ny = 0.60 / 0.877, 0.64 / 0.877
        across = radius * math.sin(phase)
        toward = math.cos(phase)
        out.append((ax + nx * across, ay + ny * across, (1 - toward) / 2))
    return out


def render(side):
    big = side * SUPERSAMPLE
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * big for _ in range(big)]
    spot = 0.075 * big
    # Far particles first so nearer ones cover them.
    for (px, py, depth) in sorted(particles(), key=lambda p: -p[2]):
        cx, cy = px * big, py * big
        r, g, b = depth_colour(depth)
        size = spot * (1.15 - 0.35 * depth)
        x0, x1 = max(0, int(cx - size) - 1), min(big, int(cx + size) + 2)
        y0, y1 = max(0, int(cy - size) - 1), min(big, int(cy + size) + 2)
        for y in range(y0, y1):
            row = pixels[y]
            for x in range(x0, x1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / size
                if d >= 1:
                    continue
                a = (1 - d * d) ** 1.5  # a soft glowing spot
                glow = 1 - d  # whiter at the centre
                cr = r + (255 - r) * glow * 0.6
                cg = g + (255 - g) * glow * 0.6
                cb = b + (255 - b) * glow * 0.6
                dr, dg, db, da = row[x]
                oa = a + da * (1 - a)
                if oa > 0:
                    row[x] = ((cr * a + dr * da * (1 - a)) / oa,
                              (cg * a + dg * da * (1 - a)) / oa,
                              (cb * a + db * da * (1 - a)) / oa, oa)
    # Box-filter down to the icon's side, weighting colour by coverage.
    rows = []
    for y in range(side):
        row = bytearray()
        for x in range(side):
            sr = sg = sb = sa = 0.0
            for yy in range(y * SUPERSAMPLE, (y + 1) * SUPERSAMPLE):
                for xx in range(x * SUPERSAMPLE, (x + 1) * SUPERSAMPLE):
                    r, g, b, a = pixels[yy][xx]
                    sr += r * a
                    sg += g * a
                    sb += b * a
                    sa += a
            n = SUPERSAMPLE * SUPERSAMPLE
            if sa > 0:
                row += bytes((int(round(sr / sa)), int(round(sg / sa)), int(round(sb / sa)),
                              int(round(255 * sa / n))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png_bytes(side, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    for arg in sys.argv[1:] or ["32", "64"]:
        side = int(arg)
        with open(f"icon100-{side}.png", "wb") as f:
            f.write(png_bytes(side, render(side)))


if __name__ == "__main__":
    main()
