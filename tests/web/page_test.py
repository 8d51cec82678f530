# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in a real browser: the built site served on 127.0.0.1 and driven in headless Chromium
as a user drives it, with the mouse and the keyboard. Results are read back from the program's
widgets through the page's read-only hook (vemo_widgets).

The steps run in order in one browser whose storage starts empty: first visits, the page as an
installable app, the converter, its modes and errors, the keyboard (also right after a box),
settings kept across a reload made at once and across the browser killed, help and a missing
help file, About and Exit, a start with the server gone, the page's security policy, and last a
damaged settings file. Every kind of box the program shows is opened and closed on the way. No
step may leave an uncaught error in the page, or anything its security policy refused.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_test.py"""

import base64
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import (DEFAULT_SETTINGS, KEPT, SETTINGS_IN_DATABASE, STORED_SETTINGS,  # noqa: E402
                     WIDGETS, Browser, Program, Site, site_folder)

HELP_FILE = os.path.join(os.path.dirname(__file__), '..', '..', 'resources', 'ReadMe.vemo')
ENTER = ('Enter', 'Enter', 13, '\r')
ALT = 1
CTRL = 2
WIDTH, HEIGHT = 1280, 800


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(site_folder())
        cls.profile = tempfile.mkdtemp(prefix='vemo3-profile-')
        cls.browser = Browser(WIDTH, HEIGHT, profile=cls.profile)
        cls.program = Program(cls.browser)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def tearDown(self):
        self.assertEqual(self.program.uncaught_errors(), [])
        # A box that waited inside a handler would need the page built otherwise: Qt says so, and
        # the page would then die.
        self.assertEqual([line for line in self.browser.console
                          if 'exec() is not supported' in line or 'RuntimeError' in line], [])

    # What the program shows.
    def widget(self, name):
        return self.program.widget(name)

    def lines(self):
        return self.program.lines()

    def new_lines(self, before, count=1):
        """The lines added after the first `before`, once there are `count` of them: a button
        pressed by its accelerator shows itself pressed for a moment before it acts."""
        self.browser.wait_for(
            "%s['FrmTempConv/memOutput'].text.split('\\n').filter(line => line).length >= %d"
            % (WIDGETS, before + count), 10)
        return self.lines()[before:]

    # What the user does.
    def click(self, name, settle=True):
        self.program.click(name, settle)

    def enter(self, name, text, settle=True):
        """Clicks into a field, selects what it holds and types the text over it."""
        self.click(name, settle)
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL, settle=settle)
        if text:
            self.browser.type_text(text, settle)
        else:
            self.browser.key('Delete', 'Delete', 46, settle=settle)

    def alt(self, letter, code):
        self.browser.key(letter, code, ord(code[-1]), letter, modifiers=ALT)

    def start_again(self):
        """The page's button after the program has ended: a new page, at once."""
        self.browser.reload("document.getElementById('restart').click()")
        return self.program.wait_shown('FrmTempConv')

    def first_visit(self):
        self.browser.navigate(self.site.url)
        box = self.program.wait_shown('@modal')
        self.assertEqual(box['text'], 'не обнаружен файл USAN.dat, или он повреждён, все значения '
                         'программа установит по умолчанию, создав новый файл USAN.dat '
                         'запустите программу ещё раз.')
        self.browser.key(*ENTER)
        self.assertIn('Vemo3 has ended', self.program.wait_ended())

    # The steps, in order.
    def test_01_first_visits_write_the_defaults_say_so_and_end_without_a_fault(self):
        # The end after the box once left Qt's next frame on freed memory ("memory access out of
        # bounds", about one first visit in three): three first visits, each given time to fault.
        for visit in range(3):
            with self.subTest(visit=visit):
                if visit:
                    self.browser.send('Storage.clearDataForOrigin', origin=self.site.url[:-1],
                                      storageTypes='local_storage,indexeddb')
                self.first_visit()
                self.assertEqual(self.program.stored_settings(), DEFAULT_SETTINGS)
                for _ in range(10):
                    self.browser.settle()
                time.sleep(0.3)
                self.assertEqual(self.program.uncaught_errors(), [])

    def test_02_started_again_at_once_the_converter_shows_at_its_size(self):
        # No wait for the storage after the box: the defaults are stored with the write.
        converter = self.start_again()
        self.assertEqual((converter['width'], converter['height']), (792, 297))
        self.assertEqual(converter['text'], 'Vemo3.PRO.CL')
        self.assertNotIn('@modal', self.program.widgets())
        self.assertEqual(self.program.stored_settings(), DEFAULT_SETTINGS)

    def test_03_the_page_is_an_installable_app(self):
        # Chromium's own check, the one that decides whether it offers to install the page.
        self.assertEqual(self.browser.send('Page.getInstallabilityErrors')['installabilityErrors'],
                         [])
        manifest = self.browser.send('Page.getAppManifest')
        self.assertEqual(manifest['errors'], [])
        self.assertTrue(manifest['url'].endswith('/manifest.webmanifest'))
        parsed = json.loads(manifest['data'])
        self.assertEqual((parsed['name'], parsed['display'], parsed['start_url'], parsed['scope']),
                         ('Vemo3', 'standalone', './', './'))
        self.assertEqual(sorted((icon['sizes'], icon['purpose']) for icon in parsed['icons']),
                         [('192x192', 'any'), ('512x512', 'any'), ('512x512', 'maskable')])

    def test_04_one_conversion_in_each_mode(self):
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

    def test_05_after_an_error_box_a_click_and_the_keys_at_once_reach_the_field(self):
        self.click('rbtTemp')
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                self.enter('edtTempData', '1e400')
                before = self.lines()
                self.click('btnFtoC')
                box = self.program.wait_shown('@modal')
                self.assertTrue(box['text'])
                self.browser.key(*ENTER)
                self.program.wait_gone('@modal')
                self.assertEqual(self.lines(), before)
                # Click, select all and type, with no pause: the keys must not come before the
                # click, or go to the button that was pressed before the box.
                self.enter('edtTempData', '12', settle=False)
                self.browser.settle()
                self.assertEqual(self.widget('edtTempData')['text'], '12')
                self.assertTrue(self.widget('edtTempData')['focus'])

    def test_06_keyboard_accelerators_enter_tab_and_typing_limits(self):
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

    def test_07_a_reload_at_once_after_apply_and_after_ok_keeps_the_rate_and_settings(self):
        self.click('radTemp')
        self.enter('edtUSA', '42.5')
        self.click('PRIMcurs')
        self.browser.reload()
        self.program.wait_shown('FrmTempConv')
        self.click('radTemp')
        self.assertEqual(self.widget('edtUSA')['text'], '42.50')

        self.click('Button1')
        self.program.wait_shown('frmNastroici')
        self.click('frmNastroici/eng')
        self.click('frmNastroici/RbtSin')
        self.click('frmNastroici/btnOkNast')
        self.browser.reload()
        self.program.wait_shown('FrmTempConv')
        # Rate 42.5, navy (2), English (0).
        self.assertEqual(self.program.stored_settings(),
                         bytes.fromhex('0000000000404540 0000 02 00 00 00 00 00 00'))
        self.assertEqual(self.widget('Vixod')['text'], 'Exit')
        self.assertTrue(self.widget('frmNastroici/RbtSin')['checked'])

    def test_08_the_browser_killed_right_after_a_write_keeps_it(self):
        self.click('Button1')
        self.program.wait_shown('frmNastroici')
        self.click('frmNastroici/rus')
        self.click('frmNastroici/RbtRoz')
        self.click('frmNastroici/btnOkNast')
        # Rate 42.5, teal (3), Russian (1).
        written = bytes.fromhex('0000000000404540 0000 03 00 01 00 00 00 00')
        self.assertEqual(self.program.stored_settings(), written)
        # Once IndexedDB has the write (milliseconds after it), every process of Chromium is
        # killed at once, before local storage has reached the disk.
        self.browser.wait_for("%s.then(bytes => bytes && bytes[10] == 3)" % SETTINGS_IN_DATABASE,
                              timeout=10, interval=0.005)
        cls = type(self)
        errors = self.program.uncaught_errors()
        cls.browser.kill()
        cls.browser = Browser(WIDTH, HEIGHT, profile=self.profile)
        cls.program = Program(cls.browser)
        self.browser = cls.browser
        self.program = cls.program
        self.browser.send('Page.addScriptToEvaluateOnNewDocument',
                          source='window.vemo3LocalStorageAtStart = localStorage.getItem(%s)'
                          % STORED_SETTINGS)
        self.browser.navigate(self.site.url)
        self.program.wait_shown('FrmTempConv')
        # Local storage lost the write, as the kill meant it to: the database kept it.
        at_start = self.browser.evaluate('vemo3LocalStorageAtStart')
        self.assertTrue(at_start is None or base64.b64decode(at_start.split(':', 1)[1]) != written,
                        'local storage had the write: the kill came too late to show anything')
        self.assertEqual(self.program.stored_settings(), written)
        self.assertEqual(self.widget('Vixod')['text'], 'Выход')
        self.assertEqual(errors, [])

    def test_09_help_shows_its_cyrillic_text(self):
        self.click('Image1')
        help_window = self.program.wait_shown('frmPom')
        self.assertTrue(help_window['visible'])
        with open(HELP_FILE, 'rb') as file:
            expected = file.read().decode('cp1251').replace('\r\n', '\n').rstrip('\n')
        self.assertEqual(self.widget('frmPom/textwqw')['text'].rstrip('\n'), expected)
        self.click('frmPom/ok1')
        self.program.wait_gone('frmPom')

    def test_09a_a_missing_help_file_is_reported_in_a_box_that_closes(self):
        folder = '/vemo3/'
        self.browser.evaluate("vemo3.FS.rename('%sReadMe.vemo', '%sReadMe.gone')" % (folder, folder))
        try:
            self.click('Image1')
            box = self.program.wait_shown('@modal')
            self.assertEqual(box['text'], 'файл ReadMe.vemo, повреждён или отсутствует')
            self.browser.key(*ENTER)
            self.program.wait_gone('@modal')
        finally:
            self.browser.evaluate("vemo3.FS.rename('%sReadMe.gone', '%sReadMe.vemo')" % (folder, folder))
        self.assertTrue(self.widget('frmPom')['visible'])
        self.assertEqual(self.widget('frmPom/textwqw')['text'].strip(), '')
        self.click('frmPom/ok1')
        self.program.wait_gone('frmPom')

    def test_10_about_then_exit_ends_the_program_and_keeps_the_settings(self):
        stored = self.program.stored_settings()
        self.click('btnAbout')
        self.program.wait_shown('frmSubform')
        self.click('frmSubform/Button1')
        self.program.wait_gone('frmSubform')
        self.click('Vixod')
        self.assertIn('Vemo3 has ended', self.program.wait_ended())
        self.assertEqual(self.program.stored_settings(), stored)

    def test_11_without_its_server_the_page_starts_again_with_the_settings(self):
        stored = self.program.stored_settings()
        self.browser.wait_for(KEPT)
        # Only the service worker may answer: nothing from the browser's HTTP cache.
        self.browser.send('Network.clearBrowserCache')
        self.site.close()
        self.start_again()
        self.assertEqual(self.program.stored_settings(), stored)

    def test_12_the_security_policy_runs_only_the_site_s_scripts_and_lets_them_style_elements(self):
        # What the page's scripts may do to elements: their styles through the CSSOM.
        allowed = self.browser.evaluate('''(() => {
            const probe = document.createElement('div');
            document.body.appendChild(probe);
            probe.style.left = '5px';
            probe.style.setProperty('top', '7px');
            probe.style.cssText += 'width: 9px';
            const seen = [probe.style.left, probe.style.top, probe.style.width];
            probe.remove();
            return seen;
        })()''')
        self.assertEqual(allowed, ['5px', '7px', '9px'])
        self.assertEqual(self.browser.violations, [])
        # What the policy refuses, each reported: a script written into the page, a style
        # attribute, code made from text.
        refused = self.browser.evaluate('''(() => {
            const inline = document.createElement('script');
            inline.textContent = 'window.vemo3Inline = true';
            document.body.appendChild(inline);
            const probe = document.createElement('div');
            document.body.appendChild(probe);
            probe.setAttribute('style', 'height: 11px');
            const height = probe.style.height;
            probe.remove();
            const code = document.createElement('script');
            code.src = 'data:text/javascript,window.vemo3Data = true';
            document.body.appendChild(code);
            return new Promise(done => code.onerror = () => done([!!window.vemo3Inline, height]));
        })()''')
        self.assertEqual(refused, [False, ''])
        for _ in range(100):  # the reports come as events, each in its own time
            if len(self.browser.violations) >= 3:
                break
            self.browser.settle()
        reported = sorted(line.split(' ')[2] for line in self.browser.violations)
        self.browser.violations.clear()
        self.assertEqual(reported, ['script-src-elem', 'script-src-elem', 'style-src-attr'])

    def test_13_a_damaged_settings_file_is_reported_replaced_and_the_program_ends(self):
        # Twelve bytes, newer than any copy the page keeps: the box, then the defaults and the end.
        self.browser.evaluate('localStorage.setItem(%s, %s)' % (
            STORED_SETTINGS,
            json.dumps('1000000000:' + base64.b64encode(DEFAULT_SETTINGS[:12]).decode())))
        self.browser.reload()
        box = self.program.wait_shown('@modal')
        self.assertEqual(box['text'], 'не обнаружен файл USAN.dat, или он повреждён, все значения '
                         'программа установит по умолчанию, создав новый файл USAN.dat '
                         'запустите программу ещё раз.')
        self.assertFalse(self.widget('FrmTempConv')['visible'])
        self.browser.key(*ENTER)
        self.assertIn('Vemo3 has ended', self.program.wait_ended())
        self.assertEqual(self.program.stored_settings(), DEFAULT_SETTINGS)


if __name__ == '__main__':
    unittest.main(verbosity=2)