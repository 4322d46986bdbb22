#!/usr/bin/env python3
"""The layer check against small source trees: each case is one file with one include,
and whether the check must refuse it."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(sys.argv[1])

CASES = [
    # (file under src/, include line, refused?)
    ('sim/rules.cpp', '#include "support/util.h"', False),
    ('sim/rules.cpp', '#include "platform/alert/alert.h"', False),
    ('sim/rules.cpp', '#include "platform/windows/window.h"', True),
    ('sim/rules.cpp', '#include "resources/menus.h"', True),
    ('sim/rules.cpp', '#include "app/game.h"', True),
    ('support/files.cpp', '#include "resources/strings.h"', True),
    ('support/files.cpp', '#include "platform/drawing/draw.h"', True),
    ('support/files.cpp', '#include "platform/alert/alert.h"', False),
    ('platform/windows/w.cpp', '#include "support/messages.h"', True),
    ('platform/controls/c.cpp', '#include "app/game.h"', True),
    ('platform/controls/c.cpp', '#include "platform/alert/alert.h"', False),
    ('platform/alert/a.cpp', '#include "platform/windows/window.h"', True),
    ('platform/sdl/s.cpp', '#include <SDL.h>', False),
    ('platform/sdl/s.cpp', '#include <libavcodec/avcodec.h>', False),
    ('platform/windows/w.cpp', '#include <SDL.h>', True),
    ('platform/drawing/draw.cpp', '#include <ft2build.h>', True),
    ('radar/radar.cpp', '#include <fontconfig/fontconfig.h>', True),
    ('radar/radar.cpp', '#include "displays/ticker.h"', False),
    ('radar/radar.cpp', '#include "sim/airspace.h"', False),
    ('resources/menus.cpp', '#include "app/commands.h"', True),
    ('sim/apt_format.h', '#include "support/util.h"', True),
    ('media/voice.cpp', '#include <vector>', False),
    ('voiceorders/r.cpp', '#include <pocketsphinx.h>', False),
    ('voiceorders/r.cpp', '#include <sphinxbase/err.h>', False),
    ('voiceorders/r.cpp', '#include "sim/airspace.h"', False),
    ('voiceorders/r.cpp', '#include "platform/windows/window.h"', True),
    ('voiceorders/r.cpp', '#include "app/game.h"', True),
    ('app/hear.cpp', '#include <pocketsphinx.h>', True),
    ('app/hear.cpp', '#include "voiceorders/listener.h"', False),
    ('sim/rules.cpp', '#include "voiceorders/listener.h"', True),
]


def refused(rel, line):
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp, rel)
        path.parent.mkdir(parents=True)
        path.write_text(line + '\n')
        result = subprocess.run([sys.executable, str(CHECK), tmp], capture_output=True, text=True)
        if result.returncode not in (0, 1):
            raise SystemExit(f'check crashed on {rel}: {result.stderr}')
        if result.returncode == 1 and f'{rel}:1:' not in result.stdout:
            raise SystemExit(f'check refused {rel} without naming it: {result.stdout}')
        return result.returncode == 1


failures = [f'{rel}: {line} -> {"refused" if not want else "accepted"}'
            for rel, line, want in CASES if refused(rel, line) != want]
for f in failures:
    print('wrong:', f)
sys.exit(1 if failures else 0)
