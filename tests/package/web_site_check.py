#!/usr/bin/python3
"""web_site_check.py SITE_DIR: the unpacked web zip served as any web host
would serve it (Python's plain static file server, nothing of the project's),
opened in headless Chromium: the page loads its program and the ribbon is
drawn on its canvas. Exit status 77 (skipped) when Chromium, its driver or
Selenium is missing.
"""
import functools
import http.server
import os
import shutil
import sys
import threading
import time

SKIP = 77
CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"

# Pixels of the canvas that are neither white nor transparent.
INK_JS = """
const c = document.getElementById('surface');
if (!c || !c.width || !c.height) return -1;
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let ink = 0;
for (let i = 0; i < d.length; i += 4)
  if (d[i + 3] && (d[i] < 250 || d[i + 1] < 250 || d[i + 2] < 250)) ++ink;
return ink;
"""


def main(site):
    for path, package in ((CHROMIUM, "chromium"), (DRIVER, "chromium-driver")):
        if not shutil.which(path):
            print(f"SKIP: {path} not found (Debian package {package})")
            return SKIP
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        print("SKIP: Selenium for Python not found (Debian package python3-selenium)")
        return SKIP

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=900,700"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        deadline = time.monotonic() + 30
        ink = -1
        while time.monotonic() < deadline:
            ink = driver.execute_script(INK_JS)
            if ink > 1000:
                print(f"the site's page draws the ribbon: {ink} pixels")
                return 0
            time.sleep(0.2)
        print(f"FAIL: the site's page drew no ribbon in 30 s ({ink} pixels)")
        for entry in driver.get_log("browser"):
            print("  browser:", entry.get("message"))
        return 1
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: web_site_check.py SITE_DIR")
    sys.exit(main(os.path.abspath(sys.argv[1])))
