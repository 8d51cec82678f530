// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Vemo3 in the page: checks that the browser can run it, loads the program with a progress
// line, gives it its folder in the browser's storage (IndexedDB) with the help files in it, and
// says so when the program has ended.
'use strict';

(function () {
  const screen = document.getElementById('screen');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const progress = document.getElementById('progress');
  const restart = document.getElementById('restart');

  // The program's folder: USAN.dat and the help files, which it opens by relative name.
  const FOLDER = '/vemo3';
  const HELP_FILES = ['ReadMe.vemo', 'L2r3.vemo'];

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

  // The response's bytes, with the progress line following them.
  async function fetchBytes(url, onProgress) {
    const response = await fetch(url);
    if (!response.ok) {
      throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    }
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !onProgress) {
      return new Uint8Array(await response.arrayBuffer());
    }
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        break;
      }
      chunks.push(value);
      received += value.length;
      onProgress(received, total);
    }
    const bytes = new Uint8Array(received);
    let offset = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes;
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

  restart.addEventListener('click', function () { location.reload(); });

  // Keeps the site in the browser's cache, from which the service worker answers when the server
  // cannot be reached: so the page starts again offline once it has loaded. The program and the
  // help files, fetched already, go in as they are; the small files are fetched once more. Only a
  // secure page (https, or this machine) has a cache and a service worker.
  const SITE_CACHE = 'vemo3-site';
  function keepForOffline(wasm, help) {
    if (!('serviceWorker' in navigator) || !window.caches) {
      return;
    }
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('Vemo3: the page will not start offline', error);
    });
    caches.open(SITE_CACHE).then(function (cache) {
      return Promise.all([
        cache.put('vemo3.wasm', new Response(wasm, { headers: { 'Content-Type': 'application/wasm' } })),
        Promise.all(HELP_FILES.map(function (name, index) {
          return cache.put(name, new Response(help[index]));
        })),
        cache.addAll(['./', 'index.html', 'loader.js', 'vemo3.js', 'vemo3-32.png']),
      ]);
    }).catch(function (error) {
      console.warn('Vemo3: the page will not start offline', error);
    });
  }

  // Copies the program's folder out to the browser's storage; called after every write. One copy
  // runs at a time, and writes made while it runs are copied by one more after it.
  let persisting = false;
  let persistAgain = false;
  function persistFiles(module) {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    module.FS.syncfs(false, function (error) {
      persisting = false;
      if (error) {
        console.error('Vemo3: the settings could not be stored in the browser', error);
      }
      if (persistAgain) {
        persistAgain = false;
        persistFiles(module);
      }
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
    const [wasm, help] = await Promise.all([
      fetchBytes('vemo3.wasm', showProgress),
      Promise.all(HELP_FILES.map(function (name) { return fetchBytes(name); })),
      loadScript('vemo3.js'),
    ]);
    messageText.textContent = 'Запуск Vemo3… · Starting Vemo3…';
    keepForOffline(wasm, help);

    const module = {
      qtContainerElements: [screen],
      qtFontDpi: 96,
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (result) {
          done(result.instance, result.module);
        }, failed);
        return {};
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      preRun: [function (module) {
        // The folder comes back from the browser's storage before the program starts.
        module.FS.mkdir(FOLDER);
        module.FS.mount(module.FS.filesystems.IDBFS, {}, FOLDER);
        module.addRunDependency('vemo3-folder');
        module.FS.syncfs(true, function (error) {
          if (error) {
            console.error('Vemo3: the browser\'s storage could not be read', error);
          }
          HELP_FILES.forEach(function (name, index) {
            module.FS.writeFile(FOLDER + '/' + name, help[index]);
          });
          module.FS.chdir(FOLDER);
          module.removeRunDependency('vemo3-folder');
        });
      }],
      onRuntimeInitialized: function () {
        message.hidden = true;
        screen.hidden = false;
        screen.focus();
      },
      onExit: ended,
      onAbort: failed,
    };
    module.persistFiles = function () { persistFiles(module); };
    // Whether every write has reached the browser's storage, so that a reload finds it.
    module.filesStored = function () { return !persisting; };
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

  // The browser's own menu would cover the program's right-click menus.
  screen.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  start().catch(failed);
})();
