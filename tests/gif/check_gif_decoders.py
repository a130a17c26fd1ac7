#!/usr/bin/python3
"""check_gif_decoders.py GIF_PROBE WORKDIR

Animated GIFs written by the program's writer (through GIF_PROBE) must read
the same in every decoder: here Pillow's, and a strict reader of the format
written below from the GIF89a description, which also says how the codes
ran. Each animation's frames are compared pixel for pixel with what was
drawn, with their delays and their disposal ("do not dispose": each frame
stays under the next). The frames are chosen so that the code table fills
to 4096 entries and starts again, and so that the reader's table reaches
the next code width on the frame's last code, just before the end code (and
at a byte's end, where an end code of the old width leaves the reader short
of bits). Exits 77 when Pillow is missing.
"""

import os
import random
import subprocess
import sys

try:
    from PIL import Image
except ImportError:
    print("SKIP: Python's PIL is missing (Debian's python3-pil; scripts/install-deps installs it)")
    sys.exit(77)


class GifError(Exception):
    pass


def lzw_decode(data, minimum, pixels, facts):
    """GIF's LZW: codes of growing width, least significant bit first. The
    reader adds an entry for every code after the first following a clear,
    and widens once its table holds 2 ** width entries (up to 12 bits)."""
    clear, end = 1 << minimum, (1 << minimum) + 1
    width = minimum + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    out = bytearray()
    position = 0
    previous = None
    total = len(data) * 8
    last_widened_at = -1
    codes = 0
    while True:
        if position + width > total:
            raise GifError("the data ends inside a code, before the end code (at bit %d of %d, "
                           "width %d)" % (position, total, width))
        code = 0
        for k in range(width):
            bit = position + k
            code |= ((data[bit >> 3] >> (bit & 7)) & 1) << k
        position += width
        if code == clear:
            facts["clears"] += 1
            width = minimum + 1
            table = table[:end + 1]
            previous = None
            continue
        if code == end:
            facts["end_width"] = width
            facts["widened_before_end"] = last_widened_at == codes
            facts["end_at_bit"] = position - width
            if len(out) != pixels:
                raise GifError("%d pixels decoded, %d expected" % (len(out), pixels))
            if total - position >= 8:
                raise GifError("%d bits after the end code" % (total - position))
            return bytes(out)
        codes += 1
        if previous is None:
            if code >= len(table):
                raise GifError("code %d after a clear is not a colour" % code)
            entry = table[code]
        else:
            if code < len(table):
                entry = table[code]
                added = previous + entry[:1]
            elif code == len(table):
                entry = previous + previous[:1]
                added = entry
            else:
                raise GifError("code %d beyond the table of %d" % (code, len(table)))
            if len(table) < 4096:
                table.append(added)
                facts["largest_table"] = max(facts["largest_table"], len(table))
                if len(table) == (1 << width) and width < 12:
                    width += 1
                    last_widened_at = codes
        out += entry
        if len(out) > pixels:
            raise GifError("more pixels than the frame holds")
        previous = entry


