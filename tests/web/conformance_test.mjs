// The conformance suite (tests/conformance) on the web backend, in a page of
// its own: the suite runs in the page and asks for its input here, which
// this gives it as a person would, with the browser's keyboard and mouse.
//   BROWSER=chromium|firefox|webkit PAGE=conformance_web.html node --test conformance_test.mjs
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pathToFileURL} from 'node:url';
import {launch, pasteInto} from './browser.mjs';

const browserName = process.env.BROWSER;

// CDP's names for Chromium; WebDriver's code points elsewhere, where the
// keypad's keys have no other name.
const keyNames = browserName === 'chromium'
    ? {Enter: 'Enter', NumpadEnter: 'NumpadEnter', Space: 'Space', Digit1: 'Digit1', Digit5: 'Digit5',
       Period: 'Period', Comma: 'Comma', NumpadDecimal: 'NumpadDecimal'}
    : {Enter: '\uE006', NumpadEnter: '\uE007', Space: ' ', Digit1: '1', Digit5: '5', Period: '.', Comma: ',',
       NumpadDecimal: '\uE028'};

async function perform(page, {action, argument}) {
    const target = '[data-conformance-target]';
    if (action === 'press') {
        if (argument === 'Shift+Tab') {
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
        } else {
            await page.keyboard.press(keyNames[argument] ?? argument);
        }
    } else if (action === 'type') {
        await page.keyboard.type(argument);
    } else if (action === 'paste') {
        await pasteInto(page, browserName, target, argument);
    } else if (action === 'click') {
        await page.click(target);
    } else {
        return 0;
    }
    return 1;
}

test(`the conformance suite in ${browserName}`, {timeout: 540000}, async () => {
    const browser = await launch(browserName, 'ru-RU');
    try {
        const page = await browser.newPage();
        await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
        await page.goto(pathToFileURL(process.env.PAGE).href);
        for (;;) {
            await page.waitForFunction(() => window.conformanceRequest || window.conformanceStatus !== undefined,
                                       {timeout: 60000});
            const request = await page.evaluate(() => window.conformanceRequest &&
                {action: window.conformanceRequest.action, argument: window.conformanceRequest.argument});
            if (!request)
                break;
            const done = await perform(page, request);
            await page.evaluate((done) => {
                const request = window.conformanceRequest;
                window.conformanceRequest = null;
                request.resolve(done);
            }, done);
        }
        // main's status does not survive Asyncify's unwinding: GoogleTest's summary tells.
        const output = await page.evaluate(() => window.conformanceOutput.join('\n'));
        console.log(output);
        assert.match(output, /^\[==========\] \d+ tests? from \d+ test suites? ran/m, 'the suite did not finish');
        assert.doesNotMatch(output, /FAILED TESTS?$/m, 'rows failed');
    } finally {
        await browser.close();
    }
});
