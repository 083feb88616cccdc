// The page against the hand-written floor page, in interleaved rounds, each
// figure the median of the rounds' ratios:
// - the first frame with the picture drawn, from file://, in Chromium and in
//   Firefox, and in Chromium with its CPU slowed 4 times;
// - the first contentful paint, the pages served compressed from this
//   machine over a network slowed to 1.6 Mbit/s and 150 ms round trip;
// - a press of «Вычислить» made as soon as the button is on the screen, until its
//   result shows, from file://;
// and each page's size, whole and gzipped.
//   [FIGURES=regular-expression] node first_frame.mjs ROUNDS program.html floor.html
import {launch} from '../../tests/web/browser.mjs';
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {pathToFileURL} from 'node:url';

const [rounds, ...files] = process.argv.slice(2);
const names = ['program', 'floor'];
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

// Each file compressed as a static server sends it.
const compressed = files.map((file) => gzipSync(readFileSync(file), {level: 9}));
const server = createServer((request, response) => {
    const index = Number(request.url.slice(1));
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', 'Content-Encoding': 'gzip',
                             'Cache-Control': 'no-store'});
    response.end(compressed[index]);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const served = (index) => `http://127.0.0.1:${server.address().port}/${index}`;

// Clicks «Вычислить» as soon as it can be on the screen, after the first
// frame that could paint it, and marks when the result's label first shows
// something other than its «...».
function pressAtOnce() {
    const watch = new MutationObserver(() => {
        const button = [...document.querySelectorAll('button')].find((element) => element.textContent === 'Вычислить');
        if (button && !window.pressed) {
            window.pressed = true;
            requestAnimationFrame(() => setTimeout(() => button.click(), 0));
        }
        const result = document.querySelector('span[aria-description="Ответ: rez"]');
        if (result && window.pressed && result.textContent !== '...') {
            performance.mark('press-answered');
            watch.disconnect();
        }
    });
    watch.observe(document, {childList: true, subtree: true, characterData: true});
}

const figures = {
    'first frame, Chromium': {browser: 'chromium', mark: 'picture'},
    'first frame, Firefox': {browser: 'firefox', mark: 'picture'},
    'first frame, Chromium, CPU / 4': {browser: 'chromium', mark: 'picture', cpu: 4},
    'first contentful paint, served, 1.6 Mbit/s, 150 ms': {browser: 'chromium', mark: 'first-contentful-paint', network: true},
    'press answered, Chromium': {browser: 'chromium', mark: 'press-answered', press: true},
    'press answered, Firefox': {browser: 'firefox', mark: 'press-answered', press: true},
};
// FIGURES=regular-expression: only the figures whose names it matches.
for (const name of Object.keys(figures))
    if (!new RegExp(process.env.FIGURES || '').test(name))
        delete figures[name];
const browsers = {chromium: await launch('chromium', 'ru-RU'), firefox: await launch('firefox', 'ru-RU')};
const times = Object.fromEntries(Object.keys(figures).map((name) => [name, files.map(() => [])]));

async function measure(figure, index) {
    const page = await browsers[figure.browser].newPage();
    await page.setViewport({width: 800, height: 500});
    if (figure.cpu)
        await page.emulateCPUThrottling(figure.cpu);
    if (figure.network)
        await page.emulateNetworkConditions({download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 150});
    if (figure.press)
        await page.evaluateOnNewDocument(pressAtOnce);
    await page.goto(figure.network ? served(index) : pathToFileURL(files[index]).href);
    // The first frame with the picture: the first frame presented, once the
    // browser has the picture decoded, or once the program has drawn it
    // (a page whose first frame has no picture of the browser's).
    const marks = figure.mark === 'picture' ? [['first-contentful-paint'], ['picture-decoded', 'picture-drawn']]
                                            : [[figure.mark]];
    const time = await (await page.waitForFunction((marks) => {
        const times = marks.map((either) => either.map((mark) => performance.getEntriesByName(mark)[0])
                                                  .find((entry) => entry)?.startTime);
        return times.every((time) => time !== undefined) && Math.max(...times);
    }, {timeout: 60000}, marks)).jsonValue();
    await page.close();
    return time;
}

try {
    for (let round = 0; round < Number(rounds); ++round)
        for (const [name, figure] of Object.entries(figures))
            for (const index of files.keys())
                // A browser that stops answering ends the run rather than hang it.
                times[name][index].push(await Promise.race([
                    measure(figure, index),
                    new Promise((resolve, reject) => setTimeout(() => reject(new Error('no answer in 90 s')), 90000)),
                ]).catch((error) => {
                    throw new Error(`${name}, ${names[index]}, round ${round + 1}: ${error.message}`);
                }));
} finally {
    await Promise.race([Promise.all(Object.values(browsers).map((browser) => browser.close())),
                        new Promise((resolve) => setTimeout(resolve, 10000))]);
    server.close();
}

console.log(`${rounds} alternating rounds`);
console.log('page        size KB   gzipped KB');
for (const [index, file] of files.entries())
    console.log(`${names[index].padEnd(10)} ${(readFileSync(file).length / 1024).toFixed(0).padStart(8)} ` +
                `${(compressed[index].length / 1024).toFixed(0).padStart(12)}`);
console.log(`${'figure'.padEnd(52)} program ms   floor ms   ratio (middle half)`);
for (const [name, [program, floor]] of Object.entries(times)) {
    const ratios = program.map((time, round) => time / floor[round]).sort((a, b) => a - b);
    const quarter = (q) => ratios[Math.floor((ratios.length - 1) * q)];
    console.log(`${name.padEnd(52)} ${median(program).toFixed(1).padStart(10)} ${median(floor).toFixed(1).padStart(10)}   ` +
                `${median(ratios).toFixed(2)} (${quarter(0.25).toFixed(2)}-${quarter(0.75).toFixed(2)})`);
}
process.exit(0); // a browser that would not close keeps no run waiting
