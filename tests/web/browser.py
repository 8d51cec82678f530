# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives a page in headless Chromium through its DevTools protocol, with the site served on
127.0.0.1: what the page tests and the start-up benchmark share.

Chromium runs with a new, empty profile, so the browser's storage starts empty as on a first visit,
and keeps it for the page's reloads until the browser is closed."""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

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
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass


class Site:
    """A folder served on 127.0.0.1 at a free port, as any static web server would serve it."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def chromium_path():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError('no Chromium found: run scripts/setup.sh test')


class Browser:
    """One headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, width=1000, height=600, timeout=120):
        self.profile = tempfile.mkdtemp(prefix='vemo3-chromium-')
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
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        with urllib.request.urlopen('http://127.0.0.1:%d/json' % port) as response:
            targets = json.load(response)
        page = next(t for t in targets if t['type'] == 'page')
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=timeout,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.events = []
        self.send('Page.enable')
        self.send('Runtime.enable')
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def close(self):
        if getattr(self, 'socket', None):
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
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
        """Reloads the page (or does what reloads it) once the program's files are in the
        browser's storage, and waits until the new page has begun."""
        self.wait_for('!(window.vemo3 && vemo3.filesStored) || vemo3.filesStored()')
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

    # Input, as the user gives it: the mouse at page coordinates, keys as a keyboard sends them.
    def click(self, x, y, button='left'):
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            self.send('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                      buttons=0 if kind == 'mouseMoved' else 1, clickCount=1)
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

    def key(self, key, code, key_code, text='', modifiers=0):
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
        self.settle()

    def type_text(self, text):
        """Types text key by key: digits, letters and the point, each as its own key."""
        for character in text:
            if character.isdigit():
                self.key(character, 'Digit' + character, ord(character), character)
            elif character == '.':
                self.key('.', 'Period', 190, '.')
            elif character == '-':
                self.key('-', 'Minus', 189, '-')
            elif 'a' <= character.lower() <= 'z':
                self.key(character, 'Key' + character.upper(), ord(character.upper()), character)
            else:
                raise ValueError('no key for ' + repr(character))


def site_folder():
    return os.environ.get('VEMO_SITE') or os.path.join(os.getcwd(), 'site')
