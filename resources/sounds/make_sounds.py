#!/usr/bin/env python3
"""Writes the interface sounds as 16-bit mono WAV files next to this script.

focus.wav  - the short bright blip at the last second of the self-timer
timer3.wav - the tick of each second of the self-timer countdown

Run again after changing a sound: python3 resources/sounds/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 44100


def tone(frequencies, seconds, attack=0.004, decay=12.0, level=0.7):
    """A sum of sine partials with a short linear attack and an exponential fall."""
    samples = []
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-decay * t)
        value = sum(amplitude * math.sin(2 * math.pi * frequency * t) for frequency, amplitude in frequencies)
        samples.append(level * envelope * value)
    # Fade the last 5 ms to silence so the sound ends without a click.
    fade = int(RATE * 0.005)
    for i in range(fade):
        samples[count - fade + i] *= 1.0 - (i + 1) / fade
    return samples


def write(name, samples):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        scale = 32767 * min(1.0, 0.9 / peak)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * scale))) for s in samples))


write("focus.wav", tone([(1568.0, 0.7), (3136.0, 0.3)], 0.18, decay=18.0))
write("timer3.wav", tone([(880.0, 0.8), (1760.0, 0.2)], 0.12, decay=30.0))
