// The page's first frame, before its program runs: the window that the
// program itself builds, on the screen from the page's first bytes; taken
// over in place when the program runs, with what the person did before kept
// and answered once; and shown, with the reason, where no script runs.
//   BROWSER=chromium|firefox PAGE=branching.html OWN_WINDOW_PAGE=branching-own-window.html
//   node --test first_frame_test.mjs
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {launch, pasteInto, problemsOf} from './browser.mjs';

const browserName = process.env.BROWSER;
const pageText = readFileSync(process.env.PAGE, 'latin1');
// Everything before the program's bytes: the page as a browser that has
// received only that much shows it.
const programAt = pageText.lastIndexOf('<script', pageText.indexOf(' id="vcl-program"'));
assert.ok(programAt > 0);
const scratch = mkdtempSync(join(tmpdir(), 'first-frame-'));
const firstFrameOnly = join(scratch, 'first-frame.html');
writeFileSync(firstFrameOnly, pageText.slice(0, programAt) + '</body></html>\n', 'latin1');

let browser;
before(async () => { browser = await launch(browserName, 'ru-RU'); });
after(async () => { await browser.close(); });

async function open(file, viewport = {width: 800, height: 500}) {
    const page = await browser.newPage();
    page.problemsSoFar = problemsOf(page);
    await page.setViewport(viewport);
    await page.goto(pathToFileURL(file).href);
    return page;
}

const pictureShown = (page) => page.waitForFunction(() => {
    const canvas = document.querySelector('canvas.vcl-image');
    if (canvas.dataset.drawn)
        return true;
    // The preview, decoded by the browser.
    const url = /url\("?(data:[^")]*)"?\)/.exec(getComputedStyle(canvas).backgroundImage);
    if (!url)
        return false;
    const image = new Image();
    image.src = url[1];
    // Decoded, the browser may still paint it a few frames later.
    return image.decode().then(() => new Promise((resolve) => setTimeout(() => resolve(true), 500)));
});

// Each element of the window: its kind, text, box in CSS pixels, and what a
// screen reader is told of it.
const windowOf = (page) => page.evaluate(() => [...document.querySelectorAll('.vcl-form, .vcl-form *')].map((element) => {
    const box = element.getBoundingClientRect();
    return {
        element: element.tagName + '.' + element.className,
        text: element.tagName === 'INPUT' ? element.value : element.children.length ? '' : element.textContent,
        box: [box.left, box.top, box.width, box.height].map((length) => Math.round(length)),
        name: ['role', 'aria-label', 'aria-description', 'tabindex'].map((name) => element.getAttribute(name)),
        focused: element === document.activeElement,
        selection: element === document.activeElement && element.tagName === 'INPUT'
            ? [element.selectionStart, element.selectionEnd] : null,
    };
}));

// The window's pixels, and where its picture is in them, taken while its
// page is in front: a page behind paints its selection as inactive, and
// WebKit's loses it when it comes to the front again.
async function shotOf(page) {
    const [clip, picture] = await page.evaluate(() => [...document.querySelectorAll('.vcl-form, canvas.vcl-image')].map((element) => {
        const box = element.getBoundingClientRect();
        return {x: box.left, y: box.top, width: box.width, height: box.height};
    }));
    return {shot: await page.screenshot({clip, encoding: 'base64'}), picture: {...picture, x: picture.x - clip.x, y: picture.y - clip.y}};
}

// Two shots of the window compared in the browser: how many pixels differ
// by more than anti-aliasing would, in the picture and elsewhere.
async function difference(page, a, b) {
    return page.evaluate(async (shots, picture) => {
        const pixels = await Promise.all(shots.map(async (shot) => {
            const image = new Image();
            image.src = 'data:image/png;base64,' + shot;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            return context.getImageData(0, 0, image.width, image.height);
        }));
        const differing = {picture: 0, elsewhere: 0};
        const {width, data} = pixels[0];
        for (let i = 0; i < data.length; i += 4) {
            let most = 0;
            for (let c = 0; c < 3; ++c)
                most = Math.max(most, Math.abs(data[i + c] - pixels[1].data[i + c]));
            const x = (i / 4) % width, y = Math.floor(i / 4 / width);
            const inPicture = x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
            if (most > 32)
                ++differing[inPicture ? 'picture' : 'elsewhere'];
        }
        return differing;
    }, [a.shot, b.shot], a.picture);
}

