#!/usr/bin/env python3
"""Checks who includes whom under src/, the rules of src/README.md.

Usage: check-layers.py [SRC_FOLDER]. Prints each forbidden include as file:line and exits 1
when there is one. Run by ctest (layer_rules) and by hand.
"""
import pathlib
import re
import sys

# Headers of the outside libraries the backend wraps: only platform/sdl/ may include them.
BACKEND_HEADER = re.compile(r'^(SDL[^/]*\.h|SDL2/|ft2build\.h|freetype/|fontconfig/|libav|libsw|X11/|fluidsynth)')

# The speech recogniser's headers: only voiceorders/ may include them.
SPEECH_HEADER = re.compile(r'^(pocketsphinx|sphinxbase/)')

# Files still including backend headers while their work moves behind platform/sdl/.
# Remove each once its move has been merged.
BACKEND_EXCEPTIONS = {
    'platform/drawing/font.cpp',   # glyphs through FreeType and fontconfig
}

GAME = ('app', 'control', 'radar', 'displays', 'dialogs', 'media')

# Folder prefixes each layer may include with "...". A file may always include its own folder.
ALLOWED = {
    'support': ('support/', 'platform/alert/'),
    'sim': ('sim/', 'support/', 'platform/alert/'),
    'autopilot': ('autopilot/', 'sim/', 'support/', 'platform/alert/'),
    'resources': ('resources/', 'platform/', 'support/'),
    'platform': ('platform/',),
    'voiceorders': ('voiceorders/', 'sim/', 'support/', 'platform/alert/'),
}
for g in GAME:
    ALLOWED[g] = tuple(f + '/' for f in GAME) + ('autopilot/', 'sim/', 'resources/', 'platform/', 'support/', 'voiceorders/')

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """The layer a source file belongs to, from its path under src/."""
    return rel.split('/', 1)[0]


def problems_in(path, rel):
    layer = layer_of(rel)
    allowed = ALLOWED.get(layer)
    found = []
    for number, line in enumerate(path.read_text(encoding='latin-1').splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, name = m.groups()
        where = f'{rel}:{number}: '
        if BACKEND_HEADER.match(name):
            if not rel.startswith('platform/sdl/') and rel not in BACKEND_EXCEPTIONS:
                found.append(where + f'<{name}> belongs behind platform/sdl/')
            continue
        if SPEECH_HEADER.match(name):
            if not rel.startswith('voiceorders/'):
                found.append(where + f'<{name}> belongs in voiceorders/')
            continue
        if kind != '"':
            continue
        if rel == 'sim/apt_format.h':
            found.append(where + 'the airport file layout includes nothing of the game')
        elif rel.startswith('platform/alert/') and not name.startswith('platform/alert/'):
            found.append(where + 'the alert service stands alone')
        elif allowed is not None and not name.startswith(allowed):
            found.append(where + f'{layer}/ may not include "{name}"')
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / 'src')
    found = []
    for path in sorted(src.rglob('*')):
        if path.suffix in ('.cpp', '.h') and path.is_file():
            found += problems_in(path, path.relative_to(src).as_posix())
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
