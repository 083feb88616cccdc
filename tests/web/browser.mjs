// Headless Chromium or Firefox ESR, Debian's own, driven by puppeteer-core,
// with the browser's language set as a user sets it.
import puppeteer from 'puppeteer-core';
import {pathToFileURL} from 'node:url';

export async function launch(browserName, language) {
    if (browserName === 'firefox') {
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: '/usr/bin/firefox-esr',
            headless: true,
            extraPrefsFirefox: {'intl.accept_languages': language, 'intl.locale.requested': language},
        });
    }
    // --lang does not reach a headless Chromium's navigator.language; this does.
    return puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', `--accept-lang=${language}`],
    });
}

// The page's uncaught errors and console errors, as they come.
export function problemsOf(page) {
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error')
            problems.push(message.text());
    });
    return problems;
}

export async function openPage(browserName, language, file, viewport = {width: 800, height: 500}) {
    const browser = await launch(browserName, language);
    const page = await browser.newPage();
    const problems = problemsOf(page);
    await page.setViewport(viewport);
    await page.goto(pathToFileURL(file).href);
    return {browser, page, problems};
}
