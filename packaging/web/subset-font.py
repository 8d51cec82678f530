# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a font down to the characters the program can show in the page: Latin-1, which a Western
keyboard types, and the Windows-1251 code page of its texts and help files (Cyrillic and its
punctuation: « », №, – and the like). A character beyond them shows in the fallback font, as any a
font lacks. Kept whole: every layout feature and the kerning, the hinting, and the names (with the
font's copyright and licence). The same font gives the same bytes: fontTools keeps the font's own
time stamps.

    /usr/bin/python3 packaging/web/subset-font.py IN.ttf OUT.ttf   (Debian's python3-fonttools)"""

import logging
import sys

from fontTools import subset


def characters():
    shown = {chr(code) for code in range(0x20, 0x7F)}
    shown |= {bytes([code]).decode('latin-1') for code in range(0xA0, 0x100)}
    for code in range(0x80, 0x100):
        try:
            shown.add(bytes([code]).decode('cp1251'))
        except UnicodeDecodeError:
            pass  # 0x98 is no character in Windows-1251
    shown.add('\ufffd')
    return sorted(shown)


def main():
    source, target = sys.argv[1:]
    # FontForge's time stamps (FFTM), which fontTools cannot cut and drops, are no loss.
    logging.getLogger('fontTools.subset').setLevel(logging.ERROR)
    unicodes = ','.join('U+%04X' % ord(character) for character in characters())
    subset.main([source, '--output-file=' + target, '--unicodes=' + unicodes,
                 '--layout-features=*', '--legacy-kern', '--name-IDs=*', '--name-languages=*',
                 '--glyph-names', '--notdef-outline', '--notdef-glyph'])


if __name__ == '__main__':
    main()
