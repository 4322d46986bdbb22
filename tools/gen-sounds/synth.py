"""Small synthesis kit for the game's sounds: everything is a float array at the
game's sample rate, written out as headerless unsigned 8-bit mono."""
import numpy as np

RATE = 8001  # samples per second of every .snd file


def seconds(n_or_s):
    """Sample count for a duration in seconds."""
    return int(round(n_or_s * RATE))


def times(duration):
    """Sample times (s) for a sound of the given duration."""
    return np.arange(seconds(duration)) / RATE


def noise(n, seed):
    """White noise, the same for the same seed on every run."""
    return np.random.default_rng(seed).standard_normal(n)


def band(x, lo, hi, edge=0.15):
    """Band-limit by FFT with soft edges. The FFT makes the result periodic, which
    is what a sound repeated back to back wants."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    gain = np.ones_like(f)
    if lo > 0:
        gain *= np.clip((f - lo * (1 - edge)) / (lo * edge * 2), 0, 1)
    if hi < RATE / 2:
        gain *= np.clip((hi * (1 + edge) - f) / (hi * edge * 2), 0, 1)
    return np.fft.irfft(spec * gain, len(x))


def tone(freq, duration, phase=0.0, partials=((1, 1.0),)):
    """A steady tone of `freq` Hz (a number or an array per sample) made of the
    given (multiple, level) partials; partials above the Nyquist are dropped."""
    n = seconds(duration)
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    ph = phase + 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros(n)
    for mult, level in partials:
        alias = f * mult >= RATE / 2
        out += np.where(alias, 0.0, level * np.sin(mult * ph))
    return out


def decay(duration, tau, attack=0.002):
    """An envelope with a short linear attack and an exponential decay of time constant tau."""
    t = times(duration)
    env = np.exp(-t / tau)
    if attack > 0:
        env *= np.clip(t / attack, 0, 1)
    return env


def fade(x, fade_in=0.0, fade_out=0.0):
    """Linear fades at both ends so a sound starts and stops without a click."""
    x = x.copy()
    a, b = seconds(fade_in), seconds(fade_out)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def place(total, parts):
    """Mix (start seconds, sound) pairs into one array `total` seconds long."""
    out = np.zeros(seconds(total))
    for start, sound in parts:
        i = seconds(start)
        j = min(len(out), i + len(sound))
        out[i:j] += sound[: j - i]
    return out


def to_u8(x, peak=0.9):
    """Scale so the loudest sample reaches `peak` of full scale; 128 is silence."""
    top = np.max(np.abs(x))
    if top > 0:
        x = x * (peak * 127.0 / top)
    return np.clip(np.round(x) + 128, 0, 255).astype(np.uint8)


def write_snd(path, x, peak=0.9):
    """Write a sound as a .snd file (every byte one sample)."""
    to_u8(x, peak).tofile(path)
