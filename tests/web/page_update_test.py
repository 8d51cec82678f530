# SPDX-License-Identifier: GPL-3.0-or-later
"""Updates of the page, which must never break it: the built site as version 1, and beside it a
version 2 (the same site with a different program, named by packaging/web/Site.cmake as the build
names it), served on 127.0.0.1 to headless Chromium.

In order: version 1 is visited and kept; version 2 comes with its program cut off halfway, and the
page starts version 1 whole; with the server stopped, version 1 starts from the browser; version 2
served whole runs on the next visit and, once kept, starts without the server. Each start without
the server clears the browser's HTTP cache first, so that only the service worker can answer.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_update_test.py"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Program, Site, site_folder  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def leb128(value):
    out = bytearray()
    while True:
        byte = value & 0x7f
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def second_version(site, folder):
    """A copy of the site whose program differs (a custom section at the end of the module, which
    WebAssembly ignores), with its version named anew."""
    shutil.copytree(site, folder)
    name = b'vemo3-test-version'
    payload = leb128(len(name)) + name + b'2'
    with open(os.path.join(folder, 'vemo3.wasm'), 'ab') as wasm:
        wasm.write(b'\x00' + leb128(len(payload)) + payload)
    subprocess.run(['cmake', '-DSITE=' + folder,
                    '-DSOURCE=' + os.path.join(SOURCE, 'packaging', 'web'),
                    '-P', os.path.join(SOURCE, 'packaging', 'web', 'Site.cmake')],
                   check=True, stdout=subprocess.DEVNULL)


def version_of(folder):
    with open(os.path.join(folder, 'index.html'), encoding='utf-8') as page:
        text = page.read()
    start = text.index('name="vemo3-version" content="') + len('name="vemo3-version" content="')
    return text[start:start + 16]


# Asks the service worker to look for a new version and waits for that to settle: the new worker's
# state once it is activated or given up ('redundant'), or 'none' when there was nothing to install
# (no new version, or the browser had installed it already when it loaded the page).
UPDATE = '''navigator.serviceWorker.ready.then(registration => registration.update().then(() =>
    new Promise(done => {
        const worker = registration.installing || registration.waiting;
        if (!worker) { done('none'); return; }
        const check = () => {
            if (worker.state === 'activated' || worker.state === 'redundant') done(worker.state);
        };
        worker.addEventListener('statechange', check);
        check();
    })))'''


class Update(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='vemo3-versions-')
        cls.v1 = site_folder()
        cls.v2 = os.path.join(cls.folder, 'v2')
        second_version(cls.v1, cls.v2)
        cls.versions = {version_of(cls.v1): 'version 1', version_of(cls.v2): 'version 2'}
        cls.sizes = {name: os.path.getsize(os.path.join(folder, 'vemo3.wasm'))
                     for name, folder in (('version 1', cls.v1), ('version 2', cls.v2))}
        # Compressed, as a web server set up for the site sends it.
        cls.site = Site(cls.v1, compress=True)
        cls.browser = Browser(1000, 600)
        cls.program = Program(cls.browser)
        cls.program.store_defaults_before_start()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def tearDown(self):
        self.assertEqual(self.program.uncaught_errors(), [])

    def visit(self):
        """Opens the page anew and returns the version that runs, once the converter shows: the
        page, its script and its program must all be of that one version."""
        self.browser.navigate('about:blank')
        self.browser.wait_for("location.href == 'about:blank'")
        self.browser.navigate(self.site.url)
        self.program.wait_shown('FrmTempConv')
        version = self.versions[self.browser.evaluate('vemo3.version')]
        self.assertEqual(self.browser.evaluate('vemo3.wasmSize'), self.sizes[version])
        return version

    def kept(self):
        """The versions the browser keeps whole."""
        names = self.browser.evaluate('caches.keys()')
        return sorted(self.versions[name[len('vemo3-'):]] for name in names
                      if name[len('vemo3-'):] in self.versions)

    def offline(self):
        self.site.close()
        self.browser.send('Network.clearBrowserCache')

    def online(self, folder, cut=()):
        self.site.folder = folder
        self.site.cut = set(cut)
        if not self.site.server:
            self.site.reopen()

    def test_1_version_1_is_kept_after_the_first_start(self):
        self.assertEqual(self.visit(), 'version 1')
        self.browser.wait_for("navigator.serviceWorker.controller && "
                              "caches.has('vemo3-' + vemo3.version)")
        self.assertEqual(self.kept(), ['version 1'])
        # The program as kept: its own bytes, described as they are, not as the server sent them.
        reply = self.browser.evaluate(
            "caches.open('vemo3-' + vemo3.version).then(cache => cache.match('vemo3.wasm'))"
            ".then(reply => reply.arrayBuffer().then(bytes => [bytes.byteLength,"
            " reply.headers.get('Content-Encoding'), reply.headers.get('Content-Length')]))")
        size = self.sizes['version 1']
        self.assertEqual(reply, [size, None, str(size)])

    def test_2_version_2_cut_off_halfway_leaves_version_1_running_and_kept(self):
        self.online(self.v2, cut=['vemo3.wasm'])
        # The page of version 2 cannot load its program: version 1 starts instead, whole.
        self.browser.console.clear()
        self.assertEqual(self.visit(), 'version 1')
        self.assertTrue(any('did not load; starting the kept version' in line
                            for line in self.browser.console), self.browser.console)
        # Version 2's worker gives up: not every file came.
        self.assertEqual(self.browser.evaluate(UPDATE), 'redundant')
        self.assertEqual(self.kept(), ['version 1'])

    def test_3_without_the_server_version_1_starts(self):
        self.offline()
        self.assertEqual(self.visit(), 'version 1')

    def test_4_version_2_served_whole_runs_on_the_next_visit_and_is_kept(self):
        self.online(self.v2)
        self.assertEqual(self.visit(), 'version 2')
        self.assertIn(self.browser.evaluate(UPDATE), ('activated', 'none'))
        self.assertEqual(self.kept(), ['version 2'])
        self.offline()
        self.assertEqual(self.visit(), 'version 2')


if __name__ == '__main__':
    unittest.main(verbosity=2)
