#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz corpora (fuzz/corpus/<target>/seed-*): small
PNGs of every colour type and depth the loader handles (palette, grey, 16-bit, interlaced,
truncated), WAV files of each sample format, typed texts and dispatcher scripts. The seeds are
committed; run this again only to change them."""
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, palette=None, trns=None, interlace=0):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))
    if palette:
        out += chunk(b"PLTE", palette)
    if trns:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(rows))
    out += chunk(b"IEND", b"")
    return out


def plain_rows(width, height, bytes_per_pixel, pick):
    rows = b""
    for y in range(height):
        rows += b"\x00" + bytes(pick(x, y, i) for x in range(width) for i in range(bytes_per_pixel))
    return rows


def adam7_rows(width, height, bytes_per_pixel, pick):
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    rows = b""
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, width, dx))
        for y in range(y0, height, dy):
            if xs:
                rows += b"\x00" + bytes(pick(x, y, i) for x in xs for i in range(bytes_per_pixel))
    return rows


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def pngs():
    grad = lambda x, y, i: (x * 16 + y * 4 + i * 50) & 0xFF
    write("png", "rgba.png", png(8, 8, 8, 6, plain_rows(8, 8, 4, grad)))
    write("png", "rgb.png", png(5, 3, 8, 2, plain_rows(5, 3, 3, grad)))
    palette = bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    write("png", "palette.png",
          png(4, 4, 8, 3, plain_rows(4, 4, 1, lambda x, y, i: (x + y) % 3), palette=palette))
    write("png", "palette-trns.png",
          png(4, 4, 8, 3, plain_rows(4, 4, 1, lambda x, y, i: (x + y) % 3), palette=palette,
              trns=bytes([0, 128])))
    write("png", "grey.png", png(6, 2, 8, 0, plain_rows(6, 2, 1, grad)))
    # One-bit grey: eight pixels per byte.
    write("png", "grey-1bit.png", png(16, 2, 1, 0, b"\x00\xa5\x5a\x00\xff\x00"))
    write("png", "grey-alpha.png", png(3, 3, 8, 4, plain_rows(3, 3, 2, grad)))
    write("png", "rgba-16bit.png", png(3, 2, 16, 6, plain_rows(3, 2, 8, grad)))
    write("png", "interlaced.png", png(9, 9, 8, 6, adam7_rows(9, 9, 4, grad), interlace=1))
    whole = png(8, 8, 8, 6, plain_rows(8, 8, 4, grad))
    write("png", "truncated.png", whole[: len(whole) // 2])
    write("png", "bad-crc.png", whole[:20] + bytes([whole[20] ^ 0xFF]) + whole[21:])


def wav(fmt_tag, channels, rate, bits, frames, extensible=False):
    block = channels * bits // 8
    rng = random.Random(frames * 7 + bits)
    data = bytes(rng.randrange(256) for _ in range(frames * block))
    if extensible:
        fmt = struct.pack("<HHIIHHHHIH14s", 0xFFFE, channels, rate, rate * block, block, bits, 22,
                          bits, 3, fmt_tag,
                          b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71")
    else:
        fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wavs():
    write("wav", "pcm16-stereo.wav", wav(1, 2, 44100, 16, 40))
    write("wav", "pcm24-mono.wav", wav(1, 1, 48000, 24, 30))
    write("wav", "float-stereo.wav", wav(3, 2, 96000, 32, 20))
    write("wav", "extensible-pcm16.wav", wav(1, 2, 44100, 16, 10, extensible=True))
    whole = wav(1, 2, 44100, 16, 40)
    write("wav", "truncated.wav", whole[: len(whole) - 37])
    write("wav", "header-only.wav", whole[:44])
    write("wav", "not-riff.wav", b"RIFX" + whole[4:])


def texts():
    rates = [44100, 48000, 96000, 22050, 150, 50]
    samples = ["12.5", "441", "-3", "1e9", "nan", "  7", "abc", "0x1F", "10.0001", "", "308.999",
               "\xff\xfe", "9" * 300, "-0", "inf"]
    for i, text in enumerate(samples):
        rate = rates[i % len(rates)]
        write("text", "%02d" % i, struct.pack("<I", rate) + text.encode("latin-1"))


def scripts():
    rng = random.Random(1)
    for i in range(12):
        size = rng.choice([16, 64, 256, 1024, 4096])
        write("dispatcher", "%02d" % i, bytes(rng.randrange(256) for _ in range(size)))


if __name__ == "__main__":
    pngs()
    wavs()
    texts()
    scripts()
