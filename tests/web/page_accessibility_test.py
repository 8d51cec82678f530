# SPDX-License-Identifier: GPL-3.0-or-later
"""The page as a screen reader has it, in headless Chromium: the built site served on 127.0.0.1, the
settings file already there (a first visit is the main page test's), and the page read through
Chromium's own accessibility tree (DevTools' Accessibility.getFullAXTree and queryAXTree), as a
screen reader reads it.

Every control a user acts on is found once in its window, by its role and its name, in both
languages; every node that takes the focus has a name; the canvas is hidden from the tree while
the elements that stand for the controls lie over them, take the touch exploration's hit and show
nothing. A screen reader drives the page: a click on an element (DOM.resolveNode and
Runtime.callFunctionOn with click(), as a screen reader's click arrives) picks a mode, presses a
button, ticks a box, picks a keypad item; the field's value follows typing; Tab moves the focused
node as it moves the program's focus; a result line reaches the log; an error box is one
alertdialog while it is open. And text from an on-screen keyboard (Input.insertText) types a number
as the program reads it: the comma of a Russian keyboard's decimal key gives the point, while a
comma typed on a keyboard stays a comma.

    VEMO_SITE=build-web/site /usr/bin/python3 tests/web/page_accessibility_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Program, Site, site_folder  # noqa: E402

ENTER = ('Enter', 'Enter', 13, '\r')
# The mirror's root element, which stands after the canvas.
MIRROR = "document.getElementById('screen').nextElementSibling"
CTRL = 2
SHIFT = 8

# What a screen reader finds in each window, by role and name, in Russian and in English: the
# windows themselves and the controls a user acts on or reads. Each is found exactly once in its
# window.
WINDOWS = {
    'FrmTempConv': ('Vemo3.PRO.CL', 'Vemo3.PRO.CL'),
    'frmSubform': ('О программе', 'About'),
    'frmPom': ('Помощь', 'Help'),
    'frmNastroici': ('Настройки', 'Options'),
}
CONTROLS = {
    'FrmTempConv': [
        ('image', 'Справка', 'Help'),
        ('textbox', 'Преобразование :', 'Transformation :'),
        ('log', 'Полученный результат :', 'The received result :'),
        ('radio', 'денежных единиц', 'Monetary units'),
        ('radio', 'времени', 'Time'),
        ('radio', 'скорости', 'Speeds'),
        ('radio', 'температуры', 'Temperatures'),
        ('radio', 'скорости соединения', 'speeds connected'),
        ('radio', 'меры длины', 'linear measures'),
        ('button', 'Очистить результат', 'Clear result'),
        ('button', 'Выход', 'Exit'),
        ('button', 'О программе', 'About'),
        ('button', 'Настройки', 'Options'),
    ],
    'frmSubform': [
        ('StaticText', 'Подробное описание', 'The detailed description'),
        ('button', 'OK', 'OK'),
    ],
    'frmPom': [
        ('radio', 'Помощь', 'Help'),
        ('radio', 'История', 'History'),
        ('textbox', 'Помощь', 'Help'),
        ('button', 'ОК', 'ОК'),
    ],
    'frmNastroici': [
        ('group', 'Изменение цвета фона :', 'Change of colour of a background :'),
        ('radio', 'Зелёный', 'Green'),
        ('radio', 'Тёмно-синий', 'dark blue'),
        ('radio', 'Бирюзовый', 'Turquoise'),
        ('radio', 'Оливковый', 'Olive'),
        ('radio', 'Серый', 'Gray'),
        ('radio', 'Чёрный', 'Black'),
        ('group', 'Язык :', 'Language :'),
        ('radio', 'Русский', 'Русский'),
        ('radio', 'English', 'English'),
        ('group', 'Результат :', 'Result :'),
        ('checkbox', 'Округлять до целых чисел', 'Round under whole numbers'),
        ('checkbox', 'Не округлять', 'Not round'),
        ('button', 'OK', 'OK'),
    ],
}
# What a mode renames in the converter, after it is picked in the language given.
MODES = [
    ('денежных единиц', False, [
        ('textbox', 'Введите число :', 'Enter number :'),
        ('textbox', 'Введите курс доллара :', 'Enter a rate of dollar'),
        ('button', 'Перевод ДОЛЛАРОВ в РУБЛИ', 'Translation of DOLLARS in ROBLES'),
        ('button', 'Перевод РУБЛЕЙ в ДОЛЛАРЫ', 'Translation of ROBLES in DOLLARS'),
        ('button', 'Применить', 'Apply'),
    ]),
    ('Temperatures', True, [
        ('textbox', 'Введите температуру :', 'Enter temperatures :'),
        ('button', 'Перевод градусов F в градусы C', 'Translation of F in C'),
    ]),
]


class Mirror(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(site_folder())
        cls.browser = Browser(1280, 800)
        cls.program = Program(cls.browser)
        cls.program.store_defaults_before_start()
        cls.browser.send('DOM.enable')
        cls.browser.send('Accessibility.enable')
        cls.browser.navigate(cls.site.url)
        cls.program.wait_shown('FrmTempConv')
        cls.browser.wait_for("!!document.querySelector('[role=dialog][aria-label=\"Vemo3.PRO.CL\"]')")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def tearDown(self):
        self.assertEqual(self.program.uncaught_errors(), [])

    # The tree, as a screen reader has it.
    def nodes(self):
        return [node for node in self.browser.send('Accessibility.getFullAXTree')['nodes']
                if not node.get('ignored')]

    def find(self, role, name=None, within=None):
        """The nodes of that role (and name), in the page or within a node."""
        if within is None:
            within = self.browser.send('DOM.getDocument', depth=0)['root']['backendNodeId']
        else:
            within = within['backendDOMNodeId']
        query = dict(backendNodeId=within, role=role)
        if name is not None:
            query['accessibleName'] = name
        found = self.browser.send('Accessibility.queryAXTree', **query)['nodes']
        return [node for node in found if not node.get('ignored')]

    def one(self, role, name, within=None):
        found = self.find(role, name, within)
        self.assertEqual(len(found), 1, '%s %r: %d found' % (role, name, len(found)))
        return found[0]

    def window(self, name, english=None):
        names = WINDOWS[name]
        if english is None:
            english = self.english()
        return self.one('dialog', names[english])

    def english(self):
        return self.browser.evaluate(MIRROR + '.lang') == 'en'

    def over(self, node, control):
        """Whether the page's hit test in the middle of the control finds the node's element: what
        touch exploration finds there."""
        x, y = self.program.centre(control)
        return self.call(node, 'function (x, y) { return document.elementFromPoint(x, y) === this; }',
                         x, y)

    def call(self, node, function, *arguments):
        """What a function returns, called on the node's element."""
        target = self.browser.send('DOM.resolveNode', backendNodeId=node['backendDOMNodeId'])
        return self.browser.send(
            'Runtime.callFunctionOn', objectId=target['object']['objectId'],
            functionDeclaration=function, arguments=[dict(value=value) for value in arguments],
            returnByValue=True)['result'].get('value')

    @staticmethod
    def value(node, field='value'):
        return node.get(field, {}).get('value')

    @staticmethod
    def prop(node, name):
        for item in node.get('properties', []):
            if item['name'] == name:
                return item['value'].get('value')
        return None

    def focused(self):
        found = [node for node in self.nodes() if self.prop(node, 'focused') and
                 self.value(node, 'role') != 'RootWebArea']
        self.assertEqual(len(found), 1, [self.value(n, 'name') for n in found])
        return found[0]

    def wait_node(self, role, name, within=None, present=True):
        for _ in range(500):
            if bool(self.find(role, name, within)) == present:
                return
            self.browser.settle()
        self.fail('%s %r did not %s' % (role, name, 'come' if present else 'go'))

    # What a screen reader does.
    def press(self, node):
        """A screen reader's click on the node's element."""
        self.call(node, 'function () { this.click(); }')
        for _ in range(3):
            self.browser.settle()

    def switch_language(self, english):
        settings = self.window('frmNastroici')
        self.press(self.one('radio', 'English' if english else 'Русский', settings))
        self.browser.wait_for("%s.lang == '%s'" % (MIRROR, 'en' if english else 'ru'))

    def lines(self):
        return self.program.lines()

    def assert_focusables_named(self):
        unnamed = [(self.value(node, 'role'), node.get('backendDOMNodeId'))
                   for node in self.nodes()
                   if self.prop(node, 'focusable') and not (self.value(node, 'name') or '').strip()]
        self.assertEqual(unnamed, [])

    # The steps, in order.
    def test_1_the_canvas_is_hidden_and_the_elements_lie_unseen_over_the_controls(self):
        canvas = self.browser.send('DOM.querySelector', nodeId=self.browser.send(
            'DOM.getDocument', depth=0)['root']['nodeId'], selector='#screen')['nodeId']
        canvas = self.browser.send('DOM.describeNode', nodeId=canvas)['node']['backendNodeId']
        self.assertNotIn(canvas, [node.get('backendDOMNodeId') for node in self.nodes()])
        # Touch exploration finds the element of a control where the control is drawn: the page's
        # hit test there is the element's.
        converter = self.window('FrmTempConv')
        for role, name, control in [('radio', 'денежных единиц', 'radTemp'),
                                    ('button', 'Выход', 'Vixod'),
                                    ('textbox', 'Преобразование :', 'edtTempData'),
                                    ('log', 'Полученный результат :', 'memOutput'),
                                    ('image', 'Справка', 'Image1')]:
            self.assertTrue(self.over(self.one(role, name, converter), control), name)
        # The elements show nothing: the page looks the same with them as without them.
        self.program.click('Close')
        shown = self.browser.send('Page.captureScreenshot', format='png')['data']
        self.browser.evaluate(MIRROR + ".style.visibility = 'hidden'")
        bare = self.browser.send('Page.captureScreenshot', format='png')['data']
        self.browser.evaluate(MIRROR + ".style.visibility = ''")
        self.assertTrue(shown == bare, 'the mirror shows over the canvas')
        # A press on the canvas beside the controls leaves it hidden: it never takes the focus,
        # which stays with the program's control.
        window = self.program.widget('FrmTempConv')
        self.program.click('Close')
        self.browser.click(window['x'] + 400, window['y'] + 150)
        self.assertNotIn(canvas, [node.get('backendDOMNodeId') for node in self.nodes()])
        self.assertEqual(self.value(self.focused(), 'name'), 'Очистить результат')

    def test_2_every_control_is_found_once_by_role_and_name_in_both_languages(self):
        converter = self.window('FrmTempConv')
        # The windows opened as a screen reader opens them.
        self.press(self.one('button', 'О программе', converter))
        self.wait_node('dialog', 'О программе')
        self.press(self.one('image', 'Справка', converter))
        self.wait_node('dialog', 'Помощь')
        self.press(self.one('button', 'Настройки', converter))
        self.wait_node('dialog', 'Настройки')
        for english in (False, True, False):
            with self.subTest(english=english):
                self.switch_language(english)
                for window, controls in CONTROLS.items():
                    dialog = self.window(window, english)
                    for role, russian, english_name in controls:
                        self.one(role, english_name if english else russian, dialog)
                self.assert_focusables_named()
        for mode, english_mode, renamed in MODES:
            self.switch_language(english_mode)
            self.press(self.one('radio', mode, self.window('FrmTempConv')))
            for english in (english_mode, not english_mode, english_mode):
                with self.subTest(mode=mode, english=english):
                    self.switch_language(english)
                    converter = self.window('FrmTempConv', english)
                    for role, russian, english_name in renamed:
                        self.one(role, english_name if english else russian, converter)
        # The accelerator of a button is its key shortcut; the settings' choices are checked as
        # in the program.
        self.switch_language(False)
        self.press(self.one('radio', 'денежных единиц', self.window('FrmTempConv')))
        button = self.one('button', 'Перевод ДОЛЛАРОВ в РУБЛИ', self.window('FrmTempConv'))
        # (Read from the element: DevTools gives this property's Cyrillic as Latin-1 bytes.)
        self.assertEqual(self.call(button, 'function () { return this.ariaKeyShortcuts; }'),
                         'Alt+Р')
        settings = self.window('frmNastroici')
        self.assertEqual(self.prop(self.one('radio', 'Зелёный', settings), 'checked'), 'true')
        self.assertEqual(self.prop(self.one('radio', 'Чёрный', settings), 'checked'), 'false')
        # A box ticked through the tree runs its handler as a click does: rounding off, and the
        # other option with it.
        self.press(self.one('checkbox', 'Не округлять', settings))
        self.assertTrue(self.program.widget('frmNastroici/Nookr')['checked'])
        self.assertFalse(self.program.widget('frmNastroici/Yesokr')['enabled'])
        settings = self.window('frmNastroici')
        self.assertEqual(self.prop(self.one('checkbox', 'Не округлять', settings), 'checked'),
                         'true')
        self.assertTrue(self.prop(self.one('checkbox', 'Округлять до целых чисел', settings),
                                  'disabled'))
        self.press(self.one('checkbox', 'Не округлять', settings))
        self.assertFalse(self.program.widget('frmNastroici/Nookr')['checked'])
        # Closed windows leave the tree.
        for window, button in (('frmSubform', 'OK'), ('frmPom', 'ОК'), ('frmNastroici', 'OK')):
            self.press(self.one('button', button, self.window(window)))
            self.wait_node('dialog', WINDOWS[window][0], present=False)
        self.assertEqual(len(self.find('dialog', None)), 1)

    def test_3_the_fields_value_follows_typing(self):
        converter = self.window('FrmTempConv')
        self.press(self.one('radio', 'денежных единиц', converter))
        self.program.click('edtTempData')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.type_text('12.5')
        field = self.one('textbox', 'Введите число :', converter)
        self.assertEqual(self.value(field), '12.5')
        self.assertTrue(self.prop(field, 'focused'))
        self.browser.key('Backspace', 'Backspace', 8)
        self.assertEqual(self.value(self.one('textbox', 'Введите число :', converter)), '12.')

    def test_4_tab_moves_the_focused_node_as_it_moves_the_programs_focus(self):
        self.press(self.one('radio', 'денежных единиц', self.window('FrmTempConv')))
        self.program.click('edtTempData')
        visited = []
        for shift in [False] * 12 + [True] * 3:
            self.browser.key('Tab', 'Tab', 9, modifiers=SHIFT if shift else 0)
            widgets = self.program.widgets()
            focus = [name for name, state in widgets.items()
                     if state.get('focus') and name.startswith('FrmTempConv/')]
            self.assertEqual(len(focus), 1)
            node = self.focused()
            visited.append((focus[0], self.value(node, 'role'), self.value(node, 'name')))
            # The focused node is the one over the focused control.
            self.assertTrue(self.over(node, focus[0]), visited[-1])
        names = [name for _, _, name in visited]
        self.assertIn('Перевод ДОЛЛАРОВ в РУБЛИ', names)
        self.assertIn('Выход', names)
        self.assertIn('денежных единиц', names)
        self.assertIn('Введите курс доллара :', names)

    def test_5_a_click_on_the_mirrored_button_adds_the_line_a_mouse_click_adds(self):
        converter = self.window('FrmTempConv')
        self.press(self.one('radio', 'времени', converter))
        self.assertTrue(self.program.widget('radTime')['checked'])
        self.program.click('edtTempData')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.type_text('2.5')
        before = len(self.lines())
        self.program.click('TimeChastoMin')
        self.assertEqual(self.lines()[before:], ['2.50 ч. = 150.00 мин.'])
        self.press(self.one('button', 'Перевод ЧАСОВ в МИНУТЫ', converter))
        self.assertEqual(self.lines()[before:], ['2.50 ч. = 150.00 мин.'] * 2)

    def test_6_a_new_line_reaches_the_log(self):
        log = self.one('log', 'Полученный результат :', self.window('FrmTempConv'))
        self.assertEqual(self.prop(log, 'live'), 'polite')
        converter = self.window('FrmTempConv')
        self.press(self.one('radio', 'температуры', converter))
        self.program.click('edtTempData')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.type_text('100')
        self.press(self.one('button', 'Перевод градусов С в градусы F', converter))
        self.assertEqual(self.lines()[-1], '100.00°C = 212.00°F')
        log = self.one('log', 'Полученный результат :', self.window('FrmTempConv'))
        self.one('StaticText', '100.00°C = 212.00°F', log)
        self.assertEqual(self.browser.evaluate(
            "[...document.getElementById('vemo3-node-' + %s).children]"
            ".map(line => line.textContent)" % self.node_id(log)), self.lines())
        # Clearing the list clears the log.
        self.press(self.one('button', 'Очистить результат', converter))
        self.assertEqual(self.lines(), [])
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('vemo3-node-' + %s).children.length" % self.node_id(log)), 0)

    def node_id(self, node):
        """The mirror's number of the node's element."""
        return self.call(node, 'function () { return this.vemoId; }')

    def test_7_an_error_box_is_one_alertdialog_while_open_and_gone_after_ok(self):
        converter = self.window('FrmTempConv')
        self.press(self.one('radio', 'температуры', converter))
        self.program.click('edtTempData')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.type_text('1e400')
        self.press(self.one('button', 'Перевод градусов С в градусы F', converter))
        box = self.program.wait_shown('@modal')
        self.wait_node('alertdialog', None)
        alerts = self.find('alertdialog', None)
        self.assertEqual(len(alerts), 1)
        self.assertEqual(self.value(alerts[0], 'description'), box['text'])
        ok = self.one('button', 'OK', alerts[0])
        self.assertEqual(self.focused()['backendDOMNodeId'], ok['backendDOMNodeId'])
        # The windows behind it are out of reach until it is answered.
        self.assertEqual(self.find('button', 'Выход'), [])
        self.assert_focusables_named()
        self.press(ok)
        self.program.wait_gone('@modal')
        self.wait_node('alertdialog', None, present=False)
        self.one('button', 'Выход', self.window('FrmTempConv'))

    def test_8_the_keypad_opens_as_a_menu_and_its_items_can_be_picked(self):
        converter = self.window('FrmTempConv')
        self.press(self.one('radio', 'времени', converter))
        field = self.one('textbox', 'Введите время :', converter)
        self.assertEqual(self.prop(field, 'hasPopup'), 'menu')
        self.program.click('edtTempData')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.type_text('7')
        # The menu key of a keyboard opens the keypad.
        self.browser.key('F10', 'F10', 121, modifiers=SHIFT)
        self.program.wait_shown('PmuEditor')
        self.wait_node('menu', 'Введите время :')
        menu = self.one('menu', 'Введите время :')
        items = [self.value(node, 'name') for node in self.find('menuitem', None, menu)]
        self.assertEqual(items[:11], ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.'])
        self.assertEqual(len(items), 13)
        self.assert_focusables_named()
        # The keys move through it, and the focused node follows.
        self.browser.key('ArrowDown', 'ArrowDown', 40)
        self.browser.key('ArrowDown', 'ArrowDown', 40)
        self.assertEqual(self.value(self.focused(), 'name'), '2')
        self.press(self.one('menuitem', '5', menu))
        self.program.wait_gone('PmuEditor')
        self.wait_node('menu', 'Введите время :', present=False)
        self.assertEqual(self.program.widget('edtTempData')['text'], '75')
        self.assertEqual(self.value(self.one('textbox', 'Введите время :', self.window(
            'FrmTempConv'))), '75')
        # Opened by the page's context-menu event on the field, as a screen reader asks for it,
        # and an item picked by Enter.
        self.browser.evaluate("document.activeElement.dispatchEvent(new MouseEvent('contextmenu', "
                              "{bubbles: true, cancelable: true}))")
        self.program.wait_shown('PmuEditor')
        self.browser.key('ArrowDown', 'ArrowDown', 40)
        self.browser.key(*ENTER)
        self.program.wait_gone('PmuEditor')
        self.assertEqual(self.program.widget('edtTempData')['text'], '751')

    def test_9_an_on_screen_keyboards_comma_types_the_point_a_keyboards_comma_stays(self):
        self.assertEqual(self.browser.evaluate(MIRROR + '.lang'), 'ru')
        converter = self.window('FrmTempConv')
        self.press(self.one('radio', 'времени', converter))
        field = self.one('textbox', 'Введите время :', converter)
        self.press(field)  # a screen reader's activation brings the keyboard up
        self.assertEqual(self.browser.evaluate('document.activeElement.inputMode'), 'text')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.insert_text('2,5')
        self.assertEqual(self.program.widget('edtTempData')['text'], '2.5')
        before = len(self.lines())
        self.program.click('TimeChastoMin')
        self.assertEqual(self.lines()[before:], ['2.50 ч. = 150.00 мин.'])
        # Typed on a keyboard, the comma stays what the program reads as the end of the number.
        self.program.click('edtTempData')
        self.browser.key('a', 'KeyA', 65, modifiers=CTRL)
        self.browser.type_text('2')
        self.browser.key(',', 'Comma', 188, ',')
        self.browser.type_text('5')
        self.assertEqual(self.program.widget('edtTempData')['text'], '2,5')
        self.program.click('TimeChastoMin')
        self.assertEqual(self.lines()[-1], 'часов меньше 0 НЕТ')


if __name__ == '__main__':
    unittest.main(verbosity=2)
