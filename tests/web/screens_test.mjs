// The page on every screen, by touch too: phones in portrait and landscape,
// a zoom, a resize after the start; the keypad a field asks a phone for; the
// end as a keyboard or a screen reader meets it; and the notice for each
// reason the program cannot run.
//   BROWSER=chromium|firefox|webkit PAGE=branching.html node --test screens_test.mjs
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {launch, problemsOf} from './browser.mjs';
import {pathToFileURL} from 'node:url';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const browserName = process.env.BROWSER;
const url = pathToFileURL(process.env.PAGE).href;
const button1 = '.vcl-client button:nth-of-type(1)';
const button2 = '.vcl-client button:nth-of-type(2)';
const phi = 'input[aria-label="f (φ)"]';
const result = 'span[aria-description="Ответ: rez"]';

let browser;
before(async () => { browser = await launch(browserName, 'ru-RU'); });
after(async () => { await browser.close(); });

// A phone's viewport is Chromium's to emulate, touch and all; the others
// are given its size.
const touch = browserName === 'chromium';
async function open(viewport, {beforeStart} = {}) {
    const page = await browser.newPage();
    page.problemsSoFar = problemsOf(page);
    if (beforeStart)
        await beforeStart(page);
    await setViewport(page, viewport);
    await page.goto(url);
    return page;
}

function setViewport(page, {width, height, zoom = 1, mobile = false, framed = false}) {
    // A zoom to 200 % is half the CSS pixels, each of two device pixels.
    const size = {width: Math.round(width / zoom), height: Math.round(height / zoom), ...(framed ? {framed} : {})};
    return page.setViewport(touch ? {...size, deviceScaleFactor: zoom * (mobile ? 2 : 1), isMobile: mobile, hasTouch: mobile}
                                  : size);
}

const started = (page) => page.waitForSelector('canvas.vcl-image[data-drawn]');

async function tap(page, selector) {
    if (touch && await page.evaluate(() => matchMedia('(pointer: coarse)').matches))
        await page.tap(selector);
    else
        await page.click(selector);
}

// What of the window, or of the error box, is not all within the viewport,
// not whole, or too small to tap.
const faults = (page, within) => page.evaluate((within) => {
    const width = document.documentElement.clientWidth, height = document.documentElement.clientHeight;
    const found = [];
    const coarse = matchMedia('(pointer: coarse)').matches;
    document.querySelectorAll(within + ', ' + within + ' *').forEach((element) => {
        if (!element.checkVisibility() || element.closest('.vcl-said'))
            return;
        const box = element.getBoundingClientRect();
        const name = element.tagName + ' ' + (element.getAttribute('aria-label') || element.textContent.slice(0, 24));
        if (box.left < 0 || box.top < 0 || box.right > width + 0.5 || box.bottom > height + 0.5)
            found.push(`${name}: [${[box.left, box.top, box.right, box.bottom].map(Math.round)}] is out of ${width} × ${height}`);
        if (/^(SPAN|P|BUTTON)$/.test(element.tagName) && element.children.length === 0 &&
            (element.scrollWidth > element.clientWidth + 1 || element.scrollHeight > element.clientHeight + 1) &&
            getComputedStyle(element).overflow !== 'visible')
            found.push(`${name}: its text is cut`);
        // WCAG's least where the design's window fits; a finger's in the
        // layout for a narrow screen, and for the error box on a touch screen.
        if (/^(INPUT|BUTTON)$/.test(element.tagName)) {
            const least = element.closest('.vcl-narrow') || (coarse && element.closest('dialog')) ? 44 : 24;
            if (box.width < least || box.height < least)
                found.push(`${name}: ${Math.round(box.width)} × ${Math.round(box.height)}, less than ${least} × ${least}`);
        }
        if (element.childNodes.length && element.children.length === 0 && parseFloat(getComputedStyle(element).fontSize) < 11)
            found.push(`${name}: its text is smaller than 11 px`);
    });
    return found;
}, within);

async function computes(page) {
    await tap(page, button1);
    await page.waitForFunction((result) => document.querySelector(result).textContent === '2,9739', {}, result);
}

