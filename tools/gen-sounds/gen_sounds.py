"""Interface clicks, alarms, radio static and the splash's fly-past, written into
data/snd. Usage: gen_sounds.py OUT_DIR"""
import sys
import os
import numpy as np
from synth import RATE, band, decay, fade, noise, place, seconds, times, tone, write_snd


def control_click():
    # A short bright tick: the panel's knobs and buttons.
    d = 0.035
    tick = tone(2400, d, partials=((1, 1.0), (1.5, 0.3))) * decay(d, 0.005, attack=0.0005)
    snap = band(noise(seconds(d), 11), 1500, 3800) * decay(d, 0.0015, attack=0.0)
    return fade(tick + 0.6 * snap, fade_out=0.004)


def set_click():
    # Two rising blips: the order has gone out.
    def blip(freq, d):
        return tone(freq, d, partials=((1, 1.0), (3, 0.25))) * decay(d, d / 2.5, attack=0.003)
    return fade(place(0.13, [(0.0, blip(1000, 0.045)), (0.055, blip(1500, 0.07))]), fade_out=0.006)


def select_click():
    # A lower, woody knock with a falling pitch: a plane picked off the scope.
    d = 0.07
    t = times(d)
    body = tone(720 - 2500 * t, d, partials=((1, 1.0), (2.1, 0.35))) * decay(d, 0.014, attack=0.001)
    knock = band(noise(seconds(d), 12), 300, 1600) * decay(d, 0.003, attack=0.0)
    return fade(body + 0.5 * knock, fade_out=0.006)


def collision():
    # Impact, a clang of torn metal, a long rumble and falling debris.
    d = 3.2
    n = seconds(d)
    impact = band(noise(n, 21), 80, 3500) * decay(d, 0.09, attack=0.001)
    rumble = band(noise(n, 22), 40, 260) * decay(d, 0.9, attack=0.01)
    clang = sum(tone(f, d, phase=i, partials=((1, 1.0),)) * decay(d, tau, attack=0.001) * lvl
                for i, (f, tau, lvl) in enumerate([(311, 0.7, 0.5), (587, 0.5, 0.4), (843, 0.35, 0.35),
                                                    (1290, 0.25, 0.25), (1907, 0.15, 0.2)]))
    rng = np.random.default_rng(23)
    debris = np.zeros(n)
    crack = band(noise(seconds(0.02), 24), 600, 3500) * decay(0.02, 0.004, attack=0.0)
    for start in np.sort(rng.uniform(0.25, 2.6, 40)):
        i = seconds(start)
        level = 0.35 * np.exp(-(start - 0.25) / 1.0) * rng.uniform(0.3, 1.0)
        debris[i:i + len(crack)] += level * crack[: n - i]
    mix = 1.6 * impact + 1.0 * rumble + clang + debris
    # Saturate like an overloaded speaker: the crash stays loud after the first hit.
    return fade(np.tanh(3.0 * mix / np.max(np.abs(mix))), fade_out=0.4)


def red_alarm():
    # Urgent hi-lo warble: impossible to ignore, yet with its edges rounded, so
    # that a pilot's read-back is still heard through it.
    half = 0.125
    rounded = ((1, 1.0), (3, 0.2), (5, 0.05))
    hi = fade(tone(960, half, partials=rounded), 0.004, 0.004)
    lo = fade(tone(640, half, partials=rounded), 0.004, 0.004)
    return np.concatenate([np.concatenate([hi, lo]) for _ in range(6)])


def yellow_alarm():
    # A soft two-note chime, falling: attention, not alarm.
    def bell(freq):
        d = 0.75
        return tone(freq, d, partials=((1, 1.0), (2.0, 0.3), (3.01, 0.12))) * decay(d, 0.22, attack=0.004)
    return fade(place(1.2, [(0.0, bell(784)), (0.38, bell(622))]), fade_out=0.05)


def radio_static():
    # Steady hiss and crackle of an open radio channel. It is played several
    # times back to back, so it is made periodic: its end runs on into its start.
    n = seconds(0.15)
    hiss = band(noise(n, 31), 300, 3400)
    rng = np.random.default_rng(32)
    pops = np.zeros(n)
    pops[rng.integers(0, n, 14)] = rng.uniform(-1, 1, 14) * 12
    crackle = band(pops, 800, 3600)  # circular filtering keeps the loop seamless
    return hiss + crackle


def fly_past():
    # A jet passing overhead while the splash's curtain comes down: distant at
    # first, loudest at 14 s, then the Doppler drop and a fade to nothing at 20 s.
    d = 20.0
    t = times(d)
    n = len(t)
    c, v, closest, t_pass = 340.0, 85.0, 120.0, 14.0
    x = v * (t - t_pass)
    r = np.hypot(x, closest)
    approach = -v * x / r                     # speed towards the listener
    doppler = c / (c - approach)
    loud = (closest / r) ** 0.6               # 1 at the closest point; heard from afar
    roar_low = band(noise(n, 41), 60, 700)
    roar_high = band(noise(n, 42), 700, 3600)
    near = np.clip(loud, 0, 1)
    roar = roar_low * loud + roar_high * loud * near   # air eats the highs of a far jet
    whine = tone(1850 * doppler, d, partials=((1, 1.0), (0.5, 0.6), (1.5, 0.2))) * loud * near
    rumble = tone(95 * doppler, d, partials=((1, 1.0), (2, 0.5))) * loud
    mix = roar + 0.25 * whine + 0.5 * rumble
    return fade(mix, fade_in=1.5, fade_out=3.0)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    # Peaks, of full scale. The device adds up what plays at once: the music
    # peaks near 0.2 and a pilot at 0.5, so an effect on top of both must stay
    # at 0.3 or below; the static ahead of a read-back stays under the voice.
    sounds = {
        "control.snd": (control_click(), 0.3),
        "set.snd": (set_click(), 0.3),
        "select.snd": (select_click(), 0.3),
        "collide.snd": (collision(), 0.3),
        "red.snd": (red_alarm(), 0.25),
        "yellow.snd": (yellow_alarm(), 0.3),
        "pnoise.snd": (radio_static(), 0.3),
        "scroll.snd": (fly_past(), 0.6),
    }
    for name, (sound, peak) in sounds.items():
        write_snd(os.path.join(out, name), sound, peak)
        print(f"{name}: {len(sound) / RATE:.3f} s")


if __name__ == "__main__":
    main()
