# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives a page in headless Chromium through its DevTools protocol, with the site served on
127.0.0.1: what the page tests and the start-up benchmark share.

Chromium runs with a new, empty profile, so the browser's storage starts empty as on a first visit,
and keeps it for the page's reloads until the browser is closed."""

import base64
import gzip
import http.server
import io
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request
import zlib

import websocket  # Debian's python3-websocket

# The program's widgets as its page hook gives them (app/PageHooks.cpp), in JavaScript: an object
# with a window by its name and a control as "window/control".
WIDGETS = 'JSON.parse(vemo3.UTF8ToString(vemo3._vemo_widgets()))'


def widget_shown(name):
    """In JavaScript: whether the program runs and the window or control named shows."""
    return 'window.vemo3 && vemo3._vemo_widgets && (%s[%s] || {}).visible' % (
        WIDGETS, json.dumps(name))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json'}

    def log_message(self, *args):
        pass

    def translate_path(self, path):
        # Asked once per request (this server answers one request per connection).
        if not hasattr(self, 'serving'):
            self.serving = self.server.site.serving(path)
        self.directory = self.serving
        return super().translate_path(path)

    def send_head(self):
        self.translate_path(self.path)  # noted, redirected or not
        target = self.server.site.redirects.get(urllib.parse.urlsplit(self.path).path)
        if target is None:
            return self.send_file()
        self.send_response(301)
        self.send_header('Location', target)
        self.send_header('Content-Length', '0')
        self.end_headers()
        return None

    def send_file(self):
        return super().send_head()

    def copyfile(self, source, outputfile):
        """Sends the file, or, when the site cuts it off, half of it and then closes the
        connection, as a server that goes away in the middle of a reply."""
        cut = self.server.site.cut
        name = os.path.basename(getattr(source, 'name', ''))
        if name in cut:
            data = source.read()
            outputfile.write(data[:len(data) // 2])
            outputfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        super().copyfile(source, outputfile)


class CompressingHandler(QuietHandler):
    """Serves every file gzipped to a browser that accepts it, as a web server set up for the site
    would: the transfer a visit over a real line costs."""

    def send_file(self):
        path = self.translate_path(self.path)
        if not os.path.isfile(path) or 'gzip' not in self.headers.get('Accept-Encoding', ''):
            return super().send_file()
        body = self.server.site.compressed(path)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        reply = io.BytesIO(body)
        reply.name = path  # a file to cut off (copyfile)
        return reply


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        """A browser that goes away in the middle of a reply (a page replaced, a download
        abandoned) is no error of the server's."""
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class Site:
    """A folder served on 127.0.0.1 at a free port, as any static web server would serve it. The
    folder can be replaced (a new version of the site), also at the first request for a file (a
    server updated while a page loads), files can be cut off halfway, paths redirected (to, from),
    and the server stopped and started again at the same address. Compressed, it sends files
    gzipped. It notes the path of every request."""

    def __init__(self, folder, port=0, compress=False):
        self.folder = folder
        self.cut = set()
        self.redirects = {}
        self.requests = []
        self.server = None
        self.compress = compress
        self._compressed = {}
        self._switch = None
        self._lock = threading.Lock()
        self._start(port)

    def switch_at(self, name, folder):
        """Serves the folder given from the first request for the file named on."""
        self._switch = (name, folder)

    def serving(self, path):
        """The folder a request is answered from."""
        with self._lock:
            self.requests.append(urllib.parse.urlsplit(path).path)
            if self._switch and os.path.basename(self.requests[-1]) == self._switch[0]:
                self.folder = self._switch[1]
                self._switch = None
            return self.folder

    def compressed(self, path):
        """A file's bytes gzipped as web servers usually do (level 6), once per version of it."""
        key = (path, os.stat(path).st_mtime_ns)
        if key not in self._compressed:
            with open(path, 'rb') as file:
                self._compressed[key] = gzip.compress(file.read(), compresslevel=6, mtime=0)
        return self._compressed[key]

    def _start(self, port):
        site = self

        class Handler(CompressingHandler if self.compress else QuietHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site.folder, **kwargs)

        self.server = Server(('127.0.0.1', port), Handler)
        self.server.site = self
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.url = 'http://127.0.0.1:%d/' % self.port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def reopen(self):
        """Serves again, at the same address."""
        self._start(self.port)


def chromium_path():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError('no Chromium found: run scripts/setup.sh test')


class Browser:
    """One headless Chromium with one page, driven over the DevTools protocol. With touch, the page
    sees a touch screen of five points (set before any page loads, as a tablet's browser has it);
    scale is the device's pixels per CSS pixel. A profile folder given is kept, so that a second
    Chromium finds the storage the first one left."""

    def __init__(self, width=1000, height=600, timeout=120, touch=False, scale=1, profile=None):
        self.keep_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix='vemo3-chromium-')
        self.process = subprocess.Popen(
            [chromium_path(), '--headless=new', '--no-sandbox', '--disable-gpu',
             '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
             '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--disable-extensions',
             '--user-data-dir=' + self.profile, '--remote-debugging-port=0',
             '--window-size=%d,%d' % (width, height), 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 60
        while port is None and time.time() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            match = re.search(r'DevTools listening on ws://127\.0\.0\.1:(\d+)/', line)
            if match:
                port = int(match.group(1))
        if port is None:
            self.close()
            raise RuntimeError('Chromium did not start')
        # Chromium keeps writing to its standard error; drain it so that it never blocks.
        self.drain = threading.Thread(target=self.process.stderr.read, daemon=True)
        self.drain.start()
        self.devtools_port = port
        with urllib.request.urlopen("http://127.0.0.1:%d/json" % port) as response:
            targets = json.load(response)
        page = next(t for t in targets if t['type'] == 'page')
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=timeout,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.violations = []
        self.events = []
        self.send('Page.enable')
        self.send('Runtime.enable')
        # What the page's security policy refused, as DevTools' issues report it.
        self.send('Audits.enable')
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)
        if touch:
            self.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def kill(self):
        """Ends Chromium as a crash or a power cut does: every process of it stopped at once and
        then killed (SIGKILL), none left to write anything out, its storage service included."""
        os.kill(self.process.pid, signal.SIGSTOP)  # it starts no more processes
        processes = self._descendants(self.process.pid)
        for pid in processes:
            os.kill(pid, signal.SIGSTOP)
        for pid in [self.process.pid] + processes:
            os.kill(pid, signal.SIGKILL)
        self.close()

    @staticmethod
    def _descendants(pid):
        """The processes a process started, and theirs, by their ids."""
        children = {}
        for entry in filter(str.isdigit, os.listdir('/proc')):
            try:
                with open('/proc/%s/stat' % entry) as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
            except OSError:
                continue  # ended meanwhile
            children.setdefault(parent, []).append(int(entry))
        found = []
        waiting = [pid]
        while waiting:
            for child in children.get(waiting.pop(), []):
                found.append(child)
                waiting.append(child)
        return found

    def close(self):
        """Ends Chromium as a user closing it does (SIGTERM: it shuts down in order)."""
        if getattr(self, 'socket', None):
            self.socket.close()
            self.socket = None
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if getattr(self, 'drain', None):
            self.drain.join(10)
        self.process.stderr.close()
        if not self.keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _event(self, message):
        if message.get('method') == 'Runtime.consoleAPICalled':
            args = message['params']['args']
            self.console.append(' '.join(str(a.get('value', a.get('description', '')))
                                         for a in args))
        elif message.get('method') == 'Runtime.exceptionThrown':
            details = message['params']['exceptionDetails']
            exception = details.get('exception', {})
            self.console.append('exception: %s %s' % (
                details.get('text', ''), exception.get('description', exception.get('value', ''))))
        elif message.get('method') == 'Audits.issueAdded':
            issue = message['params']['issue']
            if issue['code'] == 'ContentSecurityPolicyIssue':
                details = issue['details']['contentSecurityPolicyIssueDetails']
                where = details.get('sourceCodeLocation', {})
                self.violations.append('policy violation: %s (%s) %s %s:%s' % (
                    details.get('violatedDirective'),
                    details.get('contentSecurityPolicyViolationType'), details.get('blockedURL', ''),
                    where.get('url', ''), where.get('lineNumber', '')))
        self.events.append(message)

    def send(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == ident:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self._event(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def navigate(self, url):
        self.send('Page.navigate', url=url)

    def reload(self, how='location.reload()'):
        """Reloads the page (or does what reloads it) at once, and waits until the new page has
        begun."""
        self.evaluate('window.vemo3OldPage = true; ' + how)
        self.wait_for("!window.vemo3OldPage && document.readyState != 'loading'")

    def wait_for(self, expression, timeout=60, interval=0.02):
        """Waits until the expression is true in the page; returns its value."""
        deadline = time.time() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError('timed out waiting for ' + expression +
                                     '\nconsole:\n' + '\n'.join(self.console[-30:]))
            time.sleep(interval)

    def settle(self):
        """Waits for two of the page's frames: what input set off is handled and drawn by then."""
        self.evaluate('new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))')

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as file:
            file.write(base64.b64decode(data))

    def pixels(self, x, y, width, height):
        """The page's pixels in a rectangle of CSS pixels, as a Picture of device pixels."""
        data = self.send('Page.captureScreenshot', format='png', clip=dict(
            x=x, y=y, width=width, height=height, scale=1))['data']
        return Picture(base64.b64decode(data))

    # Touch, as a finger gives it on a touch screen (with touch emulated).
    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [dict(x=x, y=y, id=0, radiusX=4, radiusY=4, force=1)]
        self.send('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch('touchStart', x, y)
        self.touch('touchEnd')
        self.settle()

    def long_press(self, x, y, seconds=0.8):
        self.touch('touchStart', x, y)
        time.sleep(seconds)
        self.touch('touchEnd')
        self.settle()

    def insert_text(self, text):
        """Text as an on-screen keyboard or an input method sends it: no keys, only the text."""
        self.send('Input.insertText', text=text)
        self.settle()

    # Input, as the user gives it: the mouse at page coordinates, keys as a keyboard sends them.
    def click(self, x, y, button='left', settle=True):
        """A click; with settle False the next input follows at once, as a quick hand's does."""
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            self.send('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                      buttons=0 if kind == 'mouseMoved' else 1, clickCount=1)
        if settle:
            self.settle()

    # The modifier keys by their bit in CDP's modifiers: key, code and key code.
    MODIFIER_KEYS = ((1, 'Alt', 'AltLeft', 18), (2, 'Control', 'ControlLeft', 17),
                     (4, 'Meta', 'MetaLeft', 91), (8, 'Shift', 'ShiftLeft', 16))

    def _key_event(self, kind, key, code, key_code, modifiers, text=''):
        event = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                     nativeVirtualKeyCode=key_code, modifiers=modifiers)
        if text:
            event.update(text=text, unmodifiedText=text)
        self.send('Input.dispatchKeyEvent', **event)

    def key(self, key, code, key_code, text='', modifiers=0, settle=True):
        """One key pressed and released as a keyboard does it: the modifier keys held first and let
        go last. modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift. With Alt, Ctrl or Meta held a keyboard
        produces no text, so none is sent."""
        if modifiers & 7:
            text = ''
        held = 0
        for bit, name, name_code, name_key_code in self.MODIFIER_KEYS:
            if modifiers & bit:
                held |= bit
                self._key_event('rawKeyDown', name, name_code, name_key_code, held)
        self._key_event('keyDown' if text else 'rawKeyDown', key, code, key_code, held, text)
        self._key_event('keyUp', key, code, key_code, held)
        for bit, name, name_code, name_key_code in reversed(self.MODIFIER_KEYS):
            if modifiers & bit:
                held &= ~bit
                self._key_event('keyUp', name, name_code, name_key_code, held)
        if settle:
            self.settle()

    def type_text(self, text, settle=True):
        """Types text key by key: digits, letters and the point, each as its own key."""
        for character in text:
            if character.isdigit():
                self.key(character, 'Digit' + character, ord(character), character, settle=settle)
            elif character == '.':
                self.key('.', 'Period', 190, '.', settle=settle)
            elif character == '-':
                self.key('-', 'Minus', 189, '-', settle=settle)
            elif 'a' <= character.lower() <= 'z':
                self.key(character, 'Key' + character.upper(), ord(character.upper()), character,
                         settle=settle)
            else:
                raise ValueError('no key for ' + repr(character))


DEFAULT_SETTINGS = bytes.fromhex('0000000000003E40 0000 01 00 01 00 00 00 00')

# Where a page keeps the program's settings file: local storage, under this key (with the site's
# folder on its server, '/' or '/a/'), as "<generation>:<Base64>" (and, beside it, IndexedDB).
STORED_SETTINGS = "'vemo3:' + new URL('./', location.href).pathname + 'vemo3/USAN.dat'"

# In JavaScript: the settings file in the page's IndexedDB database, under the site's own key, as
# an array of bytes, or null.
SETTINGS_IN_DATABASE = '''new Promise(done => {
    const opening = indexedDB.open('vemo3-files');
    opening.onsuccess = () => {
        const request = opening.result.transaction('files').objectStore('files')
            .get(new URL('./', location.href).pathname + 'vemo3/USAN.dat');
        request.onsuccess = () => {
            opening.result.close();
            done(request.result ? Array.from(request.result.contents) : null);
        };
    };
})'''

# In JavaScript: whether the browser keeps the page's version whole for starting offline: the
# folder's service worker active, and its cache, named after the site's folder and the version.
# (Not whether the worker controls this page: a page that began loading just before its worker
# took over stays uncontrolled until the next visit, which the worker then answers.)
KEPT = ("window.vemo3 && vemo3.version && navigator.serviceWorker.getRegistration()"
        ".then(found => found && found.active && caches.has("
        "'vemo3:' + new URL('./', location.href).pathname + ':' + vemo3.version))")


class Program:
    """The program running in a Browser's page, as the page tests see it: its widgets by name
    (a bare name is the converter's control), and what a user does to them."""

    def __init__(self, browser):
        self.browser = browser

    @staticmethod
    def full_name(name):
        if name.startswith(('@', 'frm', 'Frm')) or '/' in name:
            return name
        return 'FrmTempConv/' + name

    def widgets(self):
        return self.browser.evaluate(WIDGETS)

    def widget(self, name):
        return self.widgets().get(self.full_name(name))

    def wait_shown(self, name, timeout=60):
        self.browser.wait_for(widget_shown(self.full_name(name)), timeout)
        return self.widget(name)

    def wait_gone(self, name):
        self.browser.wait_for('!(%s[%s] || {}).visible' % (WIDGETS, json.dumps(self.full_name(name))))

    def wait_ended(self):
        self.browser.wait_for("!document.getElementById('restart').hidden")
        return self.browser.evaluate("document.getElementById('message-text').textContent")

    def centre(self, name):
        w = self.widget(name)
        assert w and w['visible'] and w['enabled'], name + ' is not there to use: %s' % w
        return w['x'] + w['width'] // 2, w['y'] + w['height'] // 2

    def click(self, name, settle=True):
        self.browser.click(*self.centre(name), settle=settle)

    def tap(self, name):
        self.browser.tap(*self.centre(name))

    def long_press(self, name):
        self.browser.long_press(*self.centre(name))

    def stored_settings(self):
        """The settings file as the browser keeps it for the next start of this page's site."""
        stored = self.browser.evaluate('localStorage.getItem(%s)' % STORED_SETTINGS)
        return base64.b64decode(stored.split(':', 1)[1]) if stored is not None else None

    def settings_in_database(self):
        """The settings file as the page's IndexedDB database has it, or None."""
        data = self.browser.evaluate(SETTINGS_IN_DATABASE)
        return bytes(data) if data is not None else None

    def settings_in_memory(self):
        """The settings file as the running program has it, or None."""
        data = self.browser.evaluate(
            "(() => { try { return Array.from(vemo3.FS.readFile('/vemo3/USAN.dat')); }"
            " catch (error) { return null; } })()")
        return bytes(data) if data is not None else None

    def lines(self):
        text = self.widget('memOutput')['text']
        return text.split('\n') if text else []

    def store_defaults_before_start(self):
        """Makes every page of the site start with the default settings file, as after a first
        visit: the page tests that are not about the first visit skip its box."""
        self.browser.send('Page.addScriptToEvaluateOnNewDocument', source=(
            "if (location.protocol == 'http:' && !localStorage.getItem(%s)) "
            "localStorage.setItem(%s, %s);" % (
                STORED_SETTINGS, STORED_SETTINGS,
                json.dumps('1:' + base64.b64encode(DEFAULT_SETTINGS).decode()))))

    def uncaught_errors(self):
        """What the page threw and nobody caught, and what its security policy refused, since the
        browser started: a page test fails on either."""
        return [line for line in self.browser.console if line.startswith('exception:')] + \
            self.browser.violations


class Picture:
    """A PNG as Chromium writes its screenshots (8 bits a channel, RGB or RGBA): the colour of each
    pixel, as (red, green, blue)."""

    def __init__(self, png):
        assert png[:8] == b'\x89PNG\r\n\x1a\n', 'no PNG'
        position = 8
        compressed = b''
        while position < len(png):
            length, kind = struct.unpack('>I4s', png[position:position + 8])
            body = png[position + 8:position + 8 + length]
            if kind == b'IHDR':
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(
                    '>IIBBBBB', body)
                assert depth == 8 and colour in (2, 6) and not interlace, 'an unusual PNG'
                self.channels = 3 if colour == 2 else 4
            elif kind == b'IDAT':
                compressed += body
            position += 12 + length
        raw = zlib.decompress(compressed)
        stride = self.width * self.channels
        rows = []
        previous = bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                left = row[i - self.channels] if i >= self.channels else 0
                up = previous[i]
                upper_left = previous[i - self.channels] if i >= self.channels else 0
                if kind == 1:
                    row[i] = (row[i] + left) & 255
                elif kind == 2:
                    row[i] = (row[i] + up) & 255
                elif kind == 3:
                    row[i] = (row[i] + (left + up) // 2) & 255
                elif kind == 4:
                    guess = left + up - upper_left
                    nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                                  (abs(guess - upper_left), 2, upper_left))[2]
                    row[i] = (row[i] + nearest) & 255
            rows.append(bytes(row))
            previous = row
        self.rows = rows

    def colour(self, x, y):
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])


def luminance(colour):
    """Relative luminance, as accessibility guidelines define it."""
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = colour
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue)


def contrast(a, b):
    lighter, darker = max(luminance(a), luminance(b)), min(luminance(a), luminance(b))
    return (lighter + 0.05) / (darker + 0.05)


def site_folder():
    return os.environ.get('VEMO_SITE') or os.path.join(os.getcwd(), 'site')


def leb128(value):
    out = bytearray()
    while True:
        byte = value & 0x7f
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def other_version(site, folder, mark, every_file=False):
    """A copy of the site as another build makes it: its program differs (a custom section named
    after the mark at the end of the module, which WebAssembly ignores), and with every_file each
    of its other files too (a line feed more); its version named anew by the build's own
    Site.cmake."""
    shutil.copytree(site, folder)
    name = b'vemo3-test-version'
    payload = leb128(len(name)) + name + mark.encode()
    for file in sorted(os.listdir(folder)):
        if file in ('index.html', 'service-worker.js'):
            continue
        if file == 'vemo3.wasm':
            with open(os.path.join(folder, file), 'ab') as wasm:
                wasm.write(b'\x00' + leb128(len(payload)) + payload)
        elif every_file:
            with open(os.path.join(folder, file), 'ab') as other:
                other.write(b'\n')
    subprocess.run(['cmake', '-DSITE=' + folder,
                    '-DSOURCE=' + os.path.join(SOURCE, 'packaging', 'web'),
                    '-P', os.path.join(SOURCE, 'packaging', 'web', 'Site.cmake')],
                   check=True, stdout=subprocess.DEVNULL)
    # Written seconds after the site it was made from, as a later build is: a server's
    # Last-Modified, in whole seconds, then tells the two apart.
    later = max(os.path.getmtime(os.path.join(site, file)) for file in os.listdir(site)) + 2
    for file in os.listdir(folder):
        os.utime(os.path.join(folder, file), (later, later))


def version_of(folder):
    """The version the build named a site's page by."""
    with open(os.path.join(folder, 'index.html'), encoding='utf-8') as page:
        return re.search(r'name="vemo3-version" content="([0-9a-f]{16})"', page.read()).group(1)