def read_strictly(path):
    """Every frame's pixels (as RGB bytes), delay (hundredths), disposal and
    LZW facts, reading each block of the file; anything unexpected raises."""
    b = open(path, "rb").read()
    if b[:6] != b"GIF89a":
        raise GifError("not a GIF89a file")
    width, height = b[6] | b[7] << 8, b[8] | b[9] << 8
    flags = b[10]
    at = 13
    if flags & 0x80:
        at += 3 << ((flags & 7) + 1)
    frames = []
    control = None
    while True:
        if at >= len(b):
            raise GifError("no trailer")
        kind = b[at]
        if kind == 0x3B:
            if at != len(b) - 1:
                raise GifError("bytes after the trailer")
            return width, height, frames
        if kind == 0x21:
            label = b[at + 1]
            at += 2
            body = bytearray()
            while b[at]:
                body += b[at + 1:at + 1 + b[at]]
                at += 1 + b[at]
            at += 1
            if label == 0xF9:
                control = (body[0] >> 2 & 7, body[1] | body[2] << 8)
            continue
        if kind != 0x2C:
            raise GifError("unknown block 0x%02X" % kind)
        left, top = b[at + 1] | b[at + 2] << 8, b[at + 3] | b[at + 4] << 8
        w, h = b[at + 5] | b[at + 6] << 8, b[at + 7] | b[at + 8] << 8
        packed = b[at + 9]
        at += 10
        if not packed & 0x80:
            raise GifError("a frame without a colour table of its own")
        size = 1 << ((packed & 7) + 1)
        palette = b[at:at + 3 * size]
        at += 3 * size
        minimum = b[at]
        at += 1
        data = bytearray()
        while b[at]:
            data += b[at + 1:at + 1 + b[at]]
            at += 1 + b[at]
        at += 1
        facts = {"clears": 0, "largest_table": 0}
        indices = lzw_decode(bytes(data), minimum, w * h, facts)
        rgb = b"".join(palette[3 * i:3 * i + 3] for i in indices)
        if (left, top, w, h) != (0, 0, width, height):
            raise GifError("a frame that is not the whole picture")
        if control is None:
            raise GifError("a frame without its graphic control")
        frames.append({"rgb": rgb, "disposal": control[0], "delay": control[1],
                       "minimum": minimum, **facts})
        control = None


def noise(w, h, colours, seed):
    r = random.Random(seed)
    palette = [bytes([r.randrange(256), r.randrange(256), r.randrange(256)])
               for _ in range(colours)]
    palette = list(dict.fromkeys(palette))
    return b"".join(palette[r.randrange(len(palette))] for _ in range(w * h))


