// Keeps the published page, its manifest and its icons for use offline.
// make-site.py writes the version, a digest of what it keeps: a new version
// published is a new worker, which the browser installs beside the old one
// at the next visit and which takes over the page from the visit after.
var version = '{{{ VERSION }}}';
var kept = {{{ FILES }}};

self.addEventListener('install', function (event) {
    event.waitUntil(caches.open(version).then(function (cache) {
        // Past the HTTP cache: a host may send the old page for a while.
        return cache.addAll(kept.map(function (file) { return new Request(file, {cache: 'reload'}); }));
    }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
    event.waitUntil(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (name) { return name !== version; })
                                .map(function (name) { return caches.delete(name); }));
    }).then(function () { return self.clients.claim(); }));
});

// The kept copy at once, so that the page opens as fast offline as on;
// anything else from the network. The folder's address and index.html are
// the one page.
self.addEventListener('fetch', function (event) {
    var request = event.request;
    if (request.method !== 'GET')
        return;
    var url = new URL(request.url);
    if (url.origin !== location.origin)
        return;
    var folder = new URL('./', location).pathname;
    var key = url.pathname === folder + 'index.html' ? folder : request;
    event.respondWith(caches.open(version).then(function (cache) {
        return cache.match(key, {ignoreSearch: true}).then(function (answer) { return answer || fetch(request); });
    }));
});
