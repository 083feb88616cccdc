// Headless Chromium or Firefox ESR, Debian's own, driven by puppeteer-core,
// or WebKit through its WebDriver (webkit.mjs), with the browser's language
// set as a user sets it.
import puppeteer from 'puppeteer-core';
import {pathToFileURL} from 'node:url';
import {launchWebKit} from './webkit.mjs';

// With {javascript: false}, the pages run no script of their own; with
// {webAssembly: false}, they have no WebAssembly, as a policy switches it
// off (Chromium's, by running JavaScript without its compilers).
export async function launch(browserName, language, {javascript = true, webAssembly = true} = {}) {
    if (browserName === 'webkit')
        return launchWebKit(language, {javascript});
    if (browserName === 'firefox') {
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: '/usr/bin/firefox-esr',
            headless: true,
            extraPrefsFirefox: {'intl.accept_languages': language, 'intl.locale.requested': language,
                                'javascript.enabled': javascript, 'javascript.options.wasm': webAssembly},
        });
    }
    // --lang does not reach a headless Chromium's navigator.language; this does.
    return puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', `--accept-lang=${language}`, ...(javascript ? [] : ['--blink-settings=scriptEnabled=false']),
               ...(webAssembly ? [] : ['--js-flags=--jitless'])],
    });
}

// Pasted with Ctrl+V from the clipboard in Firefox; the clipboards of
// headless Chromium and of WebKit's automation are not the page's to write,
// and they are given the paste event a real paste sends, with the copied text.
export async function pasteInto(page, browserName, selector, text) {
    if (browserName === 'firefox') {
        await page.$eval(selector, (input) => input.focus());
        await page.evaluate((text) => navigator.clipboard.writeText(text), text);
        await page.keyboard.down('Control');
        await page.keyboard.press('v');
        await page.keyboard.up('Control');
    } else {
        await page.$eval(selector, (input, text) => {
            const data = new DataTransfer();
            data.setData('text/plain', text);
            input.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        }, text);
    }
}

// The page's uncaught errors and console errors so far, when asked:
//   const problems = problemsOf(page); ... await problems()
export function problemsOf(page) {
    if (page.problems instanceof Function)
        return () => page.problems();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error')
            problems.push(message.text());
    });
    return async () => problems.slice();
}

export async function openPage(browserName, language, file, viewport = {width: 800, height: 500}) {
    const browser = await launch(browserName, language);
    const page = await browser.newPage();
    const problems = problemsOf(page);
    await page.setViewport(viewport);
    await page.goto(pathToFileURL(file).href);
    return {browser, page, problems};
}
