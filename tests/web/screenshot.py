# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's picture of the page: the built site in headless Chromium, after a first visit and
one conversion, as a user sees it.

    /usr/bin/python3 tests/web/screenshot.py build-web/site docs/images/web.png"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import WIDGETS, Browser, Site, widget_shown  # noqa: E402


def main(site_folder, picture):
    site = Site(site_folder)
    browser = Browser(960, 440)
    try:
        def state(name):
            return browser.evaluate('%s[%s]' % (WIDGETS, json.dumps(name)))

        def shown(name):
            browser.wait_for(widget_shown(name))

        def click(name):
            w = state(name)
            browser.click(w['x'] + w['width'] // 2, w['y'] + w['height'] // 2)

        # A first visit: the box about the new settings file, then the program started again.
        browser.navigate(site.url)
        shown('@modal')
        browser.key('Enter', 'Enter', 13, '\r')
        browser.wait_for("!document.getElementById('restart').hidden")
        browser.reload("document.getElementById('restart').click()")
        shown('FrmTempConv')
        click('FrmTempConv/rbtTemp')
        click('FrmTempConv/edtTempData')
        browser.type_text('100')
        click('FrmTempConv/btnFtoC')
        browser.settle()
        browser.screenshot(picture)
    finally:
        browser.close()
        site.close()


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