// A bad number's box, with its longest text, whole, and closed by a tap on OK.
async function errorBoxFits(page, where) {
    await page.click(phi, {count: 3});
    await page.$eval(phi, (input) => input.select());
    await page.keyboard.type('2б5');
    await tap(page, button1);
    await page.waitForSelector('dialog.vcl-error[open]');
    assert.match(await page.$eval('.vcl-message', (text) => text.textContent), /Похоже, включена русская раскладка/);
    assert.deepEqual(await faults(page, 'dialog.vcl-error'), [], `${where}: the error box`);
    await tap(page, 'dialog.vcl-error button');
    await page.waitForFunction(() => !document.querySelector('dialog.vcl-error'));
}

for (const [name, viewport] of [
    ['a phone of 320 × 568', {width: 320, height: 568, mobile: true}],
    ['a phone of 360 × 640', {width: 360, height: 640, mobile: true}],
    ['a phone of 640 × 360, turned', {width: 640, height: 360, mobile: true}],
    ['1024 × 768 zoomed to 200 %', {width: 1024, height: 768, zoom: 2}],
]) {
    test(`on ${name} all the window is in view, whole, and answers taps`, async () => {
        const page = await open(viewport);
        await started(page);
        assert.deepEqual(await faults(page, '.vcl-form'), []);
        await computes(page);
        assert.deepEqual(await faults(page, '.vcl-form'), []);
        await errorBoxFits(page, name);
        assert.deepEqual(await page.problemsSoFar(), []);
        await page.close();
    });
}

test('a resize after the start keeps the window in view, centred where it fits', async () => {
    // WebKit's window is made no narrower than its toolbar.
    const page = await open({width: 1920, height: 1080, framed: browserName === 'webkit'});
    await started(page);
    const place = () => page.evaluate(() => {
        const box = document.querySelector('.vcl-form').getBoundingClientRect();
        return [box.left, box.top, document.documentElement.clientWidth, document.documentElement.clientHeight];
    });
    for (const [width, height] of [[960, 1080], [640, 360], [360, 640], [1280, 700]]) {
        await setViewport(page, {width, height});
        await page.waitForFunction((width) => document.documentElement.clientWidth === width, {}, width);
        // A resize is told to the page as its next frame begins.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.deepEqual(await faults(page, '.vcl-form'), [], `${width} × ${height}`);
        const [left, top, clientWidth, clientHeight] = await place();
        if (width >= 421)
            assert.deepEqual([left, top], [Math.floor((clientWidth - 421) / 2), Math.floor((clientHeight - 251) / 2)]);
        else
            assert.deepEqual([left, top], [0, 0]);
    }
    await computes(page);
    await page.close();
});

test('the fields ask a phone for its decimal keypad, and an iPhone, whose has no minus, for its keyboard', async () => {
    const modes = (page) => page.$$eval('.vcl-edit', (fields) => fields.map((field) => field.getAttribute('inputmode')));
    const page = await open({width: 800, height: 500});
    assert.deepEqual(await modes(page), ['decimal', 'decimal']); // the first frame's
    await started(page);
    assert.deepEqual(await modes(page), ['decimal', 'decimal']);
    await page.close();
    if (browserName !== 'chromium')
        return;
    const iphone = await open({width: 390, height: 844, mobile: true}, {beforeStart: (page) =>
        page.setUserAgent('Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Mobile/15E148 Safari/604.1')});
    assert.deepEqual(await modes(iphone), [null, null]);
    await started(iphone);
    assert.deepEqual(await modes(iphone), [null, null]);
    await iphone.close();
});

test('the end takes the focus to its notice, says so in the title, clears what was announced, and starts again', async () => {
    const page = await open({width: 800, height: 500});
    await started(page);
    await computes(page);
    await page.waitForFunction(() => document.getElementById('vcl-live').textContent !== '');
    await page.click(button2);
    await page.waitForFunction(() => document.documentElement.dataset.exitCode === '0');
    const end = await page.evaluate(() => ({
        focused: document.activeElement.textContent,
        title: document.title,
        live: document.getElementById('vcl-live').textContent,
    }));
    assert.deepEqual(end, {focused: 'Программа завершена.', title: 'Программа завершена. ЛР№ 2. Пример 2.1. Ветвления.', live: ''});
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Запустить снова');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.documentElement.dataset.exitCode && document.querySelector('canvas[data-drawn]'));
    const again = await page.evaluate(() => {
        const field = document.activeElement;
        return [field.getAttribute('aria-label'), field.selectionStart, field.selectionEnd, document.title];
    });
    assert.deepEqual(again, ['f (φ)', 0, 3, 'ЛР№ 2. Пример 2.1. Ветвления.']);
    await page.close();
});

