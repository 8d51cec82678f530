// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Vemo3 in the page: checks that the browser can run it, loads the program with a progress
// line, gives it its folder with the help files in it and the settings kept in the browser's
// storage, and says so when the program has ended. It also keeps the site for starting without a
// network (service-worker.js). (The program's script brings the rest of what the page does for it:
// the elements a screen reader finds its controls by, which take the keys on to it, and the
// on-screen keyboard of a touch screen; ui/PlatformAccessibility.js.)
'use strict';

(function () {
  const screen = document.getElementById('screen');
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
  // The folder's files other than the help files (the settings file) are kept in the browser
  // twice: in local storage, under this prefix and their path, as "<generation>:<Base64>", and in
  // an IndexedDB database as {generation, contents}. Local storage takes a write at once, within the
  // program's call, so that a reload or a closed tab right after finds it; the database has it
  // on disk a few milliseconds later, and keeps it when the browser ends or is killed before local
  // storage reaches the disk (Chromium writes that out only every few seconds). A start takes the
  // later generation of the two.
  const STORED = 'vemo3:';
  const DATABASE = 'vemo3-files';
  const TABLE = 'files';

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
    say('Vemo3 завершила работу. · Vemo3 has ended.');
    progress.hidden = true;
    restart.hidden = false;
  }

  function failed(error) {
    console.error(error);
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

  function base64(bytes) {
    let text = '';
    for (const byte of bytes) {
      text += String.fromCharCode(byte);
    }
    return btoa(text);
  }

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  // The database, opened while the program loads; null where the browser has none.
  const database = new Promise(function (resolve) {
    if (!window.indexedDB) {
      resolve(null);
      return;
    }
    const opening = indexedDB.open(DATABASE, 1);
    opening.onupgradeneeded = function () {
      opening.result.createObjectStore(TABLE);
    };
    opening.onsuccess = function () { resolve(opening.result); };
    opening.onerror = function (event) {
      event.preventDefault();
      console.warn('Vemo3: no IndexedDB', opening.error);
      resolve(null);
    };
  });
  let openDatabase = null;
  database.then(function (db) { openDatabase = db; });

  // The latest generation written or found.
  let generation = 0;

  // Stores the folder's files, in the program's call: returns whether the browser took them.
  function storeFiles(module) {
    let stored = true;
    const records = [];
    for (const name of module.FS.readdir(FOLDER)) {
      const path = FOLDER + '/' + name;
      if (HELP_FILES.includes(name) || !module.FS.isFile(module.FS.stat(path).mode)) {
        continue;
      }
      const contents = module.FS.readFile(path);
      generation += 1;
      records.push([path, { generation: generation, contents: contents }]);
      try {
        localStorage.setItem(STORED + path, generation + ':' + base64(contents));
      } catch (error) {
        console.error('Vemo3: the settings could not be stored in local storage', error);
        stored = !!openDatabase;
      }
    }
    if (records.length) {
      const write = function (db) {
        if (!db) {
          return;
        }
        const transaction = db.transaction(TABLE, 'readwrite');
        for (const [path, record] of records) {
          transaction.objectStore(TABLE).put(record, path);
        }
        transaction.onerror = function (event) {
          event.preventDefault();
          console.error('Vemo3: the settings could not be stored in IndexedDB', transaction.error);
        };
        transaction.commit && transaction.commit();
      };
      if (openDatabase) {
        write(openDatabase);  // at once: no waiting between the write and its transaction
      } else {
        database.then(write);
      }
    }
    return stored;
  }

  // The files the browser keeps, by path: the later generation of local storage and the
  // database, or, where neither has any, those of an earlier version of the page.
  async function storedFiles() {
    const found = new Map();
    function take(path, record) {
      const known = found.get(path);
      if (!known || record.generation > known.generation) {
        found.set(path, record);
      }
      generation = Math.max(generation, record.generation);
    }
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        const value = key.startsWith(STORED + FOLDER + '/') && localStorage.getItem(key);
        const colon = value ? value.indexOf(':') : -1;
        if (colon > 0) {
          take(key.slice(STORED.length),
               { generation: Number(value.slice(0, colon)), contents: fromBase64(value.slice(colon + 1)) });
        }
      }
    } catch (error) {
      console.error('Vemo3: local storage could not be read', error);
    }
    const db = await database;
    if (db) {
      await new Promise(function (resolve) {
        const request = db.transaction(TABLE).objectStore(TABLE).openCursor();
        request.onsuccess = function () {
          const cursor = request.result;
          if (!cursor) {
            resolve();
            return;
          }
          if (cursor.value && cursor.value.contents) {
            take(String(cursor.key), cursor.value);
          }
          cursor.continue();
        };
        request.onerror = function (event) {
          event.preventDefault();
          console.error('Vemo3: IndexedDB could not be read', request.error);
          resolve();
        };
      });
    }
    if (!found.size) {
      for (const [path, contents] of await earlierPageFiles()) {
        take(path, { generation: 0, contents: contents, earlier: true });
      }
    }
    return found;
  }

  // Earlier versions of the page kept the folder in IndexedDB as emscripten's IDBFS lays it out,
  // in a database named after the folder: its files come over once (they are stored anew as soon
  // as the program starts, which writes the language), and the old database goes after that.
  function earlierPageFiles() {
    return new Promise(function (resolve) {
      const files = [];
      if (!window.indexedDB) {
        resolve(files);
        return;
      }
      const opening = indexedDB.open(FOLDER);
      opening.onupgradeneeded = function () {
        opening.transaction.abort();  // no such database: none is made
      };
      opening.onerror = function (event) {
        event.preventDefault();
        resolve(files);
      };
      opening.onsuccess = function () {
        const db = opening.result;
        try {
          const request = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
          request.onsuccess = function () {
            const cursor = request.result;
            if (!cursor) {
              db.close();
              resolve(files);
              return;
            }
            const path = String(cursor.key);
            const entry = cursor.value;
            if (entry && entry.contents && path.startsWith(FOLDER + '/') &&
                !HELP_FILES.includes(path.slice(FOLDER.length + 1))) {
              files.push([path, new Uint8Array(entry.contents)]);
            }
            cursor.continue();
          };
          request.onerror = function (event) {
            event.preventDefault();
            db.close();
            resolve(files);
          };
        } catch (error) {
          db.close();
          resolve(files);
        }
      };
    });
  }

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
    // The settings are read while the program loads.
    const settingsRead = storedFiles();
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
        module.addRunDependency('vemo3-folder');
        settingsRead.then(function (files) {
          let earlier = false;
          for (const [path, record] of files) {
            module.FS.writeFile(path, record.contents);
            earlier = earlier || record.earlier;
          }
          if (earlier && storeFiles(module)) {
            indexedDB.deleteDatabase(FOLDER);
          }
          module.removeRunDependency('vemo3-folder');
        });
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
