#!/usr/bin/python3
"""check_links.py SOURCE_DIR: every relative link of the README, of docs/*.md
and of the help page names a file that is there.

A link is a Markdown [text](target) or ![alt](target), or an HTML href="" or
src=""; one with a scheme (https:, mailto:, data:) or only a #fragment is not
a file's. Code is no link: fenced and indented blocks and `spans` in
Markdown, <pre> and <code> in HTML are left out. The target is taken from the
document's own folder, without its #fragment or ?query.
"""
import glob
import os
import re
import sys

MARKDOWN_LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HTML_LINK = re.compile(r"""\b(?:href|src)\s*=\s*(?:"([^"]*)"|'([^']*)')""", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def markdown_text(text):
    kept, fenced = [], False
    for line in text.splitlines():
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("    ") or line.startswith("\t"):
            continue
        kept.append(re.sub(r"`[^`]*`", "", line))
    return "\n".join(kept)


def links_of(path, text):
    if path.endswith(".md"):
        return MARKDOWN_LINK.findall(markdown_text(text))
    text = re.sub(r"<(pre|code)\b.*?</\1>", "", text, flags=re.DOTALL | re.IGNORECASE)
    return [a or b for a, b in HTML_LINK.findall(text)]


def main(root):
    documents = [os.path.join(root, "README.md")]
    documents += sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    documents.append(os.path.join(root, "docs", "spirelle-help.html"))
    broken = []
    for document in documents:
        with open(document, encoding="utf-8") as f:
            text = f.read()
        for target in links_of(document, text):
            if not target or target.startswith("#") or SCHEME.match(target):
                continue
            name = re.split(r"[#?]", target, maxsplit=1)[0]
            if not os.path.exists(os.path.join(os.path.dirname(document), name)):
                broken.append(f"{os.path.relpath(document, root)}: {target}")
    for line in broken:
        print("no such file:", line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
