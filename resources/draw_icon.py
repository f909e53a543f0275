#!/usr/bin/env python3
"""Draws icon 100: a short coil of glowing particles on a transparent ground,
coloured by depth as the saver's ChromaDepth mode does (red near, blue-violet
far). Writes one RGBA PNG per side given, and with the word `svg` the same
picture as a scalable SVG, e.g. `draw_icon.py 16 22 24 32 48 64 128 256 svg`.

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


def spot_radius(depth):
    """A particle's radius in unit coordinates: nearer ones are larger."""
    return 0.075 * (1.15 - 0.35 * depth)


def spot(colour, d):
    """The colour and opacity of a glowing spot at the fraction d (0 to 1) of
    its radius from its centre: whiter and more opaque towards the centre."""
    a = (1 - d * d) ** 1.5
    glow = 1 - d
    return tuple(c + (255 - c) * glow * 0.6 for c in colour), a


def far_first(points):
    """Far particles first so nearer ones cover them."""
    return sorted(points, key=lambda p: -p[2])


def render(side):
    big = side * SUPERSAMPLE
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * big for _ in range(big)]
    for (px, py, depth) in far_first(particles()):
        cx, cy = px * big, py * big
        colour = depth_colour(depth)
        size = spot_radius(depth) * big
        x0, x1 = max(0, int(cx - size) - 1), min(big, int(cx + size) + 2)
        y0, y1 = max(0, int(cy - size) - 1), min(big, int(cy + size) + 2)
        for y in range(y0, y1):
            row = pixels[y]
            for x in range(x0, x1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / size
                if d >= 1:
                    continue
                (cr, cg, cb), a = spot(colour, d)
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


SVG_SIDE = 256
SVG_STOPS = 16


def svg_text():
    """Each particle is a circle filled with a radial gradient that samples
    the spot at SVG_STOPS radii, drawn far first as the PNGs are."""
    gradients, circles = [], []
    for k, (px, py, depth) in enumerate(far_first(particles())):
        colour = depth_colour(depth)
        stops = []
        for i in range(SVG_STOPS + 1):
            d = i / SVG_STOPS
            (r, g, b), a = spot(colour, d)
            stops.append(f'<stop offset="{d:.4g}" stop-color="#{round(r):02x}{round(g):02x}{round(b):02x}"'
                         f' stop-opacity="{a:.4f}"/>')
        gradients.append(f'<radialGradient id="p{k}">{"".join(stops)}</radialGradient>')
        circles.append(f'<circle cx="{px * SVG_SIDE:.3f}" cy="{py * SVG_SIDE:.3f}"'
                       f' r="{spot_radius(depth) * SVG_SIDE:.3f}" fill="url(#p{k})"/>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{SVG_SIDE}" height="{SVG_SIDE}"'
            f' viewBox="0 0 {SVG_SIDE} {SVG_SIDE}">\n'
            f'<defs>\n' + "\n".join(gradients) + '\n</defs>\n' + "\n".join(circles) + '\n</svg>\n')


def main():
    for arg in sys.argv[1:] or ["32", "64"]:
        if arg == "svg":
            with open("icon100.svg", "w") as f:
                f.write(svg_text())
            continue
        side = int(arg)
        with open(f"icon100-{side}.png", "wb") as f:
            f.write(png_bytes(side, render(side)))


if __name__ == "__main__":
    main()
