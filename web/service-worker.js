// service-worker.js -- keeps every file of the page in the browser, so that after one visit the
// game starts and plays with no network: one cache per build, filled whole or not at all, and a
// page served only from the cache of the worker that controls it.
//
// scripts/web_worker.sh writes the two lines below into the site's copy of this file: the build's
// files, each with the SHA-256 of its bytes, and the cache's name, made from those hashes and
// this file. A new build is a new worker (its bytes differ), which the browser installs beside
// the old one: it fills a cache of its own and waits until no page of the old build is open,
// then takes over and deletes the old cache. A page thus runs one build's files from start to
// end, whether it came from the network (the first visit) or from one cache.
'use strict';
const CACHE = 'quorbilatrixon-unstamped';
const FILES = [];

// Several copies of the game may share a host, each in its own folder: the cache's name holds
// the folder too, and a worker deletes only its own folder's caches of other builds.
const SCOPE = self.registration.scope;
const CACHE_NAME = CACHE + ' ' + SCOPE;
const OURS = ' ' + SCOPE;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, '0'); }).join('');
}

// Every file fetched past the HTTP cache (which may still hold the last build's), all of them
// or none (cache.addAll); then each checked against the hash this build gave it, since a host
// being updated file by file may hand out a mix of two builds. A failed install leaves the cache
// of the build in control alone; the browser tries again at the next visit.
async function fill() {
  const cache = await caches.open(CACHE_NAME);
  await cache.addAll(FILES.map(function (file) { return new Request(file[0], { cache: 'reload' }); }));
  for (const file of FILES) {
    const response = await cache.match(file[0]);
    const digest = response ? hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())) : '';
    if (digest !== file[1]) {
      await caches.delete(CACHE_NAME);
      throw new Error(file[0] + ' is not the file of this build; the install is left for the next visit');
    }
  }
}

// No skipWaiting: a page of the old build that is still open may yet fetch files, and those must
// come from its own build's cache. The new worker takes over once every such page has closed.
self.addEventListener('install', function (event) {
  event.waitUntil(fill());
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== CACHE_NAME && name.indexOf('quorbilatrixon-') === 0 &&
        name.slice(-OURS.length) === OURS;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// The folder's own address is the page. Anything not among the build's files (another site's,
// or a file a host added) goes to the network as it would without a worker.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE))
    return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = url.href === SCOPE ? 'index.html' : url.href;
  event.respondWith(caches.open(CACHE_NAME).then(function (cache) {
    return cache.match(key);
  }).then(function (found) {
    return found || fetch(request);
  }));
});
