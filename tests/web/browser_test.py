#!/usr/bin/python3
"""browser_test.py WEB_DIR [--part=K/N]: the browser build in a real, headless Chromium.

Serves WEB_DIR (make web builds it) on 127.0.0.1 at a free port, drives the
page with Selenium as a user would (keys, mouse, the menu bar, the scroll bars,
the browser window's size) and reads the canvas's pixels back. Exit status 77
(skipped) when Chromium, its driver, Selenium or the build is missing.
"""
import bisect
import os
import re
import sys
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_site  # noqa: E402

SKIP = 77
WEB_DIR = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


if __name__ == "__main__":
    if not WEB_DIR or not os.path.isfile(os.path.join(WEB_DIR, "spirelle.wasm")):
        skip(f"{WEB_DIR or 'the browser build'}/spirelle.wasm not found "
             "(make web builds it; it needs emscripten)")
    if web_site.missing():
        skip(web_site.missing())

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.actions.mouse_button import MouseButton  # noqa: E402
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

# The text of Show Current Params at start-up, as the program formats it.
START_PARAMS = ("Number of Steps = 125, Width =  0.300, Step Size =  0.100, "
                "Kappa Multiplier =  1.000, Tau Multiplier =  1.000")

# What the canvas holds, summed up in the page: its size, the pixels that are
# not background, their bounding box, pixels of the yellow and magenta ramps,
# and a hash of everything.
PICTURE_JS = """
const c = document.getElementById('surface');
if (!c.width || !c.height) return null;
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let ink = 0, yellow = 0, magenta = 0, x0 = c.width, y0 = c.height, x1 = -1, y1 = -1, h = 0;
for (let i = 0, p = 0; i < d.length; i += 4, ++p) {
  const r = d[i], g = d[i + 1], b = d[i + 2];
  h = (Math.imul(h, 31) + (r << 16 | g << 8 | b)) | 0;
  if (r === 255 && g === 255 && b === 255) continue;
  ++ink;
  if (r === g && b === 0 && r > 0) ++yellow;
  if (r === b && g === 0 && r > 0) ++magenta;
  const x = p % c.width, y = (p - x) / c.width;
  if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
}
return {w: c.width, h: c.height, ink, yellow, magenta, box: [x0, y0, x1, y1], hash: h};
"""


# Logs, for every picture the page shows, the time and three measures of it
# that change smoothly as the ribbon turns: its ink and its left and right
# ends (every second pixel of every second row, straight from the program's
# memory).
TUMBLE_LOG_JS = """
window.tumbleLog = [];
const show = SpirelleUI.present;
SpirelleUI.present = function (memory, pixels, w, h, top, bottom) {
  show.apply(this, arguments);
  if (w <= 0 || h <= 0) return;
  const d = new Uint32Array(memory, pixels, w * h);
  let ink = 0, x0 = w, x1 = -1;
  for (let y = 0; y < h; y += 2)
    for (let x = 0, at = y * w; x < w; x += 2)
      if (d[at + x] !== 0xffffffff) { ++ink; if (x < x0) x0 = x; if (x > x1) x1 = x; }
  tumbleLog.push([performance.now() / 1000, ink, x0, x1]);
};
"""


