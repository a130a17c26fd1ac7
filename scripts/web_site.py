"""Serving the browser build and driving it in a headless Chromium: the one
helper that scripts/serve-web, the scripts that measure or picture the page
and tests/web/browser_test.py share.

    import web_site                      # with scripts/ on sys.path
    server = web_site.serve(folder)      # 127.0.0.1, a free port, in a thread
    driver = web_site.chromium(window=(1000, 760))
    driver.get(server.url + "?type=helix")
    ...
    driver.quit(); server.shutdown()

`missing()` says what is not installed (Chromium, its driver, Selenium), so
that a test can skip and a script can stop with the reason.
"""
import functools
import http.server
import os
import shutil
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"


class Handler(http.server.SimpleHTTPRequestHandler):
    """Static files: .wasm as application/wasm, nothing cached (a rebuild is
    seen on the next reload); optionally cross-origin isolated, which makes the
    browser's clock read to 5 us instead of 100 us."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    isolated = False
    log = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        if self.log:
            super().log_message(format, *args)


def make_server(folder, port=0, isolated=False, log=False):
    """A server of folder on 127.0.0.1:port (0: a free one), not yet serving;
    its address is server.url."""
    handler_class = type("SiteHandler", (Handler,), {"isolated": isolated, "log": log})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(handler_class, directory=folder))
    server.url = f"http://127.0.0.1:{server.server_port}/"
    return server


def serve(folder, isolated=False):
    """make_server(folder) serving in a thread of its own until shutdown()."""
    server = make_server(folder, isolated=isolated)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def missing():
    """What the browser tests need and is not there, or None."""
    for path, package in ((CHROMIUM, "chromium"), (DRIVER, "chromium-driver")):
        if not shutil.which(path):
            return f"{path} not found (Debian package {package})"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "Selenium for Python not found (Debian package python3-selenium)"
    return None


def chromium(window=None, flags=(), browser_log=False):
    """A headless Chromium driven by Selenium; window=(width, height) sets the
    browser window's size, flags are more of Chromium's options."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 *flags):
        options.add_argument(flag)
    if window:
        options.add_argument(f"--window-size={window[0]},{window[1]}")
    if browser_log:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def set_inner_size(driver, width, height):
    """Sizes the browser window so that the page gets width x height, whatever
    the browser's frame takes."""
    driver.set_window_size(width, height)
    inner = driver.execute_script("return [innerWidth, innerHeight]")
    driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])
