# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in a real browser: the built site served on 127.0.0.1 and driven in headless Chromium
as a user drives it, with the mouse and the keyboard. Results are read back from the program's
widgets through the page's read-only hook (vemo_widgets).

The steps run in order in one browser whose storage starts empty: a first visit, then the
converter, its modes and errors, the keyboard, settings kept across a reload, help, About and
Exit, and last a start with the server gone.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_test.py"""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import WIDGETS, Browser, Site, site_folder, widget_shown  # noqa: E402

DEFAULT_SETTINGS = bytes.fromhex('0000000000003E40 0000 01 00 01 00 00 00 00')
HELP_FILE = os.path.join(os.path.dirname(__file__), '..', '..', 'resources', 'ReadMe.vemo')
ENTER = ('Enter', 'Enter', 13, '\r')
ALT = 1
CTRL = 2


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(site_folder())
        cls.browser = Browser(1280, 800)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    # What the page and the program show.
    def widgets(self):
        return self.browser.evaluate(WIDGETS)

    def widget(self, name):
        """A window by its name, a control as "window/name"; a bare name is the converter's."""
        return self.widgets().get(self.full_name(name))

    @staticmethod
    def full_name(name):
        if name.startswith(('@', 'frm', 'Frm')) or '/' in name:
            return name
        return 'FrmTempConv/' + name

    def wait_shown(self, name, timeout=60):
        self.browser.wait_for(widget_shown(name), timeout)
        return self.widget(name)

    def wait_gone(self, name):
        self.browser.wait_for('!(%s[%s] || {}).visible' % (WIDGETS, json.dumps(name)))

    def wait_ended(self):
        self.browser.wait_for("!document.getElementById('restart').hidden")
        return self.browser.evaluate("document.getElementById('message-text').textContent")

    def stored_settings(self):
        return bytes(self.browser.evaluate("Array.from(vemo3.FS.readFile('/vemo3/USAN.dat'))"))

    def lines(self):
        text = self.widget('memOutput')['text']
        return text.split('\n') if text else []

    def new_lines(self, before, count=1):
        """The lines added after the first `before`, once there are `count` of them: a button
        pressed by its accelerator shows itself pressed for a moment before it acts."""
        self.browser.wait_for(
            "%s['FrmTempConv/memOutput'].text.split('\\n').filter(line => line).length >= %d"
            % (WIDGETS, before + count), 10)
        return self.lines()[before:]

    # What the user does.
    def click(self, name):
        w = self.widget(name)
        self.assertTrue(w and w['visible'] and w['enabled'], name + ' is not there to click')
        self.browser.click(w['x'] + w['width'] // 2, w['y'] + w['height'] // 2)

    def enter(self, name, text):
        """Clicks into a field, selects what it holds and types the text over it."""
        self.click(name)
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        if text:
            self.browser.type_text(text)
        else:
            self.browser.key('Delete', 'Delete', 46)

    def alt(self, letter, code):
        self.browser.key(letter, code, ord(code[-1]), letter, modifiers=ALT)

    def start_again(self):
        self.browser.reload("document.getElementById('restart').click()")
        return self.wait_shown('FrmTempConv')

    # The steps, in order.
    def test_1_first_visit_writes_the_defaults_says_so_and_ends(self):
        self.browser.navigate(self.site.url)
        box = self.wait_shown('@modal')
        self.assertEqual(box['text'], 'не обнаружен файл USAN.dat, или он повреждён, все значения '
                         'программа установит по умолчанию, создав новый файл USAN.dat '
                         'запустите программу ещё раз.')
        self.browser.key(*ENTER)
        self.assertIn('Vemo3 has ended', self.wait_ended())
        self.assertEqual(self.stored_settings(), DEFAULT_SETTINGS)

    def test_2_started_again_the_converter_shows_at_its_size(self):
        converter = self.start_again()
        self.assertEqual((converter['width'], converter['height']), (792, 297))
        self.assertEqual(converter['text'], 'Vemo3.PRO.CL')
        self.assertNotIn('@modal', self.widgets())
        self.assertEqual(self.stored_settings(), DEFAULT_SETTINGS)

    def test_3_one_conversion_in_each_mode(self):
        cases = [
            ('radTemp', '10', 'btnFtoC', '10.00 $ = 300.00 руб.'),
            ('radTime', '2.5', 'TimeChastoMin', '2.50 ч. = 150.00 мин.'),
            ('radMassa', '36', 'btnKgtoGr', '36.00 КМ/Ч = 10.00 М/С'),
            ('rbtTemp', '100', 'btnFtoC', '100.00°C = 212.00°F'),
            ('rbtCon', '1', 'btnMintoChas', '1.00 Kбайт/с = 8.00 Кбит/с'),
            ('rbtdlin', '1', 'btnKgtoGr', '1.00 миль = 1.61 км'),
        ]
        for radio, value, button, line in cases:
            with self.subTest(radio=radio):
                self.click(radio)
                self.enter('edtTempData', value)
                before = len(self.lines())
                self.click(button)
                self.assertEqual(self.lines()[before:], [line])

    def test_4_an_error_box_appears_and_closes(self):
        self.click('rbtTemp')
        self.enter('edtTempData', '1e400')
        before = self.lines()
        self.click('btnFtoC')
        box = self.wait_shown('@modal')
        self.assertTrue(box['text'])
        self.browser.key(*ENTER)
        self.wait_gone('@modal')
        self.assertEqual(self.lines(), before)
        self.assertTrue(self.widget('FrmTempConv')['visible'])

    def test_5_keyboard_accelerators_enter_tab_and_typing_limits(self):
        # Alt with the Cyrillic letter of "&РУБЛИ" (the key H on a Russian layout) presses it.
        self.click('radTemp')
        self.enter('edtTempData', '2')
        before = len(self.lines())
        self.alt('р', 'KeyH')
        self.assertEqual(self.new_lines(before), ['2.00 $ = 60.00 руб.'])
        # Alt with a letter that is no accelerator types nothing.
        self.alt('й', 'KeyQ')
        self.assertEqual(self.widget('edtTempData')['text'], '2')
        # Tab from the input field reaches the first button, and Enter presses it.
        self.click('edtTempData')
        self.browser.key('Tab', 'Tab', 9)
        self.assertTrue(self.widget('btnFtoC')['focus'])
        self.browser.key(*ENTER)
        self.assertEqual(self.new_lines(before + 1), ['2.00 $ = 60.00 руб.'])
        # The rate field takes five typed characters.
        self.enter('edtUSA', '1234567')
        self.assertEqual(self.widget('edtUSA')['text'], '12345')

    def test_6_rate_and_settings_survive_a_reload(self):
        self.click('radTemp')
        self.enter('edtUSA', '42.5')
        self.click('PRIMcurs')
        self.click('Button1')
        self.wait_shown('frmNastroici')
        self.click('frmNastroici/eng')
        self.click('frmNastroici/RbtSin')
        self.click('frmNastroici/btnOkNast')
        self.wait_gone('frmNastroici')
        # Rate 42.5, navy (2), English (0).
        stored = bytes.fromhex('0000000000404540 0000 02 00 00 00 00 00 00')
        self.browser.wait_for("Array.from(vemo3.FS.readFile('/vemo3/USAN.dat')).join() == '%s'"
                              % ','.join(str(b) for b in stored))

        self.browser.reload()
        self.wait_shown('FrmTempConv')
        self.assertEqual(self.stored_settings(), stored)
        self.click('radTemp')
        self.assertEqual(self.widget('edtUSA')['text'], '42.50')
        self.assertEqual(self.widget('Vixod')['text'], 'Exit')
        self.assertTrue(self.widget('frmNastroici/RbtSin')['checked'])

    def test_7_help_shows_its_cyrillic_text(self):
        self.click('Image1')
        help_window = self.wait_shown('frmPom')
        self.assertTrue(help_window['visible'])
        with open(HELP_FILE, 'rb') as file:
            expected = file.read().decode('cp1251').replace('\r\n', '\n').rstrip('\n')
        self.assertEqual(self.widget('frmPom/textwqw')['text'].rstrip('\n'), expected)
        self.click('frmPom/ok1')
        self.wait_gone('frmPom')

    def test_8_about_then_exit_ends_the_program_and_keeps_the_settings(self):
        stored = self.stored_settings()
        self.click('btnAbout')
        self.wait_shown('frmSubform')
        self.click('frmSubform/Button1')
        self.wait_gone('frmSubform')
        self.click('Vixod')
        self.assertIn('Vemo3 has ended', self.wait_ended())
        self.assertEqual(self.stored_settings(), stored)

    def test_9_without_its_server_the_page_starts_again_with_the_settings(self):
        stored = self.stored_settings()
        self.browser.wait_for("navigator.serviceWorker.controller && "
                              "caches.match('vemo3.wasm').then(kept => !!kept)")
        self.site.close()
        self.start_again()
        self.assertEqual(self.stored_settings(), stored)


if __name__ == '__main__':
    unittest.main(verbosity=2)
