// Photographs the page's window after one press of «Вычислить», in Chromium.
//   node tests/web/screenshot.mjs build-web/build/app/branching.html docs/screenshot-web.png
import {openPage} from './browser.mjs';

const [file, target] = process.argv.slice(2);
const {browser, page} = await openPage('chromium', 'ru-RU', file, {width: 480, height: 300});
try {
    await page.waitForSelector('canvas.vcl-image[data-drawn]');
    await page.click('.vcl-client button');
    await page.mouse.move(0, 0);
    await page.screenshot({path: target});
} finally {
    await browser.close();
}