def repeat_period(log, shortest, longest):
    """The lag in seconds, between shortest and longest, after which the
    logged measures come back closest to themselves."""
    times = [entry[0] for entry in log]
    columns = list(zip(*[entry[1:] for entry in log]))
    spans = [max(c) - min(c) or 1 for c in columns]

    def at(k, t):  # measure k at time t, linearly between the samples
        i = max(1, min(bisect.bisect_left(times, t), len(times) - 1))
        t0, t1 = times[i - 1], times[i]
        f = (t - t0) / (t1 - t0) if t1 > t0 else 0
        return columns[k][i - 1] + f * (columns[k][i] - columns[k][i - 1])

    best, best_lag = None, None
    lag = shortest
    while lag <= longest:
        pairs = [i for i, t in enumerate(times) if t + lag <= times[-1]]
        miss = sum(abs(at(k, times[i] + lag) - columns[k][i]) / spans[k]
                   for i in pairs for k in range(len(columns))) / max(len(pairs), 1)
        if best is None or miss < best:
            best, best_lag = miss, lag
        lag += 0.02
    return best_lag


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = web_site.serve(WEB_DIR)
        cls.url = cls.server.url
        cls.driver = web_site.chromium(window=(1000, 760), browser_log=True)
        cls.driver.set_script_timeout(20)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()

    # --- helpers ----------------------------------------------------------

    def setUp(self):
        self.driver.set_window_size(1000, 760)
        if len(self.driver.window_handles) > 1:
            for handle in self.driver.window_handles[1:]:
                self.driver.switch_to.window(handle)
                self.driver.close()
            self.driver.switch_to.window(self.driver.window_handles[0])
        self.open("")

    def open(self, query):
        self.driver.get(self.url + query)
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                      "SpirelleUI.presentCount() > 0"), "the first picture")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, what, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"timed out waiting for {what}")

    def display_frames(self, count=12):
        """Waits for the page's display to refresh `count` times: the frames in
        which a program that still ran would draw (its loop goes on at each),
        so that what is absent after them is absent for a reason. Says so if
        the display stood still instead."""
        came = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            let left = arguments[0];
            const frame = () => (--left > 0 ? requestAnimationFrame(frame) : done(true));
            requestAnimationFrame(frame);""", count)
        self.assertTrue(came, "the display did not refresh")

    def presents(self):
        return self.js("return SpirelleUI.presentCount()")

    def picture(self):
        return self.js(PICTURE_JS)

    def settle(self):
        """Waits until no new picture has come for a while; returns the last."""
        last, since = self.presents(), time.monotonic()
        while time.monotonic() - since < 0.4:
            time.sleep(0.05)
            now = self.presents()
            if now != last:
                last, since = now, time.monotonic()
        return self.picture()

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def stop_tumbling(self):
        self.keys(" ")
        return self.settle()

    def top_menu(self, label):
        for element in self.driver.find_elements(By.CSS_SELECTOR, "#menubar .top"):
            if element.text == label:
                return element
        self.fail(f"no menu {label!r} in the menu bar")

    def menu_row(self, label):
        for element in self.driver.find_elements(By.CSS_SELECTOR, ".popup .item"):
            if element.find_element(By.CSS_SELECTOR, ".label").text == label:
                return element
        self.fail(f"no open menu item {label!r}")

    def click_menu(self, *labels):
        self.top_menu(labels[0]).click()
        for label in labels[1:-1]:
            ActionChains(self.driver).move_to_element(self.menu_row(label)).perform()
        self.menu_row(labels[-1]).click()

    def checked(self, top, label):
        self.top_menu(top).click()
        row = self.menu_row(label)
        result = "checked" in row.get_attribute("class").split()
        self.keys(Keys.ESCAPE, Keys.ESCAPE)
        return result

    def dialog(self):
        return self.js("""
            const d = document.getElementById('messagebox');
            return d.open ? {caption: document.getElementById('messagebox-caption').textContent,
                             text: document.getElementById('messagebox-text').textContent,
                             icon: document.getElementById('messagebox-icon').className} : null;""")

    # --- the tests ------------------------------------------------------------

    def test_the_ribbon_shows_tumbles_and_space_stops_it(self):
        first = self.picture()
        area = first["w"] * first["h"]
        self.assertEqual([first["w"], first["h"]], self.js(
            "const c = document.getElementById('client'); return [c.clientWidth, c.clientHeight]"))
        self.assertGreater(first["ink"], area // 20, "hardly any ribbon on the canvas")
        # The caption: the document's title and the line above the menu bar
        # and the client area.
        caption = self.js("""
            const top = (id) => document.getElementById(id).getBoundingClientRect().top;
            return [document.title, document.getElementById('caption').textContent,
                    top('caption') < top('menubar') && top('menubar') < top('client')];""")
        self.assertEqual(caption, ["Spirelle, Ver 1.2, Feb 23, 2001"] * 2 + [True])
        self.wait_for(lambda: self.picture()["hash"] != first["hash"], "the ribbon to tumble")
        still = self.stop_tumbling()
        self.display_frames()
        self.assertEqual(self.picture()["hash"], still["hash"], "it still moves after space")
        self.assertFalse(self.checked("View", "Tumble"))

    def test_frames_follow_the_display_and_the_tumbling_keeps_real_time(self):
        # A curve without a turn symmetry, so that the picture repeats only
        # after a whole turn: pi/4 radians a second, eight seconds.
        self.open("?kappa=1&tau=s")
        self.js(TUMBLE_LOG_JS)
        frames = self.js("return SpirelleUI.frameCount()")
        time.sleep(12.5)
        log = self.js("return window.tumbleLog")
        frames = self.js("return SpirelleUI.frameCount()") - frames
        # One frame step and one picture per display frame, no more.
        self.assertLess(abs(len(log) - frames), frames * 0.1 + 2, (len(log), frames))
        period = repeat_period(log, 3.0, 9.5)
        self.assertAlmostEqual(period, 8.0, delta=0.3)

    def test_the_program_starts_without_a_word_on_its_console(self):
        # What the program writes to standard error lands in the console: a
        # start-up that goes as it should writes nothing there.
        self.driver.get_log("browser")
        self.open("")
        said = [entry["message"] for entry in self.driver.get_log("browser")
                if entry["source"] == "console-api"]
        self.assertEqual(said, [])

    def test_the_page_has_its_icon(self):
        # The icon the page names is there: no request for it goes unanswered.
        href = self.js("const l = document.querySelector('link[rel~=icon]'); "
                       "return l ? l.href : null;")
        self.assertTrue(href)
        with urllib.request.urlopen(href) as answer:
            self.assertEqual(answer.status, 200)
            self.assertIn(b"<svg", answer.read())

    def test_a_ribbon_too_large_for_memory_is_reported_and_ends_the_program(self):
        # Thirty times more steps, 125 * 1.5^30: the stations' 1.7 GB may
        # still be had, their Panels no longer (the page's memory ends at
        # 2 GB). Whichever fails, the program hears it and says so. The keys
        # come in one go, as a fast typist's would, so that only the last
        # ribbon is built.
        self.js("""
            for (let i = 0; i < 30; ++i)
              document.dispatchEvent(new KeyboardEvent('keydown',
                  {key: 'N', code: 'KeyN', shiftKey: true, bubbles: true, cancelable: true}));""")
        box = self.wait_for(self.dialog, "the memory warning", timeout=60)
        self.assertIn(box.pop("text"), ("Failure in Ribbon Allocation!",
                                        "Failure in Ladder Allocation!"))
        self.assertEqual(box, {"caption": "Memory Problems!", "icon": "messagebox-icon warning"})
        self.driver.find_element(By.ID, "messagebox-ok").click()
        ended = self.driver.find_element(By.ID, "ended")
        self.wait_for(ended.is_displayed, "the end of the program")
        self.assertEqual(self.driver.find_element(By.ID, "ended-text").text,
                         "Spirelle has ended.")

    def test_key_2_shows_the_helix_and_moves_the_check_mark(self):
        before = self.stop_tumbling()
        self.keys("2")
        after = self.settle()
        self.assertNotEqual(after["hash"], before["hash"])
        self.assertTrue(self.checked("Types", "2: Helix"))
        self.assertFalse(self.checked("Types", "1: Pseudobaseball"))

    def test_a_menu_item_chosen_with_the_mouse_acts(self):
        # The menu bar as the resource script has it: mnemonics underlined,
        # Help at the right end.
        bar = self.js("""
            const tops = [...document.querySelectorAll('#menubar .top')];
            const right = document.getElementById('menubar').getBoundingClientRect().right;
            return {labels: tops.map(t => t.textContent),
                    underlined: tops.map(t => (t.querySelector('u') || {}).textContent || ''),
                    helpGap: right - tops[tops.length - 1].getBoundingClientRect().right,
                    helpLeft: tops[tops.length - 1].getBoundingClientRect().left,
                    parametersRight: tops[3].getBoundingClientRect().right};""")
        self.assertEqual(bar["labels"], ["File", "Types", "View", "Parameters", "Help"])
        self.assertEqual(bar["underlined"], ["", "", "", "P", "H"])
        self.assertLess(bar["helpGap"], 2)
        self.assertGreater(bar["helpLeft"] - bar["parametersRight"], 300)
        self.stop_tumbling()
        self.assertEqual(self.picture()["yellow"], 0)
        self.click_menu("View", "Two Color")
        after = self.settle()
        self.assertGreater(after["yellow"] + after["magenta"], after["ink"] // 2)
        self.assertTrue(self.checked("View", "Two Color"))
        # Through a submenu: Shading > Fast Shading moves that pair's marks.
        self.click_menu("View", "Shading", "Fast Shading")
        self.settle()
        self.top_menu("View").click()
        ActionChains(self.driver).move_to_element(self.menu_row("Shading")).perform()
        self.assertIn("checked", self.menu_row("Fast Shading").get_attribute("class"))
        self.assertNotIn("checked", self.menu_row("Pretty Shading").get_attribute("class"))

    def test_menu_items_show_their_keys_in_a_column_at_the_right(self):
        rows_js = """
            return [...document.querySelectorAll('.popup .item')].map(r => {
              const l = r.querySelector('.label'), a = r.querySelector('.accelerator');
              return [l.textContent, a.textContent,
                      a.textContent ? a.getBoundingClientRect().left -
                                      l.getBoundingClientRect().right : 0,
                      Math.round(a.getBoundingClientRect().left)];
            });"""
        self.top_menu("View").click()
        ActionChains(self.driver).move_to_element(self.menu_row("Shading")).perform()
        shown = self.js(rows_js)
        rows = {label: (keys, gap) for label, keys, gap, _ in shown}
        self.keys(Keys.ESCAPE, Keys.ESCAPE)
        # One column in each menu, as Windows lines them up: View's items,
        # then its Shading submenu's two.
        self.assertEqual(len({left for *_, left in shown[:-2]}), 1, shown)
        self.assertEqual(len({left for *_, left in shown[-2:]}), 1, shown)
        for label, keys in (("Two Color", ""), ("Tumble", "Space"), ("Light on Top", "u"),
                            ("Fast Shading", "o"), ("Pretty Shading", "Shift+O")):
            self.assertIn(label, rows)
            self.assertEqual(rows[label][0], keys, label)
            self.assertGreaterEqual(rows[label][1], 0, label)
        self.top_menu("Types").click()
        self.assertEqual(self.menu_row("2: Helix").find_element(
            By.CSS_SELECTOR, ".accelerator").text, "2")

    def saved_as(self, name, item="Save Picture...", offered="spirelle.png"):
        """File > Save Picture... (or `item`), the name typed into the box,
        Enter; the downloaded file's bytes."""
        self.click_menu("File", item)
        field = self.wait_for(lambda: self.js(
            "return document.getElementById('saveas').open && "
            "document.getElementById('saveas-name')"), "the Save As box")
        self.assertEqual(field.get_attribute("value"), offered)
        if name != offered:
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(name)
        field.send_keys(Keys.ENTER)
        path = os.path.join(self.downloads, name)
        self.wait_for(lambda: os.path.isfile(path), f"the download {name}")
        with open(path, "rb") as f:
            return f.read()

    def test_save_picture_downloads_the_window_as_png_or_svg(self):
        import base64
        import tempfile
        with tempfile.TemporaryDirectory() as self.downloads:
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": self.downloads})
            self.stop_tumbling()
            png = self.saved_as("spirelle.png")
            self.assertTrue(png.startswith(b"\x89PNG\r\n\x1a\n"))
            same = self.driver.execute_async_script("""
                const [data, done] = arguments;
                const image = new Image();
                image.onerror = () => done(null);
                image.onload = () => {
                  const c = document.createElement('canvas');
                  c.width = image.width; c.height = image.height;
                  const x = c.getContext('2d');
                  x.drawImage(image, 0, 0);
                  const a = x.getImageData(0, 0, c.width, c.height).data;
                  const s = document.getElementById('surface');
                  const b = s.getContext('2d').getImageData(0, 0, s.width, s.height).data;
                  let differ = a.length === b.length ? 0 : -1;
                  for (let i = 0; differ >= 0 && i < a.length; ++i) if (a[i] !== b[i]) ++differ;
                  done({size: [image.width, image.height], canvas: [s.width, s.height], differ});
                };
                image.src = 'data:image/png;base64,' + data;""",
                base64.b64encode(png).decode())
            self.assertIsNotNone(same, "the PNG does not load")
            self.assertEqual(same["size"], same["canvas"])
            self.assertEqual(same["differ"], 0)
            svg = self.saved_as("view.svg")
            self.assertIn(b"<svg", svg[:400])
            self.assertTrue(svg.rstrip().endswith(b"</svg>"))
            # Cancelled: no download, and the program goes on.
            count = self.js("return SpirelleUI.downloadCount()")
            self.click_menu("File", "Save Picture...")
            self.wait_for(lambda: self.js("return document.getElementById('saveas').open"),
                          "the Save As box")
            self.keys(Keys.ESCAPE)
            self.wait_for(lambda: not self.js("return document.getElementById('saveas').open"),
                          "the box to close")
            before = self.settle()
            self.keys("2")
            self.assertNotEqual(self.settle()["hash"], before["hash"])
            self.assertEqual(self.js("return SpirelleUI.downloadCount()"), count)
            self.assertEqual(sorted(os.listdir(self.downloads)), ["spirelle.png", "view.svg"])

    def test_export_table_downloads_the_curve_at_the_stations(self):
        import math
        import tempfile
        with tempfile.TemporaryDirectory() as self.downloads:
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": self.downloads})
            self.stop_tumbling()
            self.keys("4")  # Phone-cord: kappa = 10 sin s, tau = 3
            self.settle()
            table = self.saved_as("spirelle-table.csv", "Export Table...",
                                  "spirelle-table.csv").decode().splitlines()
            self.assertEqual(table[0], "station,s,kappa,tau,x,y,z,Tx,Ty,Tz,Nx,Ny,Nz,Bx,By,Bz")
            rows = [[float(x) for x in line.split(",")] for line in table[1:]]
            self.assertEqual(len(rows), 160)
            for i, row in enumerate(rows):
                self.assertEqual(row[0], i)
                self.assertAlmostEqual(row[1], 0.1 * i, delta=1e-12)
                self.assertAlmostEqual(row[2], 10 * math.sin(row[1]), delta=1e-12)
                self.assertEqual(row[3], 3.0)
                t, n, b = row[7:10], row[10:13], row[13:16]
                for u, v in ((t, n), (t, b), (n, b)):
                    self.assertLess(abs(sum(x * y for x, y in zip(u, v))), 1e-12)

    def test_save_graphs_downloads_the_graphs_window_as_png_or_svg(self):
        import base64
        import tempfile
        with tempfile.TemporaryDirectory() as self.downloads:
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": self.downloads})
            self.stop_tumbling()
            self.keys("2", "c", *([">"] * 8))
            self.wait_for(lambda: (lambda p: p if p and p["kappa"] else None)(self.graphs()),
                          "the graphs")
            self.settle()
            saved = {}
            for name in ("spirelle-graphs.png", "graphs.svg"):
                self.click_menu("File", "Save Graphs...")
                field = self.wait_for(lambda: self.js(
                    "return document.getElementById('saveas').open && "
                    "document.getElementById('saveas-name')"), "the Save As box")
                self.assertEqual(field.get_attribute("value"), "spirelle-graphs.png")
                if name != "spirelle-graphs.png":
                    field.send_keys(Keys.CONTROL, "a")
                    field.send_keys(name)
                field.send_keys(Keys.ENTER)
                path = os.path.join(self.downloads, name)
                self.wait_for(lambda: os.path.isfile(path), f"the download {name}")
                with open(path, "rb") as f:
                    saved[name] = f.read()
            # The PNG is the graphs' canvas, pixel for pixel.
            same = self.driver.execute_async_script("""
                const [data, done] = arguments;
                const image = new Image();
                image.onerror = () => done(null);
                image.onload = () => {
                  const c = document.createElement('canvas');
                  c.width = image.width; c.height = image.height;
                  const x = c.getContext('2d');
                  x.drawImage(image, 0, 0);
                  const a = x.getImageData(0, 0, c.width, c.height).data;
                  const s = document.getElementById('surface2');
                  const b = s.getContext('2d').getImageData(0, 0, s.width, s.height).data;
                  let differ = a.length === b.length ? 0 : -1;
                  for (let i = 0; differ >= 0 && i < a.length; ++i) if (a[i] !== b[i]) ++differ;
                  done({size: [image.width, image.height], canvas: [s.width, s.height], differ});
                };
                image.src = 'data:image/png;base64,' + data;""",
                base64.b64encode(saved["spirelle-graphs.png"]).decode())
            self.assertIsNotNone(same, "the PNG does not load")
            self.assertEqual(same["size"], same["canvas"])
            self.assertEqual(same["differ"], 0)
            self.assertIn("s = 8   \u03ba = 1   \u03c4 = 1</text>".encode(), saved["graphs.svg"])

    def test_copy_view_as_command_puts_the_renderers_command_on_the_clipboard(self):
        self.stop_tumbling()
        self.js("window.copied = []; navigator.clipboard.writeText = "
                "(t) => { window.copied.push(t); return Promise.resolve(); };")
        self.click_menu("File", "Copy View as Command")
        copied = self.wait_for(lambda: self.js("return window.copied"), "the copied command")
        self.assertEqual(len(copied), 1)
        self.assertTrue(copied[0].startswith("spirelle-render --type pseudobaseball "), copied[0])
        self.assertIn(" --view ", copied[0])
        # It says so, as on the desktop.
        box = self.wait_for(self.dialog, "the note that it copied")
        self.assertTrue(box["text"].startswith("The spirelle-render command that draws this view "
                                               "is on the clipboard"), box)

    def test_menus_work_from_the_keyboard(self):
        self.stop_tumbling()
        # F10 and the arrows: View's first item, Two Color.
        self.keys(Keys.F10, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ENTER)
        after = self.settle()
        self.assertGreater(after["yellow"] + after["magenta"], 0)
        # Alt and mnemonics through a submenu: Parameters > Number of Steps > Increase.
        ActionChains(self.driver).key_down(Keys.ALT).send_keys("p").key_up(Keys.ALT).perform()
        self.keys("n", "i")
        self.settle()
        # Alt alone enters the menu bar; File's Show Current Params by its letter.
        ActionChains(self.driver).key_down(Keys.ALT).key_up(Keys.ALT).perform()
        self.keys(Keys.ENTER, "s")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertTrue(box["text"].startswith("Number of Steps = 187, "), box["text"])
        self.keys(Keys.ENTER)
        self.wait_for(lambda: not self.dialog(), "the box to close")
        # Escape leaves the menus without choosing anything.
        self.keys(Keys.F10, Keys.ARROW_DOWN, Keys.ESCAPE, Keys.ESCAPE)
        self.assertEqual(self.js("return document.querySelectorAll('.popup').length"), 0)
        self.keys("q")  # reaches the program again, not the menu
        self.assertFalse(self.js("return SpirelleUI.held()"))

    def test_show_current_params_holds_the_frame_steps_while_open(self):
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertEqual(box, {"caption": "Spirelle", "text": START_PARAMS,
                               "icon": "messagebox-icon information"})
        shown = self.presents()
        held = self.picture()
        self.display_frames(30)
        self.assertEqual(self.presents(), shown, "frames went on behind the box")
        self.assertEqual(self.picture()["hash"], held["hash"])
        self.keys("2")  # the box is modal: the program never hears this
        self.driver.find_element(By.ID, "messagebox-ok").click()
        self.wait_for(lambda: self.presents() > shown + 5, "the tumbling to go on")
        self.assertTrue(self.checked("Types", "1: Pseudobaseball"))

    def test_a_long_build_shows_its_progress_and_escape_or_cancel_keeps_the_ribbon_shown(self):
        # The page's clock runs a thousand times fast, so that every build
        # here is long; the box is answered (Escape, Cancel) the moment it opens.
        fast = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const realNow = performance.now.bind(performance);
            performance.now = () => realNow() * 1000;"""})
        try:
            self.open("?steps=20000&tumble=off")
            before = self.settle()
            self.js("""
                window.progressSeen = [];
                const box = document.getElementById('programdialog');
                new MutationObserver(() => {
                  if (!box.open) return;
                  window.progressSeen.push(box.textContent);
                  if (window.answer === 'escape')
                    box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
                  else
                    box.querySelector('button').click();
                }).observe(box, {attributes: true, attributeFilter: ['open']});""")
            for answer in ("escape", "cancel"):
                with self.subTest(answer=answer):
                    self.js("window.progressSeen = []; window.answer = arguments[0];", answer)
                    self.keys("N")
                    self.wait_for(lambda: self.js("return window.progressSeen.length > 0"),
                                  "the box")
                    self.wait_for(lambda: not self.js(
                        "return document.getElementById('programdialog').open"), "the box to go")
                    seen = self.js("return window.progressSeen")
                    self.assertIn("Building the ribbon:", seen[0])
                    self.assertEqual(self.settle()["hash"], before["hash"])
                    self.click_menu("File", "Show Current Params")
                    box = self.wait_for(self.dialog, "the parameter box")
                    self.assertIn("Number of Steps = 20000,", box["text"])
                    self.driver.find_element(By.ID, "messagebox-ok").click()
                    self.wait_for(lambda: not self.dialog(), "the parameter box to go")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": fast["identifier"]})
            self.driver.get("about:blank")

    def test_scroll_bars_pan_and_the_thumb_acts_only_on_release(self):
        self.stop_tumbling()
        # Farther away, so that the whole ribbon stays on the canvas.
        canvas = self.driver.find_element(By.ID, "surface")
        ActionChains(self.driver).context_click(canvas).context_click(canvas).perform()
        before = self.settle()
        self.assertGreater(before["box"][1], 0)
        hbar = self.driver.find_element(By.ID, "hscroll")
        h_range = int(hbar.get_attribute("aria-valuemax")) * 2 + 1
        step = h_range // 32
        right_arrow = hbar.find_element(By.CSS_SELECTOR, ".second")
        right_arrow.click()
        after = self.settle()
        self.assertEqual(int(hbar.get_attribute("aria-valuenow")), step)
        # A click in the trough beyond the thumb is a page, an eighth of the range.
        trough = self.js("""
            const b = document.getElementById('hscroll').getBoundingClientRect();
            return [b.width * 0.9 - b.width / 2, 0];""")
        ActionChains(self.driver).move_to_element_with_offset(hbar, *trough).click().perform()
        self.settle()
        self.assertEqual(int(hbar.get_attribute("aria-valuenow")), step + h_range // 8)
        # And one before the thumb, a page back.
        ActionChains(self.driver).move_to_element_with_offset(hbar, -trough[0], 0).click().perform()
        self.settle()
        self.assertEqual(int(hbar.get_attribute("aria-valuenow")), step)
        # The thumb moved right by a line: the picture moves left, as with the key -.
        self.assertLess(after["box"][0], before["box"][0])
        self.assertEqual(after["box"][1], before["box"][1])

        vbar = self.driver.find_element(By.ID, "vscroll")
        thumb = vbar.find_element(By.CSS_SELECTOR, ".thumb")
        shown = self.presents()
        drag = ActionChains(self.driver).click_and_hold(thumb).move_by_offset(0, 60)
        drag.perform()
        self.display_frames()
        self.assertEqual(self.presents(), shown, "the picture moved before the thumb was let go")
        self.assertEqual(int(vbar.get_attribute("aria-valuenow")), 0)
        ActionChains(self.driver).release().perform()
        released = self.settle()
        moved = int(vbar.get_attribute("aria-valuenow"))
        self.assertGreater(moved, 0)
        # Down pans the picture up, in one step at the release.
        self.assertLess(released["box"][1], after["box"][1])
        self.assertEqual(released["box"][0], after["box"][0])
        # The keypad's + - * / type what the main keyboard's do: + moves the
        # picture right and - back, * moves it along the other axis and / back.
        box = released["box"]
        self.keys(Keys.ADD)
        right = self.settle()["box"]
        self.assertGreater(right[0], box[0])
        self.assertEqual(right[1], box[1])
        self.keys(Keys.SUBTRACT)
        self.assertEqual(self.settle()["box"], box)
        self.keys(Keys.MULTIPLY)
        along = self.settle()["box"]
        self.assertNotEqual(along[1::2], box[1::2])
        self.assertEqual(along[0::2], box[0::2])
        self.keys(Keys.DIVIDE)
        self.assertEqual(self.settle()["box"], box)

    def test_mouse_buttons_and_wheel_move_nearer_and_farther_without_a_context_menu(self):
        before = self.stop_tumbling()
        canvas = self.driver.find_element(By.ID, "surface")
        ActionChains(self.driver).context_click(canvas).perform()
        farther = self.settle()
        width = lambda p: p["box"][2] - p["box"][0]  # noqa: E731
        self.assertLess(width(farther), width(before))
        ActionChains(self.driver).click(canvas).click(canvas).perform()
        nearer = self.settle()
        self.assertGreater(width(nearer), width(before))
        self.assertFalse(self.js("""
            const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
            return document.getElementById('surface').dispatchEvent(e);"""),
            "the browser's context menu would open over the canvas")
        # A notch of the wheel toward the user goes as far as a right click,
        # one away as near as a left one.
        ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_element(canvas), 0, 100) \
            .perform()
        self.assertEqual(self.settle()["box"], before["box"])
        ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_element(canvas), 0, -100) \
            .perform()
        self.assertEqual(self.settle()["box"], nearer["box"])
        self.assertEqual(self.js("return scrollX + scrollY"), 0, "the page itself scrolled")

    def test_a_middle_button_drag_turns_the_view_and_keeps_the_pointer(self):
        before = self.stop_tumbling()
        # What the program takes from the page's queue: [kind, a, b, c].
        self.js("window.taken = []; const take = SpirelleUI.takeEvent;"
                "SpirelleUI.takeEvent = () => { const e = take(); if (e) taken.push(e); return e; };")
        canvas = self.driver.find_element(By.ID, "surface")
        caption = self.driver.find_element(By.ID, "caption")
        drag = ActionBuilder(self.driver)
        drag.pointer_action.move_to(canvas).pointer_down(MouseButton.MIDDLE).move_by(80, 0) \
            .pause(0.3).move_to(caption).pause(0.3).pointer_up(MouseButton.MIDDLE)
        drag.perform()
        turned = self.settle()
        self.assertNotEqual(turned["hash"], before["hash"])
        # Out over the caption, above the picture, the drag still reached the
        # program, and so did its end: moves with the middle button held
        # (MK_MBUTTON 16) at a y above the client area, then the release.
        taken = self.js("return taken")
        EV_BUTTON, EV_MOVE = 2, 6
        self.assertTrue(any(e[0] == EV_MOVE and e[1] & 16 and e[3] < 0 for e in taken), taken)
        self.assertIn([EV_BUTTON, 1 | 0x100], [e[:2] for e in taken if e[3] < 0])
        ActionChains(self.driver).move_to_element(canvas).move_by_offset(40, 40).perform()
        self.assertEqual(self.settle()["hash"], turned["hash"], "the drag went on after release")

    def test_a_smaller_browser_window_refits_the_picture(self):
        self.stop_tumbling()
        shown = self.presents()
        self.driver.set_window_size(640, 480)
        self.wait_for(lambda: self.presents() > shown, "a picture of the new size")
        after = self.settle()
        client = self.js("const c = document.getElementById('client');"
                         "return [c.clientWidth, c.clientHeight]")
        self.assertEqual([after["w"], after["h"]], client)
        self.assertLess(client[0], 640)
        x0, y0, x1, y1 = after["box"]
        self.assertTrue(0 <= x0 and x1 < client[0] and 0 <= y0 and y1 < client[1],
                        f"the ribbon {after['box']} does not fit in {client}")

    def test_a_screen_of_two_pixels_to_one_gets_device_pixels(self):
        def fit():  # the ribbon's width against the canvas's, the canvas's CSS width
            picture = self.stop_tumbling()
            css = self.js("return document.getElementById('surface').getBoundingClientRect().width")
            return (picture["box"][2] - picture["box"][0]) / picture["w"], picture["w"], css
        one, pixels, css = fit()
        self.assertEqual(pixels, css)
        inner = self.js("return [innerWidth, innerHeight]")
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": inner[0], "height": inner[1], "deviceScaleFactor": 2, "mobile": False})
        try:
            self.open("")
            two, pixels, same_css = fit()
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        # Twice the pixels each way on the same CSS size, and the ribbon,
        # fitted to the window in the program's pixels, fills the same share
        # of it (outlines one device pixel wide, nothing scaled up).
        self.assertEqual(same_css, css)
        self.assertEqual(pixels, 2 * css)
        self.assertAlmostEqual(two / one, 1.0, delta=0.2)

    def test_help_contents_opens_the_help_page_in_a_new_tab(self):
        self.click_menu("Help", "Contents")
        self.wait_for(lambda: len(self.driver.window_handles) == 2, "a new tab")
        self.driver.switch_to.window(self.driver.window_handles[1])
        self.wait_for(lambda: self.driver.title == "Spirelle help", "the help page")

    def test_file_exit_ends_the_program_and_it_can_start_again(self):
        self.click_menu("File", "Exit")
        ended = self.driver.find_element(By.ID, "ended")
        self.wait_for(ended.is_displayed, "the end of the program")
        self.assertEqual(self.driver.find_element(By.ID, "ended-text").text,
                         "Spirelle has ended.")
        shown = self.presents()
        self.display_frames()
        self.assertEqual(self.presents(), shown)
        self.driver.find_element(By.ID, "start-again").click()
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                      "SpirelleUI.presentCount() > 3"), "a new start")
        self.assertFalse(self.driver.find_element(By.ID, "ended").is_displayed())

    def test_the_address_gives_the_program_its_command_line(self):
        self.open("?kappa=1&tau=s")
        self.assertIsNone(self.dialog())
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        first, second = box["text"].split("\n")
        self.assertEqual(first, START_PARAMS)
        self.assertIn("s", second)
        self.keys(Keys.ENTER)
        # A quote in a value cannot start another option: the whole value is
        # the formula, and it is refused as one.
        self.open("?kappa=1%22%20--curve%20%2Fetc%2Fpasswd&%3Bx=2")
        box = self.wait_for(self.dialog, "the formula's mistake")
        self.assertEqual(box["caption"], "Spirelle")
        # The message names the address's field, not the option.
        self.assertTrue(box["text"].startswith("kappa: "), box["text"])
        self.assertIn("default curve", box["text"])
        arguments = "return SpirelleUI.commandArguments(arguments[0])"
        self.assertEqual(self.js(arguments, "?kappa=1&two-colour&%3Bx=1&tau="),
                         ["--kappa=1", "--two-colour", "--tau="])
        # Read as an address, not a form: a plus is a plus, %20 a blank, and
        # a lone % stays.
        self.assertEqual(self.js(arguments, "?kappa=2+sin(3*s)&tau=s%20/%202&x=5%"),
                         ["--kappa=2+sin(3*s)", "--tau=s / 2", "--x=5%"])

    def test_the_address_takes_the_window_programs_options(self):
        self.open("?type=helix&steps=300&kappa-multiplier=1.5&two-colour")
        self.assertIsNone(self.dialog())
        self.assertTrue(self.checked("Types", "2: Helix"))
        self.assertTrue(self.checked("View", "Two Color"))
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertTrue(box["text"].startswith("Number of Steps = 300, "), box["text"])
        self.assertIn("Kappa Multiplier =  1.500", box["text"])
        self.keys(Keys.ENTER)
        self.open("?kappa=2+sin(3*s)")
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertEqual(box["text"].split("\n")[1], "Kappa = 2+sin(3*s), Tau = sin(s)")
        self.keys(Keys.ENTER)
        # The rotation-minimising ribbon, closed on the Trefoil Knot: both
        # items checked, and Curve Facts names its whole linking number and
        # how far apart its ends are, as far as the knot's samples close; on
        # a curve closed by Close the Curve its ends meet.
        self.open("?type=trefoil-knot&frame=bishop-closed")
        self.assertIsNone(self.dialog())
        self.assertTrue(self.checked("View", "Rotation-Minimising Ribbon"))
        self.assertTrue(self.checked("View", "Close the Ribbon"))
        self.click_menu("Parameters", "Curve Facts...")
        box = self.wait_for(self.dialog, "the Curve Facts box")
        self.assertIn("Closed: linking number -3 ", box["text"])
        self.assertIn("Closed ribbon: the holonomy angle -2.22504 rad spread evenly along it\n"
                      "The ribbon's ends are 2.5e-07 apart (the curve itself closes only that "
                      "nearly)\n", box["text"])
        self.keys(Keys.ENTER)
        self.open("?kappa=1%20%2B%201.8*cos(s)&tau=1.4&close=2*pi,3&frame=bishop-closed")
        self.click_menu("Parameters", "Curve Facts...")
        box = self.wait_for(self.dialog, "the Curve Facts box", timeout=30)
        self.assertRegex(box["text"], r"\nThe ribbon's ends meet \(\d\.?\d?e-1[1-5] apart\)\n")
        if os.environ.get("SPIRELLE_SCREENSHOT"):
            self.driver.save_screenshot(os.environ["SPIRELLE_SCREENSHOT"])
        self.keys(Keys.ENTER)
        self.open("?colour=red")
        box = self.wait_for(self.dialog, "the unknown field's message")
        self.assertTrue(box["text"].startswith("the address has no field colour"), box["text"])

    def test_the_address_is_answered_in_the_page_and_never_ends_it(self):
        # Each mistake is named by the address's field, and the program goes
        # on with its default curve.
        cases = [
            ("?kappa=&tau=s", "kappa: at column 1: the formula is empty"),
            ("?kappa=1%000", "kappa: the value holds a control character (U+0000)"),
            ("?tau=s%0A", "tau: the value holds a control character (U+000A)"),
            ("?speed=3", "the address has no field speed"),
            ("?frame=curly", "frame: 'curly' is none of frenet, bishop and bishop-closed"),
            # A character beyond ASCII is shown as typed, as on the command
            # line; a bidirectional control as U+XXXX.
            ("?kappa=2%CE%BA%2Bs", 'kappa: at column 2: unexpected character "\u03ba"'),
            ("?kappa=%C3%A9", 'kappa: at column 1: unexpected character "\u00e9"'),
            ("?tau=%E2%88%9As", 'tau: at column 1: unexpected character "\u221a"'),
            ("?tau=s*%F0%9F%98%80", 'tau: at column 3: unexpected character "\U0001f600"'),
            ("?tau=s%E2%80%AE", 'tau: at column 2: unexpected character "U+202E"'),
            ("?version", None),
        ]
        for address, text in cases:
            with self.subTest(address=address):
                self.driver.get(self.url + address)
                box = self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined'")
                                    and self.dialog(), "the box for " + address)
                if text:
                    self.assertEqual(box["text"].split("\n")[0], text)
                else:
                    self.assertRegex(box["text"], r"^Spirelle \d+\.\d+\.\d+$")
                self.assertNotIn("--", box["text"])
                self.keys(Keys.ENTER)
                self.wait_for(lambda: self.dialog() is None and self.presents() > 2,
                              "the program to go on")
                self.assertFalse(self.driver.find_element(By.ID, "ended").is_displayed())
        for address in ("?help", "?help=1"):
            with self.subTest(address=address):
                self.driver.get(self.url + address)
                self.wait_for(lambda: self.driver.title == "Spirelle help", "the help page")

    def custom_dialog(self):
        return self.js("""
            const d = document.getElementById('programdialog');
            if (!d.open) return null;
            const out = {caption: document.getElementById('programdialog-caption').textContent,
                         fields: [], labels: [], ok: null};
            for (const c of document.getElementById('programdialog-body').children) {
              if (c.tagName === 'INPUT') out.fields.push(c.value);
              else if (c.tagName === 'DIV') out.labels.push(c.textContent);
              else if (c.textContent === 'OK') out.ok = !c.disabled;
            }
            return out;""")

    def test_types_custom_opens_the_formula_dialog_and_ok_installs_them(self):
        self.stop_tumbling()
        self.click_menu("Types", "Custom...")
        box = self.wait_for(self.custom_dialog, "the Custom Curve dialog")
        self.assertEqual(box["caption"], "Custom Curve")
        self.assertEqual(box["fields"], ["1", "0"])
        self.assertTrue(box["ok"])
        shown = self.presents()
        # The first field has the focus with its text selected: typing
        # replaces it. A mistake shows beside the field and OK waits.
        self.keys("1 + 2*sine(s)")
        box = self.wait_for(lambda: (b := self.custom_dialog()) and not b["ok"] and b,
                            "the mistake")
        self.assertIn('at column 7: unknown name "sine"', box["labels"])
        # What is typed comes back as typed, beyond ASCII too (the emoji is
        # pasted: the driver cannot type it).
        field = self.driver.find_elements(By.CSS_SELECTOR, "#programdialog-body input")
        for typed, said in (("2\u03ba+s", 'at column 2: unexpected character "\u03ba"'),
                            ("\u221as", 'at column 1: unexpected character "\u221a"'),
                            ("s*\U0001f600", 'at column 3: unexpected character "\U0001f600"')):
            with self.subTest(typed=typed):
                if typed.isascii() or max(map(ord, typed)) < 0x10000:
                    field[0].clear()
                    field[0].send_keys(typed)
                else:
                    self.js("const f = arguments[0]; f.value = arguments[1];"
                            "f.dispatchEvent(new Event('input'));", field[0], typed)
                box = self.wait_for(lambda: (b := self.custom_dialog()) and said in b["labels"]
                                    and b, "the message for " + typed)
                self.assertEqual(box["fields"][0], typed)
        field[0].clear()
        field[0].send_keys("1 + 2*sine(s)")
        self.wait_for(lambda: (b := self.custom_dialog()) and
                      'at column 7: unknown name "sine"' in b["labels"], "the first mistake")
        self.keys(Keys.ENTER)  # OK is off: nothing happens
        self.display_frames()
        self.assertIsNotNone(self.custom_dialog())
        self.assertEqual(self.presents(), shown, "frames went on behind the dialog")
        field = self.driver.find_elements(By.CSS_SELECTOR, "#programdialog-body input")
        field[0].clear()
        field[0].send_keys("1")
        # The label's mnemonic goes to the second field.
        ActionChains(self.driver).key_down(Keys.ALT).send_keys("t").key_up(Keys.ALT).perform()
        self.assertTrue(self.js("return document.activeElement === "
                                "document.querySelectorAll('#programdialog-body input')[1]"))
        self.js("document.activeElement.select()")
        self.keys("s")
        self.wait_for(lambda: (b := self.custom_dialog()) and b["ok"], "OK to come back")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.custom_dialog() is None, "the dialog to close")
        self.assertTrue(self.checked("Types", "Custom..."))
        self.assertFalse(self.checked("Types", "1: Pseudobaseball"))
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertEqual(box["text"], START_PARAMS + "\nKappa = 1, Tau = s")
        self.keys(Keys.ENTER)
        # Cancel and Escape change nothing.
        for close in (lambda: self.driver.find_element(
                          By.XPATH, "//dialog[@id='programdialog']//button[.='Cancel']").click(),
                      lambda: self.keys(Keys.ESCAPE)):
            self.click_menu("Types", "Custom...")
            box = self.wait_for(self.custom_dialog, "the Custom Curve dialog")
            self.assertEqual(box["fields"], ["1", "s"])
            self.keys("cos(s)")
            close()
            self.wait_for(lambda: self.custom_dialog() is None, "the dialog to close")
            self.assertTrue(self.checked("Types", "Custom..."))
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertTrue(box["text"].endswith("\nKappa = 1, Tau = s"), box["text"])
        self.keys(Keys.ENTER)



    def test_the_custom_dialogs_r_of_t_page_shows_in_its_place_and_back(self):
        self.stop_tumbling()
        press = lambda text: self.driver.find_element(
            By.XPATH, f"//dialog[@id='programdialog']//button[.='{text}']").click()
        page = lambda n: self.wait_for(
            lambda: (b := self.custom_dialog()) and len(b["fields"]) == n and b,
            f"the page of {n} fields")
        self.click_menu("Types", "Custom...")
        page(2)
        self.keys("1 + s")
        press("Parametric r(t)...")
        box = page(5)
        self.assertEqual(box["caption"], "Custom Curve")
        self.assertEqual(box["fields"], ["cos(t)", "sin(t)", "t/2", "0", "20"])
        press("Kappa and Tau...")
        self.assertEqual(page(2)["fields"], ["1 + s", "0"])
        press("Parametric r(t)...")
        page(5)
        fields = self.driver.find_elements(By.CSS_SELECTOR, "#programdialog-body input")
        for field, text in zip(fields, ("t", "t^2/2", "t^3/6", "-2", "2")):
            field.clear()
            field.send_keys(text)
        self.wait_for(lambda: (b := self.custom_dialog()) and b["ok"]
                      and b["fields"] == ["t", "t^2/2", "t^3/6", "-2", "2"], "the twisted cubic")
        press("OK")
        self.wait_for(lambda: self.custom_dialog() is None, "the dialog to close")
        self.assertTrue(self.checked("Types", "Parametric r(t)..."))
        self.assertFalse(self.checked("Types", "Custom..."))
        self.assertTrue(self.checked("Parameters", "Accurate Integrator"))
        # With r(t) in use the dialog opens on its page.
        self.click_menu("Types", "Custom...")
        self.assertEqual(page(5)["fields"][2], "t^3/6")
        if os.environ.get("SPIRELLE_SCREENSHOT"):
            self.driver.save_screenshot(os.environ["SPIRELLE_SCREENSHOT"])
        self.keys(Keys.ESCAPE)
        self.wait_for(lambda: self.custom_dialog() is None, "the dialog to close")
    def test_close_the_curve_finds_the_multipliers_and_says_why_it_cannot(self):
        closed = ("Number of Steps = 253, Width =  0.300, Step Size =  0.100, "
                  "Kappa Multiplier =  0.883, Tau Multiplier =  1.056\n"
                  "Kappa = 1 + 1.8*cos(s), Tau = 1.4, accurate integrator")
        self.open("?kappa=1%20%2B%201.8*cos(s)&tau=1.4&tumble=off")
        self.click_menu("Parameters", "Close the Curve...")
        box = self.wait_for(self.custom_dialog, "the Close the Curve dialog")
        self.assertEqual(box["caption"], "Close the Curve")
        self.assertEqual(box["fields"], ["2*pi", "3"])
        field = self.driver.find_elements(By.CSS_SELECTOR, "#programdialog-body input")
        field[1].clear()
        field[1].send_keys("1")
        box = self.wait_for(lambda: (b := self.custom_dialog()) and not b["ok"] and b,
                            "the mistake")
        self.assertIn("the number of periods '1' is not a whole number from 2 to 1000",
                      box["labels"])
        field[1].clear()
        field[1].send_keys("4")
        self.wait_for(lambda: (b := self.custom_dialog()) and b["ok"], "OK to come back")
        self.keys(Keys.ENTER)
        box = self.wait_for(self.dialog, "the box with the multipliers found", timeout=30)
        self.assertTrue(box["text"].startswith(
            "The curve closes after 4 periods of 6.28319, each turning 1/4 of a turn:\n"
            "Kappa Multiplier = 0.88278747819"), box["text"])
        self.keys(Keys.ENTER)
        self.wait_for(lambda: not self.dialog(), "the box to close")
        self.assertTrue(self.checked("Parameters", "Accurate Integrator"))
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertEqual(box["text"], closed)
        self.keys(Keys.ENTER)
        # The address closes it the same way; a helix cannot be closed.
        self.open("?kappa=1%20%2B%201.8*cos(s)&tau=1.4&close=2*pi,4")
        self.assertIsNone(self.dialog())
        self.click_menu("File", "Show Current Params")
        box = self.wait_for(self.dialog, "the parameter box")
        self.assertEqual(box["text"], closed)
        self.keys(Keys.ENTER)
        self.open("?type=helix&close=2*pi,4")
        box = self.wait_for(self.dialog, "the box that says why", timeout=30)
        self.assertEqual(box["text"], "The curve was not closed: no multipliers within a "
                                      "factor 2 of 1 and 1 close the curve after 4 periods.")

    def test_a_curve_undefined_somewhere_is_said_in_the_dialog_and_once_in_a_box(self):
        self.stop_tumbling()
        self.click_menu("Types", "Custom...")
        self.wait_for(self.custom_dialog, "the Custom Curve dialog")
        # 125 steps of 0.1 reach s = 12.4: sqrt(10 - s) is not a number
        # beyond s = 10. The mistake shows under the field and OK waits.
        self.keys("sqrt(10-s)")
        box = self.wait_for(lambda: (b := self.custom_dialog()) and not b["ok"] and b,
                            "the undefined formula's mistake")
        self.assertIn("kappa is not a finite number at s = 10.1 (and at 23 more steps, "
                      "to the end)", box["labels"])
        self.keys(Keys.ENTER)
        self.display_frames()
        self.assertIsNotNone(self.custom_dialog(), "Enter took an undefined formula")
        for field, text in (("201", "1"), ("203", "log(s-5)")):
            element = self.driver.find_element(By.ID, "programdialog-control-" + field)
            element.clear()
            element.send_keys(text)
        box = self.wait_for(lambda: (b := self.custom_dialog()) and not b["ok"] and b,
                            "tau's mistake")
        self.assertIn("tau is not a finite number at s = 0.1 (and at 49 more steps; first "
                      "finite again at s = 5.1)", box["labels"])
        self.assertNotIn(True, ["kappa" in label for label in box["labels"]], box["labels"])
        element = self.driver.find_element(By.ID, "programdialog-control-203")
        element.clear()
        element.send_keys("sqrt(15-s)")
        self.wait_for(lambda: (b := self.custom_dialog()) and b["ok"], "OK to come back")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.custom_dialog() is None, "the dialog to close")
        self.settle()
        self.assertIsNone(self.dialog(), "a box for a curve defined at every station")
        # N: 187 steps reach s = 18.6, one box says so.
        self.keys("N")
        box = self.wait_for(self.dialog, "the box saying the curve is undefined")
        said = ("tau is not a finite number at s = 15.1 (and at 35 more steps, to the end).\n\n"
                "The ribbon is drawn up to s = 15, where the curve is still defined.")
        self.assertEqual(box, {"caption": "Spirelle", "text": said,
                               "icon": "messagebox-icon warning"})
        self.driver.find_element(By.ID, "messagebox-ok").click()
        self.wait_for(lambda: self.dialog() is None, "the box to close")
        # Another change of the same curve says nothing more.
        self.keys("W")
        shown = self.settle()
        self.assertIsNone(self.dialog(), "W brought a second box")
        # The ribbon is drawn up to s = 15: the same lesson with 151 steps,
        # defined everywhere, shows the same picture, each seen from one
        # view given by its numbers (a fitted view is the curve's own).
        address = self.js("return location.href")
        self.assertIn("steps=187", address)
        seen = re.sub(r"view=[^&]*", "view=" + "%2C".join(
            "0 0 0 0 0 15 1 0 0 0 1 0 0 0 1 15 10 10 10 1.047197551 17.320508075688775".split()),
            address)
        self.driver.get("about:blank")
        self.driver.get(seen)
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined'")
                      and self.dialog(), "the box of the 187 steps")
        self.driver.find_element(By.ID, "messagebox-ok").click()
        self.wait_for(lambda: self.dialog() is None, "the box to close")
        up_to_15 = self.settle()
        self.assertGreater(up_to_15["ink"], 1000, "the ribbon out of that view")
        self.driver.get("about:blank")
        self.driver.get(seen.replace("steps=187", "steps=151"))
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                      "SpirelleUI.presentCount() > 0"), "the 151 steps")
        self.assertEqual(self.settle()["hash"], up_to_15["hash"],
                         "the window does not draw the ribbon up to s = 15")
        self.assertIsNone(self.dialog())
        # The lesson as it was opens with the box and the same picture.
        self.driver.get("about:blank")
        self.driver.get(address)
        box = self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined'")
                            and self.dialog(), "the box of the linked lesson")
        self.assertEqual(box["text"], said)
        self.driver.find_element(By.ID, "messagebox-ok").click()
        self.wait_for(lambda: self.dialog() is None, "the box to close")
        self.assertEqual(self.settle()["hash"], shown["hash"], "the link shows another picture")

    def test_a_multiplier_that_makes_the_curve_undefined_is_said_once(self):
        # s * 1e307 is finite up to s = 12.4; half as much again is not
        # from s = 12 on.
        self.open("?kappa=1&tau=s*1e307")
        self.stop_tumbling()
        self.assertIsNone(self.dialog())
        self.keys("T")
        box = self.wait_for(self.dialog, "the box saying the curve is undefined")
        self.assertEqual(box["text"], "tau is not a finite number at s = 12 (and at 4 more "
                         "steps, to the end).\n\nThe ribbon is drawn up to s = 11.9, where the "
                         "curve is still defined.")
        self.driver.find_element(By.ID, "messagebox-ok").click()
        self.wait_for(lambda: self.dialog() is None, "the box to close")
        # A wider ribbon of the same curve says nothing more; another T
        # moves where the curve ends, and says so.
        self.keys("W")
        self.settle()
        self.assertIsNone(self.dialog(), "W brought a second box")
        self.keys("T")
        box = self.wait_for(self.dialog, "the box for the second T")
        self.assertTrue(box["text"].startswith("tau is not a finite number at s = 8 (and at 44 "
                                               "more steps, to the end)."), box["text"])
        self.driver.find_element(By.ID, "messagebox-ok").click()

    # --- the graphs' window, beside the ribbon -----------------------------

    GRAPHS_JS = """
    const c = document.getElementById('surface2');
    if (!c.width || !c.height) return null;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const kappa = [], tau = [], cursor = [];
    for (let i = 0, p = 0; i < d.length; i += 4, ++p) {
      const r = d[i], g = d[i + 1], b = d[i + 2], at = [p % c.width, Math.floor(p / c.width)];
      if (r === 20 && g === 70 && b === 200) kappa.push(at);
      else if (r === 210 && g === 100 && b === 0) tau.push(at);
      else if (r === 0 && g === 150 && b === 60) cursor.push(at);
    }
    return {w: c.width, h: c.height, kappa, tau, cursor};
    """

    def graphs(self):
        return self.js(self.GRAPHS_JS)

    def cursor_x(self):
        xs = [x for x, _ in self.graphs()["cursor"]]
        return max(set(xs), key=xs.count) if xs else None

    def box(self, element_id):
        return self.js(f"const r = document.getElementById('{element_id}')"
                       ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]")

    def test_ctrl_plus_and_minus_size_the_graphs_text_not_the_page(self):
        self.open("?kappa=1&tau=s")
        self.stop_tumbling()
        self.keys("c")
        self.wait_for(lambda: (lambda p: p and p["kappa"])(self.graphs()), "the graphs")
        # The rows of the lowest quarter that hold dark pixels: the readout's
        # text.
        text_js = """
            const c = document.getElementById('surface2');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let rows = 0;
            for (let y = Math.floor(c.height * 0.75); y < c.height; ++y)
              for (let x = 0; x < c.width; ++x) {
                const i = 4 * (y * c.width + x);
                if (Math.max(d[i], d[i + 1], d[i + 2]) < 100) { ++rows; break; }
              }
            return [rows, devicePixelRatio];"""
        before = self.js(text_js)
        for _ in range(3):
            ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("=").key_up(
                Keys.CONTROL).perform()
        self.settle()
        larger = self.wait_for(lambda: (lambda t: t if t[0] > before[0] * 1.3 else None)(
            self.js(text_js)), "larger text")
        self.assertEqual(larger[1], before[1], "the page itself is not zoomed")
        for _ in range(3):
            ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("-").key_up(
                Keys.CONTROL).perform()
        self.wait_for(lambda: self.js(text_js) == before, "the text as it was")

    def test_full_screen_uses_the_browsers_and_leaving_it_unchecks_the_item(self):
        self.stop_tumbling()
        before = self.picture()
        self.click_menu("View", "Full Screen")
        self.wait_for(lambda: self.js("return !!document.fullscreenElement"), "full screen")
        self.assertTrue(self.checked("View", "Full Screen"))
        self.assertFalse(self.js("return document.getElementById('caption').offsetHeight > 0"))
        # The picture takes the whole screen but the menu bar and a scroll bar.
        below_menus = self.js("return innerHeight - document.getElementById('menubar')"
                              ".offsetHeight - document.getElementById('hscroll').offsetHeight")
        self.wait_for(lambda: (lambda p: p and p["h"] == below_menus and p != before)(
            self.settle()), "the picture over the screen")
        # The browser leaves it (its Escape): the program hears it.
        self.js("document.exitFullscreen()")
        self.wait_for(lambda: not self.checked("View", "Full Screen"), "the item unchecked")
        self.assertTrue(self.js("return document.getElementById('caption').offsetHeight > 0"))
        # Chosen again and again from the menu: in and out.
        self.click_menu("View", "Full Screen")
        self.wait_for(lambda: self.js("return !!document.fullscreenElement"), "full screen again")
        self.click_menu("View", "Full Screen")
        self.wait_for(lambda: self.js("return !document.fullscreenElement"), "the window again")
        self.assertFalse(self.checked("View", "Full Screen"))

    def test_the_graphs_window_shows_kappa_and_tau_beside_the_ribbon_and_moves_s_star(self):
        self.open("?kappa=1&tau=s")
        self.stop_tumbling()
        self.keys("c")
        g = self.wait_for(lambda: (lambda p: p if p and p["kappa"] else None)(self.graphs()),
                          "the graphs")
        if os.environ.get("SPIRELLE_SCREENSHOT"):
            self.driver.save_screenshot(os.environ["SPIRELLE_SCREENSHOT"])
        main, second = self.box("window"), self.box("window2")
        self.assertGreaterEqual(second[0], main[2] - 1, "the graphs are beside the ribbon")
        # kappa = 1: one flat row; tau = s: a straight rise to the right.
        rows = [y for _, y in g["kappa"]]
        flat_row = max(set(rows), key=rows.count)
        self.assertGreater(rows.count(flat_row), g["w"] // 2)
        # (Below the legend, which shows the colours too.)
        legend = min(y for _, y in g["kappa"] if y != flat_row) if len(set(rows)) > 1 else 0
        tau = sorted(set(tuple(p) for p in g["tau"] if p[1] > legend + 12))
        self.assertGreater(len(tau), g["w"] // 3)
        xs, ys = [x for x, _ in tau], [y for _, y in tau]
        n, mx, my = len(tau), sum(xs) / len(xs), sum(ys) / len(ys)
        cov = sum((x - mx) * (y - my) for x, y in tau) / n
        sx = (sum((x - mx) ** 2 for x in xs) / n) ** 0.5
        sy = (sum((y - my) ** 2 for y in ys) / n) ** 0.5
        self.assertLess(cov / (sx * sy), -0.99, "tau = s rises as a straight line")
        # The frame's arrows over the ribbon: red T among its pixels.
        self.assertGreater(self.js(PICTURE_JS.replace(
            "if (r === g && b === 0 && r > 0) ++yellow;",
            "if (r === 220 && g === 0 && b === 0) ++yellow;"))["yellow"], 0)

        # s*: the keys and a click move the cursor.
        start = self.cursor_x()
        self.keys(">")
        self.wait_for(lambda: (self.cursor_x() or 0) > start, "the cursor to move on")
        client = self.driver.find_element(By.ID, "client2")
        width = client.size["width"]
        before = self.cursor_x()
        ActionChains(self.driver).move_to_element_with_offset(client, width // 4, 0).click().perform()
        self.wait_for(lambda: self.cursor_x() != before, "the cursor at the click")
        clicked = self.cursor_x()
        self.assertLess(abs(clicked - (width // 2 + width // 4)), 6)

        # On a narrow screen the graphs go below the ribbon.
        self.driver.set_window_size(600, 900)
        self.wait_for(lambda: self.box("window2")[1] >= self.box("window")[3] - 1,
                      "the graphs below the ribbon")
        self.wait_for(lambda: (lambda p: p and p["w"] >= 500 and p["kappa"])(self.graphs()),
                      "the graphs at their new width")

        # The close box closes it; the ribbon takes the page again.
        self.driver.find_element(By.ID, "close2").click()
        self.wait_for(lambda: self.js("return document.getElementById('window2').hidden"),
                      "the graphs' window to close")
        self.keys("c")
        self.wait_for(lambda: not self.js("return document.getElementById('window2').hidden"),
                      "the graphs' window to open again")

    def test_the_osculating_circle_follows_s_star_and_goes_with_its_key(self):
        # kappa = 1: a circle of radius 1 through s*, in the program's purple.
        circle = PICTURE_JS.replace("if (r === g && b === 0 && r > 0) ++yellow;",
                                    "if (r === 150 && g === 0 && b === 170) ++yellow;")
        self.open("?kappa=1&tau=0.5")
        self.stop_tumbling()
        self.assertEqual(self.settle()["yellow"], 0)
        self.keys("C")
        first = self.wait_for(lambda: (lambda p: p if p["yellow"] > 100 else None)(
            self.js(circle)), "the circle")
        if os.environ.get("SPIRELLE_SCREENSHOT"):
            self.driver.save_screenshot(os.environ["SPIRELLE_SCREENSHOT"])
        self.keys(">", ">")
        self.wait_for(lambda: self.js(circle)["hash"] != first["hash"], "the circle to follow s*")
        self.keys("C")
        self.wait_for(lambda: self.js(circle)["yellow"] == 0, "the circle to go")

    # --- the lesson in the address ----------------------------------------

    def test_the_address_holds_the_lesson_and_opens_the_same_picture(self):
        self.open("?type=vortex")
        entries = self.js("return history.length")
        self.stop_tumbling()
        self.keys("W", "K", "N")
        self.click_menu("View", "Two Color")
        self.click_menu("View", "Outlines")
        ActionChains(self.driver).scroll_by_amount(0, -100).perform()
        self.click_menu("Types", "Custom...")
        self.wait_for(self.custom_dialog, "the Custom Curve dialog")
        for field, text in (("201", "2+sin(3*s) "), ("203", "s/4 - 1")):
            element = self.driver.find_element(By.ID, "programdialog-control-" + field)
            element.clear()
            element.send_keys(text)
        self.keys(Keys.ENTER)
        shown = self.settle()
        address = self.js("return location.href")
        # Every character of the formulas comes back: the + as %2B, blanks as %20.
        self.assertIn("kappa=2%2Bsin%283%2As%29%20", address)
        self.assertIn("tau=s%2F4%20-%201", address)
        self.assertIn("outlines=off", address)
        self.assertIn("tumble=off", address)
        self.assertIn("two-colour", address)
        # The same page, no new history entry: Back still leaves it.
        self.assertEqual(self.js("return history.length"), entries)
        self.driver.get("about:blank")
        self.driver.get(address)
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                      "SpirelleUI.presentCount() > 0"), "the linked lesson")
        again = self.settle()
        self.assertEqual(again["hash"], shown["hash"], "the link shows another picture")
        self.assertEqual(self.js("return location.href"), address)

    def test_the_address_holds_the_lesson_view_and_reopens_it_pixel_for_pixel(self):
        # The lesson as a teacher shows it: the Helix, still, the graphs, s*
        # ten stations on eight times; as it opens (fitted to the canvas the
        # graphs then shrank), after Reset View, and turned. A fitted view
        # goes by name and the canvas it was fitted in, a turned one with
        # its axes after it.
        for name, view in (("as it opens", "view=opening-"), ("Reset View", "view=reset-"),
                           ("turned", "view=opening-")):
            with self.subTest(name):
                self.open("?tumble=off")
                # The Helix built before the graphs open (as the lesson's
                # order has it), so that its opening view is fitted to the
                # whole canvas and the graphs then shrink it.
                self.keys("2")
                self.settle()
                self.keys("c")
                self.wait_for(lambda: (lambda p: p if p and p["kappa"] else None)(self.graphs()),
                              "the graphs")
                self.keys(*([">"] * 8))
                if name == "Reset View":
                    self.keys("r")
                if name == "turned":
                    self.click_menu("View", "Rotate Viewer", "X-Rotate")
                shown = self.settle()
                graphs = self.graphs()
                address = self.js("return location.href")
                fields = self.js("return location.search").lstrip("?").split("&")
                for field in ("type=helix", "show-graphs", "at=8", "tumble=off"):
                    self.assertIn(field, fields)
                named = [f for f in fields if f.startswith(view)]
                self.assertTrue(named, fields)
                self.assertEqual("_" in named[0], name == "turned", named)
                self.assertLess(len(address), 300, address)
                self.assertNotIn("0000000", address)  # each number in its shortest form
                self.driver.get("about:blank")
                self.driver.get(address)
                self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                              "SpirelleUI.presentCount() > 0"), "the linked lesson")
                self.wait_for(lambda: (lambda p: p if p and p["kappa"] else None)(self.graphs()),
                              "the graphs of the linked lesson")
                again = self.settle()
                self.assertEqual((again["w"], again["h"]), (shown["w"], shown["h"]))
                self.assertEqual(again["hash"], shown["hash"], "the link shows another picture")
                self.assertEqual(self.graphs()["cursor"], graphs["cursor"])
                self.assertEqual(self.js("return location.href"), address)

    def test_copy_link_puts_the_address_on_the_clipboard_and_says_so(self):
        self.stop_tumbling()
        self.keys("2")
        self.settle()
        self.js("window.copied = []; navigator.clipboard.writeText = "
                "(t) => { window.copied.push(t); return Promise.resolve(); };")
        self.click_menu("File", "Copy Link")
        copied = self.wait_for(lambda: self.js("return window.copied"), "the copied link")
        self.assertEqual(copied, [self.js("return location.href")])
        self.assertIn("type=helix", copied[0])
        box = self.wait_for(self.dialog, "the note that it copied")
        self.assertTrue(box["text"].startswith("The link to this lesson is on the clipboard"), box)

    def test_a_sample_file_opens_through_the_picker(self):
        self.stop_tumbling()
        before = self.settle()
        self.click_menu("File", "Open Curve Data...")
        self.wait_for(lambda: self.js("return document.getElementById('openfile').open"),
                      "the Open box")
        wire = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                            "curves", "wire.csv")
        self.driver.find_element(By.ID, "openfile-file").send_keys(os.path.abspath(wire))
        self.driver.find_element(By.ID, "openfile-open").click()
        self.wait_for(lambda: self.picture()["hash"] != before["hash"], "the file's curve")
        self.settle()
        self.assertTrue(self.checked("Types", "Custom..."))
        self.assertRegex(self.js("return location.search"), r"curve=(%2F)?wire\.csv")
        # Dropped on the page, a file opens the same way.
        self.keys("1")
        typed = self.settle()
        with open(wire, encoding="ascii") as f:
            text = f.read()
        self.js("""const data = new DataTransfer();
            data.items.add(new File([arguments[0]], 'dropped.csv', {type: 'text/csv'}));
            document.getElementById('client').dispatchEvent(
                new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));""",
                text)
        self.wait_for(lambda: "dropped.csv" in self.js("return location.search"),
                      "the dropped file's curve")
        dropped = self.settle()
        self.assertNotEqual(dropped["hash"], typed["hash"])
        # The link names the file and, small as it is, carries it packed:
        # opened anywhere, it shows the lesson without asking for the file.
        self.wait_for(lambda: "&curve-data=" in self.js("return location.search"),
                      "the file packed into the address")
        address = self.js("return location.href")
        self.assertRegex(address, r"curve=dropped\.csv&.*curve-data=[A-Za-z0-9_-]+$")
        self.assertNotIn("%2F", address)
        self.driver.get("about:blank")
        self.driver.get(address)
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                      "SpirelleUI.presentCount() > 0"), "the linked lesson")
        self.assertFalse(self.js("return document.getElementById('openfile').open"))
        self.assertEqual(self.settle()["hash"], dropped["hash"])
        self.assertEqual(self.js("return location.href"), address)
        # A file that packs into more than 4 kB stays out of the address: the
        # link, alone or not, asks for it.
        import tempfile
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        big = os.path.join(folder.name, "big.csv")
        with open(big, "w", encoding="ascii") as f:
            f.write("s,kappa,tau\n")
            for i in range(3000):
                f.write(f"{i * 0.01:.2f},{1 + 0.5 * ((i * 7919) % 1000) / 997.0:.9f},"
                        f"{((i * 104729) % 1000) / 991.0:.9f}\n")
        for query in ("?curve=big.csv", "?tumble=off&curve=big.csv"):
            self.driver.get("about:blank")
            self.driver.get(self.url + query)
            self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                          "document.getElementById('openfile').open"),
                          "the box asking for the lesson's file")
            self.assertIn("big.csv", self.js(
                "return document.getElementById('openfile-caption').textContent"))
            self.driver.find_element(By.ID, "openfile-file").send_keys(big)
            self.driver.find_element(By.ID, "openfile-open").click()
            self.wait_for(lambda: "curve=big.csv" in self.js("return location.search"),
                          "the lesson on the file")
            time.sleep(0.5)  # time enough to pack it, were it packed
            search = self.js("return location.search")
            self.assertNotIn("curve-data", search)
            self.assertNotIn("%2F", search)

if __name__ == "__main__":
    # --part K/N: only every N-th test from the K-th (1 to N) in name order,
    # so that N runs side by side share the tests out, each in a browser of
    # its own; without it, every test.
    extra = sys.argv[2:]
    part = next((a for a in extra if a.startswith("--part=")), None)
    if part:
        extra.remove(part)
        k, n = (int(x) for x in part[len("--part="):].split("/"))
        names = unittest.TestLoader().getTestCaseNames(Page)
        if not 1 <= k <= n or not names[k - 1::n]:
            sys.exit(f"browser_test.py: {part}: no such part of {len(names)} tests")
        suite = unittest.TestSuite(Page(name) for name in names[k - 1::n])
        sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
    unittest.main(argv=[sys.argv[0], "-v"] + extra)