def stripes(w, h, colours, period):
    palette = [bytes([(37 * i) % 256, (91 * i + 17) % 256, (53 * i + 5) % 256])
               for i in range(colours)]
    return b"".join(palette[(x // period + y) % colours] for y in range(h) for x in range(w))


def main():
    probe, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    # (name, width, height, frames); each frame's pixels as RGB bytes. Those
    # that widen on their last code are searched for below, and what they
    # do is asserted, not assumed.
    animations = [
        ("noise", 96, 80, [noise(96, 80, 256, 1), noise(96, 80, 200, 2), noise(96, 80, 17, 3)]),
        ("few colours", 61, 47, [noise(61, 47, 2, 4), noise(61, 47, 1, 5), noise(61, 47, 3, 6),
                                 stripes(61, 47, 5, 3)]),
    ]
    # Frames whose reader widens on the last code: searched for among sizes
    # of one pattern, and kept where the end code starts a byte's width
    # short of a byte's end (an end code one bit narrower would end there).
    wanted = {"widened": None, "at a byte's end": None}
    searched = []
    for n in range(2, 3000):
        pixels = noise(n, 1, 4, 7)
        path = os.path.join(work, "search.gif")
        open(path + ".rgb", "wb").write(pixels)
        subprocess.run([probe, path, str(n), "1", path + ".rgb"], check=True)
        try:
            f = read_strictly(path)[2][0]
        except GifError as e:
            searched.append("a frame of %d pixels: the strict reader refuses it: %s" % (n, e))
            continue
        if not f["widened_before_end"]:
            continue
        if wanted["widened"] is None:
            wanted["widened"] = (n, pixels)
        if (f["end_at_bit"] + f["end_width"] - 1) % 8 == 0 and wanted["at a byte's end"] is None:
            wanted["at a byte's end"] = (n, pixels)
        if all(wanted.values()):
            break
    # And one whose last code takes the reader's table to 2048 entries, the
    # codes to their widest, 12 bits: the pixels of one seed share their
    # beginning, so the table at the end grows with their number.
    def last_frame(n):
        path = os.path.join(work, "search.gif")
        open(path + ".rgb", "wb").write(noise(n, 1, 4, 8))
        subprocess.run([probe, path, str(n), "1", path + ".rgb"], check=True)
        return read_strictly(path)[2][0]
    low, high = 2, 60000
    try:
        while high - low > 1:
            middle = (low + high) // 2
            if last_frame(middle)["largest_table"] < 2040:
                low = middle
            else:
                high = middle
        for n in range(low, low + 200):
            f = last_frame(n)
            if f["widened_before_end"] and f["end_width"] == 12:
                wanted["to 12 bits"] = (n, noise(n, 1, 4, 8))
                break
    except GifError as e:
        searched.append("a frame near 2048 codes: the strict reader refuses it: %s" % e)
    failures = searched[:3]
    if not all(wanted.values()):
        failures.append("no frame of up to 3000 pixels makes the reader widen on its last code")
    else:
        n1, p1 = wanted["widened"]
        n2, p2 = wanted["at a byte's end"]
        animations.append(("widening at the end", n1, 1, [p1]))
        animations.append(("widening at the end, at a byte's end", n2, 1, [p2]))
        animations.append(("widening at the end, as frames", n2, 1, [p2, p2[::-1], p2]))
    if "to 12 bits" in wanted:
        n3, p3 = wanted["to 12 bits"]
        animations.append(("widening to 12 bits at the end", n3, 1, [p3]))
    else:
        failures.append("no frame makes the reader widen to 12 bits on its last code")

    for name, w, h, frames in animations:
        base = os.path.join(work, name.replace(" ", "-").replace(",", "").replace("'", ""))
        paths = []
        for k, rgb in enumerate(frames):
            p = "%s.%d.rgb" % (base, k)
            open(p, "wb").write(rgb)
            paths.append(p)
        gif = base + ".gif"
        result = subprocess.run([probe, gif, str(w), str(h)] + paths, capture_output=True, text=True)
        if result.returncode != 0:
            failures.append("%s: the writer failed: %s" % (name, result.stderr.strip()))
            continue
        try:
            _, _, strict = read_strictly(gif)
        except GifError as e:
            failures.append("%s: the strict reader refuses it: %s" % (name, e))
            strict = None
        if strict is not None:
            if len(strict) != len(frames):
                failures.append("%s: %d frames read, %d written" % (name, len(strict), len(frames)))
            for k, (f, rgb) in enumerate(zip(strict, frames)):
                if f["rgb"] != rgb:
                    failures.append("%s, frame %d: the strict reader's pixels differ" % (name, k))
                if f["disposal"] != 1:
                    failures.append("%s, frame %d: disposal %d, not 1 (left in place)"
                                    % (name, k, f["disposal"]))
                if f["delay"] != 5 + k:
                    failures.append("%s, frame %d: delay %d, not %d" % (name, k, f["delay"], 5 + k))
            if name == "noise" and not any(f["clears"] > 1 and f["largest_table"] == 4096
                                           for f in strict):
                failures.append("noise: the code table never filled to 4096")
            if name.startswith("widening") and not all(f["widened_before_end"] for f in strict):
                failures.append("%s: the reader did not widen on the last code" % name)
        # Pillow: every frame as shown, its duration and its disposal.
        try:
            with Image.open(gif) as im:
                count = getattr(im, "n_frames", 1)
                if count != len(frames):
                    failures.append("%s: Pillow reads %d frames of %d" % (name, count, len(frames)))
                for k, rgb in enumerate(frames[:count]):
                    im.seek(k)
                    shown = im.convert("RGB").tobytes()
                    if shown != rgb:
                        wrong = sum(1 for i in range(0, len(rgb), 3) if shown[i:i + 3] != rgb[i:i + 3])
                        failures.append("%s, frame %d: Pillow shows %d pixels of %d otherwise"
                                        % (name, k, wrong, len(rgb) // 3))
                    if im.disposal_method != 1:
                        failures.append("%s, frame %d: Pillow's disposal %d, not 1"
                                        % (name, k, im.disposal_method))
                    if im.info.get("duration") != 10 * (5 + k):
                        failures.append("%s, frame %d: Pillow's duration %s ms, not %d"
                                        % (name, k, im.info.get("duration"), 10 * (5 + k)))
        except Exception as e:  # a decoder's refusal is the finding
            failures.append("%s: Pillow refuses it: %s" % (name, e))

    for f in failures:
        print("FAIL: " + f)
    if failures:
        return 1
    print("every frame of %d animations reads as drawn, by Pillow and the strict reader"
          % len(animations))
    return 0


if __name__ == "__main__":
    sys.exit(main())
