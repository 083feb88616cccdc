// Lighthouse's default run, its mobile profile (a slowed CPU and a slow 4G
// link, simulated), on the page and the floor served compressed from this
// machine, in Debian's Chromium: each figure the median of the rounds.
//   node lighthouse.mjs ROUNDS program.html floor.html
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';

const [rounds, ...files] = process.argv.slice(2);
const names = ['program', 'floor'];
const compressed = files.map((file) => gzipSync(readFileSync(file), {level: 9}));
const server = createServer((request, response) => {
    const index = Number(request.url.slice(1));
    if (!(index in compressed)) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', 'Content-Encoding': 'gzip'});
    response.end(compressed[index]);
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
const results = files.map(() => []);
const chrome = await chromeLauncher.launch({chromePath: '/usr/bin/chromium', chromeFlags: ['--headless=new', '--no-sandbox']});
try {
    for (let round = 0; round < Number(rounds); ++round) {
        for (const index of files.keys()) {
            const {lhr} = await lighthouse(`http://127.0.0.1:${server.address().port}/${index}`,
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
