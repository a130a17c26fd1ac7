#!/usr/bin/python3
"""touch_test.py WEB_DIR [SCREENSHOT_DIR]: the page on phones and tablets.

Headless Chromium emulating touch screens through the DevTools protocol (a
phone of 390 x 844 and a tablet of 768 x 1024, each upright and on its side):
everything fits and every target is at least 40 pixels, every menu and
dialog is within the screen, and each gesture reaches the program as the
mouse and scroll bar input it stands for, with the page itself never zoomed
or scrolled. Screenshots of each size go to SCREENSHOT_DIR when given. Exit
status 77 (skipped) when Chromium, its driver, Selenium or the build is
missing.
"""
import math
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_site  # noqa: E402

SKIP = 77
WEB_DIR = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
SIZES = [(390, 844), (844, 390), (768, 1024), (1024, 768)]
TARGET = 40  # the smallest a finger hits, CSS pixels

# Input events as the program's layer takes them (core.js).
EV_BUTTON, EV_SCROLL, EV_MOVE, EV_WHEEL = 2, 4, 6, 7
SB_THUMBPOSITION, SB_ENDSCROLL = 4, 8

# Every event the program takes out of the page's queue, kept in the page.
LOG_JS = """
window.taken = [];
const take = SpirelleUI.takeEvent;
SpirelleUI.takeEvent = () => { const e = take(); if (e) taken.push(e); return e; };
"""

INK_JS = """
const c = document.getElementById('surface');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let ink = 0, x0 = c.width, x1 = -1, y0 = c.height, y1 = -1, h = 0;
for (let i = 0, p = 0; i < d.length; i += 4, ++p) {
  h = (Math.imul(h, 31) + (d[i] << 16 | d[i + 1] << 8 | d[i + 2])) | 0;
  if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) continue;
  ++ink;
  const x = p % c.width, y = (p - x) / c.width;
  if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
}
return {ink, box: [x0, y0, x1, y1], hash: h};
"""


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


if __name__ == "__main__":
    if not WEB_DIR or not os.path.isfile(os.path.join(WEB_DIR, "spirelle.wasm")):
        skip(f"{WEB_DIR or 'the browser build'}/spirelle.wasm not found "
             "(make web builds it; it needs emscripten)")
    if web_site.missing():
        skip(web_site.missing())


