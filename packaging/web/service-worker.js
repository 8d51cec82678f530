// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the page start again without a network once it has loaded: every request of the site goes
// to the server first, so an updated site is used at once, and what the server answers is kept in
// the browser's cache; only when the server cannot be reached does the kept copy answer. The
// loader puts the files it fetched before this worker took over into the same cache.
'use strict';

const CACHE = 'vemo3-site';

self.addEventListener('install', function () {
  self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async function () {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) {
        await cache.put(request, response.clone());
      }
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) {
        return kept;
      }
      throw error;
    }
  })());
});
