# SPDX-License-Identifier: GPL-3.0-or-later
"""The page on a tablet and on a sharp screen, in headless Chromium: the built site served on
127.0.0.1, the settings file already there (a first visit is the main page test's).

On a tablet (a 1024 x 768 touch screen in landscape, touch emulated through DevTools, driven by
taps): the page fits without scrolling; taps press buttons, pick modes and tick boxes, with the
chosen mode's dot plain to see; a tap on an edit field gives the focus to an input element, which
brings up an on-screen keyboard, and its text reaches the field within the typing limit; a long
press on the input field and on the rate field opens its keypad, and a tap picks a key.

On a screen of device scale 2 the program's canvas has twice the pixels of its size in the page.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_touch_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Program, Site, contrast, site_folder  # noqa: E402

# The on-screen keyboard is up: a text field of the page has the focus, asking for it.
KEYBOARD_FOCUSED = ("document.activeElement && document.activeElement.type == 'text' && "
                    "document.activeElement.inputMode == 'text'")


class Tablet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(site_folder())
        cls.browser = Browser(1024, 768, touch=True)
        cls.program = Program(cls.browser)
        cls.program.store_defaults_before_start()
        cls.browser.navigate(cls.site.url)
        cls.program.wait_shown('FrmTempConv')

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def tearDown(self):
        self.assertEqual(self.program.uncaught_errors(), [])

    def widget(self, name):
        return self.program.widget(name)

    def tap(self, name):
        self.program.tap(name)

    def lines(self):
        return self.program.lines()

    def test_1_the_page_fits_the_screen_without_scrolling(self):
        self.assertEqual(self.browser.evaluate('navigator.maxTouchPoints'), 5)
        page = self.browser.evaluate(
            '({width: innerWidth, height: innerHeight, '
            'scrollWidth: document.documentElement.scrollWidth, '
            'scrollHeight: document.documentElement.scrollHeight})')
        self.assertEqual((page['width'], page['height']), (1024, 768))
        self.assertLessEqual(page['scrollWidth'], page['width'])
        self.assertLessEqual(page['scrollHeight'], page['height'])
        converter = self.widget('FrmTempConv')
        canvas = self.browser.evaluate(
            "(r => ({left: r.left, top: r.top, right: r.right, bottom: r.bottom}))"
            "(document.getElementById('screen').getBoundingClientRect())")
        self.assertGreaterEqual(canvas['left'] + converter['x'], 0)
        self.assertGreaterEqual(canvas['top'] + converter['y'], 0)
        self.assertLessEqual(canvas['left'] + converter['x'] + converter['width'], 1024)
        self.assertLessEqual(canvas['top'] + converter['y'] + converter['height'], 768)

    def test_2_taps_pick_a_mode_with_a_dot_plain_to_see_and_press_buttons(self):
        radio = self.widget('radTemp')
        before = self.browser.pixels(radio['x'], radio['y'], radio['height'], radio['height'])
        self.tap('radTemp')
        self.assertTrue(self.widget('radTemp')['checked'])
        self.assertTrue(self.widget('PRIMcurs')['enabled'])
        # The dot that checking adds stands out from the white of the indicator at 3 : 1 or more.
        after = self.browser.pixels(radio['x'], radio['y'], radio['height'], radio['height'])
        plain = sum(1 for y in range(after.height) for x in range(after.width)
                    if contrast(before.colour(x, y), after.colour(x, y)) >= 3)
        self.assertGreaterEqual(plain, 6)
        self.tap('Close')
        self.assertEqual(self.lines(), [])
        self.tap('rbtTemp')
        self.assertTrue(self.widget('rbtTemp')['checked'])
        self.assertFalse(self.widget('radTemp')['checked'])

    def test_3_a_tapped_field_takes_an_on_screen_keyboards_text(self):
        self.tap('edtTempData')
        self.assertTrue(self.browser.evaluate(KEYBOARD_FOCUSED))
        self.assertTrue(self.widget('edtTempData')['focus'])
        self.browser.insert_text('100')
        self.assertEqual(self.widget('edtTempData')['text'], '100')
        # A button tapped: the keyboard goes, and the conversion is made.
        self.tap('btnFtoC')
        self.assertFalse(self.browser.evaluate(KEYBOARD_FOCUSED))
        self.assertEqual(self.lines()[-1:], ['100.00°C = 212.00°F'])

    def test_4_a_long_press_opens_the_keypad_and_a_tap_picks_a_key(self):
        self.tap('radTemp')  # money: the rate field takes input
        self.program.long_press('edtTempData')
        self.assertTrue(self.program.wait_shown('PmuEditor')['visible'])
        self.assertFalse(self.browser.evaluate(KEYBOARD_FOCUSED))
        self.tap('N51')
        self.program.wait_gone('PmuEditor')
        self.assertEqual(self.widget('edtTempData')['text'], '1005')

        self.program.long_press('edtUSA')
        self.assertTrue(self.program.wait_shown('PoupCurs')['visible'])
        self.assertFalse(self.widget('N12')['enabled'])  # 30.00 is five characters: full
        self.tap('N6')  # clear
        self.program.wait_gone('PoupCurs')
        self.assertEqual(self.widget('edtUSA')['text'], '')
        # Typed on the on-screen keyboard, the rate takes five characters.
        self.tap('edtUSA')
        self.assertTrue(self.browser.evaluate(KEYBOARD_FOCUSED))
        self.browser.insert_text('1234567')
        self.assertEqual(self.widget('edtUSA')['text'], '12345')

    def test_5_taps_tick_the_settings_boxes(self):
        self.tap('Button1')
        self.program.wait_shown('frmNastroici')
        self.tap('frmNastroici/Nookr')
        self.assertTrue(self.widget('frmNastroici/Nookr')['checked'])
        self.assertFalse(self.widget('frmNastroici/Yesokr')['enabled'])
        self.tap('frmNastroici/Nookr')
        self.assertFalse(self.widget('frmNastroici/Nookr')['checked'])
        self.tap('frmNastroici/btnOkNast')
        self.program.wait_gone('frmNastroici')


class SharpScreen(unittest.TestCase):
    def test_the_canvas_has_twice_the_pixels_at_device_scale_2(self):
        site = Site(site_folder())
        browser = Browser(1000, 600, scale=2)
        try:
            program = Program(browser)
            program.store_defaults_before_start()
            browser.navigate(site.url)
            program.wait_shown('FrmTempConv')
            browser.settle()
            canvas = browser.evaluate(
                "(c => ({width: c.width, height: c.height, cssWidth: c.clientWidth, "
                "cssHeight: c.clientHeight}))(document.getElementById('screen'))")
            self.assertGreater(canvas['cssWidth'], 0)
            self.assertEqual((canvas['width'], canvas['height']),
                             (2 * canvas['cssWidth'], 2 * canvas['cssHeight']))
            self.assertEqual(program.uncaught_errors(), [])
        finally:
            browser.close()
            site.close()


if __name__ == '__main__':
    unittest.main(verbosity=2)
