// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Vemo3 in the page: checks that the browser can run it, loads the program with a progress
// line, every file checked against the page's own version, gives it its folder with the help files
// in it and the settings kept in the browser's storage, and says so when the program has ended. It
// also keeps the site for starting without a network (service-worker.js). (The program's script
// brings the rest of what the page does for it: the elements a screen reader finds its controls by,
// which take the keys on to it, and the on-screen keyboard of a touch screen;
// ui/PlatformAccessibility.js.)
'use strict';

(function () {
  // The page's word for a loader that never began (page.css): this one has.
  const stalled = document.getElementById('stalled');
  if (stalled) {
    stalled.remove();
  }
  const screen = document.getElementById('screen');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const progress = document.getElementById('progress');
  const restart = document.getElementById('restart');

  // The site's version, named by the build: every file is asked for as this version's, so that the
  // service worker answers with the files of one version only.
  const VERSION = document.querySelector('meta[name="vemo3-version"]').content;
  // The hash of each file of this version, as subresource integrity writes it ("sha256-<Base64>"):
  // a file that comes with other bytes (the server was updated after it sent this page) is not
  // used.
  const HASHES = new Map();
  {
    const list = document.querySelector('meta[name="vemo3-files"]').content.split(/\s+/);
    for (let i = 0; i + 1 < list.length; i += 2) {
      HASHES.set(list[i], list[i + 1]);
    }
  }
  // The page of the version the browser keeps, asked for because a newer one could not load.
  const FROM_KEPT = new URLSearchParams(location.search).has('kept');
  // The site's folder on its server: two copies under one origin (/a/ and /b/) keep their own
  // offline copy (service-worker.js names its caches so) and their own settings.
  const SITE = new URL('./', location.href).pathname;
  const CACHE_PREFIX = 'vemo3:' + SITE + ':';

  // The program's folder: USAN.dat and the help files, which it opens by relative name.
  const FOLDER = '/vemo3';
  const HELP_FILES = ['ReadMe.vemo', 'L2r3.vemo'];
  // The folder's files other than the help files (the settings file) are kept in the browser
  // twice: in local storage, under this prefix and their key, as "<generation>:<Base64>", and in
  // an IndexedDB database as {generation, contents} under their key. Local storage takes a write at
  // once, within the program's call, so that a reload or a closed tab right after finds it; the
  // database has it on disk a few milliseconds later, and keeps it when the browser ends or is
  // killed before local storage reaches the disk (Chromium writes that out only every few
  // seconds). A start takes the later generation of the two. A file's key is its path under the
  // site's folder ("/a/vemo3/USAN.dat"); earlier pages kept every site's under "/vemo3/USAN.dat",
  // the key of a site at the origin's root.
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

  // A file that came with bytes other than its version's: the server now has another version.
  class OtherVersion extends Error {}

  function hashOf(name) {
    const hash = HASHES.get(name);
    if (!hash) {
      throw new Error(name + ': no file of version ' + VERSION);
    }
    return hash;
  }

  // A secure page (https, or this machine) computes SHA-256 itself, and so checks the program as it
  // streams in. Elsewhere the browser checks each file before the page sees any of it.
  const subtle = window.crypto && crypto.subtle;

  async function check(name, bytes) {
    if (!subtle) {
      return;
    }
    const digest = new Uint8Array(await subtle.digest('SHA-256', bytes));
    if ('sha256-' + base64(digest) !== hashOf(name)) {
      throw new OtherVersion(name + ': not the file of version ' + VERSION);
    }
  }

  // A file of this version, past the browser's own cache: a server's new files are used at once.
  async function fetchFile(name) {
    const options = { cache: 'no-cache' };
    if (!subtle) {
      options.integrity = hashOf(name);
    }
    const response = await fetch(siteFile(name), options);
    if (!response.ok) {
      throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    }
    return response;
  }

  async function fileBytes(name) {
    const bytes = await (await fetchFile(name)).arrayBuffer();
    await check(name, bytes);
    return bytes;
  }

  // What to make of a file the browser did not load (a script or a style sheet, which it checks
  // itself): when the server now has other bytes for it, the site is being updated.
  async function notLoadedBecause(name, error) {
    if (subtle) {
      try {
        await fileBytes(name);
      } catch (again) {
        if (again instanceof OtherVersion) {
          return again;
        }
      }
    }
    return error;
  }

  function nameOf(url) {
    return new URL(url, location.href).pathname.slice(SITE.length);
  }

  function loadScript(name) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = siteFile(name);
      script.integrity = hashOf(name);
      script.onload = resolve;
      script.onerror = function () {
        notLoadedBecause(name, new Error(name + ': not loaded')).then(reject);
      };
      document.body.appendChild(script);
    });
  }

  // The page's style sheets, loaded before this script runs, and any script or style sheet of the
  // page that fails later: each is checked by the browser against its version's hash, and a page
  // with one missing does not start.
  let pageFault = null;
  window.addEventListener('error', function (event) {
    const element = event.target;
    if (element instanceof HTMLScriptElement ||
        (element instanceof HTMLLinkElement && element.relList.contains('stylesheet'))) {
      const url = element.src || element.href;
      console.error('Vemo3: ' + url + ' did not load');
      pageFault = pageFault || url;
    }
  }, true);

  async function checkPage() {
    for (const link of document.querySelectorAll('link[rel~="stylesheet"]')) {
      if (!link.sheet) {
        pageFault = pageFault || link.href;
      }
    }
    if (pageFault) {
      throw await notLoadedBecause(nameOf(pageFault), new Error(pageFault + ': not loaded'));
    }
  }

  function showProgress(received, total) {
    if (!restart.hidden) {
      return;  // the page has said why it does not start: a download still under way says nothing
    }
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
  // service worker, from its cache). It is used only once its bytes are checked.
  async function compile(response) {
    const streaming = WebAssembly.compileStreaming &&
      (response.headers.get('Content-Type') || '').split(';')[0].trim() === 'application/wasm';
    if (response.body) {
      const copy = response.clone();
      const whole = response.clone().arrayBuffer();
      const compiling = streaming ? WebAssembly.compileStreaming(response)
        : response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      compiling.catch(function () {});  // when the check below fails first
      whole.catch(function () {});  // when the reply breaks off, which follow() says
      window.vemo3.wasmSize = await follow(copy);
      await check('vemo3.wasm', await whole);
      return compiling;
    }
    const bytes = await response.arrayBuffer();
    window.vemo3.wasmSize = bytes.byteLength;
    await check('vemo3.wasm', bytes);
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

  // The server sent the page of one version and some file of another, and the browser keeps no
  // other version whole to start instead.
  function updating(error) {
    console.warn('Vemo3: ' + error.message);
    say('Сайт Vemo3 сейчас обновляется: загрузите страницу снова. · ' +
        'Vemo3\'s site is being updated: load the page again.');
    progress.hidden = true;
    restart.textContent = 'Загрузить снова · Load again';
    restart.hidden = false;
  }

  // The page again, as the server has it now (the browser checks the page with its server first).
  restart.addEventListener('click', function () {
    history.replaceState(null, '', location.pathname);
    location.reload();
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
  // cut off halfway, or the server updated meanwhile) starts the version the browser keeps instead,
  // when it keeps another one.
  async function startKeptInstead(error) {
    if (FROM_KEPT || !navigator.serviceWorker || !navigator.serviceWorker.controller) {
      return false;
    }
    const kept = await keptVersion();
    if (!kept || kept === VERSION) {
      return false;
    }
    console.warn('Vemo3: version ' + VERSION + ' did not load (' + error.message +
                 '); starting the kept version ' + kept);
    location.replace(location.pathname + '?kept');
    return true;
  }

  async function notLoaded(error) {
    if (await startKeptInstead(error)) {
      return;
    }
    if (error instanceof OtherVersion) {
      updating(error);
      return;
    }
    throw error;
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
  // Each file as the browser keeps it: what a write it refuses leaves in the folder.
  const lastStored = new Map();

  // A file's key in the browser's storage, and the path a key of a site's folder stands for (or
  // null): one of the folder's own files.
  function keyOf(path) {
    return SITE + path.slice(1);
  }

  function pathOf(key, site) {
    const prefix = site + FOLDER.slice(1) + '/';
    const name = key.startsWith(prefix) ? key.slice(prefix.length) : '';
    return name && !name.includes('/') ? FOLDER + '/' + name : null;
  }

  function folderFiles(module) {
    return module.FS.readdir(FOLDER).filter(function (name) {
      return !HELP_FILES.includes(name) &&
        module.FS.isFile(module.FS.stat(FOLDER + '/' + name).mode);
    }).map(function (name) { return FOLDER + '/' + name; });
  }

  // Local storage takes the files at once, or none of them. It refuses them when it is full: what
  // it held stays. Where a page has no local storage at all, the database alone keeps them.
  function putInLocalStorage(records) {
    const before = [];
    try {
      for (const [path, record] of records) {
        const key = STORED + keyOf(path);
        before.push([key, localStorage.getItem(key)]);
        localStorage.setItem(key, record.generation + ':' + base64(record.contents));
      }
      return true;
    } catch (error) {
      console.error('Vemo3: the settings could not be stored in local storage', error);
      if (error.name !== 'QuotaExceededError' && openDatabase) {
        return true;
      }
      for (const [key, value] of before.reverse()) {
        try {
          if (value === null) {
            localStorage.removeItem(key);
          } else {
            localStorage.setItem(key, value);
          }
        } catch (ignored) {
          // it held them before, and still does
        }
      }
      return false;
    }
  }

  // The database takes the files a few milliseconds later: resolves with whether it has them.
  function putInDatabase(records) {
    return new Promise(function (resolve) {
      const write = function (db) {
        if (!db) {
          resolve(false);
          return;
        }
        try {
          const transaction = db.transaction(TABLE, 'readwrite');
          for (const [path, record] of records) {
            transaction.objectStore(TABLE).put(record, keyOf(path));
          }
          transaction.oncomplete = function () { resolve(true); };
          transaction.onabort = function () {
            console.error('Vemo3: the settings could not be stored in IndexedDB',
                          transaction.error);
            resolve(false);
          };
          transaction.commit && transaction.commit();
        } catch (error) {
          console.error('Vemo3: the settings could not be stored in IndexedDB', error);
          resolve(false);
        }
      };
      if (openDatabase) {
        write(openDatabase);  // at once: no waiting between the write and its transaction
      } else {
        database.then(write);
      }
    });
  }

  // Stores the folder's files, in the program's call. Returns null when the browser refused them:
  // the folder is then put back as the browser keeps it, as a full disk leaves a file on a desktop
  // as it was, so that no later write carries the refused bytes along. Otherwise returns a promise
  // of whether the database has them too.
  function storeFiles(module) {
    const records = folderFiles(module).map(function (path) {
      generation += 1;
      return [path, { generation: generation, contents: module.FS.readFile(path) }];
    });
    if (!putInLocalStorage(records)) {
      for (const path of folderFiles(module)) {
        if (lastStored.has(path)) {
          module.FS.writeFile(path, lastStored.get(path));
        } else {
          module.FS.unlink(path);
        }
      }
      return null;
    }
    for (const [path, record] of records) {
      lastStored.set(path, record.contents);
    }
    return putInDatabase(records);
  }

  // The files the browser keeps, by path: the later generation of local storage and the
  // database. Where neither has any of the site's own, those that earlier pages kept for every
  // site of the origin, or in IndexedDB as emscripten laid it out, marked as moved.
  async function storedFiles() {
    const own = new Map();
    const origin = new Map();
    function take(key, record) {
      for (const [site, found] of [[SITE, own], ['/', origin]]) {
        const path = pathOf(key, site);
        const known = path && found.get(path);
        if (path && (!known || record.generation > known.generation)) {
          found.set(path, record);
        }
      }
      generation = Math.max(generation, record.generation);
    }
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        const value = key.startsWith(STORED) && localStorage.getItem(key);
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
    if (own.size) {
      return own;
    }
    for (const record of origin.values()) {
      record.moved = true;
    }
    if (!origin.size) {
      for (const [path, contents] of await earlierPageFiles()) {
        origin.set(path, { generation: 0, contents: contents, moved: true, emscripten: true });
      }
    }
    return origin;
  }

  // Earlier versions of the page kept the folder in IndexedDB as emscripten's IDBFS lays it out,
  // in a database named after the folder: its files come over once, and the old database goes once
  // the database here has them.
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
      await checkPage();
      // The program compiles while the rest arrives.
      const compiling = fetchFile('vemo3.wasm').then(compile);
      compiling.catch(function () {});
      [help] = await Promise.all([
        Promise.all(HELP_FILES.map(fileBytes)),
        loadScript('vemo3.js'),
      ]);
      program = await compiling;
      await checkPage();
    } catch (error) {
      await notLoaded(error);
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
          startKeptInstead(error).then(function (instead) {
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
          for (const [path, record] of files) {
            module.FS.writeFile(path, record.contents);
            lastStored.set(path, record.contents);
          }
          // Files moved over are stored under the site's keys at once; where the browser refuses,
          // the program still has them, and the next start moves them again.
          const records = Array.from(files.values());
          if (records.some(function (record) { return record.moved; })) {
            const stored = storeFiles(module);
            if (stored && records.some(function (record) { return record.emscripten; })) {
              stored.then(function (inDatabase) {
                if (inDatabase) {
                  indexedDB.deleteDatabase(FOLDER);
                }
              });
            }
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
      persistFiles: function () { return storeFiles(module) === null ? 0 : 1; },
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
