# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's start: time from navigation to the converter shown, in headless Chromium from a
server on 127.0.0.1, against a yardstick built, linked and served the same way: an empty Qt
Widgets window (bench/EmptyWindow.cpp). The two take turns, round by round, in one browser with
its cache off, so every round downloads, compiles and starts the program; the medians and their
ratio are printed.

    cmake --build build-web --target vemo3_site vemo3_bench_site
    /usr/bin/python3 bench/web-startup.py [rounds, default 11] [build folder, default build-web]"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from browser import WIDGETS, Browser, Site, widget_shown  # noqa: E402

# Shown: a top-level window of the program is visible (for the converter, the only one at start).
SHOWN = ("window.vemo3 && vemo3._vemo_widgets && "
         "Object.entries(%s).some(([name, w]) => !name.includes('/') && w.visible)" % WIDGETS)


def time_start(browser, url):
    browser.navigate('about:blank')
    browser.wait_for("location.href == 'about:blank'")
    start = time.perf_counter()
    browser.navigate(url)
    browser.wait_for(SHOWN, timeout=120, interval=0.005)
    return time.perf_counter() - start


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 11
    build = sys.argv[2] if len(sys.argv) > 2 else 'build-web'
    sites = {'converter': Site(os.path.join(build, 'site')),
             'empty window': Site(os.path.join(build, 'bench-site'))}
    browser = Browser(1280, 800)
    try:
        browser.send('Network.enable')
        browser.send('Network.setCacheDisabled', cacheDisabled=True)
        # Every round a first load: nothing from the site's offline copy either.
        browser.send('Network.setBypassServiceWorker', bypass=True)
        # The converter's first visit writes its settings file and ends; every later one starts.
        browser.navigate(sites['converter'].url)
        browser.wait_for("!document.getElementById('restart').hidden || (%s)"
                         % widget_shown('@modal'))
        browser.key('Enter', 'Enter', 13, '\r')
        browser.wait_for("!document.getElementById('restart').hidden")
        times = {name: [] for name in sites}
        for _ in range(rounds):
            for name, site in sites.items():
                times[name].append(time_start(browser, site.url))
        medians = {name: statistics.median(values) for name, values in times.items()}
        for name, values in times.items():
            print('%-13s median %6.0f ms  (%.0f to %.0f ms, %d rounds)' % (
                name, medians[name] * 1000, min(values) * 1000, max(values) * 1000, rounds))
        print('converter / empty window: %.2f' % (medians['converter'] / medians['empty window']))
    finally:
        browser.close()
        for site in sites.values():
            site.close()


if __name__ == '__main__':
    main()
