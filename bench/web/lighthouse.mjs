// Lighthouse's default run, its mobile profile (a slowed CPU and a slow 4G
// link, simulated), on the page, the floor and the folder to publish
// (its index.html, with its manifest and service worker) served compressed
// from this machine, in Debian's Chromium: each figure the median of the rounds.
//   node lighthouse.mjs ROUNDS program.html floor.html site
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

const [rounds, program, floor, site] = process.argv.slice(2);
const names = ['program', 'floor', 'published'];
const addresses = ['/program.html', '/floor.html', '/site/'];
const types = {html: 'text/html; charset=utf-8', js: 'text/javascript', webmanifest: 'application/manifest+json',
               png: 'image/png'};
const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const file = path === '/program.html' ? program : path === '/floor.html' ? floor
        : path.startsWith('/site/') ? join(site, path.slice('/site/'.length) || 'index.html') : null;
    let body;
    try {
        body = readFileSync(file);
    } catch {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, {'Content-Type': types[file.split('.').pop()] || 'application/octet-stream',
                             'Content-Encoding': 'gzip'});
    response.end(gzipSync(body, {level: 9}));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

const audits = {
    'first-contentful-paint': 'first contentful paint, ms',
    'largest-contentful-paint': 'largest contentful paint, ms',
    'speed-index': 'speed index, ms',
    'total-blocking-time': 'total blocking time, ms',
    'cumulative-layout-shift': 'cumulative layout shift',
};
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const results = names.map(() => []);
const chrome = await chromeLauncher.launch({chromePath: '/usr/bin/chromium', chromeFlags: ['--headless=new', '--no-sandbox']});
try {
    for (let round = 0; round < Number(rounds); ++round) {
        for (const index of names.keys()) {
            const {lhr} = await lighthouse(`http://127.0.0.1:${server.address().port}${addresses[index]}`,
                                           {port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories});
            results[index].push(lhr);
        }
    }
} finally {
    await chrome.kill();
    server.close();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`${rounds} rounds, Lighthouse ${results[0][0].lighthouseVersion}, ${results[0][0].configSettings.formFactor}, ` +
            `${results[0][0].configSettings.throttlingMethod} throttling`);
console.log(`${'figure'.padEnd(32)} ${names.map((name) => name.padStart(10)).join(' ')}`);
for (const category of categories)
    console.log(`${(category + ' score').padEnd(32)} ${results.map((lhrs) =>
        String(median(lhrs.map((lhr) => Math.round(lhr.categories[category].score * 100)))).padStart(10)).join(' ')}`);
for (const [audit, name] of Object.entries(audits))
    console.log(`${name.padEnd(32)} ${results.map((lhrs) =>
        median(lhrs.map((lhr) => lhr.audits[audit].numericValue)).toFixed(audit.includes('shift') ? 3 : 0).padStart(10)).join(' ')}`);
// What each page was faulted for, of the last round.
for (const [index, lhrs] of results.entries()) {
    const failing = Object.values(lhrs.at(-1).audits).filter((audit) => audit.score !== null && audit.score < 1 &&
                                                                       audit.scoreDisplayMode !== 'informative');
    console.log(`${names[index]}: below full marks in ${failing.map((audit) => `${audit.id} (${audit.score})`).join(', ') || 'nothing'}`);
}
