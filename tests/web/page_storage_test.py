# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the page keeps the program's settings and its offline copy, in headless Chromium with the
built site served on 127.0.0.1:

- a write that the browser's storage refuses (its quota) fails as on a full disk, with the error
  box, and leaves everything as it was: the stored file, the program's own copy of it, and so the
  next write that is stored;
- settings that an earlier page kept in IndexedDB as emscripten laid it out are moved over, and
  the old database goes only once the new copy is stored;
- two copies of the site under one origin (/a/ and /b/, of two versions) keep their own offline
  copies and their own settings, and a kept copy that the browser dropped is not made again, empty.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_storage_test.py"""

import json
import os
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import (DEFAULT_SETTINGS, KEPT, SETTINGS_IN_DATABASE, Browser, Program,  # noqa: E402
                     Site, other_version, site_folder, version_of)

ENTER = ('Enter', 'Enter', 13, '\r')

# Local storage refusing the page's writes as a full one does (a quota the page shares with every
# other page of its origin); REFUSE_NOT undoes it.
REFUSE = '''(() => {
    const put = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
        if (key.startsWith('vemo3:')) {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
        return put.call(this, key, value);
    };
    Storage.prototype.setItem.put = put;
})()'''
REFUSE_NOT = 'Storage.prototype.setItem = Storage.prototype.setItem.put'

# The names of the origin's IndexedDB databases.
DATABASES = 'indexedDB.databases().then(list => list.map(db => db.name).sort())'

# Settings as an earlier page kept them (rate 12.5, olive, English): emscripten's IDBFS, a database
# named after the program's folder, its files in FILE_DATA by path.
EARLIER_SETTINGS = bytes.fromhex('0000000000002940 0000 04 00 00 00 00 00 00')
PUT_EARLIER = '''new Promise(done => {
    const opening = indexedDB.open('/vemo3', 21);
    opening.onupgradeneeded = () => {
        const store = opening.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', {unique: false});
    };
    opening.onsuccess = () => {
        const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
        transaction.objectStore('FILE_DATA').put(
            {timestamp: new Date(), mode: 33206, contents: new Uint8Array(%s)}, '/vemo3/USAN.dat');
        transaction.oncomplete = () => { opening.result.close(); done(true); };
    };
})''' % json.dumps(list(EARLIER_SETTINGS))


def rate_bytes(rate, rest):
    """The settings file with this rate and the given bytes from offset 8 on."""
    return struct.pack('<d', rate) + rest[8:]


class Storage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='vemo3-storage-')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.site = None
        self.browser = Browser(1000, 600)
        self.program = Program(self.browser)

    def tearDown(self):
        errors = self.program.uncaught_errors()
        self.browser.close()
        if self.site:
            self.site.close()
        self.assertEqual(errors, [])

    def box(self):
        """The box the program shows, closed with Enter; returns its text."""
        text = self.program.wait_shown('@modal')['text']
        self.browser.key(*ENTER)
        self.program.wait_gone('@modal')
        return text

    def rate_shown(self):
        """The rate as the program reads it from its file: the money mode chosen afresh."""
        self.program.click('radTime')
        self.program.click('radTemp')
        return self.program.widget('edtUSA')['text']

    def apply_rate(self, text):
        self.program.click('radTemp')
        self.program.click('edtUSA')
        self.browser.key('a', 'KeyA', 65, modifiers=2)
        self.browser.type_text(text)
        self.program.click('PRIMcurs')

    def test_a_refused_write_fails_as_on_a_full_disk_and_leaves_everything_as_it_was(self):
        self.site = Site(site_folder())
        self.program.store_defaults_before_start()
        self.browser.navigate(self.site.url)
        self.program.wait_shown('FrmTempConv')
        self.apply_rate('42.5')
        stored = rate_bytes(42.5, DEFAULT_SETTINGS)
        self.assertEqual(self.program.stored_settings(), stored)
        self.browser.wait_for('%s.then(bytes => bytes && bytes[6] == 0x45)' % SETTINGS_IN_DATABASE)

        self.browser.evaluate(REFUSE)
        self.apply_rate('77')
        text = self.box()
        self.assertTrue(text.startswith('USAN.dat:'), text)
        self.assertIn('No space left on device', text)
        # Stored, in the program and in the browser, as before the write.
        self.assertEqual(self.program.settings_in_memory(), stored)
        self.assertEqual(self.program.stored_settings(), stored)
        self.assertEqual(self.program.settings_in_database(), stored)
        self.assertEqual(self.rate_shown(), '42.50')

        # The next write that is stored carries only itself.
        self.browser.evaluate(REFUSE_NOT)
        self.program.click('Button1')
        self.program.wait_shown('frmNastroici')
        self.program.click('frmNastroici/Nookr')
        truncating = stored[:14] + b'\x01' + stored[15:]
        self.assertEqual(self.program.stored_settings(), truncating)
        self.browser.wait_for('%s.then(bytes => bytes && bytes[14] == 1)' % SETTINGS_IN_DATABASE)
        self.assertEqual(self.program.settings_in_database(), truncating)
        self.program.click('frmNastroici/btnOkNast')
        self.browser.reload()
        self.program.wait_shown('FrmTempConv')
        self.assertEqual(self.rate_shown(), '42.50')

    def test_settings_of_an_earlier_page_move_over_and_its_database_goes_once_they_are_stored(self):
        self.site = Site(site_folder())
        # The earlier page's database, made in a page of the origin without the program.
        self.browser.navigate(self.site.url + 'LICENSE.txt')
        self.browser.wait_for("document.readyState == 'complete'")
        self.assertTrue(self.browser.evaluate(PUT_EARLIER))
        # Storage refusing: the program starts with the settings moved over (their language
        # written at start fails, as on a full disk), and the earlier database stays.
        refusing = self.browser.send('Page.addScriptToEvaluateOnNewDocument',
                                     source=REFUSE)['identifier']
        self.browser.navigate(self.site.url)
        self.assertTrue(self.box().startswith('USAN.dat:'))
        self.program.wait_shown('FrmTempConv')
        self.assertEqual(self.program.widget('Vixod')['text'], 'Exit')
        self.assertEqual(self.program.settings_in_memory(), EARLIER_SETTINGS)
        self.assertIsNone(self.program.stored_settings())
        self.assertIn('/vemo3', self.browser.evaluate(DATABASES))
        # Storage taking writes again: moved, and stored, and only then the old database goes.
        self.browser.send('Page.removeScriptToEvaluateOnNewDocument', identifier=refusing)
        self.browser.reload()
        self.program.wait_shown('FrmTempConv')
        self.assertEqual(self.program.widget('Vixod')['text'], 'Exit')
        self.assertEqual(self.program.stored_settings(), EARLIER_SETTINGS)
        self.browser.wait_for("%s.then(names => !names.includes('/vemo3'))" % DATABASES)
        self.assertEqual(self.program.settings_in_database(), EARLIER_SETTINGS)
        self.assertEqual(self.rate_shown(), '12.50')

    def test_two_sites_under_one_origin_keep_their_own_offline_copies_and_settings(self):
        root = os.path.join(self.folder, 'origin')
        os.makedirs(root)
        shutil.copytree(site_folder(), os.path.join(root, 'a'))
        other_version(site_folder(), os.path.join(root, 'b'), 'b')
        versions = {name: version_of(os.path.join(root, name)) for name in 'ab'}
        self.assertNotEqual(versions['a'], versions['b'])
        self.site = Site(root)
        url = {name: self.site.url + name + '/' for name in 'ab'}
        rates = {'a': '11', 'b': '22'}
        for name in 'ab':
            with self.subTest(first_visit=name):
                # A first visit to each: no settings of the other.
                self.browser.navigate(url[name])
                self.assertTrue(self.box().startswith('не обнаружен файл USAN.dat'))
                self.program.wait_ended()
                self.browser.reload("document.getElementById('restart').click()")
                self.program.wait_shown('FrmTempConv')
                self.assertEqual(self.browser.evaluate('vemo3.version'), versions[name])
                self.apply_rate(rates[name])
                self.browser.wait_for(KEPT)
        names = self.browser.evaluate('caches.keys()')
        for name in 'ab':
            self.assertIn('vemo3:/%s/:%s' % (name, versions[name]), names)
        # Without the server each starts its own version, with its own rate.
        self.site.close()
        self.browser.send('Network.clearBrowserCache')
        for name in 'ab':
            with self.subTest(offline=name):
                self.browser.navigate('about:blank')
                self.browser.wait_for("location.href == 'about:blank'")
                self.browser.navigate(url[name])
                self.program.wait_shown('FrmTempConv')
                self.assertEqual(self.browser.evaluate('vemo3.version'), versions[name])
                self.assertEqual(self.rate_shown(), rates[name] + '.00')
        # The browser drops /a/'s copy: its worker looks for it, and finds none, without making
        # an empty one that a page would take for a kept version.
        kept_a = 'vemo3:/a/:' + versions['a']
        self.assertTrue(self.browser.evaluate('caches.delete(%s)' % json.dumps(kept_a)))
        self.browser.navigate(url['a'])
        self.browser.wait_for("document.readyState == 'complete'")
        self.browser.navigate(url['b'])
        self.program.wait_shown('FrmTempConv')
        self.assertFalse(self.browser.evaluate('caches.has(%s)' % json.dumps(kept_a)))


if __name__ == '__main__':
    unittest.main(verbosity=2)
