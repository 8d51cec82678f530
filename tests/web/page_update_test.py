# SPDX-License-Identifier: GPL-3.0-or-later
"""Updates of the page, which must never break it: the built site as version 1, and beside it
versions 2, 3 and 4 (version 2 the same site with a different program, 3 and 4 with every file
different, each named by packaging/web/Site.cmake as the build names it), served on 127.0.0.1 to
headless Chromium.

In order: version 1 is visited and kept; version 2 comes with its program cut off halfway, and the
page starts version 1 whole; with the server stopped, version 1 starts from the browser; version 2
served whole runs on the next visit and, once kept, starts without the server. Then a server
updated while the page loads: the page of version 3 is sent, and from the first request for one of
the files it loads on, the server has version 4; for each such file, with a version kept by the
service worker and with none, the page runs one version whole (every file it loaded that version's)
or says that the site is being updated, and its button then starts version 4 whole. The licence
links open their texts, online and offline, and the next version's page runs after them. A server
that redirects the page's address to its folder sends the browser there. Each start without the
server clears the browser's HTTP cache first, so that only the service worker can answer.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_update_test.py"""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import (KEPT, Browser, Program, Site, other_version, site_folder,  # noqa: E402
                     version_of, widget_shown)

# Asks the service worker to look for a new version and waits for that to settle: the new worker's
# state once it is activated or given up ('redundant'), or 'none' when there was nothing to install
# (no new version, or the browser had installed it already when it loaded the page; its activation,
# which removes the old version, is then waited for too).
UPDATE = '''navigator.serviceWorker.ready.then(registration => registration.update().then(() =>
    new Promise(done => {
        const active = registration.active.state == 'activated' ? null : registration.active;
        const worker = registration.installing || registration.waiting || active;
        if (!worker) { done('none'); return; }
        const check = () => {
            if (worker.state === 'activated' || worker.state === 'redundant') {
                done(worker === active ? 'none' : worker.state);
            }
        };
        worker.addEventListener('statechange', check);
        check();
    })))'''

# What a page came to: 'running' (the program shows), 'updating' (the loader says that the site is
# being updated, with its button), 'stalled' (the page's own word when its loader never began), or
# null while it loads.
OUTCOME = '''(() => {
    const stalled = document.getElementById('stalled');
    if (stalled && document.readyState == 'complete' &&
        getComputedStyle(stalled).visibility == 'visible') return 'stalled';
    const restart = document.getElementById('restart');
    if (restart && !restart.hidden && document.getElementById('message-text').textContent
        .includes('is being updated')) return 'updating';
    if (restart && !restart.hidden) {
        return 'ended: ' + document.getElementById('message-text').textContent;
    }
    return (%s) ? 'running' : null;
})()''' % widget_shown('FrmTempConv')

# Each file of the site the page loaded, with the bytes it got: its resources, as the page's
# timeline has them (what its scripts, style sheets and fetch() took), but for what the browser
# loads for itself (the manifest and the icons the page links, with no check a browser would make
# and no code in them).
LOADED = '''(() => {
    const browsers = new Set(Array.from(document.querySelectorAll('link:not([rel~="stylesheet"])'),
                                        link => link.href));
    return performance.getEntriesByType('resource')
        .filter(entry => entry.name.startsWith(location.origin + '/') &&
                         entry.initiatorType != 'other' && !browsers.has(entry.name))
        .map(entry => [new URL(entry.name).pathname.slice(1), entry.decodedBodySize]);
})()'''

# The licence links of the page's foot, by their text, and the files they open.
LICENCES = {'GPL 3': 'LICENSE.txt', 'Qt (LGPL 3)': 'THIRD-PARTY.txt',
            'Liberation Sans': 'LIBERATION-FONTS.txt'}


