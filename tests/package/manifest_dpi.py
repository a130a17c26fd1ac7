#!/usr/bin/python3
"""manifest_dpi.py < RC: reads the application manifest out of a resource
script that windres wrote from an .exe (`windres -i spirelle.exe -O rc`),
and says whether it declares the program aware of the system's resolution:
dpiAware true and dpiAwareness system. Exit status 0 when it does, 1 (and
why) when not."""
import re
import sys
import xml.etree.ElementTree as ET

rc = sys.stdin.read()
block = re.search(r"^1 24 /\* RT_MANIFEST \*/\s*\nBEGIN\n(.*?)^END", rc, re.S | re.M)
if not block:
    sys.exit("no manifest in the program's resources")
text = ""
for line in block.group(1).splitlines():
    line = line.strip()
    if not (line.startswith('"') and line.endswith('"')):
        continue
    text += line[1:-1].replace('""', '"').replace("\\n", "\n").replace("\\t", "\t")
try:
    root = ET.fromstring(text.encode("utf-8"))
except ET.ParseError as e:
    sys.exit(f"the manifest does not read as XML: {e}")
settings = {el.tag.split("}")[-1]: (el.text or "").strip() for el in root.iter()
            if el.tag.endswith("}dpiAware") or el.tag.endswith("}dpiAwareness")}
if settings.get("dpiAware", "").lower() != "true":
    sys.exit(f"the manifest does not say dpiAware true ({settings})")
if settings.get("dpiAwareness", "").lower() != "system":
    sys.exit(f"the manifest does not say dpiAwareness system ({settings})")
print("the manifest declares the program aware of the system's resolution")
