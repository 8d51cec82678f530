# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the page's start goes, by Chromium's own trace: the visits of bench/web-startup.py (the
converter and the empty window, first and return), each recorded with the trace categories that
show WebAssembly's compilation and the main thread, and summed up per visit:

- response: the program's reply arrives (its type, and whether the service worker answered from
  its cache), and streamed: its last byte has gone to the compiler, ms from the page's request;
- compiled, instantiated: the module is ready, and its instance built;
- lazy: the functions V8 compiled on the main thread as they were first called (Liftoff), and the
  time that took;
- code cache: Chromium's events for the compiled program it keeps (written, found, refused);
- shown: the program's window shows, as bench/web-startup.py times it (from the navigation).

Tracing slows the page down (every lazily compiled function is logged), so the times are larger
than bench/web-startup.py's; compare the pages with each other, not with its figures.

    cmake --build build-web --target vemo3_site vemo3_bench_site
    /usr/bin/python3 bench/web-startup-trace.py [rounds, default 1] [build folder, default
        build-web]
"""

import collections
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
from browser import Browser, Site  # noqa: E402

_spec = importlib.util.spec_from_file_location('web_startup', os.path.join(HERE, 'web-startup.py'))
startup = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(startup)

CATEGORIES = ','.join([
    'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm',
    'disabled-by-default-v8.wasm', 'disabled-by-default-v8.wasm.detailed', 'toplevel', 'loading',
    'blink.resource'])
CACHE_EVENTS = ('v8.wasm.compiledModule', 'v8.wasm.cachedModule', 'v8.wasm.moduleCacheHit',
                'v8.wasm.moduleCacheInvalid')


def traced_visit(browser, url, first):
    """The time of one visit, ms until the program's window shows, and its trace events."""
    browser.send('Tracing.start', categories=CATEGORIES, transferMode='ReportEvents')
    shown = startup.visit(browser, url, first) * 1000
    browser.send('Tracing.end')
    events = []
    while True:
        message = json.loads(browser.socket.recv())
        if message.get('method') == 'Tracing.dataCollected':
            events += message['params']['value']
        elif message.get('method') == 'Tracing.tracingComplete':
            return shown, events


def summary(shown, events):
    def data(event):
        return (event.get('args') or {}).get('data') or {}

    def earliest(name, test=lambda event: True):
        found = [e for e in events if e.get('name') == name and test(e)]
        return min(found, key=lambda e: e['ts']) if found else None

    start = earliest('ResourceSendRequest', lambda e: data(e).get('url', '').endswith('/'))['ts']
    # The page's main thread: the one that hands the reply to the compiler.
    handed = earliest('v8.wasm.streamFromResponseCallback')
    main = (handed['pid'], handed['tid'])

    def at(event, end=False):
        if not event:
            return None
        return (event['ts'] + (event.get('dur', 0) if end else 0) - start) / 1000

    asked = earliest('ResourceSendRequest', lambda e: '.wasm' in data(e).get('url', ''))
    reply = asked and earliest('ResourceReceiveResponse',
                               lambda e: data(e).get('requestId') == data(asked).get('requestId'))
    instance = earliest('wasm.AsyncInstantiate') or earliest('wasm.SyncInstantiate')
    lazy = [e for e in events
            if e.get('name') == 'wasm.CompileLazy' and (e['pid'], e['tid']) == main]
    cache = collections.Counter(e['name'] for e in events if e.get('name') in CACHE_EVENTS)
    return {
        'type': data(reply).get('mimeType') if reply else None,
        'from': data(reply).get('serviceWorkerResponseSource', 'network') if reply else None,
        'response': at(reply),
        'streamed': at(earliest('wasm.FinishStreaming'), end=True),
        'compiled': at(earliest('wasm.FinishAsyncCompile'), end=True),
        'instantiated': at(instance, end=True),
        'lazy functions': len(lazy),
        'lazy ms': sum(e.get('dur', 0) for e in lazy) / 1000,
        'code cache': dict(cache) or 'none',
        'shown': shown,
    }


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    build = sys.argv[2] if len(sys.argv) > 2 else 'build-web'
    sites = {'converter': Site(os.path.join(build, 'site')),
             'empty window': Site(os.path.join(build, 'bench-site'))}
    browser = Browser(1280, 800)
    try:
        startup.prepare(browser, sites)
        for _ in range(rounds):
            for kind in ('first', 'return'):
                for name, site in sites.items():
                    result = summary(*traced_visit(browser, site.url, kind == 'first'))
                    print('%-13s %-6s %s' % (name, kind, ', '.join(
                        '%s %s' % (key, '%.0f' % value if isinstance(value, float) else value)
                        for key, value in result.items())), flush=True)
    finally:
        browser.close()
        for site in sites.values():
            site.close()


if __name__ == '__main__':
    main()