class Update(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='vemo3-versions-')
        cls.v1 = site_folder()
        cls.v2, cls.v3, cls.v4, cls.v5 = (os.path.join(cls.folder, 'v%d' % n) for n in range(2, 6))
        other_version(cls.v1, cls.v2, '2')
        other_version(cls.v2, cls.v3, '3', every_file=True)
        other_version(cls.v3, cls.v4, '4', every_file=True)
        other_version(cls.v4, cls.v5, '5', every_file=True)
        cls.folders = {}
        cls.versions = {}
        for n, folder in enumerate((cls.v1, cls.v2, cls.v3, cls.v4, cls.v5), 1):
            cls.folders[version_of(folder)] = folder
            cls.versions[version_of(folder)] = 'version %d' % n
        cls.sizes = {cls.versions[version]: os.path.getsize(os.path.join(folder, 'vemo3.wasm'))
                     for version, folder in cls.folders.items()}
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
        return sorted(self.versions[name[len('vemo3:/:'):]] for name in names
                      if name[len('vemo3:/:'):] in self.versions)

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
        self.browser.wait_for(KEPT)
        self.assertEqual(self.kept(), ['version 1'])
        # The program as kept: its own bytes, described as they are, not as the server sent them.
        reply = self.browser.evaluate(
            "caches.match('vemo3.wasm', {cacheName: 'vemo3:/:' + vemo3.version})"
            ".then(reply => reply.arrayBuffer().then(bytes => [bytes.byteLength,"
            " reply.headers.get('Content-Encoding'), reply.headers.get('Content-Length')]))")
        size = self.sizes['version 1']
        self.assertEqual(reply, [size, None, str(size)])

    def test_2_version_2_cut_off_halfway_leaves_version_1_running_and_kept(self):
        self.online(self.v2, cut=['vemo3.wasm'])
        # The page of version 2 cannot load its program: version 1 starts instead, whole.
        self.browser.console.clear()
        self.assertEqual(self.visit(), 'version 1')
        self.assertTrue(any('starting the kept version' in line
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

    def loaded(self):
        return self.browser.evaluate(LOADED)

    def assert_whole(self):
        """The program runs, and every file the page loaded is of the program's version; returns
        the version."""
        version = self.browser.evaluate('vemo3.version')
        folder = self.folders[version]
        for name, size in self.loaded():
            self.assertEqual(size, os.path.getsize(os.path.join(folder, name)),
                             '%s of another version than %s' % (name, self.versions[version]))
        self.assertEqual(self.browser.evaluate('vemo3.wasmSize'),
                         self.sizes[self.versions[version]])
        return self.versions[version]

    def load(self):
        """Opens the page anew, its HTTP cache cleared, and waits for what it comes to."""
        self.browser.navigate('about:blank')
        self.browser.wait_for("location.href == 'about:blank'")
        self.browser.send('Network.clearBrowserCache')
        self.site.requests.clear()
        self.browser.navigate(self.site.url)
        return self.browser.wait_for(OUTCOME, timeout=90)

    def reload_as_told(self, outcome):
        """What the page offers when it says the site is being updated: its button, or the page's
        own link when the loader never began."""
        button = "#restart" if outcome == 'updating' else '#stalled a'
        box = self.browser.evaluate("(() => { const r = document.querySelector('%s')"
                                    ".getBoundingClientRect(); return [r.x + r.width / 2,"
                                    " r.y + r.height / 2]; })()" % button)
        self.browser.evaluate('window.vemo3OldPage = true')
        self.browser.click(*box, settle=False)
        self.browser.wait_for("!window.vemo3OldPage && document.readyState != 'loading'")
        return self.browser.wait_for(OUTCOME, timeout=90)

    def keep(self, folder):
        """Makes the version in the folder the one the browser keeps."""
        self.online(folder)
        self.visit()
        self.assertIn(self.browser.evaluate(UPDATE), ('activated', 'none'))
        self.assertEqual(self.kept(), [self.versions[version_of(folder)]])

    def test_5_a_server_updated_while_the_page_loads_gives_one_version_whole_or_says_so(self):
        # Every file from the server, as a first visit finds it (and as a page of a version that
        # is not kept has it): nothing from the browser's caches.
        self.browser.send('Network.enable')
        self.browser.send('Network.setCacheDisabled', cacheDisabled=True)
        # The files a page loads.
        self.keep(self.v4)
        names = sorted(name for name, size in self.loaded())
        self.assertTrue({'loader.js', 'page.css', 'vemo3.js', 'vemo3.wasm'} <= set(names), names)
        # The page of version 3, and version 4 from the first request for each of them on; the
        # browser with version 4 kept (started instead), and with none (a first visit).
        for kept in (True, False):
            for name in names:
                with self.subTest(kept=kept, updated_at=name):
                    if kept:
                        self.keep(self.v4)
                    else:
                        self.browser.send('Storage.clearDataForOrigin', origin=self.site.url[:-1],
                                          storageTypes='service_workers,cache_storage')
                    self.online(self.v3)
                    self.site.switch_at(name, self.v4)
                    outcome = self.load()
                    self.assertIn('/' + name, self.site.requests)
                    self.assertIn(outcome,
                                  ('running', 'stalled') if kept else ('updating', 'stalled'))
                    if outcome == 'running':
                        self.assertEqual(self.assert_whole(), 'version 4')
                    else:
                        self.assertFalse(
                            self.browser.evaluate('!!(window.vemo3 && vemo3._vemo_widgets)'))
                        self.assertEqual(self.reload_as_told(outcome), 'running')
                        self.assertEqual(self.assert_whole(), 'version 4')
        self.browser.send('Network.setCacheDisabled', cacheDisabled=False)

    def follow_licence(self, text):
        """Clicks the licence link of that text and returns the page it opens: its address, type and
        first line."""
        box = self.browser.evaluate(
            "(() => { const r = Array.from(document.querySelectorAll('footer a'))"
            ".find(a => a.textContent == %s).getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(text))
        self.browser.click(*box, settle=False)
        self.browser.wait_for("location.pathname != '/' && document.readyState == 'complete'")
        return self.browser.evaluate(
            "[location.pathname.slice(1), document.contentType,"
            " document.body.textContent.split('\\n')[0]]")

    def test_6_the_licence_links_open_their_texts_online_and_offline(self):
        self.online(self.v4)
        self.assertEqual(self.visit(), 'version 4')
        self.browser.wait_for(KEPT)
        incoming_page = ("caches.match('index.html', {cacheName: 'vemo3:/:incoming'})"
                         ".then(reply => reply ? reply.text() : '')")
        for where in ('online', 'offline'):
            if where == 'offline':
                self.offline()
            for text, name in LICENCES.items():
                with self.subTest(where=where, link=text):
                    self.assertEqual(self.visit(), 'version 4')
                    with open(os.path.join(self.v4, name), encoding='utf-8') as licence:
                        first_line = licence.readline().rstrip('\n')
                    self.assertEqual(self.follow_licence(text), [name, 'text/plain', first_line])
                    # Nothing but a page is kept as the next version's page.
                    self.assertNotIn(first_line, self.browser.evaluate(incoming_page))
        # The next version's page after them: it runs, and is kept whole.
        self.online(self.v5)
        self.assertEqual(self.visit(), 'version 5')
        self.assertIn(self.browser.evaluate(UPDATE), ('activated', 'none'))
        self.assertEqual(self.kept(), ['version 5'])

    def test_7_a_server_that_redirects_the_page_to_its_folder_sends_the_browser_there(self):
        # The page kept and its worker answering: the server's redirect reaches the browser.
        self.online(self.v5)
        self.site.redirects = {'/index.html': '/'}
        self.site.requests.clear()
        try:
            self.browser.navigate(self.site.url + 'index.html')
            self.program.wait_shown('FrmTempConv')
            self.assertEqual(self.browser.evaluate('location.href'), self.site.url)
            self.assertIn('/index.html', self.site.requests)
        finally:
            self.site.redirects = {}


if __name__ == '__main__':
    unittest.main(verbosity=2)
