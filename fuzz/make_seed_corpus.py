#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_inputs: short input sequences that reach
every command, key, scroll request, size and failure at least once. The byte
layout is the one fuzz/input_sequence.cpp decodes."""

import os
import random
import struct
import sys

COMMAND_COUNT = 31  # the menu's own ids come first in the decoder's table
OTHER_IDS = 18
SEND, POST = 0, 1


def cmd(index, mode=SEND):
    return bytes([0, index, mode])


def raw_cmd(ident, source=0, mode=SEND):
    return bytes([1]) + struct.pack('<H', ident) + bytes([source, mode])


def char(c, mode=SEND):
    return bytes([2, c, mode])


def wide_char(c, key_data=0, mode=SEND):
    return bytes([3]) + struct.pack('<II', c, key_data) + bytes([mode])


def mouse(which, buttons=0, position=0, mode=SEND):
    return bytes([4, which, buttons]) + struct.pack('<I', position) + bytes([mode])


def scroll(vertical, code, position, mode=SEND):
    return bytes([5, 1 if vertical else 0, code]) + struct.pack('<H', position & 0xFFFF) + bytes([mode])


def side(n):
    if n < 4:
        return bytes([n])
    return bytes([200]) + struct.pack('<H', n)


def size(w, h, mode=SEND):
    return bytes([6]) + side(w) + side(h) + bytes([mode])


def frames(n=1):
    return bytes([7, (n - 1) % 8])


def paint(erase=0):
    return bytes([8, erase])


def fail(which):
    return bytes([9, which])


def resize(how, w=0, h=0):
    return bytes([10, how]) + struct.pack('<HH', w, h)


def setup(screen=0, fail_bitmap=False):
    return bytes([screen | (0x18 if fail_bitmap else 0)])


RENDER_SEEDS = [
    ['--type', 'helix', '--size', '800x600', '--output', 'helix.png'],
    ['--type', 'random', '--seed', '1', '--steps', '1000', '--stations', 's.csv'],
    ['--type', 'ruffle', '--step-size', '0.2', '--width', '1e-3', '--kappa-multiplier', '-2',
     '--tau-multiplier', '0', '--output', 'a.png'],
    ['--screen', '1x1', '--size', '2x2', '--dpi', '120,96', '--output', 'a.png'],
    ['--rotate', '0.1,0.2,0.3', '--pan', '-50,32767', '--dolly', '-0.5', '--lens', '1.3',
     '--light-below', '--two-colour', '--fast-shading', '--output', 'a.png'],
    ['--help'],
    ['-h'],
    [],
    ['--steps', '0', '--output', 'a.png'],
    ['--steps', '99999999999999999999', '--output', 'a.png'],
    ['--size', '0x0', '--output', 'a.png'],
    ['--size', '32768x2', '--output', 'a.png'],
    ['--dpi', ',', '--output', 'a.png'],
    ['--rotate', '1,2', '--output', 'a.png'],
    ['--rotate', 'nan,inf,-inf', '--output', 'a.png'],
    ['--width', '1e400', '--output', 'a.png'],
    ['--lens', '-1', '--output', 'a.png'],
    ['--seed', '65536', '--output', 'a.png'],
    ['--type'],
    ['--type', 'Helix', '--output', 'a.png'],
    ['--frobnicate', '--output', 'a.png'],
    ['--output', ''],
    ['--pan', '1,2,3', '--stations', 'x'],
    ['--keys', 'NnWwSsKkTtLlu*+-/qoO 123456', '--command', '666', '--command', '117',
     '--repeat', '3'],
    ['--command', '101', '--repeat', '1'],
    ['--command', '135', '--obj', 'a.obj'],
    ['--command', 'x', '--svg', 'a.svg'],
    ['--repeat', '0'],
    ['--repeat', '1000001'],
    ['--obj', 'a.obj', '--svg', 'a.svg'],
    ['--type=helix', '--steps=9', '--keys=q=q', '--output=a.png'],
    ['--version'],
    ['--two-colour=yes', '--output', 'a.png'],
    ['--output=', '--help=x', '--version'],
]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {}
    for i in range(COMMAND_COUNT + OTHER_IDS):
        seeds[f'command-{i:02d}'] = setup() + frames() + cmd(i) + frames(2) + cmd(i, POST) + frames()
    seeds['keys-all'] = setup() + b''.join(char(c) + frames() for c in range(256))
    seeds['keys-posted'] = setup() + b''.join(char(c, POST) for c in b'NnWwSsKkTtLlu*+-/qoO 123456') + frames(8)
    seeds['keys-wide'] = setup() + b''.join(wide_char(c) + frames() for c in (0x100, 0x20AC, 0xFFFF, 0x10000 + ord('N'), 0xFFFFFFFF))
    seeds['mouse'] = setup() + b''.join(mouse(m, b, p) + frames() for m in range(8) for b, p in ((0, 0), (3, 0xFFFFFFFF)))
    seeds['twelve-dollies'] = setup() + mouse(0) * 12 + frames(3) + mouse(1) * 12 + frames()
    for vertical in (False, True):
        body = b''
        for code in list(range(12)) + [192, 255]:
            for position in (0, 24, 392, -392, 32767, -32768):
                body += scroll(vertical, code, position) + frames()
        seeds[f'scroll-{"v" if vertical else "h"}'] = setup() + body
    for screen in range(8):
        seeds[f'screen-{screen}'] = setup(screen) + frames(2) + scroll(False, 3, 0) + scroll(True, 0, 0) + char(ord('+')) + frames(2)
    for w, h in ((0, 0), (1, 1), (1, 480), (640, 1), (2, 2), (640, 480), (65535, 65535)):
        seeds[f'size-{w}x{h}'] = (setup() + size(w, h) + frames() + char(ord('+')) + char(ord('*')) +
                                  mouse(0) + scroll(False, 3, 0) + frames() + cmd(21) + frames() + size(640, 480) + frames())
    for which in range(3):
        seeds[f'fail-{which}'] = setup() + fail(which) + frames(2)
        seeds[f'fail-{which}-on-rebuild'] = setup() + frames(2) + char(ord('W')) + fail(which) + frames(2)
    seeds['fail-bitmap'] = setup(0, True) + frames(2) + char(ord('W')) + frames()
    seeds['fail-bitmap-then-commands'] = setup(0, True) + cmd(9) + cmd(10) + char(ord('o')) + frames()
    seeds['exit-then-more'] = setup() + frames() + cmd(2) + char(ord('N')) + frames()
    seeds['show-params-huge'] = setup() + char(ord('W')) * 200 + frames() + cmd(0) + frames()
    seeds['resizes'] = (setup() + frames() + resize(2, 1, 1) + frames() + resize(2, 1, 600) + frames() +
                        resize(2, 800, 1) + frames() + resize(0) + frames() + resize(1) + frames() +
                        resize(3, 2047, 2047) + char(ord('+')) + frames() + resize(2, 640, 480) + frames())
    seeds['paint'] = setup() + frames() + paint(0) + paint(1) + size(0, 0) + paint(1) + frames()
    rng = random.Random(7)
    for n in range(8):
        seeds[f'random-{n}'] = bytes(rng.randrange(256) for _ in range(rng.randrange(16, 400)))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)
    print(f'{len(seeds)} seeds in {folder}')

    options = os.path.join(os.path.dirname(os.path.abspath(folder)), 'fuzz_render_options')
    os.makedirs(options, exist_ok=True)
    for n, arguments in enumerate(RENDER_SEEDS):
        with open(os.path.join(options, f'options-{n:02d}'), 'wb') as out:
            out.write(b'\0'.join(a.encode() for a in arguments))
    print(f'{len(RENDER_SEEDS)} seeds in {options}')

    files = os.path.join(os.path.dirname(os.path.abspath(folder)), 'fuzz_render_files')
    os.makedirs(files, exist_ok=True)
    for name, data in render_file_seeds().items():
        with open(os.path.join(files, name), 'wb') as out:
            out.write(data)
    print(f'{len(render_file_seeds())} seeds in {files}')


# fuzz_render_files (fuzz/render_run.cpp): which old files exist, the
# options as (kind, value) pairs, the outputs as (option, target) pairs, and
# a planned failure of one step of writing (1 create .. 5 replace) with the
# bytes allowed before it, in units of 4099.
A_PNG, B_CSV, C_OBJ, D_SVG, A_AGAIN, SUB_E, LINK, MISSING, FOLDER, DEV_FULL, DEV_NULL, EMPTY = range(12)
OUT_PNG, OUT_CSV, OUT_OBJ, OUT_SVG = range(4)
TYPE, STEPS, STEP_SIZE, WIDTH, KAPPA, SIZE, KEYS, SEED, FLAG, ROTATE, DOLLY = range(11)
ALL_OLD = 0x1F


def render_run(present=0, options=(), outputs=(), failure=0, after=0):
    data = bytes([present, len(options)])
    for kind, value in options:
        data += bytes([kind, value])
    data += bytes([len(outputs)])
    for option, target in outputs:
        data += bytes([option, target])
    return data + bytes([failure, after])


def render_file_seeds():
    every = ((OUT_PNG, A_PNG), (OUT_CSV, B_CSV), (OUT_OBJ, C_OBJ), (OUT_SVG, D_SVG))
    small = ((SIZE, 1),)
    seeds = {
        'all-new': render_run(0, small, every),
        'all-over-old': render_run(ALL_OLD, small, every),
        'mesh-refused-after-the-picture': render_run(ALL_OLD, small + ((STEP_SIZE, 2),), ((OUT_PNG, A_PNG), (OUT_OBJ, C_OBJ))),
        'missing-folder': render_run(ALL_OLD, small, ((OUT_CSV, MISSING), (OUT_PNG, A_PNG))),
        'one-file-twice': render_run(ALL_OLD, small, ((OUT_PNG, A_PNG), (OUT_CSV, A_AGAIN))),
        'through-a-link': render_run(ALL_OLD, small, ((OUT_PNG, LINK),)),
        'through-a-dangling-link': render_run(0, small, ((OUT_SVG, LINK),)),
        'link-and-its-file': render_run(ALL_OLD, small, ((OUT_PNG, LINK), (OUT_SVG, A_PNG))),
        'full-device': render_run(ALL_OLD, small, ((OUT_PNG, DEV_FULL), (OUT_CSV, B_CSV))),
        'null-device': render_run(ALL_OLD, small, ((OUT_PNG, DEV_NULL), (OUT_CSV, B_CSV))),
        'a-folder': render_run(ALL_OLD, small, ((OUT_OBJ, FOLDER), (OUT_CSV, B_CSV))),
        'no-name': render_run(ALL_OLD, small, ((OUT_OBJ, EMPTY),)),
        'sub-folder': render_run(ALL_OLD, small, ((OUT_PNG, SUB_E),)),
        'bad-option': render_run(ALL_OLD, ((STEPS, 5),), every),
        'keys-and-looks': render_run(0, small + ((KEYS, 0), (FLAG, 0), (TYPE, 5), (SEED, 0), (ROTATE, 0)), every),
        'a-later-value-wins': render_run(ALL_OLD, small, ((OUT_PNG, A_PNG), (OUT_PNG, SUB_E))),
    }
    for step in range(1, 6):
        for after in (0, 1, 3):
            seeds[f'fail-step-{step}-after-{after}'] = render_run(ALL_OLD, ((SIZE, 2), (STEPS, 4)), every, step, after)
    return seeds


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'corpus', 'fuzz_inputs'))