// Each reason the program cannot run, as a page meets it: its notice alone,
// the window of the first frame left as it is.
const notices = ['vcl-no-wasm', 'vcl-wasm-off', 'vcl-unsupported'];
for (const [reason, notice, lack] of [
    ['a browser of before WebAssembly', 'vcl-no-wasm', () => { delete window.WebAssembly; delete window.globalThis; }],
    ['WebAssembly switched off', 'vcl-wasm-off', () => { delete window.WebAssembly; }],
    ['WebAssembly refused by a policy', 'vcl-wasm-off', () => {
        WebAssembly.Module = function () { throw new WebAssembly.CompileError('refused by the policy'); };
    }],
    ['no WebAssembly exceptions', 'vcl-unsupported', () => {
        const validate = WebAssembly.validate;
        WebAssembly.validate = (bytes) => bytes.length <= 8 && validate(bytes);
    }],
]) {
    test(`${reason}: its own notice`, async () => {
        const page = await open({width: 800, height: 500}, {beforeStart: (page) => page.evaluateOnNewDocument(lack)});
        await page.waitForSelector(`#${notice}:not([hidden])`, {timeout: 10000});
        const shown = await page.evaluate((notices) => notices.filter((id) => !document.getElementById(id).hidden), notices);
        assert.deepEqual(shown, [notice]);
        const text = await page.$eval(`#${notice}`, (element) => element.textContent);
        if (notice !== 'vcl-unsupported')
            assert.doesNotMatch(text, /новее|обнов/);
        assert.ok(await page.$eval('.vcl-form', (form) => form.checkVisibility()));
        await page.close();
    });
}

// A copy that the browser saves after a press (its DOM as it is, as «Веб-
// страница полностью» writes it, and in Chromium also MHTML, which it opens
// with scripts off): the notice in place of the window, and no error.
test('a copy saved after a press: its notice in place of the window', async () => {
    const page = await open({width: 800, height: 500});
    await started(page);
    await tap(page, button1);
    await page.waitForFunction((result) => document.querySelector(result).textContent === '2,9739', {}, result);
    const folder = mkdtempSync(join(tmpdir(), 'saved-'));
    const copies = [['the page as saved', 'saved.html',
                     await page.evaluate(() => '<!DOCTYPE html>\n' + document.documentElement.outerHTML)]];
    if (browserName === 'chromium') {
        const session = await page.createCDPSession();
        copies.push(['MHTML', 'saved.mhtml', (await session.send('Page.captureSnapshot', {format: 'mhtml'})).data]);
    }
    await page.close();
    for (const [what, name, content] of copies) {
        writeFileSync(join(folder, name), content);
        const copy = await browser.newPage();
        const problems = problemsOf(copy);
        await copy.goto(pathToFileURL(join(folder, name)).href);
        await copy.waitForFunction(() => document.getElementById('vcl-saved')?.checkVisibility(), {timeout: 10000});
        const seen = await copy.evaluate(() => [...document.querySelectorAll('.vcl-form, dialog, .vcl-notice')]
            .filter((element) => element.checkVisibility()).map((element) => element.id || element.className));
        assert.deepEqual(seen, ['vcl-saved'], what);
        // Chromium's own word on the autofocus of the window's field, in the
        // sandbox it opens MHTML in.
        const ours = (await problems()).filter((problem) => !/^Blocked autofocusing .* sandboxed/.test(problem));
        assert.deepEqual(ours, [], what);
        await copy.close();
    }
});

// As a lab's policy switches it off, where the browser has a switch.
test('WebAssembly switched off in the browser itself: its notice', {skip: browserName === 'webkit' && 'no switch in MiniBrowser'}, async () => {
    const off = await launch(browserName, 'ru-RU', {webAssembly: false});
    try {
        const page = await off.newPage();
        await page.goto(url);
        await page.waitForSelector('#vcl-wasm-off:not([hidden])', {timeout: 10000});
    } finally {
        await off.close();
    }
});
