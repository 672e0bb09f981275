#!/usr/bin/env python3
"""Writes the placeholder sounds and music of the demo content (16-bit mono WAV). Run from anywhere; the
output is deterministic, so the committed files only change when this script does.

  assets/sounds/demo/tap.wav    the demo scene's tap
  assets/Sounds/ui/button.wav   the tap of a menu button (alias ui_button)
  assets/Sounds/ui/volume.wav   a step of the volume bars (alias ui_volume)
  assets/Sounds/ui/reward.wav   a reward window opening (alias ui_reward)
  assets/Sounds/ui/miss.wav     a blow that misses or is evaded in battle (alias ui_miss)
  assets/Sounds/battle/arrow_shot.wav   a bow loosing an arrow (alias battle_arrow_shot)
  assets/Sounds/battle/arrow_hit.wav    an arrow striking a creature (alias battle_arrow_hit)
  assets/Sounds/battle/victory.wav      the end-of-battle window opening (alias battle_victory)
  assets/Music/Title.wav        the menu theme, a seamless loop
  assets/Music/Theme.wav        the story theme, a seamless loop
  assets/Music/Battle.wav       the march of war, a seamless loop
  assets/Sounds/creatures/<kind>_death.wav   each creature kind's death cry (alias creature_<kind>_death)
"""

import math
import pathlib
import struct
import wave

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
RATE = 44100
MUSIC_RATE = 22050  # the loops are long; half the rate keeps the files small


def blip(frequency, seconds, decay, rate=RATE, level=0.6):
    """A sine tone that dies away, with a short fade-in so that it starts without a click."""
    frames = int(rate * seconds)
    out = []
    for i in range(frames):
        t = i / rate
        envelope = math.exp(-decay * t) * min(1.0, i / (rate * 0.004))
        out.append(int(round(level * 32767 * envelope * math.sin(2 * math.pi * frequency * t))))
    return out


def fade_out(samples, seconds, rate=RATE):
    """Brings the last `seconds` down to silence, so that a cut-off tail does not click."""
    n = min(len(samples), int(rate * seconds))
    for k in range(n):
        i = len(samples) - n + k
        samples[i] = int(round(samples[i] * (1 - (k + 1) / n)))
    return samples


def mix(a, b):
    out = [0] * max(len(a), len(b))
    for i, v in enumerate(a):
        out[i] += v
    for i, v in enumerate(b):
        out[i] += v
    return [max(-32767, min(32767, v)) for v in out]


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def loop(notes, beat, beats, rate, voice):
    """A loop of `beats` beats: each note (start beat, midi note, length in beats, level) is rendered by
    `voice` and added into a circular buffer, so tails that run past the end sound at the start and the loop
    joins without a seam."""
    length = int(round(beats * beat * rate))
    buffer = [0.0] * length
    for start, note, duration, level in notes:
        offset = int(round(start * beat * rate))
        for i, v in enumerate(voice(midi(note), duration * beat, rate)):
            buffer[(offset + i) % length] += level * v
    peak = max(1e-9, max(abs(v) for v in buffer))
    scale = 0.7 * 32767 / peak
    return [int(round(v * scale)) for v in buffer]


def pluck(frequency, seconds, rate):
    """A soft plucked tone: fundamental and two overtones, quick attack, decay over the note and a release."""
    frames = int(rate * (seconds + 0.6))
    out = []
    for i in range(frames):
        t = i / rate
        attack = min(1.0, t / 0.006)
        envelope = attack * math.exp(-3.5 * t)
        w = 2 * math.pi * frequency * t
        out.append(envelope * (math.sin(w) + 0.35 * math.sin(2 * w) + 0.12 * math.sin(3 * w)))
    return out


def pad(frequency, seconds, rate):
    """A slow swelling tone for the bass: rises, holds and falls within its note and a little after."""
    frames = int(rate * (seconds + 0.3))
    out = []
    for i in range(frames):
        t = i / rate
        envelope = min(1.0, t / 0.15) * max(0.0, min(1.0, (seconds + 0.3 - t) / 0.45))
        w = 2 * math.pi * frequency * t
        out.append(envelope * (math.sin(w) + 0.2 * math.sin(3 * w)))
    return out


def title_theme():
    """A minor, 100 beats a minute, four bars of four: an arpeggio over a slow bass."""
    chords = [(57, [69, 72, 76]), (53, [65, 69, 72]), (48, [67, 72, 76]), (52, [68, 71, 76])]
    notes = []
    for bar, (bass, tones) in enumerate(chords):
        start = bar * 4
        notes.append((start, bass, 3.8, 0.9))
        pattern = [tones[0], tones[1], tones[2], tones[1], tones[0] + 12, tones[2], tones[1], tones[2]]
        for step, note in enumerate(pattern):
            notes.append((start + step * 0.5, note, 0.5, 0.5))
    return loop(notes, 60 / 100, 16, MUSIC_RATE, lambda f, s, r: pluck(f, s, r) if f > 200 else pad(f, s, r))


