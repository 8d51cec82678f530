# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a test program of the web build in headless Chromium, where the browser's Qt has its
screen: the program's folder served on 127.0.0.1 with a bare page that starts it on a canvas.
Its output goes to standard output and its exit code is this script's.

    /usr/bin/python3 tests/web/run_in_browser.py build-web/tests/ui_tests.js [arguments]"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site  # noqa: E402

PAGE = '''<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>test</title>
<style>html, body { margin: 0; height: 100%%; } canvas { width: 100%%; height: 100%%; display: block; }</style>
</head><body><canvas id="screen" tabindex="0"></canvas>
<script>
  window.testOutput = [];
  window.Module = {
    qtContainerElements: [document.getElementById('screen')],
    qtFontDpi: 96,
    arguments: %s,
    print: function (text) { testOutput.push(text); },
    printErr: function (text) { testOutput.push(text); },
    onExit: function (code) { window.testExitCode = code; },
    onAbort: function (what) { testOutput.push('aborted: ' + what); window.testExitCode = 134; },
  };
  window.addEventListener('error', function (event) {
    if (event.error === 'unwind') { event.preventDefault(); return; }
    testOutput.push('error: ' + event.message);
    window.testExitCode = 134;
  });
</script>
<script src="%s"></script>
<script>createQtAppInstance(Module);</script>
</body></html>
'''


def main():
    program = os.path.abspath(sys.argv[1])
    arguments = sys.argv[2:]
    folder, name = os.path.split(program)
    page = 'run-%s.html' % os.path.splitext(name)[0]
    with open(os.path.join(folder, page), 'w') as file:
        file.write(PAGE % (json.dumps(arguments), name))
    site = Site(folder)
    # The program runs its tests without handing control back to the page: answers wait for it.
    browser = Browser(1280, 1024, timeout=1200)
    printed = 0
    code = None
    try:
        # The page counts as focused, as a desktop's active window is: the clipboard works.
        browser.send('Emulation.setFocusEmulationEnabled', enabled=True)
        browser.navigate(site.url + page)
        deadline = time.time() + float(os.environ.get('VEMO_BROWSER_TEST_TIMEOUT', '900'))
        while code is None and time.time() < deadline:
            time.sleep(0.2)
            output = browser.evaluate('window.testOutput || []')
            for line in output[printed:]:
                print(line, flush=True)
            printed = len(output)
            code = browser.evaluate('window.testExitCode')
        if code is None:
            print('timed out', flush=True)
            code = 124
        for line in browser.evaluate('window.testOutput || []')[printed:]:
            print(line, flush=True)
    finally:
        browser.close()
        site.close()
        os.remove(os.path.join(folder, page))
    sys.exit(code)


if __name__ == '__main__':
    main()
