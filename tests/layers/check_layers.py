#!/usr/bin/python3
"""check_layers.py SOURCE_DIR: the program's folders include only the folders
below them, and no file's includes lead back to itself.

The order, lowest first (a folder may include itself and those listed for
it): the text helpers (numbers, UTF-8) at the bottom, the platform over
them (its layers hand text over as UTF-8), then the vectors, the
viewer, the curve, the ribbon, the program's state; the timer, the canvas and
the output files; the program (app/); its companions (tools/). Nothing in
platform/ includes the program: each build's entry lives in app/.
"""
import os
import re
import sys

ALLOWED = {
    "platform": {"platform", "text"},
    "text": {"text"},
    "math": {"math"},
    "view": {"view", "math", "text"},
    "curve": {"curve", "text", "math"},
    "ribbon": {"ribbon", "curve", "math"},
    "state": {"state", "curve", "view", "math", "text"},
    "timing": {"timing", "platform"},
    "render": {"render", "ribbon", "curve", "view", "math", "platform"},
    "output": {"output", "render", "ribbon", "curve", "view", "math", "text", "platform"},
    "app": {"app", "state", "timing", "render", "output", "ribbon", "curve", "view", "math",
            "text", "platform"},
    "tools": {"tools", "app", "state", "timing", "render", "output", "ribbon", "curve", "view",
              "math", "text", "platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main():
    root = sys.argv[1]
    problems = []
    graph = {}
    for folder in ALLOWED:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    included = INCLUDE.findall(f.read())
                graph[rel] = [i for i in included if "/" in i]
                for inc in graph[rel]:
                    top = inc.split("/")[0]
                    if top in ALLOWED and top not in ALLOWED[folder]:
                        problems.append(f"{rel} includes {inc}: {folder}/ may not include {top}/")

    # No circle among the project's own files.
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if nxt not in graph:
                continue
            if state.get(nxt) == "open":
                problems.append("include circle: " + " -> ".join(trail[trail.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    for p in problems:
        print(p)
    print(f"{len(graph)} files, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
