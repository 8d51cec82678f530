// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Vemo3 in the page: checks that the browser can run it, loads the program with a progress
// line, gives it its folder with the help files in it and the settings kept in the browser's
// storage, and says so when the program has ended. It also keeps the site for starting without a
// network (service-worker.js), and on a touch screen gives the program's edit fields the device's
// on-screen keyboard.
'use strict';

(function () {
  const screen = document.getElementById('screen');
  const keyboard = document.getElementById('keyboard');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const progress = document.getElementById('progress');
  const restart = document.getElementById('restart');

  // The site's version, named by the build: every file is asked for as this version's, so that the
  // service worker answers with the files of one version only.
  const VERSION = document.querySelector('meta[name="vemo3-version"]').content;
  // The page of the version the browser keeps, asked for because a newer one could not load.
  const FROM_KEPT = new URLSearchParams(location.search).has('kept');
  const CACHE_PREFIX = 'vemo3-';

  // The program's folder: USAN.dat and the help files, which it opens by relative name.
  const FOLDER = '/vemo3';
  const HELP_FILES = ['ReadMe.vemo', 'L2r3.vemo'];
  // The folder's files other than the help files live in the browser's local storage, under
  // this prefix and their path, as Base64.
  const STORED = 'vemo3:';

  function say(text) {
    messageText.textContent = text;
    screen.hidden = true;
    message.hidden = false;
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  function webGLAvailable() {
    try {
      const canvas = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && canvas.getContext('webgl'));
    } catch (error) {
      return false;
    }
  }

  function siteFile(name) {
    return name + '?v=' + VERSION;
  }

  // A file of this version, past the browser's own cache: a server's new files are used at once.
  async function fetchFile(name) {
    const response = await fetch(siteFile(name), { cache: 'no-cache' });
    if (!response.ok) {
      throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    }
    return response;
  }

  function loadScript(url) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = url;
      script.onload = resolve;
      script.onerror = function () { reject(new Error(url + ': not loaded')); };
      document.body.appendChild(script);
    });
  }

  function showProgress(received, total) {
    // Served compressed, the length is the compressed one, or none: the line then counts only.
    const known = total > 0 && received <= total;
    messageText.textContent = known
      ? 'Загрузка Vemo3: ' + megabytes(received) + ' из ' + megabytes(total) + ' МБ · Loading Vemo3: ' +
        megabytes(received) + ' of ' + megabytes(total) + ' MB'
      : 'Загрузка Vemo3: ' + megabytes(received) + ' МБ · Loading Vemo3: ' + megabytes(received) + ' MB';
    progress.hidden = false;
    if (known) {
      progress.max = total;
      progress.value = received;
    } else {
      progress.removeAttribute('value');
    }
  }

  // Follows a copy of the program's reply for the progress line; resolves with the bytes received,
  // and fails when the reply breaks off.
  async function follow(response) {
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        return received;
      }
      received += value.length;
      showProgress(received, total);
    }
  }

  // The program, compiled while it streams in where the server says it is WebAssembly: the browser
  // then keeps the compiled code for the next start, with the reply it came in (answered by the
  // service worker, from its cache).
  async function compile(response) {
    const streaming = WebAssembly.compileStreaming &&
      (response.headers.get('Content-Type') || '').split(';')[0].trim() === 'application/wasm';
    if (response.body) {
      const copy = response.clone();
      const [module, size] = await Promise.all([
        streaming ? WebAssembly.compileStreaming(response)
          : response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); }),
        follow(copy),
      ]);
      window.vemo3.wasmSize = size;
      return module;
    }
    const bytes = await response.arrayBuffer();
    window.vemo3.wasmSize = bytes.byteLength;
    return WebAssembly.compile(bytes);
  }

  function ended() {
    hideKeyboard();
    say('Vemo3 завершила работу. · Vemo3 has ended.');
    progress.hidden = true;
    restart.hidden = false;
  }

  function failed(error) {
    console.error(error);
    hideKeyboard();
    say('Vemo3 не удалось запустить: ' + error + ' · Vemo3 could not start: ' + error);
    progress.hidden = true;
    restart.hidden = false;
  }

  restart.addEventListener('click', function () {
    location.replace(location.pathname);
  });

  // The version the browser keeps whole, if any (its cache is named after it).
  async function keptVersion() {
    if (!window.caches) {
      return null;
    }
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && /^[0-9a-f]{16}$/.test(name.slice(CACHE_PREFIX.length))) {
        return name.slice(CACHE_PREFIX.length);
      }
    }
    return null;
  }

  // A page that the server sent but whose files did not all come (a connection lost, an update
  // cut off halfway) starts the version the browser keeps instead, when it keeps another one.
  async function startKeptInstead() {
    if (FROM_KEPT || !navigator.serviceWorker || !navigator.serviceWorker.controller) {
      return false;
    }
    const kept = await keptVersion();
    if (!kept || kept === VERSION) {
      return false;
    }
    console.warn('Vemo3: version ' + VERSION + ' did not load; starting the kept version ' + kept);
    location.replace(location.pathname + '?kept');
    return true;
  }

  // After the start: the service worker keeps this version for starting without a network (only
  // a secure page, https or this machine, has one), and the browser is asked to keep the site's
  // storage when it runs short of space.
  function afterStart() {
    if (FROM_KEPT) {
      history.replaceState(null, '', location.pathname);
    }
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' })
        .then(function (registration) { return registration.update(); })
        .catch(function (error) {
          console.warn('Vemo3: the page will not start offline', error);
        });
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function () {});
    }
  }

  // The settings: stored synchronously, in the same call as the program's write, so that a reload,
  // a closed tab or the browser ending right after finds them. Returns whether the browser took
  // them.
  function storeFiles(module) {
    let stored = true;
    for (const name of module.FS.readdir(FOLDER)) {
      const path = FOLDER + '/' + name;
      if (HELP_FILES.includes(name) || !module.FS.isFile(module.FS.stat(path).mode)) {
        continue;
      }
      try {
        let text = '';
        for (const byte of module.FS.readFile(path)) {
          text += String.fromCharCode(byte);
        }
        localStorage.setItem(STORED + path, btoa(text));
      } catch (error) {
        console.error('Vemo3: the settings could not be stored in the browser', error);
        stored = false;
      }
    }
    return stored;
  }

  function restoreFiles(module) {
    let found = false;
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key.startsWith(STORED + FOLDER + '/')) {
        const text = atob(localStorage.getItem(key));
        const bytes = new Uint8Array(text.length);
        for (let j = 0; j < text.length; ++j) {
          bytes[j] = text.charCodeAt(j);
        }
        module.FS.writeFile(key.slice(STORED.length), bytes);
        found = true;
      }
    }
    return found;
  }

  // Earlier versions of the page kept the folder in IndexedDB, as emscripten's IDBFS lays it out:
  // its files come over once, and the old database goes.
  function filesFromIndexedDB(module) {
    return new Promise(function (resolve) {
      if (!window.indexedDB) {
        resolve(false);
        return;
      }
      const opening = indexedDB.open(FOLDER);
      opening.onupgradeneeded = function () {
        opening.transaction.abort();  // no such database: none is made
      };
      opening.onerror = function (event) {
        event.preventDefault();
        resolve(false);
      };
      opening.onsuccess = function () {
        const db = opening.result;
        let found = false;
        try {
          const request = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
          request.onsuccess = function () {
            const cursor = request.result;
            if (cursor) {
              const path = String(cursor.key);
              const entry = cursor.value;
              if (entry && entry.contents && path.startsWith(FOLDER + '/') &&
                  !HELP_FILES.includes(path.slice(FOLDER.length + 1))) {
                module.FS.writeFile(path, new Uint8Array(entry.contents));
                found = true;
              }
              cursor.continue();
              return;
            }
            db.close();
            if (found && storeFiles(module)) {
              indexedDB.deleteDatabase(FOLDER);
            }
            resolve(found);
          };
          request.onerror = function () {
            db.close();
            resolve(false);
          };
        } catch (error) {
          db.close();
          resolve(false);
        }
      };
    });
  }

  // The on-screen keyboard. The program asks for it when an edit field is tapped (ui/Platform):
  // the input element then takes the page's focus over the field, which brings up a tablet's
  // keyboard, and whatever reaches the element goes on to the program as keys, typed on its canvas.
  function keyToProgram(type, init) {
    return screen.dispatchEvent(new KeyboardEvent(type, Object.assign({
      bubbles: true, cancelable: true, composed: true,
    }, init)));
  }

  function typeToProgram(text) {
    for (const character of text) {
      keyToProgram('keydown', { key: character });
      keyToProgram('keyup', { key: character });
    }
  }

  function keyboardShown() {
    return document.activeElement === keyboard;
  }

  function placeKeyboard(x, y, width, height) {
    const canvas = screen.getBoundingClientRect();
    keyboard.style.left = (window.scrollX + canvas.left + x) + 'px';
    keyboard.style.top = (window.scrollY + canvas.top + y) + 'px';
    keyboard.style.width = Math.max(1, width) + 'px';
    keyboard.style.height = Math.max(1, height) + 'px';
  }

  function showKeyboard(x, y, width, height) {
    placeKeyboard(x, y, width, height);
    keyboard.value = '';
    keyboard.focus({ preventScroll: true });
  }

  function hideKeyboard() {
    if (keyboardShown()) {
      keyboard.blur();
      if (!screen.hidden) {
        screen.focus({ preventScroll: true });
      }
    }
  }

  // A key of a keyboard (an attached one, or the on-screen one's Enter and Backspace) goes on as
  // it is. A key whose text an input method is still composing comes as text, below.
  function passKey(event) {
    if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified' ||
        event.key === 'Process' || event.key === 'Dead') {
      return;
    }
    const handled = !keyToProgram(event.type, {
      key: event.key, code: event.code, location: event.location, repeat: event.repeat,
      ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey,
      keyCode: event.keyCode, charCode: event.charCode, which: event.which,
    });
    const typing = event.key.length === 1 && !event.ctrlKey && !event.metaKey;
    if (handled || typing) {
      event.preventDefault();
    }
  }
  keyboard.addEventListener('keydown', passKey);
  keyboard.addEventListener('keyup', passKey);

  // Text from the on-screen keyboard, a paste or an input method goes on once it is final; the
  // field takes what fits within its typing limit.
  function passText() {
    const text = keyboard.value;
    keyboard.value = '';
    typeToProgram(text);
  }
  keyboard.addEventListener('input', function (event) {
    if (!event.isComposing) {
      passText();
    }
  });
  keyboard.addEventListener('compositionend', passText);
  // The on-screen keyboard's Backspace on the empty element deletes in the field.
  keyboard.addEventListener('beforeinput', function (event) {
    if (event.inputType === 'deleteContentBackward' && !keyboard.value) {
      event.preventDefault();
      keyToProgram('keydown', { key: 'Backspace', code: 'Backspace', keyCode: 8 });
      keyToProgram('keyup', { key: 'Backspace', code: 'Backspace', keyCode: 8 });
    }
  });

  async function start() {
    if (typeof WebAssembly !== 'object') {
      say('Этому браузеру не хватает WebAssembly, без которого Vemo3 не работает. · ' +
          'This browser lacks WebAssembly, which Vemo3 needs.');
      return;
    }
    if (!webGLAvailable()) {
      say('Этому браузеру не хватает WebGL, без которого Vemo3 не работает. · ' +
          'This browser lacks WebGL, which Vemo3 needs.');
      return;
    }
    window.vemo3 = { version: VERSION };
    let program;
    let help;
    try {
      // The program compiles while the rest arrives.
      const compiling = fetchFile('vemo3.wasm').then(compile);
      compiling.catch(function () {});
      [help] = await Promise.all([
        Promise.all(HELP_FILES.map(function (name) {
          return fetchFile(name).then(function (response) { return response.arrayBuffer(); });
        })),
        loadScript(siteFile('vemo3.js')),
      ]);
      program = await compiling;
    } catch (error) {
      if (!(await startKeptInstead())) {
        throw error;
      }
      return;
    }
    messageText.textContent = 'Запуск Vemo3… · Starting Vemo3…';

    const module = {
      qtContainerElements: [screen],
      qtFontDpi: 96,
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(program, imports).then(function (instance) {
          done(instance, program);
        }, function (error) {
          // A program that does not fit its script: parts of two versions.
          startKeptInstead().then(function (instead) {
            if (!instead) {
              failed(error);
            }
          });
        });
        return {};
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      preRun: [function (module) {
        module.FS.mkdir(FOLDER);
        HELP_FILES.forEach(function (name, index) {
          module.FS.writeFile(FOLDER + '/' + name, new Uint8Array(help[index]));
        });
        module.FS.chdir(FOLDER);
        let restored = false;
        try {
          restored = restoreFiles(module);
        } catch (error) {
          console.error('Vemo3: the browser\'s storage could not be read', error);
        }
        if (!restored) {
          module.addRunDependency('vemo3-folder');
          filesFromIndexedDB(module).then(function () {
            module.removeRunDependency('vemo3-folder');
          });
        }
      }],
      onRuntimeInitialized: function () {
        message.hidden = true;
        screen.hidden = false;
        screen.focus();
      },
      postRun: [afterStart],
      onExit: ended,
      onAbort: failed,
      // Called by the program (core/NativeFilePosix.cpp, ui/Platform.cpp).
      persistFiles: function () { return storeFiles(module) ? 1 : 0; },
      vemoEnded: ended,
      vemoShowKeyboard: showKeyboard,
      vemoKeyboardFollows: function (x, y, width, height) {
        if (keyboardShown()) {
          placeKeyboard(x, y, width, height);
        }
      },
      vemoHideKeyboard: hideKeyboard,
    };
    Object.assign(module, window.vemo3);
    window.vemo3 = module;
    await createQtAppInstance(module);
  }

  // Qt's event loop hands control back to the browser by throwing "unwind" out of the program;
  // when a box at start-up has held the program, that throw ends in the page. It is no error.
  window.addEventListener('error', function (event) {
    if (event.error === 'unwind') {
      event.preventDefault();
    }
  });

  // The browser's own menu would cover the program's right-click menus, and a long press on a
  // touch screen is the program's too.
  screen.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  start().catch(failed);
})();
