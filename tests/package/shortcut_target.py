#!/usr/bin/python3
"""shortcut_target.py FILE.lnk: what a Windows shortcut starts.

Prints three lines, read from the Shell Link file itself:
  target=C:\\...\\program.exe   (the link's local base path)
  workdir=C:\\...               (empty when the link has none)
  icon=C:\\...\\program.exe,0   (the icon location and index; empty when none)
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def c_string(data, at):
    return data[at:data.index(b'\0', at)].decode('latin-1')


def main(path):
    data = open(path, 'rb').read()
    header_size, = struct.unpack_from('<I', data, 0)
    if header_size != 0x4C or len(data) < 0x4C:
        sys.exit(f'{path}: not a shell link')
    flags, = struct.unpack_from('<I', data, 20)
    icon_index, = struct.unpack_from('<i', data, 56)
    at = 0x4C
    if flags & HAS_ID_LIST:
        size, = struct.unpack_from('<H', data, at)
        at += 2 + size
    target = ''
    if flags & HAS_LINK_INFO:
        size, info_header, info_flags, _, base_offset = struct.unpack_from('<IIIII', data, at)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            target = c_string(data, at + base_offset)
        if info_header >= 0x24:
            unicode_offset, = struct.unpack_from('<I', data, at + 28)
            if unicode_offset:
                end = at + unicode_offset
                while data[end:end + 2] != b'\0\0':
                    end += 2
                target = data[at + unicode_offset:end].decode('utf-16-le')
        at += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            count, = struct.unpack_from('<H', data, at)
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            strings[flag] = raw.decode('utf-16-le' if width == 2 else 'latin-1').rstrip('\0')
            at += count * width
    print(f'target={target}')
    print(f'workdir={strings.get(HAS_WORKING_DIR, "")}')
    icon = strings.get(HAS_ICON_LOCATION)
    print(f'icon={icon},{icon_index}' if icon else 'icon=')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: shortcut_target.py FILE.lnk')
    main(sys.argv[1])
