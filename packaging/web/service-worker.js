// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site in the browser, so that the page starts without a network, and so that an update
// cut off halfway never breaks it.
//
// The site is kept one version at a time, every file of a build together, in a cache named after
// the version (the build writes its name and the SHA-256 of each file below). A new version is
// taken only once every one of its files has arrived and matches, byte for byte; the old one is
// removed after that. The page asks for each file with its own version ("?v="): the kept version
// answers from the cache, any other from the server, so a page is never made of two versions. The
// page itself (index.html) comes from the server whenever it can be reached, so a new version is
// used as soon as it is there, and the kept one when it cannot, or when the page of a new version
// could not load its files (then the loader asks for "?kept").
'use strict';

const VERSION = '@VEMO_SITE_VERSION@';
const FILES = @VEMO_SITE_FILES@;

const PREFIX = 'vemo3-';
const CACHE = PREFIX + VERSION;
// What the server answered for a version other than the kept one: the next version's worker takes
// those files from here instead of downloading them again.
const INCOMING = PREFIX + 'incoming';
// How long the page waits for the server before the kept version answers.
const PAGE_TIMEOUT_MS = 5000;

const SCOPE = new URL('./', self.location);

// The site's file a URL names, or null: the scope itself is the page.
function fileOf(url) {
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) {
    return null;
  }
  const name = url.pathname.slice(SCOPE.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, '0'); })
    .join('');
}

// The reply again, built from its bytes when they are this version's file, else null.
async function verified(response, name) {
  if (!response || !response.ok) {
    return null;
  }
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== FILES[name]) {
    return null;
  }
  // The bytes are the file itself, whatever the server compressed it with on the way: the reply
  // kept says so, or a reader would take them for compressed bytes of another length.
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.set('Content-Length', String(bytes.byteLength));
  if (name.endsWith('.wasm')) {
    // The page compiles the program as it streams in, which wants WebAssembly's own type.
    headers.set('Content-Type', 'application/wasm');
  }
  return new Response(bytes, { status: 200, statusText: 'OK', headers: headers });
}

// A file of this version from another kept version or from what came in for this one.
async function keptCopy(name) {
  for (const cacheName of await caches.keys()) {
    if (cacheName.startsWith(PREFIX) && cacheName !== CACHE) {
      const cache = await caches.open(cacheName);
      const copy = await verified(await cache.match(new URL(name, SCOPE), { ignoreSearch: true }), name);
      if (copy) {
        return copy;
      }
    }
  }
  return null;
}

async function downloaded(name) {
  const url = new URL(name, SCOPE);
  url.search = 'v=' + VERSION;
  const copy = await verified(await fetch(url, { cache: 'no-cache' }), name);
  if (!copy) {
    throw new Error(name + ': not the file of version ' + VERSION);
  }
  return copy;
}

// Every file of the version, or none: a download that fails or brings other bytes leaves the kept
// version as it was, and the next visit tries again.
self.addEventListener('install', function (event) {
  event.waitUntil((async function () {
    const cache = await caches.open(CACHE);
    try {
      for (const name of Object.keys(FILES)) {
        const url = new URL(name, SCOPE);
        if (!(await verified(await cache.match(url), name))) {
          await cache.put(url, (await keptCopy(name)) || (await downloaded(name)));
        }
      }
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

// The new version is whole: the old ones go.
self.addEventListener('activate', function (event) {
  event.waitUntil((async function () {
    for (const cacheName of await caches.keys()) {
      if (cacheName.startsWith(PREFIX) && cacheName !== CACHE) {
        await caches.delete(cacheName);
      }
    }
    await self.clients.claim();
  })());
});

function kept(name) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(new URL(name, SCOPE));
  });
}

// The server's reply goes to the page at once. A reply for another version is stored beside it for
// that version's worker; a failed store is only that.
function fromServer(event, request, storeAs) {
  return fetch(request, { cache: 'no-cache' }).then(function (response) {
    if (storeAs && response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(INCOMING).then(function (cache) {
        return cache.put(new URL(storeAs, SCOPE), copy);
      }).catch(function (error) {
        console.warn('Vemo3: a file of the site was not stored', error);
      }));
    }
    return response;
  });
}

function timeout(ms) {
  return new Promise(function (resolve, reject) {
    setTimeout(function () { reject(new Error('no answer in ' + ms + ' ms')); }, ms);
  });
}

async function page(event, url) {
  const keptPage = await kept('index.html');
  if (keptPage && url.searchParams.has('kept')) {
    return keptPage;
  }
  const reply = fromServer(event, url.href, 'index.html').then(function (response) {
    if (!response.ok && keptPage) {
      throw new Error(url.href + ': ' + response.status);
    }
    return response;
  });
  if (!keptPage) {
    return reply;
  }
  reply.catch(function () {});  // a late failure after the kept page has answered
  try {
    return await Promise.race([reply, timeout(PAGE_TIMEOUT_MS)]);
  } catch (error) {
    return keptPage;
  }
}

async function file(event, request, name, version) {
  if (version === VERSION) {
    const copy = await kept(name);
    if (copy) {
      return copy;
    }
  }
  if (version) {
    // A page of another version: its files come from the server only, or not at all.
    return fromServer(event, request, name);
  }
  // What the browser itself asks for (the manifest, the icons) and the licences the page links:
  // from the server, or kept.
  try {
    return await fromServer(event, request, null);
  } catch (error) {
    const copy = await kept(name);
    if (copy) {
      return copy;
    }
    throw error;
  }
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  const url = new URL(request.url);
  const name = request.method === 'GET' ? fileOf(url) : null;
  if (!name) {
    return;
  }
  if (request.mode === 'navigate') {
    event.respondWith(page(event, url));
  } else {
    event.respondWith(file(event, request, name, url.searchParams.get('v')));
  }
});