def story_theme():
    """D major, 84 beats a minute, four bars of three: a waltz of bass and two chord tones with a melody."""
    bars = [(50, [66, 69], [74, 73, 71]), (55, [67, 71], [69, 71, 74]), (57, [67, 73], [76, 74, 73]),
            (50, [66, 69], [74, 69, 66])]
    notes = []
    for bar, (bass, chord, melody) in enumerate(bars):
        start = bar * 3
        notes.append((start, bass, 1.0, 0.9))
        for beat in (1, 2):
            for tone in chord:
                notes.append((start + beat, tone, 0.9, 0.3))
        for step, tone in enumerate(melody):
            notes.append((start + step, tone + 12, 1.0, 0.45))
    return loop(notes, 60 / 84, 12, MUSIC_RATE, lambda f, s, r: pad(f, s, r) if f < 200 else pluck(f, s, r))


def battle_theme():
    """E minor, 132 beats a minute, four bars of four: a driving bass in eighths under a rising call."""
    bars = [(40, [64, 67, 71, 67]), (36, [64, 67, 72, 67]), (38, [62, 66, 69, 74]), (35, [63, 66, 71, 75])]
    notes = []
    for bar, (bass, call) in enumerate(bars):
        start = bar * 4
        for step in range(8):
            notes.append((start + step * 0.5, bass + (12 if step % 4 == 3 else 0), 0.45, 0.7))
        for beat, tone in enumerate(call):
            notes.append((start + beat, tone + 12, 0.9, 0.4))
    return loop(notes, 60 / 132, 16, MUSIC_RATE, lambda f, s, r: pad(f, s, r) if f < 200 else pluck(f, s, r))


def reward_jingle():
    """Three rising notes of a major chord, the last one held and ringing out."""
    out = blip(midi(72), 0.12, 20.0, level=0.45) + blip(midi(76), 0.12, 20.0, level=0.45)
    return fade_out(out + blip(midi(79), 0.5, 6.0, level=0.45), 0.05)


def victory_fanfare():
    """A short call of the trumpets: two quick notes, a leap up a fourth and a held major chord."""
    call = blip(midi(67), 0.1, 18.0, level=0.4) + blip(midi(67), 0.1, 18.0, level=0.4) + blip(midi(72), 0.18, 12.0, level=0.4)
    chord = mix(mix(blip(midi(72), 0.8, 4.0, level=0.3), blip(midi(76), 0.8, 4.0, level=0.25)), blip(midi(79), 0.8, 4.0, level=0.25))
    return fade_out(call + chord, 0.08)


def noise(seconds, decay, seed, rate=RATE, level=0.5):
    """A burst of white noise that dies away, from a fixed linear congruential sequence (the same bytes on
    every run)."""
    frames = int(rate * seconds)
    state = seed
    out = []
    for i in range(frames):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        envelope = math.exp(-decay * i / rate) * min(1.0, i / (rate * 0.002))
        out.append(int(round(level * 32767 * envelope * white)))
    return out


def smooth(samples, passes):
    """A gentle low-pass: each pass averages every sample with its neighbours, dulling the noise."""
    for _ in range(passes):
        samples = [int(round((samples[max(0, i - 1)] + 2 * samples[i] + samples[min(len(samples) - 1, i + 1)]) / 4))
                   for i in range(len(samples))]
    return samples


def arrow_shot():
    """The string's twang (a falling tone) over the hiss of the arrow leaving."""
    frames = int(RATE * 0.28)
    twang = []
    for i in range(frames):
        t = i / RATE
        frequency = 180.0 + 140.0 * math.exp(-18 * t)
        envelope = math.exp(-11 * t) * min(1.0, i / (RATE * 0.002))
        twang.append(int(round(0.5 * 32767 * envelope * math.sin(2 * math.pi * frequency * t))))
    hiss = smooth(noise(0.22, 14.0, 7, level=0.25), 2)
    return fade_out(mix(twang, hiss), 0.02)


def arrow_hit():
    """A dull thud: a low knock and a short burst of dulled noise."""
    knock = blip(95.0, 0.2, 22.0, level=0.7)
    crack = smooth(noise(0.08, 45.0, 11, level=0.45), 4)
    return fade_out(mix(knock, crack), 0.015)


