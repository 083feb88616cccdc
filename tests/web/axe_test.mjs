// axe-core's rules over the page in each of its states: nothing to fault.
//   BROWSER=chromium|firefox|webkit PAGE=branching.html node --test axe_test.mjs
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {launch} from './browser.mjs';
import {pathToFileURL} from 'node:url';

const browserName = process.env.BROWSER;
const url = pathToFileURL(process.env.PAGE).href;
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const button1 = '.vcl-client button:nth-of-type(1)';

let browser;
before(async () => { browser = await launch(browserName, 'ru-RU'); });
after(async () => { await browser.close(); });

// Each violation as its rule and the elements it found.
async function violations(page) {
    return page.evaluate(async (source) => {
        if (!window.axe)
            (0, eval)(source);
        const results = await axe.run(document, {resultTypes: ['violations']});
        return results.violations.map((violation) =>
            `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
    }, axeSource);
}

async function open(viewport = {width: 800, height: 500}, lack) {
    const page = await browser.newPage();
    if (lack)
        await page.evaluateOnNewDocument(lack);
    await page.setViewport(viewport);
    await page.goto(url);
    return page;
}

const started = (page) => page.waitForSelector('canvas.vcl-image[data-drawn]');

test('at the start, after a press, with the error box open and after the end', async () => {
    const page = await open();
    await started(page);
    assert.deepEqual(await violations(page), [], 'at the start');
    await page.click(button1);
    await page.waitForFunction(() => document.getElementById('vcl-live').textContent !== '');
    assert.deepEqual(await violations(page), [], 'after a press');
    await page.click('input[aria-label="f (φ)"]', {count: 3});
    await page.keyboard.type('abc');
    await page.click(button1);
    await page.waitForSelector('dialog.vcl-error[open]');
    assert.deepEqual(await violations(page), [], 'with the error box');
    await page.click('dialog.vcl-error button');
    await page.waitForFunction(() => !document.querySelector('dialog.vcl-error'));
    await page.click('.vcl-client button:nth-of-type(2)');
    await page.waitForFunction(() => document.documentElement.dataset.exitCode === '0');
    assert.deepEqual(await violations(page), [], 'after the end');
    await page.close();
});

test('laid out for a phone', async () => {
    const page = await open({width: 360, height: 640});
    await started(page);
    assert.deepEqual(await violations(page), []);
    await page.close();
});

test('the first frame, before the program runs, and a notice over it', async () => {
    const page = await open(undefined, () => { delete window.WebAssembly; });
    await page.waitForSelector('#vcl-wasm-off:not([hidden])', {timeout: 10000});
    assert.deepEqual(await violations(page), []);
    await page.close();
});
