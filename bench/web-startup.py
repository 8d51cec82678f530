# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's start: time from navigation to the converter shown and drawn, in headless Chromium
from a server on 127.0.0.1, against a yardstick built, linked and served the same way: an empty Qt
Widgets window (bench/EmptyWindow.cpp). The two take turns, round by round, in one browser, each
on its own site, in two kinds of visit:

- first: the browser's cache off and its service worker passed by, so that every round downloads,
  compiles and starts the program;
- return: as a later visit finds it, the site kept by the service worker, which answers from its
  cache. (Chromium keeps no compiled program for it: V8 compiles the module lazily and writes its
  code cache only once enough of it has been optimised and two seconds have passed without more;
  bench/web-startup-trace.py shows it.)

The medians, the converter against the yardstick in first visits, and the converter's return visit
against its first are printed. With --against, the same two sites of another build folder (an
earlier version, say) take their turns in the same rounds, and the converter's first visit is also
compared with that build's.

With --mirror the yardstick is the converter's own page without the accessibility mirror
(bench/PageWithoutMirror.cpp): the ratio is then what the mirror costs the start, counted until the
mirror holds the converter's window.

From 127.0.0.1 a download costs next to nothing, so by default the times are those of compiling
and starting. With --line, the browser's network is that line (DevTools' network emulation: the
speed down and up, and the round trip), and the server sends the files gzipped, as one set up for
the site would: a first visit then also waits for its download, which a return visit, answered by
the service worker, does not.

    cmake --build build-web --target vemo3_site vemo3_bench_site vemo3_site_without_mirror
    /usr/bin/python3 bench/web-startup.py [rounds, default 11] [build folder, default build-web]
        [--line MBIT/S] [--rtt MS, default 40] [--against OTHER_BUILD_FOLDER] [--mirror]"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from browser import KEPT, WIDGETS, Browser, Site, widget_shown  # noqa: E402

# Shown: a top-level window of the program is visible (for the converter, the only one at start).
# Qt draws it in the page's next animation frame, which visit() waits for.
SHOWN = ("window.vemo3 && vemo3._vemo_widgets && "
         "Object.entries(%s).some(([name, w]) => !name.includes('/') && w.visible)" % WIDGETS)
# The converter shown and its window in the page's accessibility mirror.
MIRRORED = SHOWN + " && !!document.querySelector('[role=dialog][aria-label]')"


def visit(browser, url, first, shown=SHOWN):
    browser.send('Network.setCacheDisabled', cacheDisabled=first)
    browser.send('Network.setBypassServiceWorker', bypass=first)
    browser.navigate('about:blank')
    browser.wait_for("location.href == 'about:blank'")
    start = time.perf_counter()
    browser.navigate(url)
    browser.wait_for(shown, timeout=120, interval=0.005)
    # A window is visible to Qt as soon as it is shown, and on the screen once Qt has drawn it in
    # the animation frame it then asked for: a frame callback asked for after that runs after it.
    # Whether the page's answer to the wait above comes before or after that frame is a race; for
    # an empty window, which shows at once, it swings the time by the whole first frame.
    browser.evaluate('new Promise(drawn => requestAnimationFrame(() => setTimeout(drawn)))')
    return time.perf_counter() - start


def prepare(browser, sites):
    """The browser as a user's finds the sites after a few visits."""
    browser.send('Network.enable')
    # A converter's first visit writes its settings file and ends; every later one starts.
    for name, site in sites.items():
        if name.startswith('converter') or name == 'without mirror':
            browser.navigate(site.url)
            browser.wait_for("!document.getElementById('restart').hidden || (%s) || (%s)" % (
                widget_shown('@modal'), SHOWN))
            if browser.evaluate(widget_shown('@modal')):
                browser.key('Enter', 'Enter', 13, '\r')
                browser.wait_for("!document.getElementById('restart').hidden")
    # Each site kept by its worker, and started from there twice, as later visits are. A worker
    # whose download broke off gives up until the next visit, as a user's does.
    for site in sites.values():
        for attempt in range(5):
            visit(browser, site.url, first=False)
            try:
                browser.wait_for(KEPT, timeout=30)
                break
            except AssertionError:
                if attempt == 4:
                    raise
        for _ in range(2):
            visit(browser, site.url, first=False)


def main():
    parser = argparse.ArgumentParser(description='The page\'s start against an empty Qt page.')
    parser.add_argument('rounds', nargs='?', type=int, default=11)
    parser.add_argument('build', nargs='?', default='build-web')
    parser.add_argument('--line', type=float, help='the network\'s speed, Mbit/s')
    parser.add_argument('--rtt', type=float, default=40, help='its round trip, ms')
    parser.add_argument('--against', help='another build folder whose two sites take turns too')
    parser.add_argument('--mirror', action='store_true',
                        help='against the converter\'s page without the accessibility mirror')
    arguments = parser.parse_args()
    rounds, build, line = arguments.rounds, arguments.build, arguments.line is not None
    yardstick = 'without mirror' if arguments.mirror else 'empty window'
    sites = {'converter': Site(os.path.join(build, 'site'), compress=line),
             yardstick: Site(os.path.join(build, 'site-without-mirror' if arguments.mirror
                                          else 'bench-site'), compress=line)}
    if arguments.against:
        sites['converter B'] = Site(os.path.join(arguments.against, 'site'), compress=line)
        sites['empty window B'] = Site(os.path.join(arguments.against, 'bench-site'),
                                       compress=line)
        print('B: %s' % arguments.against)
    shown = {name: SHOWN for name in sites}
    if arguments.mirror:
        shown['converter'] = MIRRORED
    browser = Browser(1280, 800)
    try:
        if line:
            bytes_per_second = arguments.line * 1e6 / 8
            browser.send('Network.enable')
            browser.send('Network.emulateNetworkConditions', offline=False,
                         latency=arguments.rtt, downloadThroughput=bytes_per_second,
                         uploadThroughput=bytes_per_second)
            print('over a line of %g Mbit/s, round trip %g ms, files gzipped' % (
                arguments.line, arguments.rtt))
        prepare(browser, sites)
        times = {(name, kind): [] for name in sites for kind in ('first', 'return')}
        for _ in range(rounds):
            for kind in ('first', 'return'):
                for name, site in sites.items():
                    times[name, kind].append(visit(browser, site.url, kind == 'first',
                                                   shown[name]))
        medians = {key: statistics.median(values) for key, values in times.items()}
        for (name, kind), values in times.items():
            print('%-15s %-6s median %6.0f ms  (%.0f to %.0f ms, %d rounds)' % (
                name, kind, medians[name, kind] * 1000, min(values) * 1000, max(values) * 1000,
                rounds))
        for suffix in ('', ' B') if arguments.against else ('',):
            converter, other = 'converter' + suffix, (yardstick if not suffix else 'empty window B')
            for kind in ('first', 'return'):
                print('%s visit, %s / %s: %.3f' % (
                    kind, converter, other, medians[converter, kind] / medians[other, kind]))
            print('%s, return visit / first visit: %.2f' % (
                converter, medians[converter, 'return'] / medians[converter, 'first']))
        if arguments.against:
            for kind in ('first', 'return'):
                print('%s visit, converter / converter B: %.3f' % (
                    kind, medians['converter', kind] / medians['converter B', kind]))
    finally:
        browser.close()
        for site in sites.values():
            site.close()


if __name__ == '__main__':
    main()
