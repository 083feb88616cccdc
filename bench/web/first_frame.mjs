// The page's first frame with the picture drawn, from navigation, against
// the hand-written floor page, in one interleaved run of headless Chromium
// from file://; and each page's size, whole and gzipped.
//   node first_frame.mjs ROUNDS program.html floor.html
import {launch} from '../../tests/web/browser.mjs';
import {readFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {pathToFileURL} from 'node:url';

const [rounds, ...files] = process.argv.slice(2);
const names = ['program', 'floor'];
const times = files.map(() => []);
const browser = await launch('chromium', 'ru-RU');
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
try {
    for (let round = 0; round < Number(rounds); ++round) {
        for (const [index, file] of files.entries()) {
            const page = await browser.newPage();
            await page.setViewport({width: 800, height: 500});
            await page.goto(pathToFileURL(file).href);
            await page.waitForFunction(() => performance.getEntriesByName('picture-drawn').length > 0);
            times[index].push(await page.evaluate(() => performance.getEntriesByName('picture-drawn')[0].startTime));
            await page.close();
        }
    }
} finally {
    await browser.close();
}
console.log(`${rounds} alternating rounds`);
console.log('page        first frame ms   min ms   size KB   gzipped KB');
for (const [index, file] of files.entries()) {
    const bytes = readFileSync(file);
    console.log(`${names[index].padEnd(10)} ${median(times[index]).toFixed(1).padStart(15)} ${Math.min(...times[index]).toFixed(1).padStart(8)}` +
                ` ${(bytes.length / 1024).toFixed(0).padStart(9)} ${(gzipSync(bytes, {level: 9}).length / 1024).toFixed(0).padStart(12)}`);
}
const ratios = times[0].map((time, round) => time / times[1][round]).sort((a, b) => a - b);
const quarter = (q) => ratios[Math.floor((ratios.length - 1) * q)];
console.log(`ratio program / floor: first frame ${median(ratios).toFixed(2)} (middle half ${quarter(0.25).toFixed(2)}-${quarter(0.75).toFixed(2)})`);
