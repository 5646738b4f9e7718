// Keeps the page's files so that it starts with the network gone. Each build
// has its own version: a new one is fetched whole at the next visit, takes
// over, and the kept files of the old one are dropped.
const VERSION = "@VERSION@";
const CACHE = "zelvora-" + VERSION;
// Everything but the pictures: the page asks for the one density it draws.
const FILES = @FILES@.filter((name) => !name.startsWith("pictures") && !name.startsWith("icons/"));

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("zelvora-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The page names the picture bundle it draws from: kept too.
self.addEventListener("message", (event) => {
  const data = event.data || {};
  if (data.keep) event.waitUntil(caches.open(CACHE).then((cache) => cache.add(data.keep)));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then(
        (kept) =>
          kept ||
          fetch(request).then((response) => {
            if (response.ok) cache.put(request, response.clone());
            return response;
          }),
      ),
    ),
  );
});