def miss_swish():
    """A soft rush of air that rises and fades: a blow that finds nothing."""
    rush = smooth(noise(0.22, 14.0, 7, level=0.45), 3)
    frames = len(rush)
    shaped = [int(round(v * min(1.0, i / (RATE * 0.05)))) for i, v in enumerate(rush)]
    return fade_out(mix(shaped, blip(520.0, 0.12, 30.0, level=0.12))[:frames], 0.03)


def write(path, samples, rate=RATE):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


# Each creature kind's death cry: a falling glide from its own pitch, lower and longer for the big ones.
CREATURE_DEATHS = [
    # (file name, start frequency, seconds)
    ("archer", 660.0, 0.45),
    ("archer_bandit", 620.0, 0.45),
    ("bandit", 520.0, 0.5),
    ("crossbowman", 600.0, 0.5),
    ("footman", 440.0, 0.5),
    ("healer", 740.0, 0.5),
    ("knight", 330.0, 0.6),
    ("orc", 220.0, 0.65),
    ("peasant", 587.0, 0.45),
    ("peon", 494.0, 0.45),
    ("scout", 698.0, 0.4),
    ("wolf", 880.0, 0.55),
    ("wulf_leader", 392.0, 0.7),
    ("priest", 780.0, 0.5),
    ("chieftain", 300.0, 0.65),
    ("howler", 830.0, 0.6),
    ("brute", 200.0, 0.7),
    ("skirmisher", 720.0, 0.4),
    ("trickster", 560.0, 0.4),
    ("herbalist", 640.0, 0.45),
    ("mystic", 470.0, 0.55),
    ("denmother", 415.0, 0.65),
    ("digger", 610.0, 0.45),
    ("shaman", 330.0, 0.6),
    ("gravecaller", 250.0, 0.7),
    ("warden", 370.0, 0.6),
    ("drummer", 523.0, 0.45),
    ("alchemist", 698.0, 0.5),
    ("houndmaster", 349.0, 0.6),
    ("arbalester", 580.0, 0.5),
    ("paladin", 311.0, 0.65),
    ("schoolar", 760.0, 0.4),
    ("pyromancer", 680.0, 0.45),
    ("guard", 420.0, 0.5),
    ("golem", 180.0, 0.75),
    ("fire_golem", 165.0, 0.8),
    ("snow_golem", 196.0, 0.8),
    ("snow_wolf", 932.0, 0.55),
    ("assasin", 540.0, 0.4),
    ("mage_arakin", 277.0, 0.9),
    ("guardian_snow_sigurd", 147.0, 1.0),
]


def glide(start, seconds, rate=RATE, level=0.55):
    """A tone that falls an octave and a half and dies away: the placeholder of a creature's cry."""
    frames = int(rate * seconds)
    out = []
    phase = 0.0
    for i in range(frames):
        t = i / rate
        frequency = start * 2 ** (-1.5 * t / seconds)
        phase += 2 * math.pi * frequency / rate
        envelope = math.exp(-3.0 * t / seconds) * min(1.0, i / (rate * 0.006))
        tone = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(int(round(level * 32767 * envelope * tone / 1.3)))
    return fade_out(out, 0.02, rate)


def main():
    write(ASSETS / "sounds" / "demo" / "tap.wav", blip(880.0, 0.15, 25.0))
    button = fade_out(mix(blip(660.0, 0.09, 40.0, level=0.45), blip(990.0, 0.09, 55.0, level=0.2)), 0.01)
    write(ASSETS / "Sounds" / "ui" / "button.wav", button)
    write(ASSETS / "Sounds" / "ui" / "volume.wav", fade_out(blip(1320.0, 0.05, 70.0, level=0.5), 0.008))
    write(ASSETS / "Sounds" / "ui" / "reward.wav", reward_jingle())
    write(ASSETS / "Sounds" / "ui" / "miss.wav", miss_swish())
    write(ASSETS / "Sounds" / "battle" / "arrow_shot.wav", arrow_shot())
    write(ASSETS / "Sounds" / "battle" / "arrow_hit.wav", arrow_hit())
    write(ASSETS / "Sounds" / "battle" / "victory.wav", victory_fanfare())
    write(ASSETS / "Music" / "Title.wav", title_theme(), MUSIC_RATE)
    write(ASSETS / "Music" / "Theme.wav", story_theme(), MUSIC_RATE)
    write(ASSETS / "Music" / "Battle.wav", battle_theme(), MUSIC_RATE)
    for name, frequency, seconds in CREATURE_DEATHS:
        write(ASSETS / "Sounds" / "creatures" / (name + "_death.wav"), glide(frequency, seconds))


if __name__ == "__main__":
    main()
