// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site in the browser, so that the page starts without a network, and so that an update
// cut off halfway never breaks it.
//
// The site is kept one version at a time, every file of a build together, in a cache named after
// the site's folder and the version (the build writes its name and the SHA-256 of each file
// below). A new version is taken only once every one of its files has arrived and matches, byte
// for byte; the folder's old one is removed after that. Two copies of the site under one origin
// (/a/ and /b/) keep theirs apart. The page asks for each file with its own version ("?v="): the
// kept version answers from the cache, any other from the server, and the page checks each file
// against its own version's hash. The page itself (index.html) comes from the server whenever it
// can be reached, so a new version is used as soon as it is there, and the kept one when it
// cannot, or when the page of a new version could not load its files (then the loader asks for
// "?kept"). Any other file opened as a page (the licences the page links) is itself, from the
// server or kept.
'use strict';

const VERSION = '@VEMO_SITE_VERSION@';
const FILES = @VEMO_SITE_FILES@;

const SCOPE = new URL('./', self.location);
const PREFIX = 'vemo3:' + SCOPE.pathname + ':';
const CACHE = PREFIX + VERSION;
// What the server answered for a version other than the kept one: the next version's worker takes
// those files from here instead of downloading them again.
const INCOMING = PREFIX + 'incoming';
// The names earlier workers gave their caches, whatever the site's folder.
const EARLIER = /^vemo3-([0-9a-f]{16}|incoming)$/;
// How long the page waits for the server before the kept version answers.
const PAGE_TIMEOUT_MS = 5000;

// Whether a URL names a file in the site's folder (the site has no subfolders).
function inFolder(url) {
  return url.origin === SCOPE.origin && url.pathname.startsWith(SCOPE.pathname) &&
    !url.pathname.slice(SCOPE.pathname.length).includes('/');
}

// The site's file a URL names, or null: the folder itself is the page.
function fileOf(url) {
  if (!inFolder(url)) {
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

// A file of this version from the folder's other kept version, from what came in for this one, or
// from the caches of an earlier worker. Looked up by name only: a cache that another worker deletes
// meanwhile is not made again.
async function keptCopy(name) {
  for (const cacheName of await caches.keys()) {
    if ((cacheName.startsWith(PREFIX) || EARLIER.test(cacheName)) && cacheName !== CACHE) {
      const copy = await verified(await caches.match(new URL(name, SCOPE),
        { cacheName: cacheName, ignoreSearch: true }), name);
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

// The new version is whole: the folder's old ones go, and what an earlier worker kept of it. What
// they kept of another folder stays for that folder's worker.
self.addEventListener('activate', function (event) {
  event.waitUntil((async function () {
    for (const cacheName of await caches.keys()) {
      if (cacheName.startsWith(PREFIX) && cacheName !== CACHE) {
        await caches.delete(cacheName);
      } else if (EARLIER.test(cacheName)) {
        const cache = await caches.open(cacheName);
        for (const request of await cache.keys()) {
          if (inFolder(new URL(request.url))) {
            await cache.delete(request);
          }
        }
        if (!(await cache.keys()).length) {
          await caches.delete(cacheName);
        }
      }
    }
    await self.clients.claim();
  })());
});

// A file of the kept version, or undefined. Only looked up: a cache that is not there (the browser
// may have dropped it) stays not there, and the page does not take it for a kept version.
function kept(name) {
  return caches.match(new URL(name, SCOPE), { cacheName: CACHE });
}

// The server's reply goes to the page at once. A reply for another version is stored beside it for
// that version's worker; a failed store is only that.
function fromServer(event, request, storeAs, options) {
  return fetch(request, Object.assign({ cache: 'no-cache' }, options)).then(function (response) {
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

// The page. A redirect the server answers with (say from index.html to the folder) goes to the
// browser as it is, which follows it and asks again.
async function page(event, url) {
  const keptPage = await kept('index.html');
  if (keptPage && url.searchParams.has('kept')) {
    return keptPage;
  }
  const reply = fromServer(event, url.href, 'index.html', { redirect: 'manual' })
    .then(function (response) {
      if (!response.ok && response.type !== 'opaqueredirect' && keptPage) {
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
  // What the browser itself asks for (the manifest, the icons) and the licences the page links,
  // opened as pages of their own: from the server, or kept.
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
  if (request.mode === 'navigate' && name === 'index.html') {
    event.respondWith(page(event, url));
  } else {
    event.respondWith(file(event, request, name, url.searchParams.get('v')));
  }
});