test('the first frame is the window the program builds, element for element and pixel for pixel', async () => {
    // Where the window fits: a window that does not brings scroll bars to
    // the page that has it from the start, and none to the one it comes to.
    for (const viewport of [{width: 800, height: 500}, {width: 1280, height: 719}, {width: 430, height: 260}]) {
        const own = await open(process.env.OWN_WINDOW_PAGE, viewport);
        await own.waitForSelector('canvas.vcl-image[data-drawn]');
        // Read while its window is the one in front, as WebKit's selection is
        // another in a window behind.
        const built = await windowOf(own);
        const builtShot = await shotOf(own);
        const first = await open(firstFrameOnly, viewport);
        await pictureShown(first);
        const shown = await windowOf(first);
        assert.equal(shown.length, built.length);
        // The labels' text is measured again by the program when it runs.
        for (const [index, element] of built.entries())
            assert.deepEqual(shown[index], element, `${viewport.width}: ${element.element} ${element.text}`);
        assert.equal(await first.title(), await own.title());
        // The picture, decoded and stretched by the browser rather than by
        // libjpeg and the program, differs in the anti-aliasing of its strokes.
        const differing = await difference(first, builtShot, await shotOf(first));
        assert.ok(differing.elsewhere === 0 && differing.picture <= 257 * 81 / 50, JSON.stringify(differing));
        assert.deepEqual([await own.problemsSoFar(), await first.problemsSoFar()], [[], []]);
        await own.close();
        await first.close();
    }
});

// Where each element of the window stands: its top left, whatever its size.
const places = (elements) => elements.map((element) => `${element.element} ${element.box.slice(0, 2)}`);

