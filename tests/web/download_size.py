#!/usr/bin/python3
"""download_size.py WEB_DIR LIMIT_KB: what the page costs to download.

Compresses each file that a visit loads (the page, its style, window
script and icon, the program's script and .wasm) with gzip, as a web server sends
them, prints the sizes and fails when all of it (the page and the program
alike) comes to more than LIMIT_KB kilobytes (1000 bytes). 77 (skipped)
when the browser build is missing.
"""
import gzip
import os
import sys

PAGE = ["index.html", "spirelle.css", "spirelle-ui.js", "spirelle-icon.svg"]
PROGRAM = ["spirelle.js", "spirelle.wasm"]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: download_size.py WEB_DIR LIMIT_KB")
    web, limit = sys.argv[1], float(sys.argv[2])
    if not os.path.isfile(os.path.join(web, "spirelle.wasm")):
        print(f"SKIP: {web}/spirelle.wasm not found (make web builds it; it needs emscripten)")
        return 77
    sizes = {}
    for name in PAGE + PROGRAM:
        with open(os.path.join(web, name), "rb") as f:
            data = f.read()
        sizes[name] = (len(data), len(gzip.compress(data, 6)))
        print(f"{name}: {sizes[name][0]} bytes, {sizes[name][1]} compressed")
    program = sum(sizes[n][1] for n in PROGRAM)
    page = sum(sizes[n][1] for n in PAGE)
    total = program + page
    print(f"{total / 1000:.1f} kB compressed (limit {limit:g} kB): the program "
          f"{program / 1000:.1f} kB, the page {page / 1000:.1f} kB")
    if total > limit * 1000:
        print(f"FAIL: the download is {total / 1000:.1f} kB, over {limit:g} kB")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
