# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's pictures of the page: the built site in headless Chromium, after a first visit and
one conversion, as a user sees it; and, when a second picture is named, the page on a tablet
(1024 x 768, touch) with the input field's keypad opened by a long press.

    /usr/bin/python3 tests/web/screenshot.py build-web/site docs/images/web.png \\
        [docs/images/web-keypad.png]"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Program, Site  # noqa: E402


def converter(site, picture):
    browser = Browser(960, 440)
    try:
        program = Program(browser)
        # A first visit: the box about the new settings file, then the program started again.
        browser.navigate(site.url)
        program.wait_shown('@modal')
        browser.key('Enter', 'Enter', 13, '\r')
        program.wait_ended()
        browser.reload("document.getElementById('restart').click()")
        program.wait_shown('FrmTempConv')
        program.click('rbtTemp')
        program.click('edtTempData')
        browser.type_text('100')
        program.click('btnFtoC')
        browser.settle()
        browser.screenshot(picture)
    finally:
        browser.close()


def keypad(site, picture):
    browser = Browser(1024, 768, touch=True)
    try:
        program = Program(browser)
        program.store_defaults_before_start()
        browser.navigate(site.url)
        program.wait_shown('FrmTempConv')
        program.tap('radTemp')
        program.tap('edtTempData')
        browser.insert_text('12')
        time.sleep(0.5)  # a pause, as a hand makes: not a double tap
        program.long_press('edtTempData')
        program.wait_shown('PmuEditor')
        browser.settle()
        browser.screenshot(picture)
    finally:
        browser.close()


def main(site_folder, picture, keypad_picture=None):
    site = Site(site_folder)
    try:
        converter(site, picture)
        if keypad_picture:
            keypad(site, keypad_picture)
    finally:
        site.close()


if __name__ == '__main__':
    main(*sys.argv[1:])
