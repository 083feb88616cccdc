// The folder to publish (make-site.py), from a static server on this
// machine: its manifest read and valid, the app installable where the
// browser installs apps, the page kept by its service worker and opened
// with the host gone, and a new version taken once published.
//   BROWSER=chromium|firefox|webkit SITE=site node --test site_test.mjs
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch} from './browser.mjs';

const browserName = process.env.BROWSER;
const types = {html: 'text/html; charset=utf-8', js: 'text/javascript', webmanifest: 'application/manifest+json',
               png: 'image/png'};

// A host of the folder, on the port given: the same address each time, the same origin.
function host(folder, port = 0) {
    const server = createServer((request, response) => {
        const path = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
        try {
            const body = readFileSync(join(folder, decodeURIComponent(path)));
            response.writeHead(200, {'content-type': types[path.split('.').pop()] || 'application/octet-stream'});
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}
const closed = (server) => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
});

let browser;
before(async () => { browser = await launch(browserName, 'ru-RU'); });
after(async () => { await browser.close(); });

const started = (page) => page.waitForSelector('canvas.vcl-image[data-drawn]');
async function computes(page) {
    await page.click('.vcl-client button:nth-of-type(1)');
    await page.waitForFunction(() => document.querySelector('span[aria-description="Ответ: rez"]').textContent === '2,9739');
}
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});

test('the manifest: read, valid, with the icons', async () => {
    const server = await host(process.env.SITE);
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await started(page);
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const data = await (await fetch(link.href)).json();
        const icons = await Promise.all(data.icons.map(async (icon) => {
            const image = new Image();
            image.src = new URL(icon.src, link.href).href;
            await image.decode();
            return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`, icon.type];
        }));
        return {...data, icons};
    });
    assert.deepEqual(
        [manifest.name, manifest.short_name, manifest.lang, manifest.display, manifest.start_url, manifest.scope],
        ['ЛР№ 2. Пример 2.1. Ветвления.', 'Ветвления', 'ru', 'standalone', './', './']);
    assert.deepEqual(manifest.icons, [['192x192', '192x192', 'image/png'], ['512x512', '512x512', 'image/png']]);
    if (browserName === 'chromium') {
        // As Chromium reads it to offer the install.
        const client = await page.createCDPSession();
        await controlled(page);
        const read = await client.send('Page.getAppManifest');
        assert.deepEqual(read.errors, []);
        const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
    }
    await page.close();
    await closed(server);
});

test('after one visit the page opens and computes with the host gone, and takes a new version once published', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'site-'));
    cpSync(process.env.SITE, folder, {recursive: true});
    let server = await host(folder);
    const {port} = server.address();
    const address = `http://127.0.0.1:${port}/`;
    const page = await browser.newPage();
    await page.goto(address);
    await started(page);
    await controlled(page);
    await closed(server);
    await page.goto(address);
    await started(page);
    await computes(page);

    // A new version: another page, and so another worker.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'latin1').replace('<title>', '<meta name="version" content="2">\n<title>'), 'latin1');
    const worker = join(folder, 'service-worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/var version = '[^']*'/, "var version = 'branching-2'"));
    server = await host(folder, port);
    await page.goto(address); // the old copy, while the new worker installs
    await page.waitForFunction(async () => (await caches.keys()).join() === 'branching-2', {timeout: 20000});
    await page.goto(address);
    await started(page);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="version"]')?.content), '2');
    await page.close();
    await closed(server);
});