class Touch(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = web_site.serve(WEB_DIR)
        cls.driver = web_site.chromium(window=(1100, 1100))
        cls.driver.set_script_timeout(20)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()

    # --- helpers ----------------------------------------------------------

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cdp(self, command, params):
        return self.driver.execute_cdp_cmd(command, params)

    def wait_for(self, condition, what, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"timed out waiting for {what}")

    def device(self, width, height, query=""):
        """Opens the page on a touch screen of width x height CSS pixels,
        two device pixels to one, tumbling stopped."""
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.driver.get(self.server.url + query)
        self.wait_for(lambda: self.js("return typeof SpirelleUI !== 'undefined' && "
                                      "SpirelleUI.presentCount() > 0"), "the first picture")
        self.assertTrue(self.js("return matchMedia('(pointer: coarse)').matches"))
        self.js(LOG_JS)

    def settle(self):
        last, since = self.js("return SpirelleUI.presentCount()"), time.monotonic()
        while time.monotonic() - since < 0.4:
            time.sleep(0.05)
            now = self.js("return SpirelleUI.presentCount()")
            if now != last:
                last, since = now, time.monotonic()
        return self.js(INK_JS)

    def touches(self, kind, points):
        self.cdp("Input.dispatchTouchEvent",
                 {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})

    def tap(self, x, y):
        self.touches("touchStart", [(0, (x, y))])
        self.touches("touchEnd", [])

    def tap_element(self, script):
        # An item below the fold of a long menu is scrolled to first, as a
        # finger would scroll the menu.
        r = self.js("const e = " + script + "; if (!e) return null; "
                    "e.scrollIntoView({block: 'nearest'}); "
                    "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        self.assertIsNotNone(r, script)
        self.tap(r[0] + r[2] / 2, r[1] + r[3] / 2)

    def gesture(self, starts, ends, steps=8):
        """Fingers from `starts` to `ends` in even steps, then lifted."""
        self.touches("touchStart", list(enumerate(starts[:1])))
        if len(starts) > 1:
            self.touches("touchStart", list(enumerate(starts)))
        for k in range(1, steps + 1):
            f = k / steps
            self.touches("touchMove", [(i, (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
                                       for i, (a, b) in enumerate(zip(starts, ends))])
            time.sleep(0.02)
        self.touches("touchEnd", [])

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

    def taken(self):
        """The events the program took since the last call, once the display
        has refreshed a few times (the program takes waiting input at once)."""
        self.display_frames()
        return self.js("const t = taken; window.taken = []; return t;")

    def centre(self):
        r = self.js("const r = document.getElementById('client').getBoundingClientRect(); "
                    "return [r.left, r.top, r.width, r.height]")
        return r[0] + r[2] / 2, r[1] + r[3] / 2

    def clear_of_menus(self):
        """A point of the picture that no open menu covers (a long menu may
        reach over the picture's centre)."""
        return self.js("""
            const r = document.getElementById('client').getBoundingClientRect();
            for (const [fx, fy] of [[0.5, 0.5], [0.9, 0.9], [0.1, 0.9], [0.9, 0.5], [0.9, 0.1]]) {
              const x = r.left + r.width * fx, y = r.top + r.height * fy;
              const e = document.elementFromPoint(x, y);
              if (e && !e.closest('.popup')) return [x, y];
            }
            return [r.left + r.width / 2, r.top + r.height / 2];""")

    def stop_tumbling(self):
        self.tap_menu("View", "Tumble")
        self.wait_for(lambda: not self.js("return document.querySelector('.popup')"), "the menu")
        return self.settle()

    def within_screen(self, selector, what):
        r = self.js(f"""const e = document.querySelector({selector!r});
            if (!e) return null; const r = e.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight];""")
        self.assertIsNotNone(r, what)
        self.assertGreaterEqual(r[0], 0, what)
        self.assertGreaterEqual(r[1], 0, what)
        self.assertLessEqual(r[2], r[4] + 0.5, what)
        self.assertLessEqual(r[3], r[5] + 0.5, what)

    def tap_menu(self, *labels):
        self.tap_element(f"[...document.querySelectorAll('#menubar .top')]"
                         f".find((e) => e.textContent === {labels[0]!r})")
        for label in labels[1:]:
            self.wait_for(lambda: self.js("return document.querySelector('.popup')"), "a menu")
            self.tap_element(f"[...document.querySelectorAll('.popup .item')].reverse()"
                             f".find((e) => e.querySelector('.label').textContent === {label!r})")

    def page_unmoved(self):
        state = self.js("""return [visualViewport.scale, scrollX, scrollY,
            document.getElementById('menubar').getBoundingClientRect().top]""")
        self.assertEqual(state[:3], [1, 0, 0], "the page zoomed or scrolled")
        self.assertGreaterEqual(state[3], 0, "the menu bar left the screen")

    # --- the tests ------------------------------------------------------------

    def test_every_size_fits_with_finger_sized_menus_and_dialogs_on_the_screen(self):
        for width, height in SIZES:
            with self.subTest(size=f"{width}x{height}"):
                self.device(width, height)
                self.stop_tumbling()
                layout = self.js("""
                    const rect = (e) => e.getBoundingClientRect();
                    const tops = [...document.querySelectorAll('#menubar .top')].map(rect);
                    const client = rect(document.getElementById('client'));
                    return {tops: tops.map((r) => [r.left, r.right, r.width, r.height]),
                            client: [client.left, client.top, client.right, client.bottom],
                            page: [document.documentElement.scrollWidth,
                                   document.documentElement.scrollHeight]};""")
                self.assertEqual(layout["page"], [width, height], "the page overflows the screen")
                for left, right, w, h in layout["tops"]:
                    self.assertGreaterEqual(min(w, h), TARGET)
                    self.assertLessEqual(right, width)
                self.assertEqual(layout["client"][2], width, "the picture is not screen-wide")
                if SHOTS:
                    os.makedirs(SHOTS, exist_ok=True)
                    self.driver.save_screenshot(os.path.join(SHOTS, f"touch-{width}x{height}.png"))
                # Every menu and submenu, each item finger-sized, on the screen.
                menus = self.js("return [...document.querySelectorAll('#menubar .top')]"
                                ".map((e) => e.textContent)")
                for name in menus:
                    self.tap_menu(name)
                    self.within_screen(".popup", f"the {name} menu")
                    heights = self.js("return [...document.querySelectorAll('.popup .item')]"
                                      ".map((e) => e.getBoundingClientRect().height)")
                    self.assertTrue(heights and min(heights) >= TARGET, (name, heights))
                    subs = self.js("return [...document.querySelectorAll('.popup .item')]"
                                   ".filter((e) => e.querySelector('.arrow.arrow'))"
                                   ".map((e) => e.querySelector('.label').textContent)")
                    for k, sub in enumerate(subs):
                        if k:  # the last submenu may cover this row: the menu afresh
                            self.tap(*self.clear_of_menus())
                            self.wait_for(lambda: not self.js(
                                "return document.querySelector('.popup')"), "the menu to close")
                            self.tap_menu(name)
                        self.tap_element(f"[...document.querySelectorAll('.popup .item')]"
                                         f".find((e) => e.querySelector('.label').textContent"
                                         f" === {sub!r})")
                        self.wait_for(lambda: self.js(
                            "return document.querySelectorAll('.popup').length === 2"), sub)
                        self.within_screen(".popup:last-of-type", f"{name} > {sub}")
                    self.tap(*self.clear_of_menus())  # closes the menu
                    self.wait_for(lambda: not self.js("return document.querySelector('.popup')"),
                                  f"the {name} menu to close")
                    self.taken()
                # The dialogs, each within the screen, its buttons finger-sized.
                for path, dialog, close in (
                        (("File", "Show Current Params"), "#messagebox", "#messagebox-ok"),
                        (("Types", "Custom..."), "#programdialog",
                         "#programdialog-body button:last-of-type"),
                        (("Parameters", "Close the Curve..."), "#programdialog",
                         "#programdialog-body button:last-of-type"),
                        (("File", "Save Picture..."), "#saveas", "#saveas-cancel")):
                    self.tap_menu(*path)
                    self.wait_for(lambda: self.js(f"return document.querySelector({dialog!r}).open"),
                                  path[-1])
                    self.within_screen(dialog, path[-1])
                    buttons = self.js(f"return [...document.querySelectorAll('{dialog} button')]"
                                      ".map((b) => b.getBoundingClientRect().height)")
                    self.assertGreaterEqual(min(buttons), TARGET, (path, buttons))
                    if SHOTS and width == 390 and path[-1] == "Custom...":
                        self.driver.save_screenshot(os.path.join(SHOTS, "touch-custom-390x844.png"))
                    self.tap_element(f"document.querySelector({close!r})")
                    self.wait_for(lambda: not self.js(
                        f"return document.querySelector({dialog!r}).open"), f"{path[-1]} to close")
                self.page_unmoved()

    def test_each_gesture_is_the_input_it_stands_for_and_the_page_stays(self):
        self.device(390, 844)
        before = self.stop_tumbling()
        self.taken()
        cx, cy = self.centre()

        # A tap: the left button down and up where it was, the view nearer.
        self.tap(cx, cy)
        events = self.taken()
        self.assertEqual([e[:2] for e in events], [[EV_BUTTON, 0], [EV_BUTTON, 0x100]])
        nearer = self.settle()
        self.assertGreater(nearer["ink"], before["ink"])
        # Two fingers tapping: the right button, farther again.
        self.touches("touchStart", [(0, (cx - 30, cy))])
        self.touches("touchStart", [(0, (cx - 30, cy)), (1, (cx + 30, cy))])
        self.touches("touchEnd", [(0, (cx - 30, cy))])
        self.touches("touchEnd", [])
        self.assertEqual([e[:2] for e in self.taken()], [[EV_BUTTON, 2], [EV_BUTTON, 0x102]])
        farther = self.settle()
        self.assertLess(farther["ink"], nearer["ink"])

        # One finger dragging: a middle-button drag from where it started.
        self.gesture([(cx, cy)], [(cx + 120, cy + 40)])
        events = self.taken()
        self.assertEqual(events[0][:2], [EV_BUTTON, 1])
        left, top = self.js("const r = document.getElementById('client')"
                            ".getBoundingClientRect(); return [r.left, r.top]")
        self.assertEqual(events[0][2:], [math.floor((cx - left) * 2), math.floor((cy - top) * 2)])
        self.assertEqual(events[-1][:2], [EV_BUTTON, 0x101])
        moves = [e for e in events if e[0] == EV_MOVE]
        self.assertTrue(moves and all(e[1] == 16 for e in moves), events)
        self.assertEqual(moves[-1][2:], [math.floor((cx + 120 - left) * 2),
                                         math.floor((cy + 40 - top) * 2)])
        turned = self.settle()
        self.assertNotEqual(turned["hash"], farther["hash"])
        self.page_unmoved()

        # Pinching out: the wheel turned away, two notches for twice the spread.
        self.gesture([(cx - 50, cy), (cx + 50, cy)], [(cx - 100, cy), (cx + 100, cy)])
        wheel = [e for e in self.taken() if e[0] == EV_WHEEL]
        self.assertTrue(wheel)
        self.assertAlmostEqual(sum(e[1] for e in wheel), 240, delta=2)
        pinched = self.settle()
        self.assertGreater(pinched["ink"], turned["ink"])
        self.page_unmoved()
        # And in again: farther.
        self.gesture([(cx - 100, cy), (cx + 100, cy)], [(cx - 50, cy), (cx + 50, cy)])
        self.assertAlmostEqual(sum(e[1] for e in self.taken() if e[0] == EV_WHEEL), -240, delta=2)
        self.assertLess(self.settle()["ink"], pinched["ink"])

        # Two fingers dragging: the scroll bars' pan, the picture following.
        still = self.settle()
        self.gesture([(cx - 40, cy), (cx + 40, cy)], [(cx - 40 + 60, cy + 50), (cx + 40 + 60, cy + 50)])
        events = self.taken()
        scrolls = [e for e in events if e[0] == EV_SCROLL]
        self.assertIn([EV_SCROLL, 0, SB_ENDSCROLL, 0], scrolls)
        self.assertIn([EV_SCROLL, 1, SB_ENDSCROLL, 0], scrolls)
        self.assertFalse([e for e in events if e[0] == EV_WHEEL and abs(e[1]) > 1])
        panned = self.settle()
        # 60 and 50 CSS pixels are 120 and 100 of the program's; the picture's
        # edges move about as far (in perspective, not exactly).
        moved = [panned["box"][i] - still["box"][i] for i in (0, 1)]
        self.assertTrue(60 < moved[0] < 240 and 50 < moved[1] < 200, moved)
        self.page_unmoved()

    def test_a_pen_turns_the_view_as_a_finger_does(self):
        self.device(768, 1024)
        before = self.stop_tumbling()
        self.taken()
        cx, cy = self.centre()
        for kind, x, y in (("mousePressed", cx, cy), ("mouseMoved", cx + 40, cy),
                           ("mouseMoved", cx + 90, cy + 10), ("mouseReleased", cx + 90, cy + 10)):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                  "buttons": 0 if kind == "mouseReleased" else 1,
                                                  "clickCount": 1, "pointerType": "pen"})
            time.sleep(0.03)
        events = self.taken()
        self.assertEqual(events[0][:2], [EV_BUTTON, 1], events)
        self.assertEqual(events[-1][:2], [EV_BUTTON, 0x101], events)
        self.assertNotEqual(self.settle()["hash"], before["hash"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