// The page served as a slow network would bring it: the first frame's bytes,
// then nothing until the test lets the program's bytes come.
async function held(viewport = {width: 800, height: 500}) {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const server = createServer(async (request, response) => {
        response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store'});
        response.write(pageText.slice(0, programAt), 'latin1');
        await released;
        response.end(pageText.slice(programAt), 'latin1');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const page = await browser.newPage();
    page.problemsSoFar = problemsOf(page);
    await page.setViewport(viewport);
    const loaded = page.goto(`http://127.0.0.1:${server.address().port}/branching.html`);
    await page.waitForSelector('.vcl-form button');
    return {
        page,
        async release({untilDrawn = true} = {}) {
            release();
            await loaded;
            if (untilDrawn)
                await page.waitForSelector('canvas.vcl-image[data-drawn]');
            server.close();
        },
    };
}

const label = (page, description) => page.$eval(`span[aria-description="${description}"]`, (span) => span.textContent);
const field = (page, name) => page.$eval(`input[aria-label="${name}"]`, (input) => input.value);
// How often each result label has been written from now on.
const countWrites = (page) => page.evaluate(() => {
    window.writes = {};
    for (const span of document.querySelectorAll('span[aria-description]')) {
        window.writes[span.getAttribute('aria-description')] = 0;
        new MutationObserver((records) => { window.writes[span.getAttribute('aria-description')] += records.length; })
            .observe(span, {childList: true, characterData: true, subtree: true});
    }
});

test('what a person typed and pasted before the program ran is kept, and a press then is answered once', async () => {
    const {page, release} = await held();
    // The focus and selection of the program's start, already.
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'f (φ)');
    await page.keyboard.type('6');
    await page.click('input[aria-label="Q (θ)"]', {count: 3});
    await page.$eval('input[aria-label="Q (θ)"]', (input) => input.select());
    await pasteInto(page, browserName, 'input[aria-label="Q (θ)"]', '-1\n7');
    await page.click('.vcl-client button:nth-of-type(1)');
    await countWrites(page);
    const boxes = await windowOf(page);
    const focus = () => page.evaluate(() => document.activeElement.getAttribute('aria-label') || document.activeElement.textContent);
    const focusedBefore = await focus();
    await release();
    // The focus stays where the person left it.
    assert.equal(await focus(), focusedBefore);
    assert.equal(await field(page, 'f (φ)'), '6');
    // The paste waited for the program, which kept its first line.
    assert.equal(await field(page, 'Q (θ)'), '-1');
    assert.equal(await label(page, 'Номер ветви'), '2');
    assert.equal(await label(page, 'Ответ: rez'), '4,3175');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const early = await page.evaluate(() => window.writes);
    // Nothing moved when the program took the window over.
    const after = await windowOf(page);
    assert.deepEqual(places(after), places(boxes));
    if (browserName === 'chromium') {
        const shifts = await page.evaluate(() => new Promise((resolve) => {
            new PerformanceObserver((list) => resolve(list.getEntries().length))
                .observe({type: 'layout-shift', buffered: true});
            setTimeout(() => resolve(0), 500);
        }));
        assert.equal(shifts, 0);
    }
    // And the program has the window now: a press is answered at once, as
    // often as the press before the program ran was.
    await page.click('input[aria-label="f (φ)"]', {count: 3});
    await page.keyboard.type('5');
    await countWrites(page);
    await page.click('.vcl-client button:nth-of-type(1)');
    await page.waitForFunction(() => document.querySelector('span[aria-description="Ответ: rez"]').textContent ===
                               'Нет значения!');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const now = await page.evaluate(() => window.writes);
    assert.ok(now['Ответ: rez'] > 0);
    assert.deepEqual(early, now);
    assert.deepEqual(await page.problemsSoFar(), []);
    await page.close();
});

test('a bad number pressed before the program ran gets one error box; «Выход» then ends the program', async () => {
    const {page, release} = await held();
    await page.keyboard.type('abc');
    await page.click('.vcl-client button:nth-of-type(1)');
    // Behind the box a person could not have pressed this: it is not answered.
    await page.click('.vcl-client button:nth-of-type(1)');
    await release();
    await page.waitForSelector('dialog.vcl-error[open]');
    await page.click('dialog.vcl-error button');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await page.$('dialog.vcl-error'), null);
    assert.equal(await label(page, 'Номер ветви'), '...');
    await page.close();

    const ending = await held();
    await ending.page.click('.vcl-close');
    await ending.release({untilDrawn: false}); // the window goes before it is painted
    await ending.page.waitForSelector('#vcl-ended:not([hidden])');
    assert.equal(await ending.page.$('.vcl-form'), null);
    assert.equal(await ending.page.evaluate(() => document.documentElement.dataset.exitCode), '0');
    await ending.page.close();
});

test('with JavaScript off the window is shown, with why it cannot compute', async () => {
    const scriptless = await launch(browserName, 'ru-RU', {javascript: false});
    try {
        const page = await scriptless.newPage();
        await page.setViewport({width: 800, height: 500});
        await page.goto(pathToFileURL(process.env.PAGE).href);
        const shown = await page.evaluate(() => {
            const form = document.querySelector('.vcl-form').getBoundingClientRect();
            const notice = [...document.querySelectorAll('noscript p, p.vcl-notice')].find((p) => p.checkVisibility());
            return {
                form: [form.left, form.top, form.width, form.height],
                picture: getComputedStyle(document.querySelector('canvas.vcl-image')).backgroundImage.startsWith('url("data:image/jpeg'),
                notice: notice ? notice.textContent : null,
                fields: [...document.querySelectorAll('input')].map((input) => input.value),
            };
        });
        // Centred by the style sheet alone, in whole pixels as the program centres it.
        assert.deepEqual(shown.form, [189, 124, 421, 251]);
        assert.ok(shown.picture);
        assert.deepEqual(shown.fields, ['1,3', '1']);
        assert.equal(shown.notice, 'Программа не может вычислять: в этом браузере выключен JavaScript.');
    } finally {
        await scriptless.close();
    }
});

test('on a phone\'s screen, narrower than the window, nothing moves when the program takes it over', async () => {
    for (const viewport of [{width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2},
                            {width: 412, height: 823, isMobile: true, hasTouch: true, deviceScaleFactor: 1.75},
                            {width: 400, height: 300}]) {
        const {page, release} = await held(viewport);
        const boxes = await windowOf(page);
        await release();
        assert.deepEqual(places(await windowOf(page)), places(boxes), JSON.stringify(viewport));
        await page.close();
    }
});
