// SPDX-License-Identifier: GPL-3.0-or-later
// The page's half of the accessibility mirror (ui/PlatformAccessibility.cpp), linked into the
// program's script as an emscripten library: one element of the page for each accessible object
// of the program's windows, transparent and laid over it, with the role, name, value and states
// Qt gives it. A screen reader reads and drives these; the canvas, which shows the same, is hidden
// from it.
//
// The elements take no input of their own. Keys typed while one has the focus, and the pointer,
// touch and wheel input over one, go on to the canvas, where Qt reads them; what a screen reader
// does without them (a click, the focus moved, the context menu) goes to the program as an action,
// which it carries out in its own loop. The mirror's text fields are the page's on-screen keyboard
// too: the program asks for the keyboard when a field is tapped, and what the keyboard types goes
// on to the program as keys.

mergeInto(LibraryManager.library, {
  $VemoMirror: {
    // What the program is asked to do (ui/PlatformAccessibility.cpp, Action).
    PRESS: 0,
    FOCUS: 1,
    CONTEXT_MENU: 2,
    // The on-screen keyboard offers every key a number needs: digits, the point, the minus, the
    // plus and the exponent's e. Until the keyboard is asked for, a field brings none up.
    KEYBOARD: 'text',
    NO_KEYBOARD: 'none',
    // Kinds of element that hold others; the rest are controls and texts.
    CONTAINERS: ['dialog', 'alertdialog', 'menu', 'group', 'generic'],
    // Kinds that take the focus as Qt's controls do.
    FOCUSABLE: ['button', 'radio', 'checkbox', 'edit', 'document', 'log', 'menu', 'menuitem'],
    // Keys whose work in the page would go behind the program's back: moving the focus, pressing,
    // checking, editing. The program has them.
    OWN_KEYS: ['Tab', 'Enter', 'Escape', 'Backspace', 'Delete', 'ArrowUp', 'ArrowDown',
               'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown'],
    // Keys that also move the page's caret in a read-only text, where a screen reader reads.
    READING_KEYS: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp',
                   'PageDown'],
    // How long after a press of the pointer its click and context-menu events are its own.
    PRESS_MS: 1000,

    screen: null,
    root: null,
    elements: null,
    focusId: 0,
    ownFocus: false,
    keyboardWanted: false,
    keyboardFor: 0,
    pressed: null,
    pressedAt: 0,
    pressedButton: 0,
    hitTests: true,

    start: function () {
      const M = VemoMirror;
      const containers = Module['qtContainerElements'];
      M.screen = (containers && containers[0]) || document.querySelector('canvas');
      M.elements = new Map();
      // Touch exploration finds an element by the point a finger is on, as a tap does: the
      // elements lie above the canvas, and pass what they catch on to it. A browser that cannot
      // pass touches on leaves the elements out of the way of the fingers.
      M.hitTests = M.canPassTouches();
      const root = document.createElement('div');
      M.root = root;
      M.setStyle(root, {
        position: 'absolute', left: '0px', top: '0px', width: '0px', height: '0px',
        overflow: 'visible', zIndex: '1', pointerEvents: 'none', userSelect: 'none',
        webkitUserSelect: 'none', webkitTouchCallout: 'none', touchAction: 'none',
      });
      M.screen.after(root);
      // Chromium shows an element hidden from assistive technology for good once it has had the
      // focus while hidden: the canvas, which Qt focuses as it starts, gives the focus up before it
      // is hidden, and takes it no more (neither by Tab nor by a press, which reaches Qt as
      // pointer events all the same).
      if (document.activeElement === M.screen) {
        M.screen.blur();
      }
      M.screen.setAttribute('aria-hidden', 'true');
      M.screen.tabIndex = -1;
      M.screen.addEventListener('mousedown', function (event) {
        event.preventDefault();
      });

      root.addEventListener('keydown', M.onKey, true);
      root.addEventListener('keyup', M.onKey, true);
      root.addEventListener('beforeinput', M.onBeforeInput, true);
      root.addEventListener('input', M.onInput, true);
      root.addEventListener('compositionstart', M.onCompositionStart, true);
      root.addEventListener('compositionend', M.onCompositionEnd, true);
      root.addEventListener('click', M.onClick, true);
      root.addEventListener('contextmenu', M.onContextMenu, true);
      root.addEventListener('focusin', M.onFocusIn, true);
      root.addEventListener('focusout', M.onFocusOut, true);
      root.addEventListener('mousedown', M.onMouseDown, true);
      for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
        root.addEventListener(type, M.onPointer, true);
      }
      root.addEventListener('pointerover', M.onPointerOver, true);
      root.addEventListener('pointerout', M.onPointerOut, true);
      root.addEventListener('wheel', M.onWheel, { capture: true, passive: false });
      // Moving between the canvas and an element over it, the pointer stays on the program's
      // screen: Qt hears of neither leaving nor entering.
      for (const type of ['pointerleave', 'pointerenter']) {
        document.addEventListener(type, function (event) {
          if (event.target === M.screen && M.root.contains(event.relatedTarget)) {
            event.stopImmediatePropagation();
          }
        }, true);
      }
      // A key pressed while nothing in the page has the focus is the program's, as the canvas had
      // it: a window or a box that has just shown takes the focus only when the elements are next
      // written, and the Enter that closes a box may come before.
      for (const type of ['keydown', 'keyup']) {
        document.addEventListener(type, function (event) {
          if (event.target === document.body && !M.screen.hidden) {
            M.onKey(event);
          }
        });
      }
      // Should the canvas have the focus after all, the program's focus takes it on.
      M.screen.addEventListener('focus', function () {
        M.followFocus();
      });
      // Qt hears of the clipboard's events on the document in Chromium, and on the canvas
      // elsewhere: there they go on from the element that has the focus.
      if (!window.chrome) {
        for (const type of ['copy', 'cut', 'paste']) {
          root.addEventListener(type, M.onClipboard, true);
        }
      }
      // The pointer's shape, which Qt sets on the canvas, shows over the elements too; and the
      // elements go with the canvas when the page hides it.
      new MutationObserver(function () {
        root.style.cursor = M.screen.style.cursor;
        root.hidden = M.screen.hidden;
      }).observe(M.screen, { attributes: true, attributeFilter: ['style', 'hidden'] });
      root.style.cursor = M.screen.style.cursor;
      root.hidden = M.screen.hidden;
      window.addEventListener('resize', M.placeRoot);

      // Called by the program (ui/Platform.cpp), with the field's node as a signed 32-bit number.
      Module['vemoShowKeyboard'] = function (x, y, width, height, id) {
        M.showKeyboard(id >>> 0);
      };
      Module['vemoKeyboardFollows'] = function (x, y, width, height, id) {
        if (M.keyboardWanted) {
          M.showKeyboard(id >>> 0);
        }
      };
      Module['vemoHideKeyboard'] = M.hideKeyboard;
    },

    canPassTouches: function () {
      if (typeof TouchEvent === 'undefined') {
        return true;  // no touch input in this browser: only the pointer's, which passes on
      }
      try {
        const touch = new Touch({ identifier: 0, target: document.body });
        new TouchEvent('touchstart', { touches: [touch], changedTouches: [touch] });
        return true;
      } catch (error) {
        return false;
      }
    },

    setStyle: function (element, style) {
      for (const name in style) {
        if (element.style[name] !== style[name]) {
          element.style[name] = style[name];
        }
      }
    },

    setAttribute: function (element, name, value) {
      if (value === null || value === undefined || value === '') {
        if (element.hasAttribute(name)) {
          element.removeAttribute(name);
        }
      } else if (element.getAttribute(name) !== String(value)) {
        element.setAttribute(name, String(value));
      }
    },

    setText: function (element, text) {
      if (element.textContent !== text) {
        element.textContent = text;
      }
    },

    make: function (kind) {
      const M = VemoMirror;
      let element;
      switch (kind) {
        case 'button':
          element = document.createElement('button');
          element.type = 'button';
          break;
        case 'radio':
        case 'checkbox':
          element = document.createElement('input');
          element.type = kind;
          break;
        case 'edit':
          element = document.createElement('input');
          element.type = 'text';
          element.autocomplete = 'off';
          element.spellcheck = false;
          element.setAttribute('autocorrect', 'off');
          element.setAttribute('autocapitalize', 'off');
          element.inputMode = M.NO_KEYBOARD;
          break;
        case 'document':
          element = document.createElement('textarea');
          element.readOnly = true;
          element.inputMode = M.NO_KEYBOARD;
          break;
        case 'log':
          element = document.createElement('div');
          element.setAttribute('role', 'log');
          element.setAttribute('aria-live', 'polite');
          break;
        case 'text':
        case 'generic':
          element = document.createElement('div');
          break;
        default:
          element = document.createElement('div');
          element.setAttribute('role', kind);
      }
      if (M.FOCUSABLE.includes(kind)) {
        // The program moves the focus: Tab is its, and the page's own order never comes into it.
        element.tabIndex = -1;
      }
      const container = M.CONTAINERS.includes(kind);
      M.setStyle(element, {
        position: 'absolute', margin: '0px', padding: '0px', border: '0px none',
        boxSizing: 'border-box', overflow: container ? 'visible' : 'hidden', opacity: '0',
        background: 'transparent', color: 'transparent', outline: 'none', cursor: 'inherit',
        font: '10px sans-serif', whiteSpace: 'pre', resize: 'none', touchAction: 'none',
        pointerEvents: container || !M.hitTests ? 'none' : 'auto',
      });
      if (!container) {
        // A touch goes to the element where it began, even once the element has gone (a tapped
        // button that closes its window): each element passes its touches on itself.
        for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
          element.addEventListener(type, M.onTouch, { passive: false });
        }
      }
      element.vemoKind = kind;
      return element;
    },

    // The element of a node, by its record: made when new, made again when its kind changed.
    apply: function (record) {
      const M = VemoMirror;
      let element = M.elements.get(record.id);
      if (element && element.vemoKind !== record.k) {
        element.remove();
        element = null;
      }
      if (!element) {
        element = M.make(record.k);
        element.vemoId = record.id;
        element.id = 'vemo3-node-' + record.id;
        M.elements.set(record.id, element);
      }
      element.vemoRecord = record;
      const name = record.n || '';
      switch (record.k) {
        case 'button':
        case 'menuitem':
        case 'text':
          M.setText(element, name);
          break;
        case 'separator':
        case 'generic':
          break;
        default:
          M.setAttribute(element, 'aria-label', name);
      }
      M.setAttribute(element, 'lang', record.lang);
      M.setAttribute(element, 'aria-keyshortcuts', record.keys);
      M.setAttribute(element, 'aria-description', record.d);
      const disabled = !!record.dis;
      if ('disabled' in element && element.tagName !== 'DIV') {
        if (element.disabled !== disabled) {
          element.disabled = disabled;
        }
      } else {
        M.setAttribute(element, 'aria-disabled', disabled ? 'true' : null);
      }
      switch (record.k) {
        case 'radio':
          element.name = 'vemo3-group-' + record.grp;
          element.checked = !!record.chk;
          break;
        case 'checkbox':
          element.checked = !!record.chk;
          break;
        case 'edit':
          element.readOnly = !!record.ro;
          M.setAttribute(element, 'aria-haspopup', record.popup ? 'menu' : null);
          M.setValue(element, record.v || '', record.sel);
          break;
        case 'alertdialog':
          M.setAttribute(element, 'aria-describedby', record.desc ? 'vemo3-node-' + record.desc : null);
          M.setAttribute(element, 'aria-modal', record.modal ? 'true' : null);
          break;
        case 'dialog':
          M.setAttribute(element, 'aria-modal', record.modal ? 'true' : null);
          break;
      }
      if (record.click && !element.vemoClickable) {
        // A picture or a text that takes clicks says so by its own listener.
        element.vemoClickable = true;
        element.addEventListener('click', M.onClick);
      }
    },

    // A field's text and caret as the program has them, unless an input method is composing in it.
    setValue: function (element, value, selection) {
      element.vemoValue = value;
      if (element.vemoComposing) {
        return;
      }
      if (element.value !== value) {
        element.value = value;
      }
      if (selection && document.activeElement === element &&
          (element.selectionStart !== selection[0] || element.selectionEnd !== selection[1])) {
        try {
          element.setSelectionRange(selection[0], selection[1]);
        } catch (error) {
          // A field that keeps no selection.
        }
      }
    },

    // The elements in the program's order, each in its parent's; those gone are removed.
    arrange: function (order) {
      const M = VemoMirror;
      const present = new Set();
      const last = new Map();
      for (let i = 0; i < order.length; i += 2) {
        const id = order[i];
        const parent = order[i + 1];
        const element = M.elements.get(id);
        const parentElement = parent ? M.elements.get(parent) : M.root;
        if (!element || !parentElement) {
          continue;
        }
        present.add(id);
        const previous = last.get(parent);
        const next = previous ? previous.nextSibling : parentElement.firstChild;
        if (next !== element) {
          parentElement.insertBefore(element, next);
        }
        last.set(parent, element);
      }
      // (No destructuring here: the script's optimizer of Debian's emscripten 3.1.6 mangles it.)
      M.elements.forEach(function (element, id) {
        if (!present.has(id)) {
          element.remove();
          M.elements.delete(id);
        }
      });
    },

    // Each element over its control: the program gives where on its screen, and the screen is the
    // page's body, where the root stands.
    place: function () {
      const M = VemoMirror;
      M.placeRoot();
      for (const element of M.elements.values()) {
        const record = element.vemoRecord;
        const parent = element.parentNode && element.parentNode.vemoRecord;
        M.setStyle(element, {
          left: (record.x - (parent ? parent.x : 0)) + 'px',
          top: (record.y - (parent ? parent.y : 0)) + 'px',
          width: Math.max(record.w, 1) + 'px',
          height: Math.max(record.h, 1) + 'px',
        });
      }
    },

    placeRoot: function () {
      const M = VemoMirror;
      const body = document.body.getBoundingClientRect();
      M.setStyle(M.root, {
        left: (body.left + window.scrollX) + 'px',
        top: (body.top + window.scrollY) + 'px',
      });
    },

    // The lines of the output list from `from` on, as the program has them.
    writeLines: function (log) {
      const element = VemoMirror.elements.get(log.id);
      if (!element) {
        return;
      }
      while (element.childNodes.length > log.from) {
        element.lastChild.remove();
      }
      for (const text of log.lines) {
        const line = document.createElement('div');
        line.textContent = text;
        element.appendChild(line);
      }
    },

    update: function (message) {
      const M = VemoMirror;
      M.setAttribute(M.root, 'lang', message.lang);
      for (const record of message.changed) {
        M.apply(record);
      }
      M.arrange(message.order);
      for (const text of message.texts) {
        const element = M.elements.get(text.id);
        if (element && element.value !== text.v) {
          element.value = text.v;
        }
      }
      for (const log of message.logs) {
        M.writeLines(log);
      }
      // While a box waits for its answer, the windows behind it take nothing.
      for (const element of M.root.children) {
        const inert = !!message.modal && element.vemoId !== message.modal;
        if (element.inert !== inert) {
          element.inert = inert;
        }
      }
      M.place();
      M.focusId = message.focus;
      if (M.keyboardFor && M.elements.has(M.keyboardFor)) {
        M.showKeyboard(M.keyboardFor);
      }
      M.followFocus();
    },

    // The page's focus follows the program's, unless the page's own controls have it.
    followFocus: function () {
      const M = VemoMirror;
      const element = M.elements.get(M.focusId);
      const active = document.activeElement;
      if (!element || active === element ||
          (active && active !== document.body && active !== M.screen && !M.root.contains(active))) {
        return;
      }
      if (element.vemoKind === 'edit') {
        element.inputMode = M.keyboardWanted ? M.KEYBOARD : M.NO_KEYBOARD;
      }
      M.focus(element);
    },

    focus: function (element) {
      const M = VemoMirror;
      M.ownFocus = true;
      try {
        element.focus({ preventScroll: true });
      } finally {
        M.ownFocus = false;
      }
    },

    // The on-screen keyboard, for the field of that node: the field's element takes the focus
    // anew, now asking for the keyboard.
    showKeyboard: function (id) {
      const M = VemoMirror;
      M.keyboardWanted = true;
      const element = M.elements.get(id);
      if (!element || element.vemoKind !== 'edit') {
        M.keyboardFor = id;  // it comes with the next update
        return;
      }
      M.keyboardFor = 0;
      if (element.inputMode === M.KEYBOARD && document.activeElement === element) {
        return;
      }
      element.inputMode = M.KEYBOARD;
      if (document.activeElement === element) {
        M.ownFocus = true;
        element.blur();
        M.ownFocus = false;
      }
      M.focus(element);
    },

    hideKeyboard: function () {
      const M = VemoMirror;
      M.keyboardWanted = false;
      M.keyboardFor = 0;
      const element = document.activeElement;
      if (element && element.vemoKind === 'edit' && element.inputMode !== M.NO_KEYBOARD) {
        // The keyboard goes with the focus, which comes back without it.
        element.inputMode = M.NO_KEYBOARD;
        M.ownFocus = true;
        element.blur();
        M.ownFocus = false;
        M.focus(element);
      }
    },

    act: function (element, action) {
      Module['_vemo_mirror_act'](element.vemoId, action);
    },

    nodeOf: function (target) {
      const M = VemoMirror;
      for (let node = target; node && node !== M.root; node = node.parentNode) {
        if (node.vemoId) {
          return node;
        }
      }
      return null;
    },

    // Whether the pointer or a finger pressed this element just now, so that the click that follows
    // (detail: the count of the mouse's clicks; a screen reader's click counts none) or the context
    // menu that follows a right button's press is the program's already.
    justPressed: function (element, event) {
      const M = VemoMirror;
      return M.pressed === element && performance.now() - M.pressedAt < M.PRESS_MS &&
        (event.type === 'click' ? event.detail > 0 : M.pressedButton === 2);
    },

    // A press of the pointer or a finger on an element. Where the page has no focus of its own to
    // keep, the element takes it, as the canvas would have: keys that follow at once reach the
    // program before the focus moves on to the element of its new focus.
    pressing: function (element, button) {
      const M = VemoMirror;
      M.pressed = element;
      M.pressedAt = performance.now();
      M.pressedButton = button;
      const active = document.activeElement;
      if (element && (!active || active === document.body)) {
        M.focus(element);
      }
    },

    // Keys reach the program as the canvas would have had them.
    keyToProgram: function (type, init) {
      return VemoMirror.screen.dispatchEvent(new KeyboardEvent(type, Object.assign({
        bubbles: true, cancelable: true, composed: true,
      }, init)));
    },

    pressKey: function (key, code, keyCode, modifiers) {
      const M = VemoMirror;
      const init = Object.assign({ key: key, code: code, keyCode: keyCode, which: keyCode }, modifiers);
      M.keyToProgram('keydown', init);
      M.keyToProgram('keyup', init);
    },

    // Text that comes without keys (an on-screen keyboard, an input method) goes on as keys, as the
    // program reads numbers: the decimal key of a comma locale gives the point.
    typeText: function (text) {
      for (const character of String(text || '').replace(/,/g, '.')) {
        VemoMirror.keyToProgram('keydown', { key: character });
        VemoMirror.keyToProgram('keyup', { key: character });
      }
    },

    onKey: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      const unfocused = event.target === document.body;
      // A key whose text an input method is still composing comes as text.
      if ((!element && !unfocused) || event.isComposing || event.keyCode === 229 || event.key === 'Unidentified' ||
          event.key === 'Process' || event.key === 'Dead') {
        return;
      }
      const handled = !M.keyToProgram(event.type, {
        key: event.key, code: event.code, location: event.location, repeat: event.repeat,
        ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey,
        metaKey: event.metaKey, keyCode: event.keyCode, charCode: event.charCode, which: event.which,
      });
      const key = event.key;
      if (key === 'ContextMenu' || (key === 'F10' && event.shiftKey)) {
        // The context menu of a keyboard opens the program's (the page's context-menu event that
        // some browsers send as well finds it open).
        event.preventDefault();
        if (event.type === 'keydown' && element) {
          M.act(element, M.CONTEXT_MENU);
        }
        return;
      }
      const typing = key.length === 1 && !event.ctrlKey && !event.metaKey;
      const reading = element && element.vemoKind === 'document' && M.READING_KEYS.includes(key);
      if (handled || typing || (M.OWN_KEYS.includes(key) && !reading)) {
        event.preventDefault();
      }
    },

    onBeforeInput: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!element || element.vemoKind !== 'edit' || !event.cancelable) {
        return;  // composing goes on, and comes when it ends
      }
      event.preventDefault();
      switch (event.inputType) {
        case 'insertText':
        case 'insertReplacementText':
          M.typeText(event.data !== null ? event.data :
                     event.dataTransfer && event.dataTransfer.getData('text/plain'));
          break;
        case 'deleteContentBackward':
        case 'deleteWordBackward':
        case 'deleteSoftLineBackward':
        case 'deleteHardLineBackward':
          M.pressKey('Backspace', 'Backspace', 8, {});
          break;
        case 'deleteContentForward':
        case 'deleteWordForward':
        case 'deleteSoftLineForward':
        case 'deleteHardLineForward':
          M.pressKey('Delete', 'Delete', 46, {});
          break;
        case 'insertLineBreak':
        case 'insertParagraph':
          M.pressKey('Enter', 'Enter', 13, {});
          break;
        case 'historyUndo':
          M.pressKey('z', 'KeyZ', 90, { ctrlKey: true });
          break;
        case 'historyRedo':
          M.pressKey('y', 'KeyY', 89, { ctrlKey: true });
          break;
        default:
          // Pasting, cutting and dropping: the program has its own clipboard events.
          break;
      }
    },

    onCompositionStart: function (event) {
      const element = VemoMirror.nodeOf(event.target);
      if (element) {
        element.vemoComposing = true;
      }
    },

    // What an input method composed goes on once it is final; the field shows the program's text.
    onCompositionEnd: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!element || element.vemoKind !== 'edit') {
        return;
      }
      element.vemoComposing = false;
      element.value = element.vemoValue || '';
      M.typeText(event.data);
    },

    // A change that came past the events above (an input method that cannot be refused): what it
    // removed and added goes on as keys, and the field shows the program's text again.
    onInput: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!element || element.vemoKind !== 'edit' || event.isComposing || element.vemoComposing) {
        return;
      }
      const before = element.vemoValue || '';
      const after = element.value;
      if (after === before) {
        return;
      }
      let start = 0;
      while (start < before.length && start < after.length && before[start] === after[start]) {
        ++start;
      }
      let end = 0;
      while (end < before.length - start && end < after.length - start &&
             before[before.length - 1 - end] === after[after.length - 1 - end]) {
        ++end;
      }
      element.value = before;
      for (let i = start; i < before.length - end; ++i) {
        M.pressKey('Backspace', 'Backspace', 8, {});
      }
      M.typeText(after.slice(start, after.length - end));
    },

    onClick: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!element || event.vemoSeen) {
        return;
      }
      event.vemoSeen = true;
      // A box ticked or a choice picked changes when the program has done it.
      event.preventDefault();
      if (!M.justPressed(element, event)) {
        M.act(element, M.PRESS);
      }
    },

    onContextMenu: function (event) {
      const M = VemoMirror;
      event.preventDefault();
      const element = M.nodeOf(event.target);
      if (element && !M.justPressed(element, event)) {
        M.act(element, M.CONTEXT_MENU);
      }
    },

    onFocusIn: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!M.ownFocus && element && element.vemoId !== M.focusId) {
        M.act(element, M.FOCUS);
      }
    },

    onFocusOut: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!M.ownFocus && element && element.vemoKind === 'edit') {
        element.inputMode = M.NO_KEYBOARD;
      }
    },

    onClipboard: function (event) {
      const M = VemoMirror;
      if (!M.nodeOf(event.target) || typeof ClipboardEvent === 'undefined') {
        return;
      }
      const passed = new ClipboardEvent(event.type, {
        clipboardData: event.clipboardData, bubbles: true, cancelable: true, composed: true,
      });
      if (!M.screen.dispatchEvent(passed)) {
        event.preventDefault();
      }
    },

    // A press of the pointer on an element neither focuses nor selects it: the program decides.
    onMouseDown: function (event) {
      if (VemoMirror.nodeOf(event.target)) {
        event.preventDefault();
      }
    },

    onPointer: function (event) {
      const M = VemoMirror;
      const element = M.nodeOf(event.target);
      if (!event.isTrusted || !element) {
        return;
      }
      if (event.type === 'pointerdown') {
        M.pressing(element, event.button);
      }
      if (!M.screen.dispatchEvent(new PointerEvent(event.type, event))) {
        event.preventDefault();
      }
    },

    // The pointer coming onto the elements from outside the canvas, or leaving them for outside.
    onPointerOver: function (event) {
      const M = VemoMirror;
      const from = event.relatedTarget;
      if (event.isTrusted && from !== M.screen && !M.root.contains(from)) {
        M.screen.dispatchEvent(new PointerEvent('pointerenter', event));
      }
    },

    onPointerOut: function (event) {
      const M = VemoMirror;
      const to = event.relatedTarget;
      if (event.isTrusted && to !== M.screen && !M.root.contains(to)) {
        M.screen.dispatchEvent(new PointerEvent('pointerleave', event));
      }
    },

    onWheel: function (event) {
      const M = VemoMirror;
      if (event.isTrusted && M.nodeOf(event.target) &&
          !M.screen.dispatchEvent(new WheelEvent('wheel', event))) {
        event.preventDefault();
      }
    },

    onTouch: function (event) {
      const M = VemoMirror;
      if (!event.isTrusted) {
        return;
      }
      const onScreen = function (touches) {
        return Array.from(touches, function (touch) {
          return new Touch({
            identifier: touch.identifier, target: M.screen, clientX: touch.clientX,
            clientY: touch.clientY, screenX: touch.screenX, screenY: touch.screenY,
            pageX: touch.pageX, pageY: touch.pageY, radiusX: touch.radiusX,
            radiusY: touch.radiusY, rotationAngle: touch.rotationAngle, force: touch.force,
          });
        });
      };
      if (event.type === 'touchstart') {
        M.pressing(M.nodeOf(event.currentTarget), 0);
      }
      const passed = new TouchEvent(event.type, {
        touches: onScreen(event.touches), targetTouches: onScreen(event.targetTouches),
        changedTouches: onScreen(event.changedTouches), ctrlKey: event.ctrlKey,
        shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey,
        bubbles: true, cancelable: true, composed: true,
      });
      if (!M.screen.dispatchEvent(passed)) {
        event.preventDefault();
      }
    },
  },

  vemo_mirror_start__deps: ['$VemoMirror'],
  vemo_mirror_start: function () {
    VemoMirror.start();
  },

  vemo_mirror_update__deps: ['$VemoMirror'],
  vemo_mirror_update: function (message) {
    VemoMirror.update(JSON.parse(UTF8ToString(message)));
  },
});
