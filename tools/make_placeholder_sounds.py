#!/usr/bin/env python3
"""Writes the placeholder sounds of the demo content (16-bit mono WAV). Run from anywhere; the output is
deterministic, so the committed files only change when this script does."""

import math
import pathlib
import struct
import wave

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
RATE = 44100


def blip(frequency, seconds, decay):
    """A sine tone that dies away, with a short fade-in so that it starts without a click."""
    frames = int(RATE * seconds)
    out = []
    for i in range(frames):
        t = i / RATE
        envelope = math.exp(-decay * t) * min(1.0, i / (RATE * 0.004))
        out.append(int(round(0.6 * 32767 * envelope * math.sin(2 * math.pi * frequency * t))))
    return out


def write(path, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    write(ASSETS / "sounds" / "demo" / "tap.wav", blip(880.0, 0.15, 25.0))


if __name__ == "__main__":
    main()
